// The home screen: what it shows after the start, its buttons and menus,
// and the version window fed by a server on 127.0.0.1.

#include "support/screen_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "admin/admin_screens.h"
#include "app/entry_stubs.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "app/frm_verbilgi.h"
#include "session/rights_rules.h"
#include "app/updater.h"
#include "app/version_info.h"
#include "common/clock.h"
#include "common/win1254.h"
#include "support/qt_print.h"

namespace mrx::app {
namespace {

using test::find;

// Fixture with a real database holding the schema and the demo data. It uses a store in a
// temporary folder, a fixed clock, and recorded messages in place of dialogs.
class HomeScreen : public testing::Test {
protected:
    // Messages are hooked while the fixture lives. The destructor unhooks the messages and the
    // clock, so later tests hold no pointers to these destroyed members.
    HomeScreen() { ui::setMessages(&messages); }
    ~HomeScreen() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override { setProgramClock(&clock); }

    // The spy is made before show() so the started signal cannot be missed. The result is true
    // only if started came within 20 s and carried true.
    bool start(TFRMMENU& menu) {
        QSignalSpy started(&menu, &TFRMMENU::started);
        menu.show();
        return started.wait(20000) && started.first().first().toBool();
    }
    // Starts the home screen with the demo cashier logged in.
    bool startLoggedIn(TFRMMENU& menu);
    // Points the session store's version host and port at a local test server, which the version
    // window then uses.
    void useVersionServer(int port) {
        session.store().setValue("VERSRV", "127.0.0.1");
        session.store().setValue("VERPORT", port);
    }

