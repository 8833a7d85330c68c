// The home screen's window and pictures, and what its buttons do when the
// database fails under them.

#include "support/screen_fixture.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>

#include "app/frm_about.h"
#include "app/entry_stubs.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "support/screen_hooks.h"

namespace mrx::app {
namespace {

using test::find;

// The first line of the unknown-error message. Tests compare only this prefix, so the text after
// it may vary.
const QString kFailurePrefix = QString::fromUtf8("DİKKAT! Bilinmeyen Hata Oluştu\n");

class HomeWindow : public testing::Test {
protected:
    // The login is arranged before show(). The spy waits up to 20 s for a started signal carrying
    // true.
    bool start(TFRMMENU& menu) {
        test::logInAsDemoCashier(&menu);
        QSignalSpy started(&menu, &TFRMMENU::started);
        menu.show();
        return started.wait(20000) && started.first().first().toBool();
    }
    // Committed so the menu, built afterwards, reads the new logo bytes.
    void storeLogo(const QByteArray& bytes) {
        data::Transaction tr(db.db());
        data::Statement st(tr, "UPDATE TANIM SET LOGO=:L");
        st.bindBytes("L", bytes).execute();
        tr.commit();
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC)};
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/window-XXXXXX"};
    session::Session session{test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
    mrx::test::ScreenHooks hooks{messages, clock};
};

// Encodes a solid PNG of the given size for use as the institution logo.
QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(HomeWindow, OneSizeInTheMiddleOfTheDesktopWithBothLogos) {
    storeLogo(pngOf({200, 100}));
    TFRMMENU menu(session, test::programScreens());
    ASSERT_TRUE(start(menu));
    // Minimum, maximum and actual size are all 941×485, so the window cannot be resized.
    EXPECT_EQ(menu.minimumSize(), QSize(941, 485));
    EXPECT_EQ(menu.maximumSize(), QSize(941, 485));
    EXPECT_EQ(menu.size(), QSize(941, 485));
    const QRect desktop = menu.screen()->availableGeometry();
    // Half a pixel each way when the frame and the desktop differ in odd and even sizes.
    EXPECT_LE((menu.frameGeometry().center() - desktop.center()).manhattanLength(), 2);
    // The program's own logo, and the institution's scaled to the logo height.
    EXPECT_FALSE(find<QLabel>(menu, "Image1")->pixmap().isNull());
    const QPixmap institution = find<QLabel>(menu, "Image2")->pixmap();
    // The 200×100 logo scaled to the logo height becomes 128×64, keeping its 2:1 ratio.
    EXPECT_EQ(institution.size(), QSize(128, 64));
    // The about box is a picture larger than the logo.
    TFRMABOUT about(QString(), &menu);
    const QPixmap picture = find<QLabel>(about, "Image1")->pixmap();
    EXPECT_GT(picture.width(), kLogoSize);
    EXPECT_GT(picture.height(), kLogoSize);
    session.run.KAPAT = true;
}

TEST_F(HomeWindow, AnUnreadableInstitutionLogoIsLeftOut) {
    // Bytes that decode as no image must leave Image2 empty and show no message.
    storeLogo("not a picture");
    TFRMMENU menu(session, test::programScreens());
    ASSERT_TRUE(start(menu));
    EXPECT_TRUE(find<QLabel>(menu, "Image2")->pixmap().isNull());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    session.run.KAPAT = true;
}

TEST_F(HomeWindow, GeneratorReceiptNumbersThatFailAreShownAndTheMenuGoesOn) {
    QStringList opened;
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    test::recordEntryScreens(screens, opened);
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(start(menu));
    const QString shownNumber = find<QLabel>(menu, "LMAKBUZ")->text();
    // Switching to the generator and dropping GEN_MAKNO makes the next receipt-number read fail.
    // The entry screen must still open, with one error message, and the number shown before must
    // stay on the label.
    session.definitions.MAKNODUR = "G";
    test::execute(db.db(), "DROP SEQUENCE GEN_MAKNO");
    messages.clear();
    menu.SpeedButton2Click();
    EXPECT_EQ(opened, QStringList{"0"});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.last().startsWith(kFailurePrefix)) << messages.last().toStdString();
    EXPECT_EQ(find<QLabel>(menu, "LMAKBUZ")->text(), shownNumber);
    session.run.KAPAT = true;
}

TEST_F(HomeWindow, AClosedConnectionIsShownByEveryButtonAndTheMenuGoesOn) {
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    // Every screen the buttons may reach is stubbed, so a handler that got past the database would
    // open nothing real.
    test::stubEntryScreens(screens, [](const QString&) { return 0; });
    for (const char* name : {"TFRMGENTAN", "TFRMVEZTAN"}) {
        screens.add(QLatin1String(name), [](QWidget*, const ui::ScreenContext&) { return 0; });
    }
    TFRMMENU menu(session, screens);
    ASSERT_TRUE(start(menu));
    // Each handler below must show exactly the connection-lost text after the connection is
    // dropped here.
    session.disconnect();
    const QString failure = QString::fromUtf8("DİKKAT! Veritabanı bağlantısı kesildi. Yeniden bağlanılıyor..\nVeri tabanı bağlantısı yok");
    const mrx::test::NamedHandlers handlers{
        {"Tahsilat Giriş", [&] { menu.SpeedButton2Click(); }},
        {"Genel Tanımlar", [&] { menu.GenelTanimlarClick(); }},
        {"Vezne Tanımları", [&] { menu.VezneTanimlariClick(); }},
        {"Son Makbuz No", [&] { menu.LMAKBUZDblClick(); }},
        {"İcmal", [&] { find<QTableWidget>(menu, "DBGrid1")->cellDoubleClicked(0, 0); }},
    };
    mrx::test::expectEachShows(messages, handlers, failure);
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::app
