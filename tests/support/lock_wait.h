#pragma once
// Two desks on one row: waits until `statements` statements of other
// connections whose text contains `fragment` are running (held up by a row
// this test's other connection holds), as the engine's monitoring tables show
// them. Polls until they show or ten seconds pass; false when they never did.

#include <QElapsedTimer>

#include <chrono>
#include <string>
#include <thread>

#include "data/database.h"

namespace mrx::test {

inline bool waitUntilRunning(data::Database& db, const std::string& fragment, int statements = 1) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        data::Transaction tr(db);
        data::Statement st(tr, "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE=1"
                               " AND MON$ATTACHMENT_ID<>CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING :F");
        st.bind("F", QString::fromStdString(fragment)).one();
        const bool running = st.integer(0) >= statements;
        st.close();
        tr.commit();
        if (running) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace mrx::test
