#include "tools/storm_check.h"

#include <QRegularExpression>

#include <map>

namespace mrx::tools {

namespace {

Money parseAmount(const QString& text) { return parseMoney(QString(text).replace('.', ',')).value_or(Money()); }

// Rows of `sql` (with :F, when it has one, the first voucher) are violations, each
// described by `what` and the row's first columns.
void expectNone(data::Transaction& tr, int first, const std::string& sql, const QString& what, StormReport& report) {
    data::Statement st(tr, sql);
    if (sql.find(":F") != std::string::npos) st.bind("F", first);
    st.execute();
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c) cells << (st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
        report.violations << what + QStringLiteral(": ") + cells.join(QLatin1Char(' '));
    }
}

}  // namespace

std::vector<Acknowledged> acknowledgedLines(const QString& output) {
    static const QRegularExpression ok(QStringLiteral(
        "^OK desk=(\\d+) record=(\\d+) voucher=(\\d+) receipt=(\\d+) document=(\\d+) paid=([-\\d.]+) asked=([-\\d.]+)$"));
    std::vector<Acknowledged> list;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = ok.match(line.trimmed());
        if (!m.hasMatch()) continue;
        list.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                        m.captured(5).toInt(), parseAmount(m.captured(6)), parseAmount(m.captured(7))});
    }
    return list;
}

StormReport checkStorm(data::Transaction& tr, const StormCheck& check, const std::vector<Acknowledged>& acknowledged) {
    StormReport report;
    const int f = check.firstVoucher;
    {
        data::Statement st(tr, "SELECT COUNT(DISTINCT THSFISNO) FROM TAHSIL WHERE THSFISNO>:F");
        st.bind("F", f).execute();
        st.one();
        report.vouchers = st.integer(0);
    }
    const std::string receipts = "(SELECT DISTINCT THSFISNO,VEZNO,SERI,MAKNO FROM TAHSIL WHERE THSFISNO>:F AND MAKNO>0)";
    expectNone(tr, f,
               check.generator ? "SELECT MAKNO FROM " + receipts + " R GROUP BY MAKNO HAVING COUNT(*)>1"
                               : "SELECT VEZNO,SERI,MAKNO FROM " + receipts +
                                     " R GROUP BY VEZNO,SERI,MAKNO HAVING COUNT(*)>1",
               QStringLiteral("receipt number issued twice"), report);
    expectNone(tr, f,
               "SELECT THSFISNO FROM TAHSIL WHERE THSFISNO>:F GROUP BY THSFISNO HAVING COUNT(DISTINCT TEKSICNO)>1"
               " OR COUNT(DISTINCT MAKNO)>1 OR COUNT(DISTINCT VEZNO)>1 OR COUNT(DISTINCT BELGENO)>1",
               QStringLiteral("voucher number used by two payments"), report);
    // A voucher row per revenue type and subscriber equals the lines it
    // stamped: a line stamped twice leaves the first voucher short, a
    // half-written voucher misses rows on one side.
    expectNone(tr, f,
               "SELECT COALESCE(T.THSFISNO,L.THSFISNO),COALESCE(T.TUR,L.TUR),COALESCE(T.MUKNO,L.MUKNO),T.TUT,L.TUT"
               " FROM (SELECT THSFISNO,TUR,MUKNO,SUM(TUTAR) TUT FROM TAHSIL WHERE THSFISNO>:F"
               " GROUP BY THSFISNO,TUR,MUKNO) T"
               " FULL JOIN (SELECT THSFISNO,TUR,MUKNO,SUM(TUTAR+KDV+GEC) TUT FROM THKTHS WHERE THSFISNO>:F"
               " GROUP BY THSFISNO,TUR,MUKNO) L"
               " ON(L.THSFISNO=T.THSFISNO AND L.TUR=T.TUR AND L.MUKNO=T.MUKNO)"
               " WHERE T.TUT IS NULL OR L.TUT IS NULL OR ABS(T.TUT-L.TUT)>0.00005",
               QStringLiteral("voucher and its lines differ"), report);
    if (!check.generator) {
        expectNone(tr, f,
                   "SELECT V.VEZNO,V.MAKNO,M.MAKNO FROM VEZNE V JOIN (SELECT VEZNO,SERI,MAX(MAKNO) MAKNO FROM TAHSIL"
                   " WHERE THSFISNO>:F GROUP BY VEZNO,SERI) M ON(M.VEZNO=V.VEZNO AND M.SERI=V.SERI)"
                   " WHERE V.MAKNO<>M.MAKNO",
                   QStringLiteral("desk counter is not the last receipt issued"), report);
    }
    expectNone(tr, f, "SELECT 'GECTHK',COUNT(*) FROM GECTHK HAVING COUNT(*)>0 UNION ALL "
                      "SELECT 'GECTHS',COUNT(*) FROM GECTHS HAVING COUNT(*)>0",
               QStringLiteral("work rows left behind"), report);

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
        if (voucher.integer("TEKSICNO") != a.record || voucher.integer("MAKNO") != a.receipt ||
            voucher.integer("VEZNO") != a.desk || voucher.money("TUTAR") != a.paid) {
            report.violations << QStringLiteral("acknowledged payment differs: ") + which;
        }
        if (!a.asked.isZero() && a.asked != a.paid) {
            report.violations << QStringLiteral("partial payment not what was asked: ") + which;
        }
    }
    return report;
}

}  // namespace mrx::tools
