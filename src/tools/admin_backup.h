#pragma once
// The operator's commands that keep a database file sound: backup, restore,
// verify (a backup restored into a temporary file, validated and its books
// counted) and sweep (only when no crash left a dead transaction). Each works
// through the Firebird service manager of the file's server (the embedded
// engine's for a local file).

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::tools {

struct BackupCommand {
    QString command;             // "backup", "restore", "verify" or "sweep"
    data::ConnectParams target;  // the work year's file or the accounting database
    bool accounting = false;     // target is the accounting database
    QString file;                // the backup file (--to, --from), as its server names it
    bool replace = false;        // restore over the existing file
};

// The commands' names, for the tool's list of commands.
[[nodiscard]] bool isBackupCommand(const QString& command);

// Runs one command; the tool's exit code (0 done, 1 failed or refused).
int runBackupCommand(const BackupCommand& command, QTextStream& out, QTextStream& err);

// What a backup must hold of the books: for each table of vouchers or lines,
// its rows and their money total.
struct BookFigure {
    QString table;
    QString caption;
    std::int64_t rows = 0;
    Money total;
    friend bool operator==(const BookFigure&, const BookFigure&) = default;
};
[[nodiscard]] std::vector<BookFigure> bookFigures(data::Database& db, bool accounting);
// One line of the figures as the commands print it.
[[nodiscard]] QString figureLine(const BookFigure& figure);

}  // namespace mrx::tools
