#include "support/fb_server.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

#include "support/test_db.h"

namespace mrx::test {

namespace {

const QString kPackage = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const QString kServer = "/usr/sbin/firebird";
const QString kSecurity = "/var/lib/firebird/3.0/system/security3.fdb";

// Listening on port 0 lets the system pick a free port; the probe gives it up when destroyed at
// return, leaving it for the server.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free port");
    return probe.serverPort();
}

// QFile::copy does not overwrite, hence the removal first; owner read-write lets the server write
// the copied security database.
void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(text.toUtf8());
}

// FIREBIRD points both the server and isql at the root's config and security database; ISC_USER
// and ISC_PASSWORD are dropped so the caller's environment supplies no other credential.
QProcessEnvironment serverEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", root);
    env.insert("FIREBIRD_LOCK", root + "/lock");
    env.insert("FIREBIRD_TMP", root + "/tmp");
    env.remove("ISC_USER");
    env.remove("ISC_PASSWORD");
    return env;
}

}  // namespace

bool FirebirdServer::available() {
    return QFile::exists(kServer) && QFile::exists(kSecurity) && QFile::exists(kPackage + "/plugins");
}

FirebirdServer::FirebirdServer(const QString& dataFolder, const std::string& password)
    : root_(std::make_unique<QTemporaryDir>(testTempRoot() + "/fbserver-XXXXXX")), password_(password) {
    if (!root_->isValid()) throw std::runtime_error("cannot make the server's folder");
    // With no password given, a random 64-bit number written in base 36 becomes the SYSDBA
    // password.
    if (password_.empty())
        password_ = QString::number(QRandomGenerator::global()->generate64(), 36).toStdString();
    // The root and password come first; the environment set here is kept by process_ and used
    // again by restart.
    prepareRoot(dataFolder);
    setPassword();
    process_.setProcessEnvironment(serverEnvironment(root_->path()));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(kServer, {});
    if (!process_.waitForStarted(10000)) throw std::runtime_error("the Firebird server did not start");
    waitUntilListening();
}

FirebirdServer::~FirebirdServer() { stop(); }

// Does nothing when not running; otherwise kills and waits up to ten seconds, leaving root, port
// and password in place for restart.
void FirebirdServer::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
}

void FirebirdServer::restart() {
    process_.start(kServer, {});
    if (!process_.waitForStarted(10000)) throw std::runtime_error("the Firebird server did not start again");
    waitUntilListening();
}

// Asks the server to end and waits ten seconds, then kills it and waits five more; the destructor
// calls this, so stopping twice is harmless.
void FirebirdServer::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void FirebirdServer::prepareRoot(const QString& dataFolder) {
    const QString root = root_->path();
    QDir dir(root);
    for (const char* sub : {"lock", "tmp", "intl"}) dir.mkpath(sub);
    for (const char* link : {"plugins", "lib", "UDF", "firebird.msg"})
        QFile::link(kPackage + "/" + link, root + "/" + link);
    copyFile(kPackage + "/plugins.conf", root + "/plugins.conf");
    // Through a link the server cannot load the WIN1254 character set.
    copyFile(kPackage + "/intl/libfbintl.so", root + "/intl/libfbintl.so");
    // canonicalFilePath follows a link so the real file is copied; for a missing file it is empty
    // and copyFile throws.
    copyFile(QFileInfo(kPackage + "/intl/fbintl.conf").canonicalFilePath(), root + "/intl/fbintl.conf");
    copyFile(kSecurity, root + "/security3.fdb");
    // The port is chosen here because the config written next names it.
    port_ = freePort();
    // DatabaseAccess Restrict lets the server open databases only under the absolute data folder;
    // Srp is the only authentication and user manager.
    writeText(root + "/firebird.conf",
              QString("RemoteBindAddress = 127.0.0.1\n"
                      "RemoteServicePort = %1\n"
                      "SecurityDatabase = %2/security3.fdb\n"
                      "DatabaseAccess = Restrict %3\n"
                      "AuthServer = Srp\n"
                      "UserManager = Srp\n"
                      "WireCrypt = Enabled\n")
                  .arg(port_)
                  .arg(root, QDir(dataFolder).absolutePath()));
    writeText(root + "/databases.conf", "");
}

// The SYSDBA password is set in the copied security database through the
// embedded engine of a separate isql process, before the server starts.
void FirebirdServer::setPassword() {
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(root_->path()));
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start("isql-fb", {"-q", "-user", "SYSDBA", root_->path() + "/security3.fdb"});
    if (!isql.waitForStarted(10000)) throw std::runtime_error("isql-fb did not start");
    isql.write(QString("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\nQUIT;\n")
                   .arg(QString::fromStdString(password_))
                   .toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(30000);
    const QByteArray out = isql.readAll();
    // Both the exit code and the merged output are checked, since a failed statement is reported
    // as "Statement failed" in the output.
    if (isql.exitCode() != 0 || out.contains("Statement failed"))
        throw std::runtime_error("cannot set the server password: " + out.toStdString());
}

// Up to 100 tries of a 200 ms connect and a 100 ms pause, about thirty seconds at most; throws
// with the server's output if it exits meanwhile.
void FirebirdServer::waitUntilListening() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (process_.state() == QProcess::NotRunning)
            throw std::runtime_error("the Firebird server stopped: " + process_.readAll().toStdString());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
        if (socket.waitForConnected(200)) return;
        QThread::msleep(100);
    }
    throw std::runtime_error("the Firebird server does not listen");
}

std::string FirebirdServer::connectionString(const QString& path) const {
    return "127.0.0.1/" + std::to_string(port_) + ":" + QDir(path).absolutePath().toStdString();
}

data::ConnectParams FirebirdServer::params(const QString& path, bool win1254) const {
    data::ConnectParams p;
    p.database = connectionString(path);
    p.user = "SYSDBA";
    p.password = password_;
    p.win1254 = win1254;
    return p;
}

}  // namespace mrx::test
