#pragma once
// A throwaway database for one test: a fresh file with the whole schema in a
// temporary folder, dropped when the guard goes out of scope.

#include <QTemporaryDir>

#include <memory>
#include <string>

#include "data/database.h"

namespace mrx::test {

class TempDatabase {
public:
    struct Options {
        bool schema = true;   // run createSchema()
        bool demo = false;    // and loadDemoData()
        bool win1254 = true;  // connection character set
    };
    TempDatabase();
    explicit TempDatabase(Options options);
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    [[nodiscard]] data::Database& db() { return db_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] QString folder() const { return dir_->path(); }
    // Another connection to the same file (a second desk).
    [[nodiscard]] data::Database attachAgain(bool win1254 = true) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::string path_;
    data::Database db_;
};

// Folder for temporary files of tests (inside the build tree when run by
// CTest, the system's temporary folder otherwise).
[[nodiscard]] QString testTempRoot();

}  // namespace mrx::test