    // A fixed Sunday, 13 December 2026 at 10:00 UTC. The date and day labels and the month's
    // summary are checked against it.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC)};
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/home-XXXXXX"};
    session::Session session{test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
};

// The demo cashier's login is arranged on the menu before it is shown and started.
bool HomeScreen::startLoggedIn(TFRMMENU& menu) {
    test::logInAsDemoCashier(&menu);
    return start(menu);
}

TEST_F(HomeScreen, AfterLoginShowsTheDeskAndTheDemosCollections) {
    TFRMMENU menu(session, test::programScreens());
    ASSERT_TRUE(startLoggedIn(menu));
    EXPECT_EQ(find<QLabel>(menu, "LUSRACK")->text(), QString::fromUtf8("Ayşe Yılmaz"));
    EXPECT_TRUE(find<QLabel>(menu, "LVEZNE")->text().startsWith("1 / "));
    EXPECT_FALSE(find<QLabel>(menu, "LSERI")->text().isEmpty());
    EXPECT_GT(find<QLabel>(menu, "LMAKBUZ")->text().toInt(), 0);
    // The date label is built from the fixed clock, not from the machine's date.
    EXPECT_EQ(find<QLabel>(menu, "LBLTARIH")->text(), QString::fromUtf8("13-ARALIK(12)-2026"));
    EXPECT_EQ(find<QLabel>(menu, "LBLGUN")->text(), "PAZAR");

    // The summary holds the month's collections of the demo, by revenue name.
    auto* grid = find<QTableWidget>(menu, "DBGrid1");
    EXPECT_TRUE(find<QGroupBox>(menu, "PNLICMAL")->isVisible());
    ASSERT_GT(grid->rowCount(), 0);
    data::Transaction tr(db.db());
    // The month of the fixed clock. The summary's total label must equal this sum, formatted as
    // money.
    data::Statement month(tr, "SELECT SUM(TUTAR) T FROM TAHSIL WHERE TARIH BETWEEN '2026-12-01' AND '2026-12-31'");
    month.one();
    ASSERT_GT(month.money("T"), Money());
    EXPECT_EQ(find<QLabel>(menu, "STAY")->text(), formatMoney(month.money("T")));
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 0)->text();
    EXPECT_TRUE(names.contains(QString::fromUtf8("İçme Suyu"))) << names.join(',');
    // Each test that starts the menu sets KAPAT before the menu goes out of scope.
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, NoSummaryWhenSwitchedOff) {
    // "H" for GICMAL hides the summary panel.
    session.store().setValue("GICMAL", "H");
    TFRMMENU menu(session, test::programScreens());
    ASSERT_TRUE(startLoggedIn(menu));
    EXPECT_FALSE(find<QGroupBox>(menu, "PNLICMAL")->isVisible());
    // An empty grid shows the summary was not even read, not merely hidden.
    EXPECT_EQ(find<QTableWidget>(menu, "DBGrid1")->rowCount(), 0);  // not even read
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, CollectionEntryNeedsRight23AndReopensOnRequest) {
    QStringList opened;
    // A worked trace of the stub below. Open "0": reopen goes 2→1, THSFRM becomes "1", and Tag 1
    // asks for a reopen. Open "1": reopen goes 1→0, THSFRM becomes "0", and Tag 1 again. Open "0":
    // reopen is 0, so Tag 0 and the menu stops. That gives "0", "1", "0".
    int reopen = 2;
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    test::stubEntryScreens(screens, [&](const QString& kind) {
        opened << kind;
        if (reopen-- <= 0) return 0;
        session.settings.THSFRM = kind == "0" ? "1" : "0";  // switch to the other kind
        return 1;
    });
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(startLoggedIn(menu));
    menu.SpeedButton2Click();
    EXPECT_EQ(opened, QStringList({"0", "1", "0"}));

    opened.clear();
    // By now reopen is negative, so the stub returns 0 after one opening.
    session.settings.THSFRM = "7";  // anything else counts as "0"
    menu.SpeedButton2Click();       // the screen leaves without touching the Tag
    EXPECT_EQ(opened, QStringList({"0"}));

    // G "H" on right 23 refuses entry.
    data::Transaction tr(db.db());
    data::Statement(tr, "UPDATE RIGHTS SET G='H' WHERE HNO=1 AND KOD='23'").execute();
    // Committed before RIGHTSAKTAR reloads the rows through the session's own transaction.
    tr.commit();
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    opened.clear();
    menu.SpeedButton2Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.last(), QString::fromUtf8(session::kNoEntryMessage));
    session.run.KAPAT = true;
}

// The home screen opens with the keyboard on "Tahsilat Giriş"; Enter presses
// the focused button as Space does.
TEST_F(HomeScreen, EnterPressesTheFocusedButton) {
    int entries = 0;
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    // Counts the entry screen's openings, one for each press of the focused button.
    test::stubEntryScreens(screens, [&](const QString&) {
        ++entries;
        return 0;
    });
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(startLoggedIn(menu));
    auto* button = find<QToolButton>(menu, "SpeedButton2");
    // The keys go to the active window only, so the menu is activated and awaited first.
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // The login dialog hands the keyboard back when its own closing has been
    // processed, which a loaded machine may do after the window is active.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }));
    // Return and then Space must each open the entry screen exactly once.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(entries, 1);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(entries, 2);
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, ReceiptLayoutsOnlyForALayoutOfItsOwn) {
    QStringList asked;
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    screens.add("TFRMFORMTAN", [&](QWidget*, const ui::ScreenContext&) {
        asked << "TFRMFORMTAN";
        return 0;
    });
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(startLoggedIn(menu));
    // BFORM "1" must refuse the layouts item with one message and open nothing. BFORM "F" must
    // open TFRMFORMTAN.
    session.definitions.BFORM = "1";
    messages.clear();
    menu.MakbuzTanimlariClick();
    EXPECT_TRUE(asked.isEmpty());
    // The item says why it opens nothing.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().front().startsWith(QStringLiteral("DİKKAT! Makbuz Tanımları yalnız")));
    session.definitions.BFORM = "F";
    menu.MakbuzTanimlariClick();
    EXPECT_EQ(asked, QStringList{"TFRMFORMTAN"});
    session.run.KAPAT = true;
}

// The logo, the version label and "Şifre Değiş" open the shell's screens by
// name on the main form, with what each needs handed over; a version window
// that started the updater ends the program.
TEST_F(HomeScreen, LogoVersionAndPasswordOpenTheirScreensByName) {
    // Stubs for the three screens record their names, their parent and the values handed over.
    // Only TFRMVERBILGI returns versionOutcome, standing for whether the updater was started.
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    QStringList opened;
    QVariantMap handed;
    int versionOutcome = 0;
    QWidget* openedOn = nullptr;
    for (const char* name : {"TFRMABOUT", "TFRMVERBILGI", "TFRMPASDEG"}) {
        screens.add(QLatin1String(name), [&, name](QWidget* parent, const ui::ScreenContext& c) {
            opened << QLatin1String(name);
            // The values of all three screens are merged. VER comes with the version label's text
            // and USR with the logged-in name.
            handed.insert(c.values);
            openedOn = parent;
            return QLatin1String(name) == QLatin1String("TFRMVERBILGI") ? versionOutcome : 0;
        });
    }
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(startLoggedIn(menu));
    QTest::mouseClick(find<QLabel>(menu, "Image1"), Qt::LeftButton);
    QTest::mouseClick(find<QLabel>(menu, "LVER"), Qt::LeftButton);
    menu.SifreDegisClick();
    EXPECT_EQ(opened, QStringList({"TFRMABOUT", "TFRMVERBILGI", "TFRMPASDEG"}));
    // openedOn is overwritten each time, so this checks the parent of the last screen, TFRMPASDEG.
    EXPECT_EQ(openedOn, &menu);
    EXPECT_EQ(handed.value("VER").toString(), find<QLabel>(menu, "LVER")->text());
    EXPECT_EQ(handed.value("USR").toString(), "AYILMAZ");
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(session.run.KAPAT);

    // An outcome of 1 from the version screen must set KAPAT and hide the menu.
    versionOutcome = 1;
    QTest::mouseClick(find<QLabel>(menu, "LVER"), Qt::LeftButton);
    EXPECT_TRUE(session.run.KAPAT);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(HomeScreen, DefinitionsMenuOpensItsScreens) {
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    admin::registerAdminScreens(screens);
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(startLoggedIn(menu));
    QStringList seen;
    // The poll sees one screen on many ticks while it is still open. Comparing with last counts
    // each screen only once.
    QWidget* last = nullptr;  // a screen that has not closed yet is seen once
    auto* poll = new QTimer(&menu);
    QObject::connect(poll, &QTimer::timeout, &menu, [&seen, &last] {
        QWidget* screen = QApplication::activeModalWidget();
        if (!screen || !screen->objectName().startsWith("FRM")) return;
        // Keys reach only the active window, which a busy machine activates late.
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen)) return;
        if (screen != last) seen << screen->objectName();
        last = screen;
        // Escape is sent to FRMGENTAN and F6 to the other screens. The test relies on these keys
        // closing each one, so the two blocking calls below return.
        QTest::keyClick(screen, screen->objectName() == "FRMGENTAN" ? Qt::Key_Escape : Qt::Key_F6);
    });
    poll->start(20);
    menu.GenelTanimlarClick();
    menu.VezneTanimlariClick();
    // Stopped once both definition screens have closed.
    poll->stop();
    EXPECT_EQ(seen, QStringList({"FRMGENTAN", "FRMVEZTAN"}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|');
    session.run.KAPAT = true;
}

// A version server on 127.0.0.1 that answers one client with the given
// bytes, on a thread of its own.
class FakeVersionServer {
public:
    // With the address zeroed, bind takes port 0, so the system picks a free loopback port.
    // getsockname reads that port back. The backlog of 1 matches the single client served.
    explicit FakeVersionServer(QByteArray answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // Shutting down the listener makes an accept still waiting return with an error, so serve
    // returns and join does not hang when no client came.
    ~FakeVersionServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] QByteArray received() const { return received_; }

private:
    // Reads until the four request lines have arrived, writes the whole answer once, and closes.
    // The close is the end of the stream for the client.
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[256];
        while (received_.count('\n') < 4) {  // "VER", "", "VEZ", the version
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            // Stops reading on end of stream or on an error, and still answers what it has.
            if (got <= 0) break;
            received_.append(buffer, got);
        }
        (void)::write(client, answer_.constData(), static_cast<size_t>(answer_.size()));
        ::close(client);
    }

    QByteArray answer_;
    QByteArray received_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST(VersionInfo, ReadsNotesUntilTheAtSign) {
    const QString answer = QString::fromUtf8("Sürüm 23.004\r\nMakbuz düzeltmesi\r\n@\r\nokunmayan satır\r\n");
    VersionNotes read;
    QByteArray received;
    {
        FakeVersionServer fake(toWin1254(answer));
        // The last value bounds the wait for an answer in milliseconds. Elsewhere 400 gives
        // TimedOut after at least 350 ms.
        read = fetchVersionNotes({"127.0.0.1", fake.port(), 1000, 3000}, "23.003");
        // Gives the server thread time to finish its reads before received is copied.
        QTest::qWait(50);
        received = fake.received();
    }
    ASSERT_TRUE(read.notes.has_value());
    EXPECT_FALSE(read.failure.has_value());
    // Only the lines before "@" count, with CRLF removed. The line after "@" is never read into
    // the notes.
    EXPECT_EQ(*read.notes, QStringList({QString::fromUtf8("Sürüm 23.004"), QString::fromUtf8("Makbuz düzeltmesi")}));
    // The request is "VER", an empty line, "VEZ" and the caller's version, each ending in CRLF.
    EXPECT_EQ(received, QByteArray("VER\r\n\r\nVEZ\r\n23.003\r\n"));
}

// There is no "@" and the last line has no CRLF. The notes end at the close, and the unterminated
// last line is still kept.
TEST(VersionInfo, ClosingWithoutTheAtSignEndsTheNotes) {
    FakeVersionServer fake(toWin1254(QString::fromUtf8("Birinci\r\nson satır")));
    const VersionNotes read = fetchVersionNotes({"127.0.0.1", fake.port(), 1000, 3000}, "23.003");
    ASSERT_TRUE(read.notes.has_value());
    EXPECT_EQ(*read.notes, QStringList({"Birinci", QString::fromUtf8("son satır")}));
}

TEST(VersionInfo, NoServerOrAClosedPortFails) {
    // Default parameters name no host, which fails as NoServer before any connection is tried.
    EXPECT_EQ(fetchVersionNotes({}, "23.003").failure, VersionFailure::NoServer);
    QTcpServer probe;
    // Listening on port 0 finds a free port. Closing it leaves a port where nobody listens, so the
    // connection is refused and fails as Unreachable.
    probe.listen(QHostAddress::LocalHost, 0);
    const int closedPort = probe.serverPort();
    probe.close();
    const VersionNotes read = fetchVersionNotes({"127.0.0.1", closedPort, 1000, 1000}, "23.003");
    EXPECT_FALSE(read.notes.has_value());
    EXPECT_EQ(read.failure, VersionFailure::Unreachable);
}

// A version server on 127.0.0.1 that takes every connection and never
// answers; it runs on the test's own thread, so it only works while the
// client lets the event loop run.
class SilentVersionServer {
public:
    // Never writes. It only runs while the client lets the event loop turn, and that is what the
    // tests below check.
    SilentVersionServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One newConnection signal may stand for several pending connections, so all of them
            // are taken.
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                clients_ << client;
                QObject::connect(client, &QTcpSocket::readyRead, client,
                                 [this, client] { received_ += client->readAll(); });
                QObject::connect(client, &QTcpSocket::disconnected, client, [this] { ++dropped_; });
            }
        });
    }
    [[nodiscard]] int port() const { return server_.serverPort(); }
    // Counts every connection ever accepted, including ones since dropped.
    [[nodiscard]] int accepted() const { return static_cast<int>(clients_.size()); }
    [[nodiscard]] int dropped() const { return dropped_; }
    [[nodiscard]] QByteArray received() const { return received_; }

