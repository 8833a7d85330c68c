#pragma once
// The version notes of the maker's version-information server: a short
// exchange of text lines over TCP.

#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

namespace mrx::app {

inline constexpr const char* kVersionInfoFailed = "Versiyon Bilgisi Alınamadı";
inline constexpr int kVersionInfoPort = 1965;

struct VersionServer {
    QString host;  // empty: no server configured
    int port = kVersionInfoPort;
    int connectTimeoutMs = 1000;
    int readTimeoutMs = 5000;
};

// The server of the settings values VERSRV (no default) and VERPORT.
[[nodiscard]] VersionServer versionServer(const QSettings& store);

// Sends "VER", an empty line, "VEZ" and the program version, then reads
// lines until a line holding only "@" or the end of the connection. Nothing
// when there is no server, it cannot be reached or it stops answering.
[[nodiscard]] std::optional<QStringList> fetchVersionNotes(const VersionServer& server,
                                                           const QString& programVersion);

}  // namespace mrx::app
