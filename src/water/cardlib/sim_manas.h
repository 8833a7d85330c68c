#pragma once
// The simulated Manas library: the port's entries over the card in the
// simulated reader, with the library's commands, answer layouts and codes.

#include <memory>

#include "water/cardlib/manas_library.h"
#include "water/cardlib/sim_card.h"

namespace mrx {
class Clock;
}

namespace mrx::water::cardlib::sim {

class SimManasPort final : public manas::Port {
public:
    SimManasPort(QString folder, std::shared_ptr<SimHook> hook, const Clock& clock)
        : reader_(std::move(folder)), hook_(orNew(std::move(hook))), clock_(clock) {}
    [[nodiscard]] manas::PortAnswer call(manas::Entry entry, const QString& command) override;
    [[nodiscard]] SimHook& hook() { return *hook_; }

private:
    [[nodiscard]] QString answer(manas::Entry entry, const QString& command);
    [[nodiscard]] QString credit(const QString& command, SimCard& card);
    [[nodiscard]] QString makeCard(const QString& command, SimCard& card);

    SimReader reader_;
    std::shared_ptr<SimHook> hook_;
    const Clock& clock_;
};

// A command as the call record shows it: the load code and the code pair
// masked, so that no code value reaches a record.
[[nodiscard]] QString maskedCommand(manas::Entry entry, const QString& command);

}  // namespace mrx::water::cardlib::sim
