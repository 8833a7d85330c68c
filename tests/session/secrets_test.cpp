// The database passwords in the operating system's keychain. The WithKeychain
// tests run against a real secret service (gnome-keyring in a private D-Bus
// session, see keychain_session.sh); the WithoutKeychain tests run with no
// session bus at all, as on a bare server.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <qt6keychain/keychain.h>

#include <memory>
#include <string>
#include <vector>

#include "session/secrets.h"
#include "session/session.h"
#include "session/settings.h"
#include "support/env_guard.h"
#include "support/test_db.h"

namespace mrx::session {
namespace {

using test::EnvGuard;

// Owner read and write only. QFile's User flags describe the current user, which matches the Owner
// flags when the test owns the file, so this mask stands for a mode of 0600.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

struct AdminRun {
    int exitCode = -1;
    QString errors;
    QString output;
};

// Starts the program at MRX_ADMIN_PATH and writes all of `input` to its standard input. It then
// closes that channel, so a read past the last line sees end of input instead of waiting.
AdminRun runAdmin(const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral(MRX_ADMIN_PATH), arguments);
    process.write(input);
    process.closeWriteChannel();
    // After 60 s without an exit, only a failure is recorded; whatever output there is still gets
    // returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

// mrx-admin on a terminal of its own: each line is typed once the prompt
// before it ("... giriniz") is on the screen; the screen is all the
// terminal showed, echo included.
struct TerminalRun {
    int exitCode = -1;
    QByteArray screen;
};

// Runs the program under forkpty, so it gets a pseudo-terminal as its standard streams instead of
// pipes and can switch echo off as it would for a person typing.
TerminalRun atTerminal(const QStringList& arguments, const QList<QByteArray>& lines) {
    std::vector<std::string> words{MRX_ADMIN_PATH};
    for (const QString& a : arguments) words.push_back(a.toStdString());
    std::vector<char*> argv;
    // argv points into the strings held by `words`, so `words` must not change from here until
    // execv.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // _exit(127) after a failed execv keeps the child from going on to run the rest of the
        // test.
        execv(argv[0], argv.data());
        _exit(127);
    }
    TerminalRun run;
    // If forkpty failed, the result has an exit code of -1 and an empty screen.
    if (child < 0) return run;
    // False when nothing more comes within the wait (or the program has gone).
    const auto readMore = [&] {
        pollfd p{terminal, POLLIN, 0};
        // Waits up to 30 s for output. Once the child has gone, read on the terminal returns 0 or
        // an error, and that ends the loops below.
        if (poll(&p, 1, 30000) <= 0) return false;
        char buffer[512];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) return false;
        run.screen.append(buffer, n);
        return true;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Line i waits for the (i+1)-th "giriniz": the second line, with i = 1, needs two prompts
        // on the screen. If output stops first, the line is typed anyway.
        while (run.screen.count("giriniz") <= i) {
            if (!readMore()) break;
        }
        const QByteArray typed = lines[i] + '\n';
        EXPECT_EQ(write(terminal, typed.constData(), static_cast<size_t>(typed.size())), typed.size());
    }
    // Reads until output stops, so the program's last messages are on the screen before the
    // terminal is closed.
    while (readMore()) {
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A workstation's settings file of its own, as an older installation left
// it: readable by everybody.
class SettingsFile {
public:
    SettingsFile() {
        QSettings older(file(), QSettings::IniFormat);
        older.setValue("YOL", dir_.filePath("DATA"));
        // QSettings writes lazily; the file must be flushed to disk before its mode can be
        // changed.
        older.sync();
        QFile::setPermissions(file(), kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
    }
    [[nodiscard]] QString file() const { return dir_.filePath("MRX.conf"); }
    [[nodiscard]] QByteArray text() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    [[nodiscard]] QFile::Permissions mode() const { return QFileInfo(file()).permissions(); }
    // Each call uses its own QSettings on the file. Its destructor writes the value, so start and
    // text see it, and a key like "VORNIK/DBPASS" lands in that group of the INI file.
    void set(const char* key, const char* value) const {
        QSettings store(file(), QSettings::IniFormat);
        store.setValue(QLatin1String(key), QLatin1String(value));
    }
    // The program's start on this file: settings read and written back,
    // passwords moved, the database (absent here) tried.
    void start() const {
        // The Session and the QSettings handed to it are locals, so both are gone by the time
        // start returns and the test reads the file.
        Session session(std::make_unique<QSettings>(file(), QSettings::IniFormat));
        session.IBASEAC();
    }

private:
    // XXXXXX becomes a unique suffix, and the folder and its file are removed with the object.
    QTemporaryDir dir_{test::testTempRoot() + "/secrets-XXXXXX"};
};

std::string passwordOf(const QString& group, const char* variable) {
    // This settings path is never written, so the password can come only from the variable or the
    // keychain.
    QSettings none(test::testTempRoot() + "/no-such-settings.conf", QSettings::IniFormat);
    return groupCredential(none, group, "MRX_NO_USER", variable).password;
}

// The group's keychain entry gone (the program itself never deletes one).
void forget(const QString& group) {
    // Keychain jobs finish asynchronously. The loop runs until the job's finished signal, and the
    // signal is connected before start so a quick finish isn't missed.
    auto* job = new QKeychain::DeletePasswordJob(QStringLiteral("DORVA MRX"));
    job->setKey(passwordKey(group));
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
}

// ------------------------------------------------------------ with a keychain

TEST(WithKeychain, SecretSetKeepsThePasswordWhereTheProgramReadsIt) {
    struct Case {
        QStringList arguments;
        QString group;
        const char* variable;
        const char* secret;
    };
    // The main database (empty group, ISC_PASSWORD) and a named group with its own variable. The
    // second secret has a space and a non-ASCII letter, to show it comes back intact as UTF-8.
    const Case cases[] = {
        {{"secret", "set"}, QString(), "ISC_PASSWORD", "ana-gizli-1"},
        {{"secret", "set", "--group", "VORNIK"}, "VORNIK", "VORNIK_PASSWORD", "muhasebe gizli ş"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secret);
        EnvGuard variable(c.variable);
        // With the variable unset, the reads below can only get the password from the keychain.
        qunsetenv(c.variable);
        const AdminRun set = runAdmin(c.arguments, QByteArray(c.secret) + '\n');
        ASSERT_EQ(set.exitCode, 0) << set.errors.toStdString();
        // The secret, sent through a pipe, must not be echoed on either output stream.
        EXPECT_FALSE(set.output.contains(QString::fromUtf8(c.secret)));
        EXPECT_FALSE(set.errors.contains(QString::fromUtf8(c.secret)));
        const KeychainEntry entry = readKeychain(c.group);
        EXPECT_EQ(entry.state, KeychainState::Found);
        EXPECT_EQ(entry.secret, QString::fromUtf8(c.secret));
        EXPECT_EQ(passwordOf(c.group, c.variable), c.secret);
        // The variable still overrides it.
        qputenv(c.variable, "ortam");
        // With the variable set to "ortam", the lookup returns "ortam" even though the keychain
        // holds the secret.
        EXPECT_EQ(passwordOf(c.group, c.variable), "ortam");
    }
}

TEST(WithKeychain, AStartMovesTheFilesPasswordsIntoTheKeychain) {
    EnvGuard mainPassword("ISC_PASSWORD");
    EnvGuard accountingPassword("VORNIK_PASSWORD");
    qunsetenv("ISC_PASSWORD");
    qunsetenv("VORNIK_PASSWORD");
    // The main database's password was set in the keychain since: the
    // file's is older and goes without replacing it.
    ASSERT_TRUE(writeKeychain(QString(), "keychainde-ana"));
    // A VORNIK entry left from an earlier test would make the move look done, so it is removed and
    // its absence is asserted.
    forget("VORNIK");
    ASSERT_EQ(readKeychain("VORNIK").state, KeychainState::Missing);
    const SettingsFile settings;
    settings.set("DBPASS", "dosyada-ana");
    settings.set("VORNIK/DBPASS", "dosyada-muhasebe");
    settings.set("VORNIK/YOL", "/muhasebe");

    settings.start();
    // Both DBPASS keys leave the file, while the group's other value, "/muhasebe", stays.
    EXPECT_FALSE(settings.text().contains("DBPASS")) << settings.text().toStdString();
    EXPECT_FALSE(settings.text().contains("dosyada"));
    EXPECT_TRUE(settings.text().contains("/muhasebe"));
    // The start narrows the file from readable by everybody to owner-only.
    EXPECT_EQ(settings.mode(), kOwnerOnly);
    EXPECT_EQ(readKeychain(QString()).secret, "keychainde-ana");
    EXPECT_EQ(readKeychain("VORNIK").secret, "dosyada-muhasebe");
    const QSettings after(settings.file(), QSettings::IniFormat);
    // With DBPASS gone from the file, both credentials now come from the keychain.
    EXPECT_EQ(readCredential(after).password, "keychainde-ana");
    EXPECT_EQ(groupCredential(after, "VORNIK", "VORNIK_USER", "VORNIK_PASSWORD").password, "dosyada-muhasebe");
}

TEST(WithKeychain, PasswordsAreTypedWithoutEcho) {
    // The password is typed and then typed again. The second prompt must appear, but neither typed
    // line may, since echo is off.
    const TerminalRun typed = atTerminal({"secret", "set", "--group", "VORNIK"}, {"yazilan-1", "yazilan-1"});
    EXPECT_EQ(typed.exitCode, 0) << typed.screen.toStdString();
    EXPECT_TRUE(typed.screen.contains("tekrar giriniz")) << typed.screen.toStdString();
    EXPECT_FALSE(typed.screen.contains("yazilan")) << typed.screen.toStdString();
    EXPECT_EQ(readKeychain("VORNIK").secret, "yazilan-1");

    // This run relies on the previous one having stored "yazilan-1": a mismatched repeat exits
    // with 1 and leaves that entry unchanged.
    const TerminalRun mistyped = atTerminal({"secret", "set", "--group", "VORNIK"}, {"yazilan-2", "yazilan-3"});
    EXPECT_EQ(mistyped.exitCode, 1);
    EXPECT_TRUE(mistyped.screen.contains("tutmuyor")) << mistyped.screen.toStdString();
    EXPECT_EQ(readKeychain("VORNIK").secret, "yazilan-1");
}

// ------------------------------------------------------------ without one

TEST(WithoutKeychain, AStartSaysSoKeepsTheFilesPasswordAndTheVariableIsUsed) {
    // Asserted, so these tests can't pass by reaching a keychain after all.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run without a session bus";
    EnvGuard accountingPassword("VORNIK_PASSWORD");
    qputenv("VORNIK_PASSWORD", "ortamdaki");
    const SettingsFile settings;
    settings.set("VORNIK/DBPASS", "dosyadaki");

    // Collects what the start writes to standard error, to check it names the missing keychain
    // without printing either password.
    testing::internal::CaptureStderr();
    settings.start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(kNoKeychain), std::string::npos) << said;
    EXPECT_EQ(said.find("dosyadaki"), std::string::npos);
    EXPECT_EQ(said.find("ortamdaki"), std::string::npos);
    // Not lost where it cannot go elsewhere; the file is the user's alone.
    EXPECT_TRUE(settings.text().contains("dosyadaki"));
    EXPECT_EQ(settings.mode(), kOwnerOnly);
    const QSettings after(settings.file(), QSettings::IniFormat);
    EXPECT_EQ(groupCredential(after, "VORNIK", "VORNIK_USER", "VORNIK_PASSWORD").password, "ortamdaki");
    qunsetenv("VORNIK_PASSWORD");
    // The variable wins while it is set ("ortamdaki"); once it is unset, the file's "dosyadaki" is
    // used.
    EXPECT_EQ(groupCredential(after, "VORNIK", "VORNIK_USER", "VORNIK_PASSWORD").password, "dosyadaki");
}

TEST(WithoutKeychain, SecretSetSaysItKeptNothing) {
    const AdminRun set = runAdmin({"secret", "set", "--group", "VORNIK"}, "gizli\n");
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE(set.errors.contains(QString::fromUtf8("ulaşılamadı"))) << set.errors.toStdString();
    EXPECT_FALSE(set.errors.contains("gizli"));
    // The group MUHASEBE gives exit code 2, distinct from the 1 for an unreachable keychain.
    EXPECT_EQ(runAdmin({"secret", "set", "--group", "MUHASEBE"}, "gizli\n").exitCode, 2);
}

TEST(WithoutKeychain, AUsersPasswordIsTypedWithoutEcho) {
    QTemporaryDir dir(test::testTempRoot() + "/secrets-XXXXXX");
    // Creates a demo database for 2032 in a fresh folder, for the user commands below to work on.
    ASSERT_EQ(runAdmin({"create", "--year", "2032", "--folder", dir.path(), "--demo"}, {}).exitCode, 0);
    const QStringList base = {"--year", "2032", "--folder", dir.path(), "--user"};
    // The user's password "1234" is typed at the prompt; the result line must show SFRKAY=7 and
    // never the typed digits.
    const TerminalRun derived = atTerminal(QStringList{"derive-offset"} + base + QStringList{"AYILMAZ"}, {"1234"});
    EXPECT_EQ(derived.exitCode, 0) << derived.screen.toStdString();
    EXPECT_TRUE(derived.screen.contains("SFRKAY=7")) << derived.screen.toStdString();
    EXPECT_FALSE(derived.screen.contains("1234")) << derived.screen.toStdString();

    const TerminalRun added = atTerminal(
        QStringList{"user", "add"} + base + QStringList{"VEZ9", "--name", "Yeni", "--rights", "cashier", "--offset", "7"}, {"4321"});
    EXPECT_EQ(added.exitCode, 0) << added.screen.toStdString();
    EXPECT_FALSE(added.screen.contains("4321")) << added.screen.toStdString();
}

}  // namespace
}  // namespace mrx::session

// InitGoogleTest first removes its own flags from argv. The QCoreApplication must exist for the
// whole run because QProcess, QEventLoop and the keychain jobs need one.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
