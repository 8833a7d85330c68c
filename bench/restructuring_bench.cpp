/*
 * Builds two benchmark actions, each pairing a call into the restructuring list code with a raw
 * Firebird read that drains the same SQL, with the same bound parameters, without building
 * anything. Before the actions exist, each query's row count is taken once through the session's
 * transaction and written into the action's label. The returned actions hold references to the
 * session and to the raw database, so both must outlive them.
 */
#include "restructuring_bench.h"

#include <QDate>

#include <string>

#include "data/database.h"
#include "restructuring/lists/marked_restructurings.h"
#include "restructuring/lists/restructuring_list.h"
#include "session/session.h"

namespace mrx::bench {

namespace {

// The grouped rows as Firebird hands them over, read to the end and
// nothing built from them.
void drainRaw(data::Database& raw, const std::string& sql, const std::function<void(data::Statement&)>& bind) {
    data::Transaction tr(raw, {.readOnly = true});
    data::Statement st(tr, sql);
    bind(st);
    st.execute();
    while (st.next()) {
    }
}

// Wraps the query as a derived table, so the count covers exactly the rows the raw side will
// drain; the same binder is applied.
int rowsOf(data::Transaction& tr, const std::string& sql, const std::function<void(data::Statement&)>& bind) {
    data::Statement st(tr, "SELECT COUNT(*) FROM (" + sql + ")");
    bind(st);
    st.one();
    return st.integer(0);
}

}  // namespace

std::vector<Action> restructuringActions(session::Session& session, data::Database& raw) {
    using restructuring::ListFilter;
    const ListFilter all;  // "Tümü", "Tümü", in restructuring order
    const std::string listSql = restructuring::listSql(all);
    const auto bindList = [](data::Statement& st) { st.bind("FROMDATE", QDate(2014, 1, 1)); };
    const std::string markedSql = restructuring::markedListSql();
    const auto bindMarked = [](data::Statement& st) { st.bind("YL", restructuring::kMarkedYear); };
    data::Transaction& tr = session.IBTransaction1();
    // ORDER BY goes with the count's derived table in Firebird 3 as well.
    const int listed = rowsOf(tr, listSql, bindList);
    const int marked = rowsOf(tr, markedSql, bindMarked);

    std::vector<Action> actions;
    // The raw lambdas copy the SQL text and the binder, so they stay valid after this function
    // returns; only the session and the database are held by reference.
    actions.push_back({QStringLiteral("Restructuring list TFRMYAPLST, Tümü: %1 restructurings").arg(listed),
                       [&session, all] { (void)restructuring::SORGULA(session.IBTransaction1(), all); },
                       [&raw, listSql, bindList] { drainRaw(raw, listSql, bindList); },
                       {},
                       {},
                       1.5});
    actions.push_back({QStringLiteral("Marked restructurings TFRMYAPLSTX: %1 rows").arg(marked),
                       [&session] { (void)restructuring::readMarkedList(session.IBTransaction1()); },
                       [&raw, markedSql, bindMarked] { drainRaw(raw, markedSql, bindMarked); },
                       {},
                       {},
                       1.5});
    return actions;
}

}  // namespace mrx::bench
