// The data layer through a Firebird server on 127.0.0.1 ("host:path").

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/database.h"
#include "support/fb_server.h"
#include "support/test_db.h"

using namespace mrx::data;
using mrx::test::FirebirdServer;

// The first connection creates the file through the server, and the second attaches to it by the
// same path, so the Turkish text written by one is read back by the other. Then a wrong password
// is refused with the server's login error.
TEST(FirebirdServer, TwoDesksShareADatabaseThroughTheServer) {
    if (!FirebirdServer::available()) GTEST_SKIP() << "the Firebird server package is missing";
    QTemporaryDir data(mrx::test::testTempRoot() + "/served-XXXXXX");
    FirebirdServer server(data.path());
    const QString file = QDir(data.path()).filePath("MRX2026.GDB");

    Database first = Database::create(server.params(file));
    {
        Transaction tr(first);
        executeImmediate(tr, "CREATE TABLE T (ID INTEGER, V VARCHAR(30))");
        tr.commit();
        tr.start();
        Statement(tr, "INSERT INTO T VALUES (1, :V)").bind("V", QString("Şükrü Işık")).execute();
        tr.commit();
    }
    Database second = Database::attach(server.params(file, false));
    Transaction tr(second);
    Statement sel(tr, "SELECT V FROM T WHERE ID = 1");
    sel.one();
    EXPECT_EQ(sel.text("V"), "Şükrü Işık");
    tr.commit();
    second.detach();

    // Only the password differs from parameters that just worked, so the refusal can come from the
    // login alone.
    ConnectParams wrong = server.params(file);
    wrong.password = "wrong";
    try {
        (void)Database::attach(wrong);
        FAIL() << "a wrong password must be refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), 335544472);  // isc_login
    }
    // Dropped through the first connection, which stayed attached throughout; the second was
    // detached above.
    first.drop();
}
