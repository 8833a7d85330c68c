/*
 * Lists a year's dispatches of one kind from IRSALIYE, newest first, and enriches them with two
 * range queries. The first, over TAHAK or TAHSIL, flags the dispatches that some row carries. The
 * second, over the accounting YEVMIYE table, adds journal numbers when an accounting transaction
 * is given. openAccountingQuietly attaches the accounting database and resolves pending transfers
 * first. The row methods turn AKPAR and TUR into display text.
 */
#include "accounting/register/dispatch_register.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "accounting/accounting_database.h"
#include "accounting/transfer/collection_transfer.h"
#include "common/datetime.h"

namespace mrx::accounting {

namespace {

// The table whose rows a dispatch of the kind marks.
const char* markedTable(const QString& irtur) {
    // Only "1" selects TAHAK; any other kind, including an unknown one, reads TAHSIL.
    return irtur == QLatin1String(kAccrualDispatch) ? "TAHAK" : "TAHSIL";
}

RegisterRow rowOf(const data::Statement& st) {
    RegisterRow r;
    r.IRSNO = st.integer("IRSNO");
    // The text fields are trimmed, so ARALIK's comparisons against "1" to "4" still hold if stored
    // values carry padding.
    r.TUR = st.text("TUR").trimmed();
    r.AKPAR = st.text("AKPAR").trimmed();
    r.TAR1 = st.date("TAR1");
    r.TAR2 = st.date("TAR2");
    r.NO1 = st.integer("NO1");
    r.NO2 = st.integer("NO2");
    r.TUTAR = st.money("TUTAR");
    r.YEVKAYNO = st.integer("YEVKAYNO");
    r.HYEVKAYNO = st.integer("HYEVKAYNO");
    r.KAYTAR = st.timestamp("KAYTAR");
    r.DUZ = st.text("DUZ").trimmed();
    return r;
}

// The dispatch numbers some row of `table` carries, between the listed
// ones' lowest and highest: one pass over the table.
std::set<int> detailedDispatches(data::Transaction& main, const char* table, int lowest, int highest) {
    // One range query replaces a lookup per row. Numbers in the range that the list does not show
    // are collected but never looked up. With listed 5 and 9, a row carrying 7 adds 7 harmlessly.
    // GROUP BY returns each number once.
    data::Statement st(main, std::string("SELECT IRSNO FROM ") + table +
                                 " WHERE IRSNO BETWEEN :I1 AND :I2 GROUP BY IRSNO");
    st.bind("I1", lowest).bind("I2", highest);
    std::set<int> found;
    while (st.next()) found.insert(st.integer("IRSNO"));
    return found;
}

// Journal numbers of the final vouchers between the lowest and the highest
// listed record number, in one query whatever the number of rows.
std::map<int, int> journalNumbers(data::Transaction& accounting, int lowest, int highest) {
    data::Statement st(accounting, "SELECT KAYNO,YEVNO FROM YEVMIYE WHERE KAYNO BETWEEN :K1 AND :K2");
    st.bind("K1", lowest).bind("K2", highest);
    std::map<int, int> found;
    while (st.next()) found[st.integer("KAYNO")] = st.integer("YEVNO");
    return found;
}

void addJournalNumbers(std::vector<RegisterRow>& rows, data::Transaction& accounting) {
    // A lowest of 0 means not yet set, and only positive YEVKAYNO count. For 0, 40 and 12, the
    // range is 12 to 40. When all are 0, highest stays 0 and no query runs.
    int lowest = 0, highest = 0;
    for (const RegisterRow& r : rows) {
        if (r.YEVKAYNO <= 0) continue;
        lowest = lowest == 0 ? r.YEVKAYNO : std::min(lowest, r.YEVKAYNO);
        highest = std::max(highest, r.YEVKAYNO);
    }
    if (highest == 0) return;
    const std::map<int, int> numbers = journalNumbers(accounting, lowest, highest);
    for (RegisterRow& r : rows) {
        const auto found = numbers.find(r.YEVKAYNO);
        // A voucher missing from YEVMIYE leaves YEVNO at 0.
        if (r.YEVKAYNO > 0 && found != numbers.end()) r.YEVNO = found->second;
    }
}

}  // namespace

QString registerCaption(const QString& irtur) {
    return irtur == QLatin1String(kAccrualDispatch) ? QStringLiteral("TAHAKKUK İRSALİYE LİSTESİ")
                                                    : QStringLiteral("TAHSİLAT İRSALİYE LİSTESİ");
}

// With no location stored, both the database and the message stay empty. A failed attach gives
// kCannotOpenAccounting. Otherwise the message comes from resolvePendingTransfers, which runs
// before any register read.
AccountingOpening openAccountingQuietly(const QSettings& store, const QString& chset,
                                                       data::Database& main) {
    AccountingOpening opening;
    if (!readAccountingLocation(store)) return opening;
    try {
        opening.db_.emplace(attachAccounting(store, chset));
    } catch (const data::DbError&) {
        opening.message_ = QString::fromUtf8(kCannotOpenAccounting);
        return opening;
    }
    opening.message_ = resolvePendingTransfers(main, *opening.db_).message;
    return opening;
}

QString RegisterRow::ARALIK() const {
    // For example, with AKPAR "3", NO1 100 and NO2 250 the result is "100 / 250". Any other AKPAR
    // gives empty text.
    if (AKPAR == QLatin1String("1")) return formatDate(TAR1);
    if (AKPAR == QLatin1String("2")) return formatDate(TAR1) + " / " + formatDate(TAR2);
    if (AKPAR == QLatin1String("3") || AKPAR == QLatin1String("4")) {
        return QString::number(NO1) + " / " + QString::number(NO2);
    }
    return {};
}

QString RegisterRow::ACIK() const { return detailed ? QString() : QString::fromUtf8(kNoDetail); }

QString registerTypeText(const QString& tur) {
    static const char* const texts[] = {"Ortak", "Su", "Emlak", "Kira", "Reklam", "Çtv", "GTT", "Sulama"};
    bool ok = false;
    const int index = tur.trimmed().toInt(&ok);
    // A non-numeric TUR or one outside 0 to 7 gives empty text; " 2 " gives "Emlak".
    return ok && index >= 0 && index < 8 ? QString::fromUtf8(texts[index]) : QString();
}

std::vector<RegisterRow> readRegister(data::Transaction& main, data::Transaction* accounting, int year,
                                      const QString& irtur) {
    data::Statement st(main,
                       "SELECT IRSNO,TUR,TAR1,TAR2,COALESCE(NO1,0) NO1,COALESCE(NO2,0) NO2,TUTAR,"
                       "COALESCE(YEVKAYNO,0) YEVKAYNO,COALESCE(HYEVKAYNO,0) HYEVKAYNO,KAYTAR,DUZ,AKPAR"
                       " FROM IRSALIYE WHERE YIL=:YL AND IRTUR=:ITR ORDER BY KAYTAR DESC");
    st.bind("YL", QString::number(year)).bind("ITR", irtur);
    std::vector<RegisterRow> rows;
    while (st.next()) rows.push_back(rowOf(st));
    // This return is needed before minmax_element, which would return end iterators that must not
    // be dereferenced.
    if (rows.empty()) return rows;
    // Rows are ordered by KAYTAR, not IRSNO, so the bounds need a scan.
    const auto [low, high] = std::minmax_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.IRSNO < b.IRSNO;
    });
    const std::set<int> detailed = detailedDispatches(main, markedTable(irtur), low->IRSNO, high->IRSNO);
    for (RegisterRow& r : rows) r.detailed = detailed.count(r.IRSNO) > 0;
    if (accounting) addJournalNumbers(rows, *accounting);
    return rows;
}

}  // namespace mrx::accounting