private:
    QTcpServer server_;
    QList<QTcpSocket*> clients_;
    QByteArray received_;
    int dropped_ = 0;
};

// Counts the ticks of a timer of the program while a test waits.
struct Ticker {
    // Ticks every 20 ms. About 400 ms of waiting gives some 20 ticks, and the tests ask for at
    // least 10 as proof the loop kept running.
    Ticker() {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { ++ticks; });
        timer.start(20);
    }
    QTimer timer;
    int ticks = 0;
};

TEST(VersionInfo, ASilentServerTimesOutWhileTheProgramRuns) {
    SilentVersionServer silent;
    Ticker ticker;
    QElapsedTimer elapsed;
    elapsed.start();
    const VersionNotes read = fetchVersionNotes({"127.0.0.1", silent.port(), 1000, 400}, "23.003");
    // At least 350 ms for a 400 ms limit leaves room for timer coarseness. Under 5 s shows the
    // wait did not run to the connect or test limits.
    EXPECT_GE(elapsed.elapsed(), 350);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_FALSE(read.notes.has_value());
    EXPECT_EQ(read.failure, VersionFailure::TimedOut);
    // The program's own timer kept firing while the answer was awaited, and
    // the server had the whole request (it ran on the same thread).
    EXPECT_GE(ticker.ticks, 10);
    EXPECT_EQ(silent.accepted(), 1);
    EXPECT_EQ(silent.received(), QByteArray("VER\r\n\r\nVEZ\r\n23.003\r\n"));
    // The client gives the connection up after the time-out, and the server sees the disconnect.
    EXPECT_TRUE(QTest::qWaitFor([&silent] { return silent.dropped() == 1; }, 3000));  // the connection is given up
}

