#pragma once
// What the debt lists choose their open lines by: program type, revenue
// account, period, the first and last accrual year, the lines due by the end
// of the start month ("Vadesi Gelen Borçlar") and, on the registry list, the
// restructured and instalment lines left out. One builder turns the choices
// into the conditions of every query of a list (rows, totals, surcharge
// lines), so that all of them read the same lines. Values only ever go in
// as parameters.

#include <QDate>
#include <QString>

#include <string>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/selection.h"
#include "reports/dispatch/taxpayer_accruals.h"

namespace mrx::reports::debts {

using dispatch::SqlFragment;

// A year typed into a year field: a whole number from 0 to 9999; any other
// text counts as 0.
[[nodiscard]] int yearOf(const QString& text);
// An amount typed the Turkish way ("1.234,56", "100"); a text that is not
// an amount counts as 0.
[[nodiscard]] Money amountOrZero(const QString& text);
// The last day of the given month: the lines due by it are "Vadesi Gelen".
[[nodiscard]] QDate lastDayOfMonth(int year, int month);

// A line's due date: VTAR, or the date of its accrual voucher (found by its
// key) when VTAR is empty.
extern const char* const kDueDate;

struct DebtFilter {
    QString programType = QStringLiteral("0");  // "0" every type, "1".."7"
    QString account{};                           // YHKOD, empty for every account
    int period = 0;                              // month 1..12, 0 for "Tümü"
    int year1 = 0, year2 = 0;                    // accrual years; both 0: every year
    bool dueOnly = false;                        // "Vadesi Gelen Borçlar"
    QDate dueLimit{};                            // the last due date it takes
    bool withoutRestructured = false;            // "Yapılandırma Hariç"
    bool withoutInstalments = false;             // "Taksit Hariç"

    [[nodiscard]] bool typeChosen() const { return !programType.isEmpty() && programType != QLatin1String("0"); }
    [[nodiscard]] bool yearsChosen() const { return year1 != 0 || year2 != 0; }
};

// The filter's conditions on the lines TH, each " AND ...", in the order
// type, account, period, years, due date, restructuring, instalments.
[[nodiscard]] SqlFragment lineConditions(const DebtFilter& filter);

// The accounts of a program type for the account box, by code: "SELECT
// YHKOD,YHADI FROM HESKOD WHERE TUR=:TT ORDER BY YHKOD".
[[nodiscard]] std::vector<dispatch::RevenueAccount> accountsOfType(data::Transaction& tr, const QString& programType);

// The program types of the debt lists' type boxes, "TÜMÜ" first.
extern const char* const kProgramTypeItems[8];
// The program type's item text; the code itself for another.
[[nodiscard]] QString programTypeItem(const QString& code);

}  // namespace mrx::reports::debts
