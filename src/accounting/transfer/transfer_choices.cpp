// What the transfer screen offers and remembers: the accounting database's
// units, banks and current accounts of the working year, the defaults kept
// in the main TANIM row, and the description it proposes.

#include "accounting/transfer/collection_transfer.h"

namespace mrx::accounting {

namespace {

using reports::dispatch::ReportType;
using reports::dispatch::Selection;

// Rows come back trimmed, in the query's own order, from columns aliased CODE and NAME. A year of
// 0 skips binding YL, so 0 suits only a query without that parameter, as the current-accounts
// query is.
std::vector<NamedCode> namedCodes(data::Transaction& accounting, const char* sql, int year) {
    data::Statement st(accounting, sql);
    if (year != 0) st.bind("YL", QString::number(year));
    std::vector<NamedCode> out;
    while (st.next()) out.push_back({st.text("CODE").trimmed(), st.text("NAME").trimmed()});
    return out;
}

QString yesNo(bool on, const char* yes, const char* no) { return QString::fromLatin1(on ? yes : no); }

}  // namespace

bool transfersOpen(data::Transaction& accounting) {
    data::Statement st(accounting, "SELECT TMDUR FROM TANIM");
    // With no TANIM row, transfers stay open; a row closes them only when its TMDUR, trimmed, is
    // "H".
    return !st.atMostOne() || st.text("TMDUR").trimmed() != QLatin1String("H");
}

TransferDefaults readDefaults(data::Transaction& main) {
    data::Statement st(main, "SELECT BRMKOD,BANKOD,CKOD,KREDI,TESYAZ,MUHFIS FROM TANIM");
    // Flags read back in the encoding saveDefaults writes: TESYAZ "E" is true, MUHFIS "H" means
    // preparatory. Any other value, "Y" included, reads as false.
    st.one();
    return {st.text("BRMKOD").trimmed(), st.text("BANKOD").trimmed(), st.integer("CKOD"),
            st.text("KREDI").trimmed(), st.text("TESYAZ").trimmed() == QLatin1String("E"),
            st.text("MUHFIS").trimmed() == QLatin1String("H")};
}

void saveDefaults(data::Database& main, const TransferDefaults& d) {
    data::Transaction tr(main);
    // Has no WHERE clause, so every TANIM row takes these defaults. preparatory false is stored as
    // "Y" and reads back as false.
    data::Statement(tr, "UPDATE TANIM SET BRMKOD=:BK,BANKOD=:BAN,CKOD=:CK,KREDI=:KR,TESYAZ=:TY,MUHFIS=:MF")
        .bind("BK", d.BRMKOD)
        .bind("BAN", d.BANKOD)
        .bind("CK", d.CKOD)
        .bind("KR", d.KREDI)
        .bind("TY", yesNo(d.TESYAZ, "E", "H"))
        .bind("MF", yesNo(d.preparatory, "H", "Y"))
        .execute();
    tr.commit();
}

AccountingChoices readChoices(data::Transaction& accounting, int year) {
    AccountingChoices c;
    c.units = namedCodes(accounting, "SELECT BKOD CODE,BIRIM NAME FROM BIRIM WHERE YIL=:YL ORDER BY BIRIM", year);
    c.banks = namedCodes(accounting, "SELECT HESKOD CODE,BANKA NAME FROM BANKA WHERE YIL=:YL ORDER BY HESKOD", year);
    // Current accounts are not kept per year, so this query has no YL parameter and gets year 0.
    c.accounts = namedCodes(accounting, "SELECT CKOD CODE,CARI NAME FROM CARI ORDER BY CARI", 0);
    c.transferAllowed = transfersOpen(accounting);
    return c;
}

QString proposedDescription(const Selection& s) {
    static const char* const kTexts[] = {
        "GELİR TAHSİLATI", "SU TAHSİLATI",          "EMLAK TAHSİLATI", "KİRA TAHSİLATI",
        "İLAN REKLAM TAHSİLATI", "Ç.T.V. TAHSİLATI", "GTT TAHSİLATI",   "SULAMA SUYU TAHSİLATI",
    };
    // revenueItem() picks one of the eight texts by its position.
    const QString text = QString::fromUtf8(kTexts[s.revenueItem()]);
    // An invalid date prints as nothing, which leaves an empty pair of brackets, e.g. "SU
    // TAHSİLATI ()".
    const auto day = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    switch (s.type) {
    case ReportType::Daily: return text + " (" + day(s.date1) + ")";
    case ReportType::DateRange: return text + " (" + day(s.date1) + "/" + day(s.date2) + ")";
    // For receipt numbers 12 and 40 this appends " (Mak:12/40)"; document and voucher ranges get
    // the same form with "Fiş".
    case ReportType::ReceiptRange: return text + QStringLiteral(" (Mak:%1/%2)").arg(s.number1).arg(s.number2);
    case ReportType::DocumentRange:
    case ReportType::VoucherRange: return text + QStringLiteral(" (Fiş:%1/%2)").arg(s.number1).arg(s.number2);
    }
    // Reached only for a type value that none of the cases names.
    return text;
}

}  // namespace mrx::accounting
