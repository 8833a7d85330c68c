/*
 * Builds and rebuilds the restructuring screen's debt grid. Each fill empties the screen's work
 * area, keeps the debt lines, derives plan rows from them with the surcharge rules and the fixed
 * today and now, and writes those rows under the area's work number. New mode fills from the open
 * debt set. View mode first reads the saved accrual's header and instalment lines, then fills from
 * the archived set.
 */
#include "restructuring/plan/restructuring_work.h"

#include "restructuring/plan/instalment_plan.h"

namespace mrx::restructuring {

RestructuringWork::RestructuringWork(data::Transaction& tr, RestructuringKey key, SurchargeRules rules, QDate today,
                                     DateTime now)
    : tr_(tr), key_(std::move(key)), rules_(std::move(rules)), today_(today), now_(now), area_(tr) {}

void RestructuringWork::fill(std::vector<DebtLine> lines) {
    // Emptied first, so that a second fill leaves only the new rows under the work number.
    area_.THKBOSALT();
    lines_ = std::move(lines);
    rows_ = buildRows(lines_, key_.TUR, rules_, today_, now_);
    writeWorkRows(tr_, area_.GECNO(), key_.MUKNO, rows_);
}

void RestructuringWork::THKDOLDUR() { fill(readDebtSet(tr_, key_)); }

std::optional<SavedRestructuring> RestructuringWork::THKGUNCELLE() {
    data::Statement head(tr_, "SELECT THKFISNO,TARIH,DUZ FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:TSN AND YFISNO=:TK");
    head.bind("TT", key_.TUR).bind("TSN", key_.TEKSICNO).bind("TK", key_.YFISNO);
    // With no single header row there is nothing to show, and the grid and lines keep whatever
    // they held before.
    if (!head.atMostOne()) return std::nullopt;
    SavedRestructuring saved{head.integer("THKFISNO"), head.date("TARIH"), head.text("DUZ").trimmed(), 0, {}};
    head.close();
    data::Statement lines(tr_,
                          "SELECT VTAR,YTAKNO FROM THKTHS WHERE TUR=:TT AND TEKSICNO=:TSN AND YFISNO=:TK"
                          " ORDER BY YTAKNO");
    lines.bind("TT", key_.TUR).bind("TSN", key_.TEKSICNO).bind("TK", key_.YFISNO);
    int highest = 0;
    while (lines.next()) {
        // The lines come ordered by YTAKNO, so the first date kept is the lowest-numbered
        // instalment's due date.
        if (!saved.firstDue.isValid()) saved.firstDue = lines.date("VTAR");
        highest = std::max(highest, lines.integer("YTAKNO"));
    }
    // The highest instalment number stands for the count. A count that matches no choice falls
    // back to item 0.
    saved.choice = choiceIndexOfCount(highest).value_or(0);
    fill(readArchivedSet(tr_, key_));
    return saved;
}

}  // namespace mrx::restructuring
