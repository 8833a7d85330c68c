/*
 * Turns the debt lists' choices into SQL conditions and supplies the small parsers and lookups
 * around them. lineConditions appends each chosen condition as " AND ..." with its value as a
 * named parameter, and uses the correlated subquery kDueDate for the due test. yearOf,
 * amountOrZero and lastDayOfMonth turn typed text or a month into values. When they cannot, they
 * return 0, Money() or an invalid date.
 */
#include "reports/debts/debt_filter.h"

namespace mrx::reports::debts {

const char* const kDueDate =
    "COALESCE(TH.VTAR,(SELECT T.TARIH FROM TAHAK T"
    " WHERE T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR))";

const char* const kProgramTypeItems[8] = {"TÜMÜ",          "İçme Suyu",   "Emlak Vergisi",  "Kira Programı",
                                          "İlan & Reklam", "Ç.T.Vergisi", "Genel Tahakkuk", "Sulama Suyu"};

int yearOf(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    // " 2024 " trims to 2024, while "-1", "12345" and "abc" all give 0.
    return ok && year >= 0 && year <= 9999 ? year : 0;
}

Money amountOrZero(const QString& text) { return parseMoney(text).value_or(Money()); }

QDate lastDayOfMonth(int year, int month) {
    const QDate first(year, month, 1);
    // Year 2023, month 2: the first of March less one day gives the 28th. Month 13 makes first
    // invalid, so an invalid date comes back.
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

SqlFragment lineConditions(const DebtFilter& f) {
    SqlFragment out;
    // Each call appends " AND " plus the condition and one named parameter, keeping the text and
    // its bindings in step.
    const auto add = [&](std::string condition, const char* name, dispatch::SqlValue value) {
        out.sql += " AND " + std::move(condition);
        out.parameters.emplace_back(name, std::move(value));
    };
    if (f.typeChosen()) add("TH.TUR=:TU", "TU", f.programType);
    if (!f.account.isEmpty()) add("TH.YHKOD=:ST", "ST", f.account);
    if (f.period > 0) add("TH.DONEM=:DN", "DN", f.period);
    if (f.yearsChosen()) {
        // The line's year is text of four digits: the bounds are compared as
        // such, so that year 5 stands before 2025.
        add("TH.YIL BETWEEN :YL1", "YL1", QStringLiteral("%1").arg(f.year1, 4, 10, QLatin1Char('0')));
        out.sql += " AND :YL2";
        out.parameters.emplace_back("YL2", QStringLiteral("%1").arg(f.year2, 4, 10, QLatin1Char('0')));
    }
    if (f.dueOnly) add(std::string(kDueDate) + "<=:VT", "VT", f.dueLimit);
    // A NULL voucher number and a zero one both count as not belonging to a voucher.
    if (f.withoutRestructured) out.sql += " AND (TH.YFISNO IS NULL OR TH.YFISNO=0)";
    if (f.withoutInstalments) out.sql += " AND (TH.TAKFISNO IS NULL OR TH.TAKFISNO=0)";
    return out;
}

std::vector<dispatch::RevenueAccount> accountsOfType(data::Transaction& tr, const QString& programType) {
    data::Statement st(tr, "SELECT YHKOD,YHADI FROM HESKOD WHERE TUR=:TT ORDER BY YHKOD");
    st.bind("TT", programType);
    std::vector<dispatch::RevenueAccount> accounts;
    while (st.next()) accounts.push_back({st.text("YHKOD"), st.text("YHADI")});
    return accounts;
}

QString programTypeItem(const QString& code) {
    bool ok = false;
    const int item = code.toInt(&ok);
    // "2" gives "Emlak Vergisi", "0" gives "TÜMÜ", and "9" comes back as "9".
    return ok && item >= 0 && item <= 7 ? QString::fromUtf8(kProgramTypeItems[item]) : code;
}

}  // namespace mrx::reports::debts
