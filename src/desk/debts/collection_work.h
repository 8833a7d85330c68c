#pragma once
// One opening of the collection screen, as its logic sees it: the work
// number, the surcharge rules read once, the offered debts loaded for the
// handed-over record and the picker working on them. The work rows go when
// the object goes.

#include <QDate>

#include "session/session.h"
#include "common/datetime.h"
#include "common/surcharge.h"
#include "common/vat.h"
#include "desk/debts/debt_load.h"
#include "desk/debts/debt_pick.h"
#include "desk/debts/hand_over.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {

// The surcharge and VAT settings of the definitions row.
[[nodiscard]] SurchargeSettings surchargeSettings(const session::Definitions& d);
[[nodiscard]] VatSettings vatSettings(const session::Definitions& d);

class CollectionWork {
public:
    // Draws the work number and loads the record's open debts, surcharges
    // computed for a payment today, in the session's main transaction.
    // `variant`: the load and the picking of the older collection screen.
    CollectionWork(session::Session& session, const HandOver& handOver, DateTime now, bool variant = false);

    [[nodiscard]] int GECNO() const { return work_.GECNO(); }
    [[nodiscard]] const LoadOutcome& load() const { return load_; }
    [[nodiscard]] const SurchargeRules& rules() const { return rules_; }
    [[nodiscard]] DebtPicker& picker() { return picker_; }
    [[nodiscard]] WorkArea& work() { return work_; }

private:
    WorkArea work_;
    SurchargeRules rules_;
    LoadOutcome load_;
    DebtPicker picker_;
};

}  // namespace mrx::desk
