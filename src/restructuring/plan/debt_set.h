#pragma once
// The debts one restructuring takes: a taxpayer's unpaid lines of one
// revenue type, in no instalment plan, due before 1 May 2014. The same set
// is loaded, uplifted, archived, removed and compared again at the save;
// a restructuring shown later reads the same lines from its archive.
//
// A line whose accrual header is not a line accrual (THSDUR other than "A",
// empty included) belongs to a whole accrual: the grid shows one row per
// such accrual, its lines summed; every other line is a row of its own.

#include <QDate>
#include <QString>

#include <map>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"
#include "restructuring/plan/restructuring_actions.h"

namespace mrx::restructuring {

// Lines due before this day are restructured.
[[nodiscard]] QDate cutOffDate();

// One line of the set, with what its header says.
struct DebtLine {
    int THKFISNO = 0;
    int HARNO = 0;
    QDate VTAR;
    QString YIL;
    int DONEM = 0;
    QString YHKOD;
    Money TUTAR, KDV;
    int ILGNO = 0;
    QString YHADI;
    // The header's date, kind, type, description and dispatch.
    QDate TARIH;
    QString THSDUR;
    QString THKTUR;
    QString ACIK;
    int IRSNO = 0;

    [[nodiscard]] bool whole() const { return THSDUR != QStringLiteral("A"); }
    [[nodiscard]] Money principal() const { return TUTAR + KDV; }
};

// The set as the database holds it now, in due-date order.
[[nodiscard]] std::vector<DebtLine> readDebtSet(data::Transaction& tr, const RestructuringKey& key);
// The lines archived by restructuring key.YFISNO.
[[nodiscard]] std::vector<DebtLine> readArchivedSet(data::Transaction& tr, const RestructuringKey& key);
// Whether two readings hold the same lines with the same amounts, due
// dates and header kinds.
[[nodiscard]] bool sameSet(std::vector<DebtLine> a, std::vector<DebtLine> b);

// A row of the grid QRTHK.
struct PlanRow {
    int KAYNO = 0;
    int HARNO = 0;  // 0 for a whole accrual
    int THKFISNO = 0;
    QDate TARIH;
    QString ACIK;
    QString THSDUR;  // "T" whole accrual, "A" line
    Money TUTAR, KDV, GEC;
    QDate VTAR;
    QString YHKOD;
    QString YIL;
    Money YTUTAR;  // restructured amount, to the kuruş

    [[nodiscard]] Money ANABORC() const { return TUTAR + KDV; }
    [[nodiscard]] Money TOPLAM() const { return ANABORC() + GEC; }
    [[nodiscard]] Money FARK() const { return YTUTAR - ANABORC(); }
};

// The rows of a set: the surcharge of each line as of `today`, the uplift
// of each row by the price index.
[[nodiscard]] std::vector<PlanRow> buildRows(const std::vector<DebtLine>& lines, const QString& tur,
                                             const SurchargeRules& rules, const QDate& today, DateTime now);

// The five totals under the grid (ALTTOPLAM).
struct PlanTotals {
    Money ANABORC, GEC, TOPLAM, FARK, YTUTAR;
};
[[nodiscard]] PlanTotals ALTTOPLAM(const std::vector<PlanRow>& rows);

// The rows into GECTHK under work number `gecno`.
void writeWorkRows(data::Transaction& tr, int gecno, int mukno, const std::vector<PlanRow>& rows);

}  // namespace mrx::restructuring
