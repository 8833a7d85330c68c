#pragma once
// The simulated Baylan service: the card record of the card in the
// simulated reader, with the service's call order (4, then 2, then 18 before
// anything else; a call out of order raises).

#include <QMap>

#include <memory>

#include "water/cardlib/baylan.h"
#include "water/cardlib/sim_card.h"

namespace mrx {
class Clock;
}

namespace mrx::water::cardlib::sim {

class SimBaylanService;

class SimBaylanRecord final : public baylan::CardRecord {
public:
    explicit SimBaylanRecord(SimBaylanService& service) : service_(service) {}
    [[nodiscard]] QVariant get(int method) override;
    void set(int method, const QVariant& value) override;
    SimCard card;
    QMap<int, QVariant> written;  // setters called since the card was read

private:
    SimBaylanService& service_;
};

class SimBaylanTypeRecord final : public baylan::TypeRecord {
public:
    explicit SimBaylanTypeRecord(SimBaylanService& service) : service_(service) {}
    void setTypeName(const QString& name) override;

private:
    SimBaylanService& service_;
};

class SimBaylanService final : public baylan::Service {
public:
    SimBaylanService(QString folder, std::shared_ptr<SimHook> hook, const Clock& clock)
        : reader_(std::move(folder)), hook_(orNew(std::move(hook))), clock_(clock) {}
    void m4SetCaliber(int caliber) override;
    void m2Open(int one) override;
    [[nodiscard]] int m13MeterModels(int one) override;
    [[nodiscard]] bool m18ReadCard() override;
    [[nodiscard]] baylan::CardRecord& m7Card() override;
    [[nodiscard]] baylan::TypeRecord& m9TypeRecord() override;
    [[nodiscard]] bool m20LoadCredit(float lira, float reserve) override;
    [[nodiscard]] bool m19WriteCard() override;
    [[nodiscard]] QString m11LastError() override;

    // Records the call, applies its fault and checks the order: `step` is the
    // step the call needs (0 none, 1 after 4, 2 after 2, 3 after 18). A
    // false status comes back as false.
    [[nodiscard]] bool enter(const QString& method, const QString& args, int step);

private:
    SimReader reader_;
    std::shared_ptr<SimHook> hook_;
    const Clock& clock_;
    SimBaylanRecord record_{*this};
    SimBaylanTypeRecord typeRecord_{*this};
    int step_ = 0;
    QString lastError_;
};

}  // namespace mrx::water::cardlib::sim
