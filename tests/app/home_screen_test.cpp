// The home screen: what it shows after the start, its buttons and menus,
// and the version window fed by a server on 127.0.0.1.

#include "app_fixture.h"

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
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "app/frm_menu.h"
#include "app/frm_verbilgi.h"
#include "app/rights_rules.h"
#include "app/version_info.h"
#include "common/clock.h"
#include "common/win1254.h"
#include "support/qt_print.h"

namespace mrx::app {
namespace {

using test::find;

class HomeScreen : public testing::Test {
protected:
    HomeScreen() { ui::setMessages(&messages); }
    ~HomeScreen() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override { setProgramClock(&clock); }

    bool start(TFRMMENU& menu) {
        QSignalSpy started(&menu, &TFRMMENU::started);
        menu.show();
        return started.wait(20000) && started.first().first().toBool();
    }
    // Starts the home screen with the demo cashier logged in.
    bool startLoggedIn(TFRMMENU& menu);

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC)};
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/home-XXXXXX"};
    Session session{test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
};

bool HomeScreen::startLoggedIn(TFRMMENU& menu) {
    test::logInAsDemoCashier(&menu);
    return start(menu);
}

TEST_F(HomeScreen, AfterLoginShowsTheDeskAndTheDemosCollections) {
    TFRMMENU menu(session);
    ASSERT_TRUE(startLoggedIn(menu));
    EXPECT_EQ(find<QLabel>(menu, "LUSRACK")->text(), QString::fromUtf8("Ayşe Yılmaz"));
    EXPECT_TRUE(find<QLabel>(menu, "LVEZNE")->text().startsWith("1 / "));
    EXPECT_FALSE(find<QLabel>(menu, "LSERI")->text().isEmpty());
    EXPECT_GT(find<QLabel>(menu, "LMAKBUZ")->text().toInt(), 0);
    EXPECT_EQ(find<QLabel>(menu, "LBLTARIH")->text(), QString::fromUtf8("13-ARALIK(12)-2026"));
    EXPECT_EQ(find<QLabel>(menu, "LBLGUN")->text(), "PAZAR");

    // The summary holds the month's collections of the demo, by revenue name.
    auto* grid = find<QTableWidget>(menu, "DBGrid1");
    EXPECT_TRUE(find<QGroupBox>(menu, "PNLICMAL")->isVisible());
    ASSERT_GT(grid->rowCount(), 0);
    data::Transaction tr(db.db());
    data::Statement month(tr, "SELECT SUM(TUTAR) T FROM TAHSIL WHERE TARIH BETWEEN '2026-12-01' AND '2026-12-31'");
    month.one();
    ASSERT_GT(month.money("T"), Money());
    EXPECT_EQ(find<QLabel>(menu, "STAY")->text(), formatMoney(month.money("T")));
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 0)->text();
    EXPECT_TRUE(names.contains(QString::fromUtf8("İçme Suyu"))) << names.join(',');
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, NoSummaryWhenSwitchedOff) {
    session.store().setValue("GICMAL", "H");
    TFRMMENU menu(session);
    ASSERT_TRUE(startLoggedIn(menu));
    EXPECT_FALSE(find<QGroupBox>(menu, "PNLICMAL")->isVisible());
    EXPECT_EQ(find<QTableWidget>(menu, "DBGrid1")->rowCount(), 0);  // not even read
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, CollectionEntryNeedsRight23AndReopensOnRequest) {
    TFRMMENU menu(session);
    ASSERT_TRUE(startLoggedIn(menu));
    QStringList opened;
    int reopen = 2;
    menu.setEntryScreen([&](const QString& kind) {
        opened << kind;
        if (reopen-- > 0) {
            session.settings.THSFRM = kind == "0" ? "1" : "0";  // switch to the other kind
            menu.setTag(1);
        }
    });
    menu.SpeedButton2Click();
    EXPECT_EQ(opened, QStringList({"0", "1", "0"}));

    opened.clear();
    session.settings.THSFRM = "7";  // anything else counts as "0"
    menu.SpeedButton2Click();       // the screen leaves without touching the Tag
    EXPECT_EQ(opened, QStringList({"0"}));

    // G "H" on right 23 refuses entry.
    data::Transaction tr(db.db());
    data::Statement(tr, "UPDATE RIGHTS SET G='H' WHERE HNO=1 AND KOD='23'").execute();
    tr.commit();
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    opened.clear();
    menu.SpeedButton2Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.last(), QString::fromUtf8(kNoEntryMessage));
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, ReceiptLayoutsOnlyForALayoutOfItsOwn) {
    TFRMMENU menu(session);
    ASSERT_TRUE(startLoggedIn(menu));
    QStringList asked;
    menu.setScreenOpener([&](const QString& name) {
        asked << name;
        return true;
    });
    session.definitions.BFORM = "1";
    menu.MakbuzTanimlariClick();
    EXPECT_TRUE(asked.isEmpty());
    session.definitions.BFORM = "F";
    menu.MakbuzTanimlariClick();
    EXPECT_EQ(asked, QStringList{"TFRMFORMTAN"});
    session.run.KAPAT = true;
}