TEST_F(HomeScreen, VersionWindowShowsTheNotesOrTheFailure) {
    TFRMVERBILGI window(session);
    QSignalSpy read(&window, &TFRMVERBILGI::notesRead);
    // With no server stored, notesRead carries false and the failure message is shown.
    window.FormShow("23.003");  // no server configured
    ASSERT_TRUE(read.wait(3000));
    EXPECT_FALSE(read.takeFirst().first().toBool());
    EXPECT_EQ(messages.last(), QString::fromUtf8(kVersionInfoFailed));

    FakeVersionServer fake(toWin1254(QString::fromUtf8("Yeni sürüm hazır\r\n@\r\n")));
    useVersionServer(fake.port());
    messages.clear();
    window.FormShow("23.003");
    ASSERT_TRUE(read.wait(3000));
    EXPECT_TRUE(read.takeFirst().first().toBool());
    EXPECT_EQ(find<QPlainTextEdit>(window, "Memo1")->toPlainText(), QString::fromUtf8("Yeni sürüm hazır"));
    // The version label shows the version passed to FormShow.
    EXPECT_EQ(find<QLabel>(window, "LBLVER")->text(), "23.003");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(HomeScreen, VersionWindowClosesWhileASilentServerKeepsItWaiting) {
    SilentVersionServer silent;
    useVersionServer(silent.port());
    TFRMVERBILGI window(session);
    // With 60 s to wait, only the Escape below can end the wait inside the 5 s bound.
    window.setReadTimeoutMs(60000);
    Ticker ticker;
    bool waitedWhenClosed = false;
    // After 300 ms the window must still be waiting, with its connection accepted, when Escape is
    // pressed.
    QTimer::singleShot(300, &window, [&] {
        waitedWhenClosed = window.waiting() && silent.accepted() == 1;
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    QElapsedTimer elapsed;
    elapsed.start();
    // Escape makes open return 0. The window must also stop waiting and drop the connection.
    EXPECT_EQ(window.open("23.003"), 0);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_TRUE(waitedWhenClosed);
    EXPECT_GE(ticker.ticks, 5);
    EXPECT_FALSE(window.waiting());
    EXPECT_TRUE(QTest::qWaitFor([&silent] { return silent.dropped() == 1; }, 3000));
    // Lets any late events run, so a message shown after closing would be caught.
    QTest::qWait(100);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|');
}

TEST_F(HomeScreen, VersionWindowReportsTheTimeOutAndStaysUsable) {
    SilentVersionServer silent;
    useVersionServer(silent.port());
    TFRMVERBILGI window(session);
    // With a 400 ms limit, the failure comes as notesRead false and exactly one message, while the
    // window stays open until Escape.
    window.setReadTimeoutMs(400);
    QSignalSpy read(&window, &TFRMVERBILGI::notesRead);
    Ticker ticker;
    window.FormShow("23.003");
    window.show();
    ASSERT_TRUE(read.wait(5000));
    EXPECT_FALSE(read.takeFirst().first().toBool());
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kVersionInfoFailed)});
    EXPECT_GE(ticker.ticks, 10);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HomeScreen, UpdateWithoutAServerSaysSo) {
    TFRMVERBILGI window(session);
    // Queued to run on the first turn of the loop inside open, so BitBtn1 is clicked on the shown
    // window. With no server the update must report failure and open return 0.
    QTimer::singleShot(0, &window, [&window] { find<QPushButton>(window, "BitBtn1")->click(); });
    EXPECT_EQ(window.open("23.003"), 0);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kUpdateFailed))) << messages.shown().join('|');
}

}  // namespace
}  // namespace mrx::app
