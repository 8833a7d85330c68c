#pragma once
// A throwaway database for one test: a fresh file with the whole schema in a
// temporary folder, dropped when the guard goes out of scope.
//
// Filled databases (the schema alone, the demo municipality, a generated
// year) are built once per test run as template files and copied for each
// test: a file that no one attaches is a whole database, and each copy is a
// database of its own. Under CTest (MRX_TEST_TMP set) the templates live in
// its templates folder, which a set-up test empties at the start of every
// run; a test program run by hand keeps its templates for its own lifetime.

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

#include "data/database.h"

namespace mrx::test {

// A database built once and copied per test. `fill` gets a fresh file with
// the schema already made; what it returns is kept beside the file (the
// figures a generator reports, say) and handed to every copy.
struct DatabaseTemplate {
    QString name;  // one name per content
    std::function<QString(data::Database&)> fill;
};

class TempDatabase {
public:
    struct Options {
        bool schema = true;   // run createSchema()
        bool demo = false;    // and loadDemoData()
        bool win1254 = true;  // connection character set
    };
    TempDatabase();
    explicit TempDatabase(Options options);
    explicit TempDatabase(const DatabaseTemplate& from, bool win1254 = true);
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    [[nodiscard]] data::Database& db() { return db_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] QString folder() const { return dir_->path(); }
    // What the template's fill returned ("" for a fresh file).
    [[nodiscard]] const QString& note() const { return note_; }
    // Another connection to the same file (a second desk).
    [[nodiscard]] data::Database attachAgain(bool win1254 = true) const;

private:
    TempDatabase(bool win1254, const DatabaseTemplate* from);

    std::unique_ptr<QTemporaryDir> dir_;
    std::string path_;
    QString note_;
    data::Database db_;
};

// The demo municipality as TempDatabase builds it (on 13.12.2026).
[[nodiscard]] DatabaseTemplate demoTemplate();

// The template's file, built now when this run has none yet (one process
// builds it, the others wait): copy it, never attach it.
[[nodiscard]] QString templateFile(const DatabaseTemplate& from, bool win1254 = true);

// Folder for temporary files of tests (inside the build tree when run by
// CTest, the system's temporary folder otherwise).
[[nodiscard]] QString testTempRoot();

}  // namespace mrx::test
