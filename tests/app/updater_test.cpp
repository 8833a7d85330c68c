/*
 * Tests the updater's on/off switch, its question-and-answer flow, the published SHA-256 digest
 * check and real downloads from a local TLS server, plus the single-instance lock. Each download
 * builds a LocalHttpsServer from a path-to-body table and points an Updater at its address,
 * trusting the server's certificate unless told not to. Afterwards it reads back how many
 * handshakes began and which paths were asked for. UpdaterDownload skips itself when no TLS
 * library is present. Each fixture owns a temporary folder, and any entries left in it show
 * whether a refused file was kept.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include "app/single_instance.h"
#include "app/updater.h"
#include "support/test_db.h"
#include "ui/messages.h"

namespace mrx::app {
namespace {

// Lowercase hex SHA-256, the form the tests publish as the digest file's body; the uppercase case
// below checks that letter case does not matter.
QByteArray digestOf(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Only an https address turns the updater on; an empty, plain http or ftp address must leave it
// off, and the file URL is the fixed path appended to the server root.
TEST(Updater, OffUnlessAnHttpsServerIsConfigured) {
    EXPECT_FALSE(Updater("").enabled());
    EXPECT_FALSE(Updater("http://guncelleme.example").enabled());
    EXPECT_FALSE(Updater("ftp://guncelleme.example").enabled());
    const Updater updater("https://guncelleme.example");
    ASSERT_TRUE(updater.enabled());
    EXPECT_EQ(updater.fileUrl().toString(), "https://guncelleme.example/ftproot/EXE/RAdavir.EXE");
}

// With the updater off, both ask values must return false without putting the question; '0' shows
// nothing and '1' shows exactly the failure text.
TEST(Updater, OffMeansNoOfferAndAnAskedForUpdateSaysItFailed) {
    struct Case {
        QChar ask;
        QStringList shown;
    };
    for (const Case& c : {Case{QLatin1Char('0'), {}},  // the program's own offer: nothing to offer
                          Case{QLatin1Char('1'), {QString::fromUtf8(kUpdateFailed)}}}) {
        ui::RecordingMessages messages;
        // A Yes is queued so that a question, if put, would go on to an update; the empty asked()
        // list then proves it was never put.
        messages.queueAnswer(true);
        EXPECT_FALSE(PRGGUNCELLE(c.ask, Updater(""), messages, nullptr));
        EXPECT_TRUE(messages.asked().isEmpty());
        EXPECT_EQ(messages.shown(), c.shown);
    }
}

// The address only has to make the updater enabled; with No answered, the call returns false after
// exactly one question and shows nothing.
TEST(Updater, NoAnswersNoAndNothingHappens) {
    ui::RecordingMessages messages;  // the empty queue answers No
    EXPECT_FALSE(PRGGUNCELLE(QLatin1Char('0'), Updater("https://127.0.0.1:1"), messages, nullptr));
    EXPECT_EQ(messages.asked(), QStringList{QString::fromUtf8(kUpdateQuestion)});
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The published text may carry uppercase hex followed by two spaces, the file name and a newline,
// as a sha256sum line does; a changed file, an empty text and a digest cut to 63 characters must
// all fail.
TEST(Updater, PublishedDigestMustMatch) {
    const QByteArray file = "MZ updater";
    const QByteArray digest = digestOf(file);
    EXPECT_TRUE(sha256Matches(file, digest));
    EXPECT_TRUE(sha256Matches(file, digest.toUpper() + "  RAdavir.EXE\n"));
    EXPECT_FALSE(sha256Matches(file + "x", digest));
    EXPECT_FALSE(sha256Matches(file, ""));
    EXPECT_FALSE(sha256Matches(file, digest.left(63)));
}

// An HTTPS server on 127.0.0.1 that answers GET requests from a table of
// paths, with a certificate made for the tests only.
class LocalHttpsServer {
public:
    // If either the certificate or the key cannot be opened, the constructor returns before
    // listening, so listening() is false and the fixture's check fails. The key is read as RSA,
    // and both signals are connected before listen() so that no early connection or handshake goes
    // uncounted.
    explicit LocalHttpsServer(QMap<QByteArray, QByteArray> files) : files_(std::move(files)) {
        QFile cert(QStringLiteral(MRX_APP_TEST_DATA "/test-server.crt"));
        QFile key(QStringLiteral(MRX_APP_TEST_DATA "/test-server.key"));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return;
        certificate_ = QSslCertificate(cert.readAll());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificate_);
        ssl.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        server_.setSslConfiguration(ssl);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] { accept(); });
        QObject::connect(&server_, &QSslServer::startedEncryptionHandshake, &server_, [this] { ++handshakes_; });
        // Listens on any free port, and only on the loopback; address() reads that port back.
        server_.listen(QHostAddress::LocalHost);
    }
    // Before a successful listen the port is 0, so the URL is only usable while listening() holds.
    [[nodiscard]] QString address() const { return QString("https://127.0.0.1:%1").arg(server_.serverPort()); }
    [[nodiscard]] const QSslCertificate& certificate() const { return certificate_; }
    [[nodiscard]] bool listening() const { return server_.isListening(); }
    // What clients did: TLS handshakes begun, and the paths asked for.
    [[nodiscard]] int handshakes() const { return handshakes_; }
    [[nodiscard]] const QByteArrayList& asked() const { return asked_; }

private:
    // Each read is taken as one request. The path is recorded in asked_ and looked up in files_: a
    // hit is sent with 200 and its body, a miss with 404 and a short body. The connection is
    // closed after the reply, and the socket deletes itself once it disconnects.
    void accept() {
        // Pending connections of a QSslServer are QSslSocket objects; anything else is ignored.
        auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!socket) return;
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            // The path is the second space-separated word of the request line, e.g. "GET /x
            // HTTP/1.1" gives "/x"; a line with no space gives an empty path, which falls through
            // to the 404 reply.
            const QByteArray path = request.split(' ').value(1);
            asked_ << path;
            const auto found = files_.constFind(path);
            const QByteArray body = found != files_.cend() ? *found : QByteArray("yok");
            // Content-Length is the body's size, and Connection: close tells the client the reply
            // ends with the stream.
            socket->write((found != files_.cend() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                          QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        // deleteLater defers the deletion to the event loop, after the current signal handling
        // returns.
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    QMap<QByteArray, QByteArray> files_;
    QSslServer server_;
    QSslCertificate certificate_;
    // Counted when encryption starts, so a client that then rejects the certificate still raises
    // it even though no path is ever recorded.
    int handshakes_ = 0;
    QByteArrayList asked_;
};

// Every test gets its own temporary folder, and every download() call gets a fresh server.
class UpdaterDownload : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so no download is tried without TLS.
        if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS library on this machine";
    }
    // Downloads from a local server publishing the program and, unless
    // `published` is empty, its digest; what the client did stays in
    // `handshakes` and `asked`.
    std::optional<QString> download(const QByteArray& published, bool trust = true) {
        // The program is always served; the digest is served only when given, so an empty argument
        // makes the server answer 404 at the digest path.
        QMap<QByteArray, QByteArray> files{{kUpdatePath, program}};
        if (!published.isEmpty()) files.insert(kDigestPath, published);
        LocalHttpsServer server(files);
        EXPECT_TRUE(server.listening());
        Updater updater(server.address());
        // Without this the test-only certificate is not trusted, which UntrustedServerIsRefused
        // relies on.
        if (trust) updater.addCaCertificates({server.certificate()});
        updater.setTimeoutMs(10000);
        std::optional<QString> file = updater.download(dir.path());
        // The server lives only for this call, so its counters are copied out before it is
        // destroyed on return.
        handshakes = server.handshakes();
        asked = server.asked();
        return file;
    }
    // Anything left in the download folder (a refused file leaves nothing).
    [[nodiscard]] bool saved() const { return !QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    // The digest sits beside the program, at the same path plus ".sha256".
    const QByteArray kDigestPath = QByteArray(kUpdatePath) + ".sha256";
    QTemporaryDir dir{mrx::test::testTempRoot() + "/update-XXXXXX"};
    QByteArray program = "#!/bin/sh\necho guncelleme\n";
    int handshakes = 0;
    QByteArrayList asked;
};

// The published text is in sha256sum form, and the returned path must hold exactly the served
// bytes.
TEST_F(UpdaterDownload, MatchingFileIsSaved) {
    const std::optional<QString> file = download(digestOf(program) + "  RAdavir.EXE\n");
    ASSERT_TRUE(file.has_value());
    QFile saved(*file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), program);
}

// The file is saved in a folder of its own that only this user may enter,
// never under the fixed name in the shared temporary folder, where anyone
// could have put a file of that name first.
TEST_F(UpdaterDownload, EachDownloadGoesIntoAPrivateFolderOfItsOwn) {
    // A file of the updater's own name is planted in the fixture folder first; it must come
    // through both downloads unchanged.
    const QString planted = dir.filePath(kUpdaterFileName);
    {
        QFile other(planted);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("someone else's file");
    }
    const QByteArray published = digestOf(program);
    const std::optional<QString> first = download(published);
    const std::optional<QString> second = download(published);
    ASSERT_TRUE(first.has_value() && second.has_value());
    for (const QString& file : {*first, *second}) {
        const QFileInfo saved(file);
        EXPECT_EQ(saved.fileName(), kUpdaterFileName);
        // The saved file's folder must be a direct child of the fixture folder, not the fixture
        // folder itself.
        EXPECT_EQ(QFileInfo(saved.absolutePath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        const QFile::Permissions folder = QFileInfo(saved.absolutePath()).permissions();
        // No group or other permission bit may be set on that folder.
        EXPECT_EQ(folder & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions()) << file.toStdString();
        QFile body(file);
        ASSERT_TRUE(body.open(QIODevice::ReadOnly));
        EXPECT_EQ(body.readAll(), program);
    }
    // Two downloads into the same parent must use two different folders.
    EXPECT_NE(QFileInfo(*first).absolutePath(), QFileInfo(*second).absolutePath());
    QFile other(planted);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "someone else's file");
}

// The refusals come from what the server answered: it was reached and asked
// for the digest (or, untrusted, reached and asked nothing).
TEST_F(UpdaterDownload, FileWithAnotherDigestIsRefused) {
    // The digest of other bytes is published, so the download fails only at the comparison; the
    // request for the digest path shows the server was reached.
    EXPECT_EQ(download(digestOf("something else")), std::nullopt);
    EXPECT_TRUE(asked.contains(kDigestPath)) << asked.join(' ').toStdString();
    EXPECT_FALSE(saved());
}

TEST_F(UpdaterDownload, FileWithoutPublishedDigestIsRefused) {
    // Nothing is published at the digest path, so the server answers it with 404.
    EXPECT_EQ(download(QByteArray()), std::nullopt);
    EXPECT_TRUE(asked.contains(kDigestPath)) << asked.join(' ').toStdString();
    EXPECT_FALSE(saved());
}

TEST_F(UpdaterDownload, UntrustedServerIsRefused) {
    // With trust off, a handshake begins (handshakes > 0) but no request line reaches the server,
    // so asked stays empty.
    EXPECT_EQ(download(digestOf(program), false), std::nullopt);
    EXPECT_GT(handshakes, 0);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(' ').toStdString();
    EXPECT_FALSE(saved());
}

// The three locks share one folder. The second is refused while the first is held, and once both
// go out of scope at the closing brace a third succeeds, so the lock ends with its holder.
TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds) {
    QTemporaryDir dir(mrx::test::testTempRoot() + "/lock-XXXXXX");
    {
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.acquire());
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.acquire());
    }
    SingleInstance third(dir.path());
    EXPECT_TRUE(third.acquire());
}

}  // namespace
}  // namespace mrx::app
