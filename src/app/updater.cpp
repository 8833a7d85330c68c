#include "app/updater.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include "ui/messages.h"

namespace mrx::app {

QString updateServer(const QSettings& store) { return store.value("GUNCSRV").toString().trimmed(); }

bool sha256Matches(const QByteArray& data, const QByteArray& published) {
    const QByteArray expected = published.trimmed().split(' ').value(0).split('\t').value(0).toLower();
    const QByteArray actual = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    return expected.size() == actual.size() && expected == actual;
}

Updater::Updater(const QString& server) {
    if (server.isEmpty()) return;
    const QUrl url(server + kUpdatePath);
    if (url.scheme() == QLatin1String("https") && !url.host().isEmpty()) url_ = url;
}

std::optional<QByteArray> Updater::fetch(const QUrl& url) const {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    if (!ca_.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(ca_);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = manager.get(request);
    // The window stays responsive while the file comes.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    std::optional<QByteArray> body;
    const bool secure = reply->url().scheme() == QLatin1String("https");
    if (reply->error() == QNetworkReply::NoError && secure) body = reply->readAll();
    reply->deleteLater();
    return body;
}

std::optional<QString> Updater::download(const QString& folder) const {
    if (!enabled()) return std::nullopt;
    const std::optional<QByteArray> file = fetch(url_);
    if (!file) return std::nullopt;
    const std::optional<QByteArray> digest = fetch(QUrl(url_.toString() + ".sha256"));
    if (!digest || !sha256Matches(*file, *digest)) return std::nullopt;

    // A folder of its own that only this user may enter (QTemporaryDir
    // makes it so): nobody can put a file of that name there first or
    // change the file between its check and its start.
    QTemporaryDir own(QDir(folder).filePath(QStringLiteral("MRX-guncelleme-XXXXXX")));
    if (!own.isValid()) return std::nullopt;
    const QString path = own.filePath(kUpdaterFileName);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*file) != file->size() || !out.commit()) {
        return std::nullopt;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    own.setAutoRemove(false);  // the updater runs from it after the program has ended
    return QDir::toNativeSeparators(path);
}

bool Updater::start(const QString& file, const QString& programFolder) {
    return QProcess::startDetached(file, {QStringLiteral("VEZ"), programFolder});
}

bool PRGGUNCELLE(QChar ask, const Updater& updater, ui::Messages& messages, QWidget* parent) {
    if (!updater.enabled()) {
        // Nothing to offer without a server; a cashier who asked for the
        // update learns that none came.
        if (ask != QLatin1Char('0')) messages.show(parent, QString::fromUtf8(kUpdateFailed));
        return false;
    }
    if (ask == QLatin1Char('0') && !messages.ask(parent, QString::fromUtf8(kUpdateQuestion))) return false;
    const std::optional<QString> file = updater.download(QDir::tempPath());
    const QString programFolder =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    if (!file || !Updater::start(*file, programFolder)) {
        messages.show(parent, QString::fromUtf8(kUpdateFailed));
        return false;
    }
    return true;
}

}  // namespace mrx::app
