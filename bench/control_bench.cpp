/*
 * Builds two actions that time the collection control, each beside raw statements on a second
 * connection: the check of the month's dispatch vouchers, and the pass for vouchers without lines.
 * The first action's untimed prepare reads the month's voucher list into a shared vector, which
 * the timed check then consumes, so prepare must run before each check. The period runs from the
 * first of the current month to today, fixed when the actions are built.
 */
#include "control_bench.h"

#include <memory>

#include "common/clock.h"
#include "data/database.h"
#include "desk/control/collection_control.h"
#include "reports/dispatch/dispatch_list.h"
#include "session/session.h"

namespace mrx::bench {

namespace {

void drain(data::Statement& st) {
    st.execute();
    while (st.next()) {
    }
}

// The month's dispatch list as the control receives it: its vouchers in list order.
std::vector<int> monthVouchers(session::Session& session, const QDate& from, const QDate& to) {
    reports::dispatch::Selection s;
    s.type = reports::dispatch::ReportType::DateRange;
    s.date1 = from;
    s.date2 = to;
    // The year is taken from the end date, which here always lies in the same month as the start.
    s.year = to.year();
    std::vector<int> vouchers;
    // Receipt order keeps the vouchers in the order the control receives them.
    for (const auto& r : reports::dispatch::dispatchRows(session.IBTransaction1(), s, reports::dispatch::ListOrder::Receipt)) {
        vouchers.push_back(r.THSFISNO);
    }
    return vouchers;
}

// The check's statements as plainly as Firebird allows: the month's
// vouchers put in work rows by one statement on the server, the rows and
// sums read, the work rows deleted, the whole-table pass read; one commit.
void rawCheck(data::Database& raw, const QDate& from, const QDate& to) {
    data::Transaction tr(raw);
    // Writes one work row per distinct voucher under USRNO -1, with ROW_NUMBER as KAYNO and the
    // voucher number in HARNO. The same transaction deletes these rows before it commits.
    data::Statement fill(tr,
                         "INSERT INTO GECTHS (USRNO,KAYNO,HARNO) SELECT -1,ROW_NUMBER() OVER (),THSFISNO FROM"
                         " (SELECT DISTINCT THSFISNO FROM TAHSIL WHERE VEZ='E' AND TARIH BETWEEN :A AND :B)");
    fill.bind("A", from).bind("B", to).execute();
    // amountStatement and withoutLinesStatement supply the desk's own SQL, so both sides run
    // identical statements for these parts.
    data::Statement sums(tr, desk::amountStatement(true));
    sums.bind("G", -1);
    drain(sums);
    data::Statement clear(tr, "DELETE FROM GECTHS WHERE USRNO=-1");
    clear.execute();
    data::Statement bare(tr, desk::withoutLinesStatement());
    drain(bare);
    tr.commit();
}

}  // namespace

std::vector<Action> controlActions(session::Session& session, data::Database& raw) {
    const QDate today = programClock().today();
    const QDate monthStart(today.year(), today.month(), 1);
    auto listed = std::make_shared<std::vector<int>>();
    std::vector<Action> actions;
    actions.push_back({QStringLiteral("Collection control of the month's dispatch list"),
                       [&session, listed] {
                           desk::CollectionControl control(session.IBDATABASE());
                           (void)control.check(*listed);
                           // GECBOSALT runs inside the timed step after the check, so its cost
                           // counts with it.
                           control.GECBOSALT();
                       },
                       [&raw, monthStart, today] { rawCheck(raw, monthStart, today); },
                       {},
                       [&session, listed, monthStart, today] { *listed = monthVouchers(session, monthStart, today); },
                       1.5});
    actions.push_back({QStringLiteral("Collection control's pass for vouchers without lines"),
                       [&session] { (void)desk::vouchersWithoutLines(session.IBTransaction1()); },
                       [&raw] {
                           data::Transaction tr(raw, {.readOnly = true});
                           data::Statement bare(tr, desk::withoutLinesStatement());
                           drain(bare);
                           // The read-only transaction is ended by an explicit commit.
                           tr.commit();
                       },
                       {},
                       {},
                       1.5});
    return actions;
}

}  // namespace mrx::bench
