#pragma once
// The operator tool's passwords: typed at the terminal without echo (read
// as a plain line when standard input is not a terminal: scripts, tests),
// and `mrx-admin secret set [--group VORNIK]`, which keeps a database
// password in the keychain of the user who runs it (see session/secrets.h).

#include <QString>
#include <QTextStream>

namespace mrx::tools {

// Shows `prompt` on `shown` and reads one line from standard input, with the
// terminal's echo off while it is typed; the line end is not part of it.
[[nodiscard]] QString readPassword(QTextStream& shown, const QString& prompt);

// Reads the group's password (twice at a terminal) and stores it in the
// keychain; the exit code of the tool.
int setSecret(const QString& group, QTextStream& out, QTextStream& err);

}  // namespace mrx::tools
