/*
 * Builds one benchmark action that times the meter stock list and the allocation save checks for a
 * sample of free and allocated meter numbers, beside the raw stock query and the same per-number
 * lookups on a second connection. The sample is read once, when the action is built, through the
 * session's transaction. It is then copied into both closures, so every run checks the same
 * numbers. Each side compares every outcome with what it expects for that number and throws on a
 * mismatch, so a run on data that has drifted fails rather than timing a different path.
 */
#include "allocation_bench.h"

#include <QStringList>

#include <stdexcept>
#include <string>

#include "data/database.h"
#include "session/session.h"
#include "water/allocation/allocation.h"
#include "water/meter/meter_history.h"

namespace mrx::bench {

namespace {

using water::allocation::AllocationWork;
using water::allocation::Check;

// A stock meter is free when no KSISLEM row carries its serial as SAYACNO, compared as text
// through the cast.
constexpr const char* kFreeStock =
    "SELECT H.CIHAZNO,H.SERINO,H.MODEL FROM SSTOKHAR H WHERE NOT EXISTS (SELECT 1 FROM KSISLEM K "
    "WHERE K.SAYACNO=CAST(H.SERINO AS VARCHAR(20))) ORDER BY H.SERINO,H.KAYNO";

// Reads column 0 of every row, trimmed of surrounding spaces before the values are bound back into
// later queries.
QStringList column(data::Transaction& tr, const std::string& sql) {
    data::Statement st(tr, sql);
    st.execute();
    QStringList out;
    while (st.next()) out << st.text(0).trimmed();
    return out;
}

// Up to kAllocationChecks free stock meters and as many allocated meters.
struct Numbers {
    QStringList free, taken;
};

Numbers numbers(data::Transaction& tr) {
    // FIRST bounds each list. With kAllocationChecks at 50, at most 50 free and 50 taken numbers
    // are read, and fewer when the tables hold fewer.
    const std::string first = "SELECT FIRST " + std::to_string(kAllocationChecks) + " ";
    return {column(tr, first + "CAST(H.SERINO AS VARCHAR(20)) FROM SSTOKHAR H WHERE NOT EXISTS (SELECT 1 FROM "
                               "KSISLEM K WHERE K.SAYACNO=CAST(H.SERINO AS VARCHAR(20))) ORDER BY H.SERINO"),
            column(tr, first + "SAYACNO FROM KSISLEM WHERE SAYACNO IS NOT NULL ORDER BY KAYNO")};
}

// A new allocation with the stock button's choice: meter and card number alike.
AllocationWork workFor(const QString& meter) {
    // The card number is set equal to the meter number, so the meter check and the card check look
    // up one value.
    AllocationWork w;
    w.record.ABONENO = 1;
    w.record.TARIH = QDate::currentDate();  // a new allocation is dated the day it is made
    w.record.SAYACNO = meter;
    w.record.KARTNO = meter;
    return w;
}

void drain(data::Statement& st) {
    st.execute();
    while (st.next()) {
    }
}

// The newest allocation record holding `number` in `column`, each query
// prepared for its check as the save's are.
bool held(data::Transaction& tr, const char* column, const QString& number) {
    // With KN bound to 0, the KAYNO test skips only a row whose KAYNO is 0. The function returns
    // true when any row matches; the newest-first order only decides which row is fetched.
    data::Statement st(tr, std::string("SELECT FIRST 1 ") + column + ",ABONENO FROM KSISLEM WHERE KAYNO<>:KN AND " +
                               column + "=:CHZ ORDER BY TARIH DESC,KAYNO DESC");
    st.bind("KN", 0).bind("CHZ", number).execute();
    return st.next();
}

}  // namespace

Action stockAndAllocationChecks(session::Session& session, data::Database& raw) {
    const Numbers n = numbers(session.IBTransaction1());
    // Refusing an empty sample keeps the action from being built with a side that checks nothing.
    if (n.free.isEmpty() || n.taken.isEmpty()) throw std::runtime_error("no meter stock in this work year");
    return {QStringLiteral("Meter stock listed, save checks for %1 free and %2 allocated meters")
                .arg(n.free.size())
                .arg(n.taken.size()),
            [&session, n] {
                data::Transaction& tr = session.IBTransaction1();
                if (water::meter::freeStock(tr).empty()) throw std::runtime_error("the stock list is empty");
                for (const QString& meter : n.free) {
                    // A free number must pass every check, or the run fails.
                    if (!water::allocation::KONTROLET(tr, workFor(meter), true).passed()) {
                        throw std::runtime_error("a free meter refused: " + meter.toStdString());
                    }
                }
                for (const QString& meter : n.taken) {
                    // An allocated meter must stop at step 4. Any other outcome, passing included,
                    // fails the run.
                    if (water::allocation::KONTROLET(tr, workFor(meter), true).step != 4) {
                        throw std::runtime_error("an allocated meter passed: " + meter.toStdString());
                    }
                }
            },
            [&raw, n] {
                data::Transaction tr(raw, {.readOnly = true});
                data::Statement stock(tr, kFreeStock);
                // The stock query is drained once per run, as the desk lists the stock once.
                drain(stock);
                for (const QString& meter : n.free) {
                    // For a free number the meter lookup normally misses, so the card lookup runs
                    // as well, matching the desk's two checks.
                    if (held(tr, "SAYACNO", meter) || held(tr, "KARTNO", meter)) {
                        throw std::runtime_error("a free meter held: " + meter.toStdString());
                    }
                }
                for (const QString& meter : n.taken) {
                    // Allocated numbers need only the meter lookup, since the desk is expected to
                    // stop at the meter check.
                    if (!held(tr, "SAYACNO", meter)) throw std::runtime_error("meter not held: " + meter.toStdString());
                }
            },
            {},
            {},
            1.5};
}

}  // namespace mrx::bench
