/*
 * Reads the accrued-against-collected figures in two grouped queries, one per side, and totals
 * them. linesOf turns the filter into one side's FROM clause and conditions. The accrued query
 * runs first, groups by record (or by type and account), joins the names in, and builds the result
 * rows along with an index from key to row. The collected query then groups the same way and
 * writes its amounts into the rows it finds, skipping groups with no accrued row. A progress
 * callback is polled between stages and every 2000 rows; a stop yields nullopt.
 */
#include "reports/debts/accrued_collected.h"

#include <map>
#include <unordered_map>
#include <string>
#include <utility>

#include "common/datetime.h"
#include "reports/dispatch/selection.h"
#include "session/registry_name.h"

namespace mrx::reports::debts {

namespace {

using dispatch::SqlFragment;

// Which lines a query reads. The accrued side is windowed on the accrual voucher date; the
// collected side takes only paid lines and is windowed on the collection voucher date.
enum class Side { Accrued, Collected };

// A date window as a condition on `column`: from the first, up to the
// second or between both; nothing without either.
void addWindow(SqlFragment& f, const std::string& column, const QDate& first, const QDate& second) {
    // Both ends valid gives " T.TARIH BETWEEN :TAR1 AND :TAR2", and only the second gives "
    // T.TARIH<=:TAR2". The caller writes " AND" first and checks hasWindow, because an empty
    // window appends nothing. TAR1 and TAR2 can be reused because a statement only ever carries
    // one window.
    if (first.isValid() && second.isValid()) {
        f.sql += " " + column + " BETWEEN :TAR1 AND :TAR2";
        f.parameters.emplace_back("TAR1", first);
        f.parameters.emplace_back("TAR2", second);
    } else if (first.isValid()) {
        f.sql += " " + column + ">=:TAR1";
        f.parameters.emplace_back("TAR1", first);
    } else if (second.isValid()) {
        f.sql += " " + column + "<=:TAR2";
        f.parameters.emplace_back("TAR2", second);
    }
}

bool hasWindow(const QDate& first, const QDate& second) { return first.isValid() || second.isValid(); }

// Whether the lines need their accrual voucher: for its date (the accrual
// window) or for the due date of a line without one.
bool needsVoucher(const AccruedCollectedFilter& f, Side side) {
    return f.MEVADE.has_value() || (side == Side::Accrued && hasWindow(f.accrual1, f.accrual2));
}

// The lines of one side: " FROM ..." with the voucher joined when needed,
// and the conditions in their binding order.
struct Lines {
    std::string from;
    SqlFragment where;
};

Lines linesOf(const AccruedCollectedFilter& f, Side side) {
    Lines l;
    l.from = " FROM THKTHS TH";
    // The voucher by its key: one voucher per line. A window on its date
    // wants the voucher (and lets the engine start from either table); the
    // due date alone keeps a line without one.
    if (needsVoucher(f, side)) {
        // An inner join is used when the accrual window filters on T.TARIH, since a line without a
        // voucher could not pass that test anyway. A LEFT JOIN is used when only the due date
        // needs T.TARIH, so a line with its own VTAR but no voucher stays in.
        const bool window = side == Side::Accrued && hasWindow(f.accrual1, f.accrual2);
        l.from += window ? " JOIN" : " LEFT JOIN";
        l.from += " TAHAK T ON(T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR)";
    }
    SqlFragment& w = l.where;
    // Every line needs an accrual voucher number. Collected lines also need a collection voucher
    // number, which is what marks them as paid.
    w.sql = side == Side::Accrued ? " AND TH.THKFISNO>0" : " AND TH.THKFISNO>0 AND TH.THSFISNO>0";
    if (f.typeChosen()) {
        w.sql += " AND TH.TUR=:TU";
        w.parameters.emplace_back("TU", f.TUR);
    }
    if (!f.YHKOD.isEmpty()) {
        w.sql += " AND TH.YHKOD=:YH";
        w.parameters.emplace_back("YH", f.YHKOD);
    }
    // This is the same test needsVoucher makes, which is what guarantees T is joined whenever
    // T.TARIH is used here.
    if (side == Side::Accrued && hasWindow(f.accrual1, f.accrual2)) {
        w.sql += " AND";
        addWindow(w, "T.TARIH", f.accrual1, f.accrual2);
    }
    if (side == Side::Collected && hasWindow(f.collection1, f.collection2)) {
        // Any row of the collection voucher carries its date.
        w.sql += " AND EXISTS(SELECT 1 FROM TAHSIL C WHERE C.THSFISNO=TH.THSFISNO AND C.TEKSICNO=TH.TEKSICNO AND";
        addWindow(w, "C.TARIH", f.collection1, f.collection2);
        w.sql += ")";
    }
    if (f.MEVADE) {
        // A set MEVADE makes needsVoucher true, so T is joined on both sides. A line with neither
        // VTAR nor a voucher date yields NULL here, fails the comparison and is left out.
        w.sql += " AND COALESCE(TH.VTAR,T.TARIH)<=:VTAR";
        w.parameters.emplace_back("VTAR", *f.MEVADE);
    }
    return l;
}

data::Statement prepared(data::Transaction& tr, const std::string& select, const Lines& lines,
                         const std::string& tail) {
    // The parameters are bound only after the full text is assembled, in the order linesOf added
    // them.
    data::Statement st(tr, select + lines.from + " " + lines.where.asWhere() + tail);
    lines.where.bindTo(st);
    return st;
}

// The grouped lines as a table G under `outer`, which joins the names to
// it: the names are read once per group, not once per line.
data::Statement groupedThenNamed(data::Transaction& tr, const std::string& outer, const std::string& inner,
                                 const Lines& lines, const std::string& group, const std::string& tail) {
    // The WHERE lives inside subquery G, so the outer tail can only add joins and ORDER BY over
    // G's grouped columns.
    data::Statement st(tr, outer + " FROM (" + inner + lines.from + " " + lines.where.asWhere() + group + ") G" + tail);
    lines.where.bindTo(st);
    return st;
}

Money moneyOrZero(const data::Statement& st, std::string_view name) {
    // A NULL sum reads as Money(), so no NULL reaches the rows.
    return st.isNull(name) ? Money() : st.money(name);
}

// The long read's stages: the accrued side, the collected side, done. A
// stop is looked for between stages and every few thousand rows.
constexpr qint64 kStages = 3;
constexpr int kRowsBetweenLooks = 2000;

// With no callback every check passes. Otherwise a false answer from the callback stops the read.
bool going(const print::Progress& progress, qint64 stage) { return !progress || progress(stage, kStages); }

bool goingAt(const print::Progress& progress, qint64 stage, std::size_t rows) {
    // Only every 2000th row asks the callback. Rows 1 to 1999 pass without a call, and row 2000
    // calls it.
    return rows % kRowsBetweenLooks != 0 || going(progress, stage);
}

}  // namespace

// Stage 0 builds the rows from the accrued side in the requested order, stage 1 fills TAHSIL and
// GEC from the collected side, and the last call reports stage 3 of 3. A record with accrued lines
// but nothing collected keeps TAHSIL and GEC at Money()'s default. Collected groups with no
// accrued row are skipped, so the list only holds records with accrued lines.
std::optional<std::vector<AccruedCollectedRow>> accruedCollectedRows(data::Transaction& tr,
                                                                     const AccruedCollectedFilter& filter,
                                                                     AccruedCollectedOrder order,
                                                                     const print::Progress& progress) {
    if (!going(progress, 0)) return std::nullopt;
    std::vector<AccruedCollectedRow> rows;
    // Maps a record number to its index in rows. It is filled while the accrued rows are read, so
    // the collected pass can find each row by key.
    std::unordered_map<int, std::size_t> byRecord;
    {
        // PTUR is MIN(TH.TUR), the record's lowest type; the ProgramType order sorts on it before
        // the record number. SICIL is LEFT JOINed, so a record without its SICIL row is still
        // listed. The enclosing block ends this statement before the collected one is opened.
        data::Statement st = groupedThenNamed(
            tr, "SELECT G.TEKSICNO,G.PTUR,G.TAHAK," + std::string(session::kRegistryNameColumns),
            "SELECT TH.TEKSICNO,MIN(TH.TUR) PTUR,SUM(TH.TUTAR)+SUM(TH.KDV) TAHAK", linesOf(filter, Side::Accrued),
            " GROUP BY TH.TEKSICNO",
            std::string(" LEFT JOIN SICIL S ON(S.TEKSICNO=G.TEKSICNO)") +
                (order == AccruedCollectedOrder::ProgramType ? " ORDER BY G.PTUR,G.TEKSICNO" : " ORDER BY G.TEKSICNO"));
        while (st.next()) {
            AccruedCollectedRow row;
            row.TEKSICNO = st.integer("TEKSICNO");
            row.PTUR = st.text("PTUR");
            row.BILGI = session::BILGI(st);
            row.TAHAK = moneyOrZero(st, "TAHAK");
            // GROUP BY TH.TEKSICNO yields each record once, so each key gets exactly one index.
            byRecord.emplace(row.TEKSICNO, rows.size());
            rows.push_back(std::move(row));
            if (!goingAt(progress, 0, rows.size())) return std::nullopt;
        }
    }
    if (!going(progress, 1)) return std::nullopt;
    data::Statement st = prepared(tr, "SELECT TH.TEKSICNO,SUM(TH.TUTAR)+SUM(TH.KDV) TAHSIL,SUM(TH.GEC) GEC",
                                  linesOf(filter, Side::Collected), " GROUP BY TH.TEKSICNO");
    std::size_t read = 0;
    while (st.next()) {
        const auto found = byRecord.find(st.integer("TEKSICNO"));
        if (found != byRecord.end()) {
            rows[found->second].TAHSIL = moneyOrZero(st, "TAHSIL");
            rows[found->second].GEC = moneyOrZero(st, "GEC");
        }
        // The counter includes skipped groups, so stops are checked at the same pace whether or
        // not a row matched.
        if (!goingAt(progress, 1, ++read)) return std::nullopt;
    }
    if (!going(progress, kStages)) return std::nullopt;
    return rows;
}

// Runs the same two stages keyed by (TUR, YHKOD) and ordered by both. Here the accrued pass checks
// progress only between stages, not between rows.
std::optional<std::vector<AccruedCollectedAccount>> accruedCollectedAccounts(data::Transaction& tr,
                                                                             const AccruedCollectedFilter& filter,
                                                                             const print::Progress& progress) {
    if (!going(progress, 0)) return std::nullopt;
    std::vector<AccruedCollectedAccount> rows;
    std::map<std::pair<QString, QString>, std::size_t> byAccount;
    {
        data::Statement st = groupedThenNamed(
            tr, "SELECT G.TUR,G.YHKOD,H.YHADI,G.TOPTHK", "SELECT TH.TUR,TH.YHKOD,SUM(TH.TUTAR)+SUM(TH.KDV) TOPTHK",
            linesOf(filter, Side::Accrued), " GROUP BY TH.TUR,TH.YHKOD",
            " LEFT JOIN HESKOD H ON(H.YHKOD=G.YHKOD AND H.TUR=G.TUR) ORDER BY G.TUR,G.YHKOD");
        while (st.next()) {
            AccruedCollectedAccount row;
            row.TUR = st.text("TUR");
            row.YHKOD = st.text("YHKOD");
            row.ACIK = st.text("YHADI");
            row.TOPTHK = moneyOrZero(st, "TOPTHK");
            byAccount.emplace(std::make_pair(row.TUR, row.YHKOD), rows.size());
            rows.push_back(std::move(row));
        }
    }
    if (!going(progress, 1)) return std::nullopt;
    data::Statement st = prepared(tr, "SELECT TH.TUR,TH.YHKOD,SUM(TH.TUTAR)+SUM(TH.KDV) TOPTHS,SUM(TH.GEC) GEC",
                                  linesOf(filter, Side::Collected), " GROUP BY TH.TUR,TH.YHKOD");
    while (st.next()) {
        const auto found = byAccount.find({st.text("TUR"), st.text("YHKOD")});
        // Collected groups for a type and account with nothing accrued are dropped.
        if (found == byAccount.end()) continue;
        rows[found->second].TOPTHS = moneyOrZero(st, "TOPTHS");
        rows[found->second].GEC = moneyOrZero(st, "GEC");
    }
    if (!going(progress, kStages)) return std::nullopt;
    return rows;
}

// STKALAN then follows as STTAHAK minus STTAHSIL; the surcharge stays out of the balance.
AccruedCollectedTotals totalsOf(const std::vector<AccruedCollectedRow>& rows) {
    AccruedCollectedTotals t;
    for (const AccruedCollectedRow& r : rows) {
        t.STTAHAK += r.TAHAK;
        t.STTAHSIL += r.TAHSIL;
        t.STGEC += r.GEC;
    }
    return t;
}

AccruedCollectedTotals totalsOf(const std::vector<AccruedCollectedAccount>& rows) {
    AccruedCollectedTotals t;
    for (const AccruedCollectedAccount& r : rows) {
        t.STTAHAK += r.TOPTHK;
        t.STTAHSIL += r.TOPTHS;
        t.STGEC += r.GEC;
    }
    return t;
}

QString AccruedCollectedTexts::window(const QDate& first, const QDate& second) {
    // An invalid end prints as empty text. An open start, for example, gives " - " followed by the
    // end date.
    const QString a = first.isValid() ? formatDate(first) : QString();
    const QString b = second.isValid() ? formatDate(second) : QString();
    return a + QStringLiteral(" - ") + b;
}

const std::vector<QString>& accruedCollectedTypes() {
    // Built on the first call and shared by every later call, since it is a function-local static.
    static const std::vector<QString> items = {
        QStringLiteral("TÜMÜ"),          QStringLiteral("Su Tahakkuk"), QStringLiteral("Emlak Tahakkuk"),
        QStringLiteral("Kira Programı"), QStringLiteral("İlan & Reklam"), QStringLiteral("Ç.T.Vergisi"),
        QStringLiteral("Genel Tahakkuk"), QStringLiteral("Sulama Suyu")};
    return items;
}

}  // namespace mrx::reports::debts