TEST_F(HomeScreen, DefinitionsMenuOpensItsScreens) {
    TFRMMENU menu(session);
    ASSERT_TRUE(startLoggedIn(menu));
    QStringList seen;
    auto* poll = new QTimer(&menu);
    QObject::connect(poll, &QTimer::timeout, &menu, [&seen] {
        QWidget* screen = QApplication::activeModalWidget();
        if (!screen || !screen->objectName().startsWith("FRM")) return;
        seen << screen->objectName();
        QTest::keyClick(screen, screen->objectName() == "FRMGENTAN" ? Qt::Key_Escape : Qt::Key_F6);
    });
    poll->start(20);
    menu.GenelTanimlarClick();
    menu.VezneTanimlariClick();
    poll->stop();
    EXPECT_EQ(seen, QStringList({"FRMGENTAN", "FRMVEZTAN"}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|');
    session.run.KAPAT = true;
}

// A version server on 127.0.0.1 that answers one client with the given
// bytes, on a thread of its own (the client blocks while it waits).
class FakeVersionServer {
public:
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
    ~FakeVersionServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] QByteArray received() const { return received_; }

private:
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[256];
        while (received_.count('\n') < 4) {  // "VER", "", "VEZ", the version
            const ssize_t got = ::read(client, buffer, sizeof buffer);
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
    std::optional<QStringList> notes;
    QByteArray received;
    {
        FakeVersionServer fake(toWin1254(answer));
        notes = fetchVersionNotes({"127.0.0.1", fake.port(), 1000, 3000}, "23.003");
        QTest::qWait(50);
        received = fake.received();
    }
    ASSERT_TRUE(notes.has_value());
    EXPECT_EQ(*notes, QStringList({QString::fromUtf8("Sürüm 23.004"), QString::fromUtf8("Makbuz düzeltmesi")}));
    EXPECT_EQ(received, QByteArray("VER\r\n\r\nVEZ\r\n23.003\r\n"));
}

TEST(VersionInfo, NoServerOrAClosedPortFails) {
    EXPECT_FALSE(fetchVersionNotes({}, "23.003").has_value());  // none configured
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int closedPort = probe.serverPort();
    probe.close();
    EXPECT_FALSE(fetchVersionNotes({"127.0.0.1", closedPort, 1000, 1000}, "23.003").has_value());
}

TEST_F(HomeScreen, VersionWindowShowsTheNotesOrTheFailure) {
    TFRMVERBILGI window(session);
    EXPECT_FALSE(window.FormShow("23.003"));  // no server configured
    EXPECT_EQ(messages.last(), QString::fromUtf8(kVersionInfoFailed));

    FakeVersionServer fake(toWin1254(QString::fromUtf8("Yeni sürüm hazır\r\n@\r\n")));
    session.store().setValue("VERSRV", "127.0.0.1");
    session.store().setValue("VERPORT", fake.port());
    messages.clear();
    EXPECT_TRUE(window.FormShow("23.003"));
    EXPECT_EQ(find<QPlainTextEdit>(window, "Memo1")->toPlainText(), QString::fromUtf8("Yeni sürüm hazır"));
    EXPECT_EQ(find<QLabel>(window, "LBLVER")->text(), "23.003");
    EXPECT_TRUE(messages.shown().isEmpty());
}

}  // namespace
}  // namespace mrx::app
