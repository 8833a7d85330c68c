/*
 * Runs one version-notes exchange over a TCP socket that is driven only by its signals. start()
 * connects, the connected signal sends the request, and readyRead and disconnected feed
 * readLines(); socket errors and the single-shot deadline end it as well. Every path ends in
 * finish(), which calls abort() before it emits, so running_ is false by then and no second
 * outcome can follow. fetchVersionNotes waits for one request in its own event loop.
 */
#include "app/version_info.h"

#include <QEventLoop>
#include <QSettings>
#include <QTcpSocket>

#include <utility>

#include "common/win1254.h"

namespace mrx::app {

// The port stays kVersionInfoPort unless VERPORT reads as an integer from 1 to 65535, so "0",
// "70000" or text keep the default.
VersionServer versionServer(const QSettings& store) {
    VersionServer server;
    server.host = store.value("VERSRV").toString().trimmed();
    bool ok = false;
    const int port = store.value("VERPORT").toInt(&ok);
    if (ok && port > 0 && port < 65536) server.port = port;
    return server;
}

VersionNotesRequest::VersionNotesRequest(VersionServer server, QString programVersion, QObject* parent)
    : QObject(parent), server_(std::move(server)), programVersion_(std::move(programVersion)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { finish(VersionFailure::TimedOut); });
}

VersionNotesRequest::~VersionNotesRequest() { abort(); }

void VersionNotesRequest::start() {
    // A restart first drops any earlier socket and stops the pending deadline; running_ is set
    // again only after that.
    abort();
    notes_.clear();
    running_ = true;
    if (server_.host.isEmpty()) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] {
            // The running_ check skips the report when abort() came before the event loop ran this
            // call.
            if (running_) finish(VersionFailure::NoServer);
        });
        return;
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &VersionNotesRequest::sendRequest);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readLines(false); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { readLines(true); });
    connect(socket_, &QTcpSocket::errorOccurred, this, &VersionNotesRequest::socketError);
    // The deadline first covers the connection only; sendRequest() restarts it with readTimeoutMs
    // once connected.
    deadline_.start(server_.connectTimeoutMs);
    socket_->connectToHost(server_.host, static_cast<quint16>(server_.port));
}

void VersionNotesRequest::abort() {
    running_ = false;
    deadline_.stop();
    if (!socket_) return;
    // socket_ is cleared before the socket is aborted, so handlers that still run see nullptr and
    // return; deleteLater is used because this can run inside one of the socket's own signals.
    QTcpSocket* socket = std::exchange(socket_, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void VersionNotesRequest::sendRequest() {
    deadline_.start(server_.readTimeoutMs);
    // Lines in the Turkish Windows code page, ended as the server expects.
    socket_->write(toWin1254("VER\r\n\r\nVEZ\r\n" + programVersion_ + "\r\n"));
}

void VersionNotesRequest::readLines(bool closed) {
    if (!running_ || !socket_) return;
    // Example: a close that leaves "B\r\nC" gives "B" by readLine() and then "C" by readAll().
    while (socket_->canReadLine() || (closed && socket_->bytesAvailable() > 0)) {
        // Closed by the server: what is left is the last line.
        QByteArray line = socket_->canReadLine() ? socket_->readLine() : socket_->readAll();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        // A lone "@" ends the exchange at once; bytes after it go with the socket.
        if (line == "@") return finish(std::nullopt);
        notes_.append(fromWin1254(line));
    }
    if (closed) finish(std::nullopt);
}

void VersionNotesRequest::socketError() {
    if (!running_ || !socket_) return;
    // The server closing after its last line is the ordinary end: the
    // disconnected signal reads what is left.
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) return;
    finish(VersionFailure::Unreachable);
}

void VersionNotesRequest::finish(std::optional<VersionFailure> failure) {
    if (!running_) return;
    // The notes are taken out before abort(), so the signal still carries them, and a slot that
    // calls start() again finds a cleared request.
    const QStringList notes = std::exchange(notes_, {});
    abort();
    if (failure) {
        emit failed(*failure);
    } else {
        emit answered(notes);
    }
}

VersionNotes fetchVersionNotes(const VersionServer& server, const QString& programVersion) {
    VersionNotes result;
    VersionNotesRequest request(server, programVersion);
    QEventLoop loop;
    QObject::connect(&request, &VersionNotesRequest::answered, &loop, [&](const QStringList& notes) {
        result.notes = notes;
        loop.quit();
    });
    QObject::connect(&request, &VersionNotesRequest::failed, &loop, [&](VersionFailure why) {
        result.failure = why;
        loop.quit();
    });
    request.start();
    // NoServer is reported from a queued call, so running() is still true here and the loop
    // catches it; exec() is skipped only when the request has already ended.
    if (request.running()) loop.exec();
    return result;
}

}  // namespace mrx::app
