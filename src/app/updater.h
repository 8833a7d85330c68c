#pragma once
// The program update (PRGGUNCELLE): downloads the updater from the update
// server and starts it. Off unless an update server is configured; HTTPS
// only; a file whose SHA-256 differs from the one published beside it
// ("<file>.sha256") is refused and never started.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <optional>

class QSettings;
class QWidget;

namespace mrx::ui {
class Messages;
}

namespace mrx::app {

inline constexpr const char* kUpdatePath = "/ftproot/EXE/RAdavir.EXE";
inline constexpr const char* kUpdaterFileName = "RAdavir.EXE";
inline constexpr const char* kUpdateQuestion =
    "DİKKAT! Programınızın Daha Yeni Sürümü Mevcuttur.\nŞimdi Güncellemek İstermisiniz.";
inline constexpr const char* kUpdateFailed = "Güncelleme Dosyası indirilemedi";

// The update server of the workstation settings (value GUNCSRV, for example
// "https://guncelleme.example"); the program never writes it.
[[nodiscard]] QString updateServer(const QSettings& store);

// True when `published` (a hexadecimal digest, optionally followed by a file
// name as sha256sum writes it) is the SHA-256 of `data`.
[[nodiscard]] bool sha256Matches(const QByteArray& data, const QByteArray& published);

class Updater {
public:
    explicit Updater(const QString& server);

    // Configured, and the address is an https address.
    [[nodiscard]] bool enabled() const { return url_.isValid(); }
    [[nodiscard]] QUrl fileUrl() const { return url_; }

    // Certificates of a private authority trusted beside the system's.
    void addCaCertificates(const QList<QSslCertificate>& certificates) { ca_ += certificates; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // Downloads and checks the updater and saves it in a new folder of its
    // own inside `folder` that only this user may enter; the saved file's
    // path, or nothing on any failure (nothing is saved then).
    [[nodiscard]] std::optional<QString> download(const QString& folder) const;
    // Starts the updater with the arguments "VEZ" and the program folder.
    static bool start(const QString& file, const QString& programFolder);

private:
    [[nodiscard]] std::optional<QByteArray> fetch(const QUrl& url) const;

    QUrl url_;
    QList<QSslCertificate> ca_;
    int timeoutMs_ = 60000;
};

// The update offer: with ask "0" the user is asked first (No is the
// default). Downloads into a private folder inside the temporary folder and
// starts the updater;
// "Güncelleme Dosyası indirilemedi" on failure. Without an update server
// nothing is offered; asked for without a question, the failure is said.
// True when the updater runs.
bool PRGGUNCELLE(QChar ask, const Updater& updater, ui::Messages& messages, QWidget* parent);

}  // namespace mrx::app
