#pragma once
// A session on a throwaway database, with a settings store of its own.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "session/session.h"
#include "support/test_db.h"

namespace mrx::test {

// A settings store in a file of its own that points at `folder`/MRX2026.GDB.
inline std::unique_ptr<QSettings> storeFor(const QTemporaryDir& dir, const QString& folder) {
    auto store = std::make_unique<QSettings>(dir.filePath("MRX.conf"), QSettings::IniFormat);
    store->setValue("YOL", folder);
    store->setValue("YIL", "2026");
    store->setValue("ChSet", "1");
    store->setValue("VEZNO", "1");
    store->sync();
    return store;
}

// Runs one statement on its own connection and commits.
inline void execute(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// From now on the audit log refuses every row (a trigger raises an
// exception), as a full or locked log would.
inline void breakAuditLog(data::Database& db) {
    execute(db, "CREATE EXCEPTION E_AUDIT_BROKEN 'Izlem bilerek bozuldu'");
    execute(db, "CREATE TRIGGER BROKEN_AUDIT FOR IZLEM BEFORE INSERT AS BEGIN EXCEPTION E_AUDIT_BROKEN; END");
}

// Desk 1 with its receipt series and counter, open to user `usrno` (0: the
// user of a program without login).
inline void addDesk(data::Database& db, int usrno = 0) {
    execute(db, "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (1,'Merkez Vezne','AB12',41)");
    execute(db, "INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (1," + std::to_string(usrno) + ")");
}

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
    }
    void setTanim(const std::string& assignments) { execute(db.db(), "UPDATE TANIM SET " + assignments); }

    mrx::test::TempDatabase db;
    QTemporaryDir dir{mrx::test::testTempRoot() + "/session-XXXXXX"};
    session::Session session{storeFor(dir, db.folder())};
};

}  // namespace mrx::test
