/*
 * Checks a request, builds the program's arguments and folder, and runs the identity-query program
 * to an answer. ProcessIdentityQuery::ask finds the program file by full path and makes a private
 * temporary folder. It runs the program there through runToEnd with a timeout and, on a normal
 * finish, reads the answer file from that folder with readAnswerFile.
 */
#include "registry/identity/identity_query.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace mrx::registry::identity {

namespace {

// The number must be exactly 11 characters, each an ASCII digit 0 to 9; digits from other scripts
// are refused.
bool elevenDigits(const QString& number) {
    if (number.size() != 11) return false;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

enum class Ending { Finished, NotStarted, TimedOut, Quitting };

// Runs `process` to its end while the application's events keep running.
Ending runToEnd(QProcess& process, int timeoutMs) {
    // The loop ends on finish, on failure to start, on the timer or on application quit, whichever
    // comes first. The lambdas write `ending` by reference and are tied to `loop`, so they are
    // disconnected when it is destroyed on return.
    QEventLoop loop;
    Ending ending = Ending::Finished;
    QTimer clock;
    clock.setSingleShot(true);
    clock.setTimerType(Qt::PreciseTimer);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Other errors, such as a crash, do not end the loop; finished follows them.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ending = Ending::NotStarted;
            loop.quit();
        }
    });
    QObject::connect(&clock, &QTimer::timeout, &loop, [&] {
        ending = Ending::TimedOut;
        loop.quit();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, [&] {
            ending = Ending::Quitting;
            loop.quit();
        });
    }
    process.start();
    // A start failure may be reported at once, in which case the timer never starts.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        return Ending::NotStarted;
    }
    clock.start(timeoutMs);
    // If the process already ended before exec, the loop would wait with nothing to end it, so
    // exec is skipped and `ending` stays Finished.
    if (process.state() != QProcess::NotRunning) loop.exec();
    // On a timeout or quit, the process is killed and given up to five seconds to end before the
    // QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    return ending;
}

}  // namespace

std::optional<RequestRefusal> refuseRequest(const QString& user, const QString& typedNumber, const QDate& birthDate) {
    // The field is empty because a missing login points at no edit.
    if (user.trimmed().isEmpty()) return RequestRefusal{kNoServiceLogin, {}};
    const QString number = typedNumber.trimmed();
    if (number.isEmpty()) return RequestRefusal{kNoIdentityNumber, QStringLiteral("TCKNO")};
    if (!elevenDigits(number)) return RequestRefusal{kBadIdentityNumber, QStringLiteral("TCKNO")};
    if (!birthDate.isValid()) return RequestRefusal{kNoBirthDate, QStringLiteral("DTAR")};
    return std::nullopt;
}

QStringList programArguments(const IdentityRequest& request) {
    return {request.user,
            request.password,
            request.TCKNO,
            QString::number(request.DTAR.day()),
            QString::number(request.DTAR.month()),
            QString::number(request.DTAR.year())};
}

QString programFolder(const QString& NVIYOL) {
    if (!NVIYOL.trimmed().isEmpty()) return NVIYOL.trimmed();
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Windows");
#else
    return {};
#endif
}

IdentityOutcome ProcessIdentityQuery::ask(const IdentityRequest& request) {
    // Only a full path names the program: never a name looked up on PATH.
    const QString program = folder_.isEmpty() ? QString() : QDir(folder_).absoluteFilePath(kProgramFileName);
    // A relative NVIYOL is refused as well, since the program must be found by an absolute path.
    if (program.isEmpty() || !QDir::isAbsolutePath(folder_) || !QFile::exists(program)) return {kNotStarted, {}};

    // A folder of this query alone (owner only), so that no answer of an
    // earlier query or of another user is ever read.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("mrx-nvi-XXXXXX")));
    if (!work.isValid()) return {kNotStarted, {}};
    // QTemporaryDir removes the folder and its answer file when `work` goes out of scope on
    // return.
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess process;
    process.setProgram(program);
    process.setArguments(programArguments(request));
    process.setWorkingDirectory(work.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Taken before the start so that readAnswerFile can refuse a file older than this run.
    const QDateTime started = QDateTime::currentDateTime();
    switch (runToEnd(process, timeoutMs_)) {
    case Ending::NotStarted:
        return {kNotStarted, {}};
    case Ending::TimedOut:
        return {kTimedOut, {}};
    case Ending::Quitting:
        // The application is ending, so the answer file is not read.
        return {kNoAnswerFile, {}};
    case Ending::Finished:
        break;
    }
    return readAnswerFile(QDir(work.path()).filePath(kAnswerFileName), request.TCKNO, started);
}

}  // namespace mrx::registry::identity
