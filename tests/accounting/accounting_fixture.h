#pragma once
// An accounting database VORNIK.GDB in a folder of its own, with the demo's
// banks, units, current accounts and officer of a year, and the settings
// that point the program at it.

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

#include "accounting/accounting_schema.h"
#include "data/database.h"
#include "support/test_db.h"

namespace mrx::accounting::test {

class AccountingFolder {
    QTemporaryDir dir_{mrx::test::testTempRoot() + "/vornik-XXXXXX"};  // made before the file in it

public:
    explicit AccountingFolder(int year) : db_(data::Database::create(params(dir_))) {
        createAccountingSchema(db_);
        loadAccountingDemo(db_, year);
    }

    [[nodiscard]] data::Database& db() { return db_; }
    [[nodiscard]] QString folder() const { return dir_.path(); }

    // The settings group "VORNIK" of `store` names this folder, a local file.
    void pointAt(QSettings& store) const {
        store.setValue("VORNIK/SRV", QString());
        store.setValue("VORNIK/YOL", dir_.path());
        store.sync();
    }

    // Runs one statement and commits.
    void exec(const std::string& sql) {
        data::Transaction tr(db_);
        data::executeImmediate(tr, sql);
        tr.commit();
    }

    // The one whole number a query gives.
    [[nodiscard]] std::int64_t count(const std::string& sql) { return countIn(db_, sql); }

    static std::int64_t countIn(data::Database& db, const std::string& sql) {
        data::Transaction tr(db);
        data::Statement st(tr, sql);
        st.one();
        const std::int64_t value = st.int64(0);
        tr.commit();
        return value;
    }

private:
    static data::ConnectParams params(const QTemporaryDir& dir) {
        data::ConnectParams p;
        p.database = QDir(dir.path()).filePath(QString::fromLatin1(kAccountingFileName)).toStdString();
        p.win1254 = true;
        return p;
    }

    data::Database db_;
};

}  // namespace mrx::accounting::test
