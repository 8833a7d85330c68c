#include "support/test_db.h"

#include <QDate>
#include <QDir>

#include "sample/demo.h"
#include "data/schema.h"

namespace mrx::test {

QString testTempRoot() {
    QString root = qEnvironmentVariable("MRX_TEST_TMP");
    if (root.isEmpty()) root = QDir::tempPath();
    QDir().mkpath(root);
    return root;
}

TempDatabase::TempDatabase() : TempDatabase(Options{}) {}

TempDatabase::TempDatabase(Options options)
    : dir_(std::make_unique<QTemporaryDir>(testTempRoot() + "/db-XXXXXX")) {
    path_ = QDir(dir_->path()).filePath("MRX2026.GDB").toStdString();
    data::ConnectParams params;
    params.database = path_;
    params.win1254 = options.win1254;
    db_ = data::Database::create(params);
    if (options.schema || options.demo) data::createSchema(db_);
    if (options.demo) sample::loadDemoData(db_, QDate(2026, 12, 13));
}

TempDatabase::~TempDatabase() {
    try {
        if (db_.attached()) db_.drop();
    } catch (...) {
        // The folder goes anyway.
    }
}

data::Database TempDatabase::attachAgain(bool win1254) const {
    data::ConnectParams params;
    params.database = path_;
    params.win1254 = win1254;
    return data::Database::attach(params);
}

}  // namespace mrx::test
