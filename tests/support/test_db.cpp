#include "support/test_db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <stdexcept>

#include "sample/demo.h"
#include "data/schema.h"

namespace mrx::test {

namespace {

const DatabaseTemplate kSchemaOnly{"schema", {}};

// Shared by the tests of one CTest run (which sets MRX_TEST_TMP and empties
// its templates folder first), or this process's own.
QString templateFolder() {
    if (qEnvironmentVariableIsSet("MRX_TEST_TMP")) {
        const QString shared = testTempRoot() + "/templates";
        QDir().mkpath(shared);
        return shared;
    }
    static const QTemporaryDir own(testTempRoot() + "/templates-XXXXXX");
    return own.path();
}

// The template's files without their endings: the database (.GDB), what its
// fill returned (.note) and the builders' lock (.lock).
QString templateStem(const DatabaseTemplate& from, bool win1254) {
    return QDir(templateFolder()).filePath(from.name + (win1254 ? "" : "-none"));
}

data::ConnectParams fileParams(const std::string& path, bool win1254) {
    data::ConnectParams params;
    params.database = path;
    params.win1254 = win1254;
    return params;
}

// The schema alone, or the demo on it; none for a bare file.
const DatabaseTemplate* templateFor(const TempDatabase::Options& options) {
    static const DatabaseTemplate demo = demoTemplate();
    if (options.demo) return &demo;
    return options.schema ? &kSchemaOnly : nullptr;
}

// Built under another name and renamed when whole, so that a file under the
// template's name is always complete.
void buildTemplate(const DatabaseTemplate& from, bool win1254, const QString& stem) {
    const QString partial = stem + ".partial";
    QFile::remove(partial);
    QString note;
    {
        data::Database db = data::Database::create(fileParams(partial.toStdString(), win1254));
        data::createSchema(db);
        if (from.fill) note = from.fill(db);
        db.detach();
    }
    QFile noteFile(stem + ".note");
    if (!noteFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || noteFile.write(note.toUtf8()) < 0)
        throw std::runtime_error("test template note not written: " + stem.toStdString());
    noteFile.close();
    if (!QFile::rename(partial, stem + ".GDB"))
        throw std::runtime_error("test template not renamed: " + stem.toStdString());
}

QString readNote(const DatabaseTemplate& from, bool win1254) {
    QFile noteFile(templateStem(from, win1254) + ".note");
    if (!noteFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("test template note missing: " + noteFile.fileName().toStdString());
    return QString::fromUtf8(noteFile.readAll());
}

}  // namespace

QString testTempRoot() {
    QString root = qEnvironmentVariable("MRX_TEST_TMP");
    if (root.isEmpty()) root = QDir::tempPath();
    QDir().mkpath(root);
    return root;
}

DatabaseTemplate demoTemplate() {
    return {"demo", [](data::Database& db) {
                sample::loadDemoData(db, QDate(2026, 12, 13));
                return QString();
            }};
}

QString templateFile(const DatabaseTemplate& from, bool win1254) {
    const QString stem = templateStem(from, win1254);
    const QString file = stem + ".GDB";
    if (QFileInfo::exists(file)) return file;
    QLockFile lock(stem + ".lock");
    // A large template takes longer than the default 30 s; only the lock
    // of a builder that died is stale.
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw std::runtime_error("test template lock not taken: " + stem.toStdString());
    if (!QFileInfo::exists(file)) buildTemplate(from, win1254, stem);
    return file;
}

TempDatabase::TempDatabase() : TempDatabase(Options{}) {}

TempDatabase::TempDatabase(Options options) : TempDatabase(options.win1254, templateFor(options)) {}

TempDatabase::TempDatabase(const DatabaseTemplate& from, bool win1254) : TempDatabase(win1254, &from) {}

TempDatabase::TempDatabase(bool win1254, const DatabaseTemplate* from)
    : dir_(std::make_unique<QTemporaryDir>(testTempRoot() + "/db-XXXXXX")) {
    const QString path = QDir(dir_->path()).filePath("MRX2026.GDB");
    path_ = path.toStdString();
    if (from == nullptr) {
        db_ = data::Database::create(fileParams(path_, win1254));
        return;
    }
    if (!QFile::copy(templateFile(*from, win1254), path))
        throw std::runtime_error("test template not copied to " + path_);
    note_ = readNote(*from, win1254);
    db_ = data::Database::attach(fileParams(path_, win1254));
}

TempDatabase::~TempDatabase() {
    try {
        if (db_.attached()) db_.drop();
    } catch (...) {
        // The folder goes anyway.
    }
}

data::Database TempDatabase::attachAgain(bool win1254) const {
    return data::Database::attach(fileParams(path_, win1254));
}

}  // namespace mrx::test
