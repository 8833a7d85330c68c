#pragma once
// A private Firebird server for tests that need desks on a network: the
// package's SuperServer binary started as a child process with a root folder
// of its own, listening on 127.0.0.1 only, stopped by its process id.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "data/database.h"

namespace mrx::test {

class FirebirdServer {
public:
    // Starts the server; databases live under `dataFolder` (the only folder
    // the server may open). Throws std::runtime_error when it cannot start.
    // Servers given one SYSDBA password accept one credential (a tool that
    // reaches both); without one each server makes up its own.
    explicit FirebirdServer(const QString& dataFolder, const std::string& password = {});
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    // "127.0.0.1/<port>:<path>"
    [[nodiscard]] std::string connectionString(const QString& path) const;
    // Connection parameters with the server's SYSDBA credential.
    [[nodiscard]] data::ConnectParams params(const QString& path, bool win1254 = true) const;
    void stop();
    // Kills the server process with SIGKILL (a crash), then starts it again
    // on the same port and folders.
    void kill();
    void restart();

    // False when the package's server is missing (the caller skips).
    [[nodiscard]] static bool available();

private:
    void prepareRoot(const QString& dataFolder);
    void setPassword();
    void waitUntilListening();

    std::unique_ptr<QTemporaryDir> root_;
    QProcess process_;
    int port_ = 0;
    std::string password_;
};

}  // namespace mrx::test
