#pragma once
// The restructuring screen's debts: its work rows in GECTHK under a work
// number of its own (owned as the collection screen's are, removed when the
// screen closes), the set they come from and the grid's rows. New mode
// loads the taxpayer's open debts (THKDOLDUR), view mode a restructuring's
// archive (THKGUNCELLE).

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

#include "common/datetime.h"
#include "common/surcharge.h"
#include "data/database.h"
#include "desk/debts/work_area.h"
#include "restructuring/plan/debt_set.h"
#include "restructuring/plan/restructuring_actions.h"

namespace mrx::restructuring {

// What view mode shows of a saved restructuring.
struct SavedRestructuring {
    int THKFISNO = 0;
    QDate TARIH;
    QString DUZ;
    int choice = 0;  // item of instalmentChoices()
    QDate firstDue;  // the first instalment's due date
};

class RestructuringWork {
public:
    // Draws the work number in `tr` (the screen's transaction).
    RestructuringWork(data::Transaction& tr, RestructuringKey key, SurchargeRules rules, QDate today, DateTime now);
    ~RestructuringWork() = default;
    RestructuringWork(const RestructuringWork&) = delete;
    RestructuringWork& operator=(const RestructuringWork&) = delete;

    // New mode: the open set and its rows.
    void THKDOLDUR();
    // View mode: the archived set of key().YFISNO; nothing when the
    // restructuring is not there.
    std::optional<SavedRestructuring> THKGUNCELLE();

    [[nodiscard]] const RestructuringKey& key() const { return key_; }
    [[nodiscard]] const std::vector<DebtLine>& lines() const { return lines_; }
    [[nodiscard]] const std::vector<PlanRow>& rows() const { return rows_; }
    [[nodiscard]] PlanTotals totals() const { return ALTTOPLAM(rows_); }
    [[nodiscard]] int GECNO() const { return area_.GECNO(); }
    [[nodiscard]] desk::WorkArea& area() { return area_; }
    // GECBOSALT: the work rows out and the work number given up.
    void GECBOSALT() { area_.close(); }

private:
    void fill(std::vector<DebtLine> lines);

    data::Transaction& tr_;
    RestructuringKey key_;
    SurchargeRules rules_;
    QDate today_;
    DateTime now_;
    desk::WorkArea area_;
    std::vector<DebtLine> lines_;
    std::vector<PlanRow> rows_;
};

}  // namespace mrx::restructuring
