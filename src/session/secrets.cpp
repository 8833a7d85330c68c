#include "session/secrets.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <cstdio>
#include <memory>

namespace mrx::session {

namespace {

constexpr const char* kService = "DORVA MRX";
// A keychain that has not answered by then is taken for one that cannot be reached.
constexpr int kWaitMs = 20000;

// Whether a keychain job can run at all: it needs the application's event
// loop and, where the keychain is a session service, a session bus.
bool canAsk() {
    if (QCoreApplication::instance() == nullptr) return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    // A desktop session (also a systemd user session) names its bus here.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#endif
}

KeychainState stateOf(QKeychain::Error error) {
    if (error == QKeychain::NoError) return KeychainState::Found;
    if (error == QKeychain::EntryNotFound) return KeychainState::Missing;
    return KeychainState::Unreachable;
}

// Runs a job to its end on a local event loop. The job deletes itself when
// it finishes, also one that answers only after the wait is over.
KeychainEntry run(QKeychain::Job* job) {
    auto result = std::make_shared<KeychainEntry>();
    auto finished = std::make_shared<bool>(false);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job, [result, finished, waiting](QKeychain::Job* done) {
        *finished = true;
        result->state = stateOf(done->error());
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done); read && result->state == KeychainState::Found)
            result->secret = read->textData();
        if (waiting) waiting->quit();
    });
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!*finished) loop.exec();
    return *result;
}

}  // namespace

QStringList passwordGroups() { return {QString(), QString::fromLatin1(kAccountingGroup)}; }

QString passwordKey(const QString& group) {
    return group.isEmpty() ? QStringLiteral("DBPASS") : group + QStringLiteral("/DBPASS");
}

KeychainEntry readKeychain(const QString& group) {
    if (!canAsk()) return {};
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
    job->setKey(passwordKey(group));
    return run(job);
}

bool writeKeychain(const QString& group, const QString& secret) {
    if (!canAsk()) return false;
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setKey(passwordKey(group));
    job->setTextData(secret);
    return run(job).state == KeychainState::Found;
}

QString databasePassword(const QSettings& store, const QString& group, const char* variable) {
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const KeychainEntry entry = readKeychain(group);
    if (entry.state == KeychainState::Found) return entry.secret;
    if (entry.state == KeychainState::Unreachable) sayNoKeychain();
    return store.value(passwordKey(group)).toString();
}

QString movePasswordsToKeychain(QSettings& store) {
    bool kept = false;
    bool moved = false;
    for (const QString& group : passwordGroups()) {
        const QString key = passwordKey(group);
        const QString stored = store.value(key).toString();
        if (stored.isEmpty()) continue;
        const KeychainState there = readKeychain(group).state;
        if (there == KeychainState::Unreachable || (there == KeychainState::Missing && !writeKeychain(group, stored))) {
            kept = true;
            continue;
        }
        store.remove(key);
        moved = true;
    }
    if (moved) store.sync();
    if (!kept) return {};
    sayNoKeychain();
    return QString::fromUtf8(kNoKeychain);
}

void sayNoKeychain() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "%s\n", kNoKeychain);
}

}  // namespace mrx::session
