/*
 * Sums the surcharge of every row of a debt list in a single read. readRowSurcharges selects the
 * open lines that are due by today, ordered by the key columns. It folds each run of equal keys
 * into one KeyedSurcharge, then sorts these by RowKey's order and merges keys the server's order
 * split, so RowSurcharges::of can search them by halving. DebtQuery loads the surcharge rules on
 * its first surcharges call and keeps them for later calls. keyColumns and keyOf must choose the
 * same parts for a given flag set.
 */
#include "reports/debts/row_surcharge.h"

#include <algorithm>
#include <tuple>

#include "desk/debts/debt_load.h"
#include "session/accounts.h"

namespace mrx::reports::debts {

namespace {

// Lines between two looks at the progress.
constexpr qint64 kProgressStep = 2000;

// Reads only the flagged parts; the others keep their defaults, so the key matches a list row's
// key(), whose unused parts are empty too.
RowKey keyOf(const data::Statement& st, unsigned key) {
    RowKey k;
    if (key & KeyRecord) k.TEKSICNO = st.integer("TEKSICNO");
    if (key & KeySubscriber) k.MUKNO = st.integer("MUKNO");
    if (key & KeyType) k.TUR = st.text("TUR");
    if (key & KeyAccount) k.YHKOD = st.text("YHKOD");
    return k;
}

}  // namespace

// Compares record, subscriber, type and account in that order. The QString comparison need not
// match the database's text order.
bool operator<(const RowKey& a, const RowKey& b) {
    return std::tie(a.TEKSICNO, a.MUKNO, a.TUR, a.YHKOD) < std::tie(b.TEKSICNO, b.MUKNO, b.TUR, b.YHKOD);
}

Money RowSurcharges::of(const RowKey& key) const {
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), key,
                                     [](const KeyedSurcharge& r, const RowKey& k) { return r.key < k; });
    // lower_bound relies on rows_ being sorted by this same operator<. A key with no overdue lines
    // gives a zero Money.
    return at != rows_.end() && at->key == key ? at->GEC : Money();
}

std::string keyColumns(unsigned key) {
    std::string out;
    // This fixed order is the comparison order of RowKey: KeyType|KeyAccount gives
    // "TH.TUR,TH.YHKOD".
    const std::pair<RowKeyPart, const char*> parts[] = {
        {KeyRecord, "TH.TEKSICNO"}, {KeySubscriber, "TH.MUKNO"}, {KeyType, "TH.TUR"}, {KeyAccount, "TH.YHKOD"}};
    for (const auto& [part, column] : parts) {
        if (!(key & part)) continue;
        if (!out.empty()) out += ',';
        out += column;
    }
    return out;
}

std::optional<RowSurcharges> readRowSurcharges(data::Transaction& tr, const LineSelection& lines,
                                               const SurchargeRules& rules, DateTime now,
                                               const print::Progress& progress, qint64 expectedLines) {
    // Every line names its revenue type and account for its surcharge, even
    // where they are no part of the row.
    const std::string order = keyColumns(lines.key);
    data::Statement st(tr, "SELECT " + order + (lines.key & KeyType ? "" : ",TH.TUR") +
                               (lines.key & KeyAccount ? "" : ",TH.YHKOD") + ",TH.TUTAR,TH.KDV," + kDueDate +
                               " DUE FROM THKTHS TH WHERE " + lines.base + lines.conditions.sql + " AND " + kDueDate +
                               "<=:VTS ORDER BY " + order);
    lines.conditions.bindTo(st);
    const QDate today = now.date();
    // The due date is compared with today's date, so a line due later today is still read.
    st.bind("VTS", today);
    // The total is at least 1, so an empty row set still gives the progress a positive count.
    print::ProgressSteps steps(progress, std::max<qint64>(expectedLines, 1), kProgressStep);
    std::vector<KeyedSurcharge> rows;
    qint64 read = 0;
    while (st.next()) {
        // A stop discards the partial sums, and the caller sees nothing.
        if (!steps.at(++read)) return std::nullopt;
        RowKey key = keyOf(st, lines.key);
        // A new entry starts only where the key differs from the previous line's, which relies on
        // the ORDER BY above.
        if (rows.empty() || !(rows.back().key == key)) rows.push_back({std::move(key), {}});
        const QDate due = st.date("DUE");
        // Unlike the parcel list, the base here is TUTAR + KDV.
        rows.back().GEC += desk::lineSurcharge(rules, st.text("TUR"), st.text("YHKOD"),
                                               st.money("TUTAR") + st.money("KDV"), due, due, today, now)
                               .fee;
    }
    // The server's order of texts need not be the program's: sorted again,
    // a key split by it joined up.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KeyedSurcharge& a, const KeyedSurcharge& b) { return a.key < b.key; });
    // After the stable sort equal keys sit side by side. If the server ordered keys X, Y, X, the
    // read gave three entries, and the merge here sums the two X into one.
    std::vector<KeyedSurcharge> merged;
    merged.reserve(rows.size());
    for (KeyedSurcharge& r : rows) {
        if (!merged.empty() && merged.back().key == r.key) {
            merged.back().GEC += r.GEC;
        } else {
            merged.push_back(std::move(r));
        }
    }
    return RowSurcharges(std::move(merged));
}

DebtQuery::DebtQuery(data::Transaction& tr, SurchargeSettings settings, DateTime now)
    : tr_(tr), settings_(std::move(settings)), now_(now) {}

std::optional<RowSurcharges> DebtQuery::surcharges(const LineSelection& lines, const print::Progress& progress,
                                                   qint64 expectedLines) {
    // Rules are read only on the first call of this DebtQuery; later lists reuse them.
    if (!rules_) rules_.emplace(session::loadSurchargeRules(tr_, settings_));
    return readRowSurcharges(tr_, lines, *rules_, now_, progress, expectedLines);
}

}  // namespace mrx::reports::debts
