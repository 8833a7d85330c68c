#pragma once
// The simulated Euromed service: method 4 writes the card in the simulated
// reader to "aoku.txt" of the working folder, method 3 sets its main credit.

#include <memory>

#include "water/cardlib/euromed.h"
#include "water/cardlib/sim_card.h"

namespace mrx {
class Clock;
}

namespace mrx::water::cardlib::sim {

class SimEuromedService final : public euromed::Service {
public:
    SimEuromedService(QString folder, std::shared_ptr<SimHook> hook, const Clock& clock)
        : reader_(std::move(folder)), hook_(orNew(std::move(hook))), clock_(clock) {}
    [[nodiscard]] QString m4ReadCard(const QString& workFolder) override;
    [[nodiscard]] QString m1ErrorText() override;
    [[nodiscard]] QString m3WriteCredit(const QString& meterNo, qint64 mainLitres,
                                        const std::array<int, 20>& fixed) override;

private:
    // The fault's status, when the call meets one.
    [[nodiscard]] std::optional<QString> faultStatus(const QString& method);

    SimReader reader_;
    std::shared_ptr<SimHook> hook_;
    const Clock& clock_;
    QString error_;
};

// The answer file of a card: 32 lines, the used ones filled.
[[nodiscard]] QString answerFileText(const SimCard& card);

}  // namespace mrx::water::cardlib::sim
