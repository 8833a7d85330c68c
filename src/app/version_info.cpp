#include "app/version_info.h"

#include <QSettings>
#include <QTcpSocket>

#include "common/win1254.h"

namespace mrx::app {

VersionServer versionServer(const QSettings& store) {
    VersionServer server;
    server.host = store.value("VERSRV").toString().trimmed();
    bool ok = false;
    const int port = store.value("VERPORT").toInt(&ok);
    if (ok && port > 0 && port < 65536) server.port = port;
    return server;
}

std::optional<QStringList> fetchVersionNotes(const VersionServer& server, const QString& programVersion) {
    if (server.host.isEmpty()) return std::nullopt;
    QTcpSocket socket;
    socket.connectToHost(server.host, static_cast<quint16>(server.port));
    if (!socket.waitForConnected(server.connectTimeoutMs)) return std::nullopt;
    // Lines in the Turkish Windows code page, ended as the server expects.
    socket.write(toWin1254("VER\r\n\r\nVEZ\r\n" + programVersion + "\r\n"));
    if (!socket.waitForBytesWritten(server.readTimeoutMs)) return std::nullopt;

    QStringList notes;
    for (;;) {
        while (!socket.canReadLine()) {
            if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) return notes;
            if (!socket.waitForReadyRead(server.readTimeoutMs)) {
                // Closed by the server: what is left is the last line.
                if (socket.state() == QAbstractSocket::ConnectedState) return std::nullopt;  // timed out
                if (socket.bytesAvailable() == 0) return notes;
                break;
            }
        }
        QByteArray line = socket.canReadLine() ? socket.readLine() : socket.readAll();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        if (line == "@") break;
        notes.append(fromWin1254(line));
    }
    socket.disconnectFromHost();
    return notes;
}

}  // namespace mrx::app
