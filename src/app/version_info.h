#pragma once
// The version notes of the maker's version-information server: a short
// exchange of text lines over TCP, read through the socket's signals so the
// window that waits for them stays responsive and can be closed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QSettings;
class QTcpSocket;

namespace mrx::app {

inline constexpr const char* kVersionInfoFailed = "Versiyon Bilgisi Alınamadı";
inline constexpr int kVersionInfoPort = 1965;

struct VersionServer {
    QString host;  // empty: no server configured
    int port = kVersionInfoPort;
    int connectTimeoutMs = 1000;
    int readTimeoutMs = 5000;  // from the request sent to the last line read
};

// The server of the settings values VERSRV (no default) and VERPORT.
[[nodiscard]] VersionServer versionServer(const QSettings& store);

// Why no notes came.
enum class VersionFailure {
    NoServer,     // none configured
    Unreachable,  // refused, unknown host or a broken connection
    TimedOut,     // no connection or no last line in time
};

// One exchange: sends "VER", an empty line, "VEZ" and the program version,
// then reads lines until a line holding only "@" or the end of the
// connection. Ends with exactly one of answered() and failed(), never after
// abort().
class VersionNotesRequest : public QObject {
    Q_OBJECT
public:
    VersionNotesRequest(VersionServer server, QString programVersion, QObject* parent = nullptr);
    ~VersionNotesRequest() override;

    void start();
    // Drops the connection; no signal follows.
    void abort();
    [[nodiscard]] bool running() const { return running_; }

signals:
    void answered(const QStringList& notes);
    void failed(mrx::app::VersionFailure why);

private:
    void sendRequest();
    void readLines(bool closed);
    void socketError();
    void finish(std::optional<VersionFailure> failure);

    VersionServer server_;
    QString programVersion_;
    QTcpSocket* socket_ = nullptr;
    QTimer deadline_;
    QStringList notes_;
    bool running_ = false;
};

// The exchange above, waited for in an event loop of its own (the caller's
// window keeps painting and its timers keep firing): the notes or why not.
struct VersionNotes {
    std::optional<QStringList> notes;
    std::optional<VersionFailure> failure;
};
[[nodiscard]] VersionNotes fetchVersionNotes(const VersionServer& server, const QString& programVersion);

}  // namespace mrx::app
