#pragma once
// Two desks on one row: waits until `statements` statements of other
// connections whose text contains `fragment` are running (held up by a row
// this test's other connection holds), as the engine's monitoring tables show
// them. Polls until they show or ten seconds pass; false when they never did.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>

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

// Runs `work` on a thread of its own while another connection holds a row it
// needs: waits (on `monitor`, a connection `work` does not use) until its
// statement holding `fragment` runs, checks that it has not finished, then
// ends the hold with `release` (commit or roll back) and returns what `work`
// gave.
template <typename Work>
auto whileHeld(data::Database& monitor, const std::string& fragment, Work work, const std::function<void()>& release) {
    auto result = std::async(std::launch::async, std::move(work));
    EXPECT_TRUE(waitUntilRunning(monitor, fragment)) << "the work did not meet the held row";
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the work went past the held row";
    release();
    return result.get();
}

}  // namespace mrx::test
