/*
 * Checks, from the database alone, what must hold after desks recorded payments side by side, and
 * turns each breach into one line of the StormReport. acknowledgedLines and refusedLines turn a
 * desk's output into the payments it reported as recorded or refused. checkStorm then queries the
 * vouchers numbered above StormCheck::firstVoucher, adds what the collection control finds, and
 * compares each reported payment with its voucher on record. Every query runs in the caller's
 * transaction.
 */
#include "tools/storm_check.h"

#include <QRegularExpression>

#include "desk/control/collection_control.h"

#include <functional>
#include <optional>
#include <set>

namespace mrx::tools {

namespace {

// Amounts in desk lines are matched with dots, so each '.' becomes ',' before parseMoney reads it:
// "12.50" is read as "12,50". Text that parseMoney cannot read gives a default Money.
Money parseAmount(const QString& text) { return parseMoney(QString(text).replace('.', ',')).value_or(Money()); }

// Rows of `sql` (with :F, when it has one, the first voucher) are violations, each
// described by `what` and the row's first columns.
void expectNone(data::Transaction& tr, int first, const std::string& sql, const QString& what, StormReport& report) {
    data::Statement st(tr, sql);
    // Bound only when the query names it, since the work-row check has no :F and judges whole
    // tables.
    if (sql.find(":F") != std::string::npos) st.bind("F", first);
    st.execute();
    while (st.next()) {
        QStringList cells;
        // NULL cells are written out as the word, so a row reads "what: cell cell ..." and an
        // empty column still shows.
        for (int c = 0; c < st.columnCount(); ++c) cells << (st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
        report.violations << what + QStringLiteral(": ") + cells.join(QLatin1Char(' '));
    }
}

// Each voucher row of the run against its own lines, and every row of the
// run without lines, as the collection control finds them: a line stamped
// twice leaves the first voucher short, a half-written voucher misses lines.
void controlFindsNothing(data::Transaction& tr, int first, StormReport& report) {
    for (const desk::ControlRow& r : desk::KONTROLET(tr)) {
        // Rows at or below `first` belong to earlier work, not to the run.
        if (r.THKFISNO <= first) continue;
        report.violations << QStringLiteral("the collection control finds %1: %2 %3 %4 %5")
                                 .arg(r.ACIK)
                                 .arg(r.THKFISNO)
                                 .arg(r.HARNO)
                                 .arg(r.MUKNO)
                                 .arg(formatMoney(r.TUTAR));
    }
}

// The lines of a desk's output that `line` matches, each made into a row
// (or skipped) by `make`.
template <typename Row>
std::vector<Row> linesOf(const QString& output, const QRegularExpression& line,
                         const std::function<std::optional<Row>(const QRegularExpressionMatch&)>& make) {
    std::vector<Row> rows;
    for (const QString& text : output.split(QLatin1Char('\n'))) {
        // Trimmed first, so a trailing carriage return or indentation cannot defeat the anchored
        // patterns.
        const QRegularExpressionMatch m = line.match(text.trimmed());
        if (!m.hasMatch()) continue;
        // `make` may drop a matched line by returning no row.
        if (std::optional<Row> row = make(m)) rows.push_back(*row);
    }
    return rows;
}

}  // namespace

std::vector<Acknowledged> acknowledgedLines(const QString& output) {
    static const QRegularExpression ok(QStringLiteral(
        "^OK desk=(\\d+) record=(\\d+) voucher=(\\d+) receipt=(\\d+) document=(\\d+) paid=([-\\d.]+) asked=([-\\d.]+)$"));
    return linesOf<Acknowledged>(output, ok, [](const QRegularExpressionMatch& m) {
        // Captures 1 to 5 fill the integer fields in declaration order, and 6 and 7 fill the paid
        // and asked amounts.
        return std::optional<Acknowledged>({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                            m.captured(4).toInt(), m.captured(5).toInt(),
                                            parseAmount(m.captured(6)), parseAmount(m.captured(7))});
    });
}

std::vector<Refused> refusedLines(const QString& output) {
    static const QRegularExpression refused(QStringLiteral("^REFUSED desk=(\\d+) record=(\\d+) voucher=(\\d+) "));
    return linesOf<Refused>(output, refused, [](const QRegularExpressionMatch& m) {
        const int voucher = m.captured(3).toInt();
        // A voucher of 0 leaves nothing on record to look for, so the line is dropped.
        return voucher > 0 ? std::optional<Refused>({m.captured(1).toInt(), m.captured(2).toInt(), voucher})
                           : std::nullopt;
    });
}

StormReport checkStorm(data::Transaction& tr, const StormCheck& check, const std::vector<Acknowledged>& acknowledged,
                       const std::vector<Refused>& refused) {
    StormReport report;
    const int f = check.firstVoucher;
    {
        data::Statement st(tr, "SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL WHERE THSFISNO>:F");
        st.bind("F", f).execute();
        st.one();
        report.vouchers = st.integer(0);
    }
    // One row per voucher and receipt, so the lines of one voucher do not count as a second issue.
    // Rows with MAKNO 0 or less are left out.
    const std::string receipts = "(SELECT DISTINCT THSFISNO,VEZNO,SERI,MAKNO FROM TAHSIL WHERE THSFISNO>:F AND MAKNO>0)";
    // With a generator every desk shares one series, so a receipt on two vouchers anywhere is a
    // breach. Otherwise only a repeat within one desk and series is.
    expectNone(tr, f,
               check.generator ? "SELECT MAKNO FROM " + receipts + " R GROUP BY MAKNO HAVING COUNT(*)>1"
                               : "SELECT VEZNO,SERI,MAKNO FROM " + receipts +
                                     " R GROUP BY VEZNO,SERI,MAKNO HAVING COUNT(*)>1",
               QStringLiteral("receipt number issued twice"), report);
    // Every line of a voucher must name the same record, receipt, desk and document.
    expectNone(tr, f,
               "SELECT THSFISNO FROM TAHSIL WHERE THSFISNO>:F GROUP BY THSFISNO HAVING COUNT(DISTINCT TEKSICNO)>1"
               " OR COUNT(DISTINCT MAKNO)>1 OR COUNT(DISTINCT VEZNO)>1 OR COUNT(DISTINCT BELGENO)>1",
               QStringLiteral("voucher number used by two payments"), report);
    controlFindsNothing(tr, f, report);
    // The other half-written voucher: lines stamped with it, no row of theirs.
    expectNone(tr, f,
               "SELECT DISTINCT H.THSFISNO,H.TUR,H.MUKNO FROM THKTHS H WHERE H.THSFISNO>:F AND NOT EXISTS"
               " (SELECT 1 FROM TAHSIL T WHERE T.THSFISNO=H.THSFISNO AND T.TEKSICNO=H.TEKSICNO AND T.TUR=H.TUR"
               " AND T.MUKNO=H.MUKNO)",
               QStringLiteral("lines of a voucher without its row"), report);
    // For each desk and series of the run, the VEZNE counter must equal the highest receipt the
    // run recorded there.
    if (!check.generator) {
        expectNone(tr, f,
                   "SELECT V.VEZNO,V.MAKNO,M.MAKNO FROM VEZNE V JOIN (SELECT VEZNO,SERI,MAX(MAKNO) MAKNO FROM TAHSIL"
                   " WHERE THSFISNO>:F GROUP BY VEZNO,SERI) M ON(M.VEZNO=V.VEZNO AND M.SERI=V.SERI)"
                   " WHERE V.MAKNO<>M.MAKNO",
                   QStringLiteral("desk counter is not the last receipt issued"), report);
    }
    // NULL is caught on its own, because NOT IN yields no row for it.
    expectNone(tr, f,
               "SELECT THSFISNO,ODTUR FROM TAHSIL WHERE THSFISNO>:F AND (ODTUR IS NULL OR ODTUR NOT IN"
               " ('N','K','B','M','T','P','D','W'))",
               QStringLiteral("collection of an unknown payment type"), report);
    expectNone(tr, f,
               "SELECT T.THSFISNO,T.TEKSICNO FROM TAHSIL T WHERE T.THSFISNO>:F AND NOT EXISTS"
               " (SELECT 1 FROM SICIL S WHERE S.TEKSICNO=T.TEKSICNO)",
               QStringLiteral("collection of a registry record that does not exist"), report);
    expectNone(tr, f, "SELECT 'GECTHK',COUNT(*) FROM GECTHK HAVING COUNT(*)>0 UNION ALL "
                      "SELECT 'GECTHS',COUNT(*) FROM GECTHS HAVING COUNT(*)>0",
               QStringLiteral("work rows left behind"), report);

    // Prepared once and rebound for each voucher. The MIN values stand for lines that the earlier
    // check requires to agree, and SAY is 0 for a voucher with no line.
    data::Statement voucher(tr, "SELECT MIN(TEKSICNO) TEKSICNO,MIN(MAKNO) MAKNO,MIN(VEZNO) VEZNO,SUM(TUTAR) TUTAR,"
                                "COUNT(*) SAY FROM TAHSIL WHERE THSFISNO=:V");
    for (const Acknowledged& a : acknowledged) {
        voucher.bind("V", a.voucher).execute();
        voucher.one();
        const QString which = QStringLiteral("desk %1 voucher %2").arg(a.desk).arg(a.voucher);
        if (voucher.integer("SAY") == 0) {
            report.violations << QStringLiteral("acknowledged payment missing: ") + which;
            continue;
        }
        // TUTAR sums every line, so a line too many or too few shows up as a different amount.
        if (voucher.integer("TEKSICNO") != a.record || voucher.integer("MAKNO") != a.receipt ||
            voucher.integer("VEZNO") != a.desk || voucher.money("TUTAR") != a.paid) {
            report.violations << QStringLiteral("acknowledged payment differs: ") + which;
        }
        // A zero asked amount is not checked; any other must equal the paid amount.
        if (!a.asked.isZero() && a.asked != a.paid) {
            report.violations << QStringLiteral("partial payment not what was asked: ") + which;
        }
    }
    // A server killed before it wrote its generator's page hands the same
    // voucher number out again: a refused payment's number on record is a
    // lie only when no desk acknowledged a payment under it.
    std::set<int> acknowledgedVouchers;
    for (const Acknowledged& a : acknowledged) acknowledgedVouchers.insert(a.voucher);
    for (const Refused& r : refused) {
        if (acknowledgedVouchers.contains(r.voucher)) continue;
        voucher.bind("V", r.voucher).execute();
        voucher.one();
        // Any line under the number is a breach.
        if (voucher.integer("SAY") > 0) {
            report.violations << QStringLiteral("payment reported as not recorded is on record: desk %1 voucher %2")
                                     .arg(r.desk)
                                     .arg(r.voucher);
        }
    }
    return report;
}

}  // namespace mrx::tools
