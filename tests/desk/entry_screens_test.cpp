// The collection entry screens on the demo municipality, offscreen.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>
#include <set>

#include "session/session.h"
#include "support/screen_fixture.h"
#include "common/clock.h"
#include "desk/screens/frm_thslst.h"
#include "registry/registry_screens.h"
#include "desk/screens/frm_thslst1.h"
#include "registry/search_screen.h"
#include "support/test_db.h"
#include "ui/date_edit.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"
#include "support/screen_hooks.h"

namespace mrx::desk {
namespace {

using mrx::test::find;

// The demo's record with every kind of open debt, holder of subscriptions
// 10001 and 10002, and the number its advertising shares with record 241.
constexpr int kShowcase = 1;
// Taxpayer number that both kShowcase and record 241 carry, so a quick search on it finds two
// records and must open the chooser.
constexpr int kSharedTaxpayer = 90001;

// Reads the single int64 value of a query that returns one row, in a read-only transaction. The
// tests use it as the database's own count to hold the screens' lists against.
std::int64_t scalar(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.execute();
    st.one();
    return st.int64(0);
}

// One statement of another desk, committed.
void run(data::Database& db, const std::string& sql) {
    // The statement is committed before returning. This makes it visible to the screen's own
    // reads, as a change from another desk would be.
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// The demo database is built once for the whole suite and shared by every test. Each test that
// inserts rows deletes them at its end, so the tests after it still see the demo data as it was.
class EntryScreens : public testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = std::make_unique<test::TempDatabase>(test::TempDatabase::Options{.demo = true}); }
    static void TearDownTestSuite() { demo_.reset(); }

    // The searches are registered before any screen opens, since the shared taxpayer number opens
    // the chooser from them. Rights are loaded after the connection is made, and the delete-button
    // checks depend on them.
    void SetUp() override {
        registry::registerRegistryScreens(ui::screens());  // the searches and the taxpayer chooser
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        // AYILMAZ: may add and change collections, not delete them.
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    }

    // Stands in for the collection screen: a hand-over is only recorded, with its tag, so a test
    // can check what would have been opened.
    EntryLinks recordingLinks() {
        return {[this](const HandOver& h, int tag) {
            handedOver = h;
            handedTag = tag;
        }};
    }

    // prepare() is what loads the records and fills the screen. A screen built without it would
    // show nothing for the tests to check.
    std::unique_ptr<TFRMTHSLST1> registryScreen(session::Installation installation = {}) {
        auto screen = std::make_unique<TFRMTHSLST1>(session, recordingLinks(),
                                                    EntryScreenConfig{false, installation});
        screen->prepare();
        return screen;
    }

    static data::Database& db() { return demo_->db(); }

    // Fixed at 13.12.2026 10:00, which is the date a hand-over must carry as THSTARIH.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    ui::RecordingMessages messages;
    // Each test gets its own temporary folder, and the session's store is made in it against the
    // demo folder.
    QTemporaryDir dir{test::testTempRoot() + "/entry-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, demo_->folder())};
    std::optional<HandOver> handedOver;
    int handedTag = -1;
    // Built from the recording messages and the fixed clock, which the tests read back through
    // messages.shown() and the dates they expect.
    test::ScreenHooks hooks{messages, clock};

private:
    static std::unique_ptr<test::TempDatabase> demo_;
};
// Out-of-class definition of the shared database, which is null outside the suite's set-up and
// tear-down.
std::unique_ptr<test::TempDatabase> EntryScreens::demo_;

TEST_F(EntryScreens, RegistryScreenShowsTheFirstRecordsDebtsCollectionsAndRights) {
    auto screen = registryScreen({.hideDelete = false, .voucherCheck = true, .unknown = {}});
    // The list holds every registry record, and the first one is the record in hand.
    EXPECT_EQ(static_cast<std::int64_t>(screen->records().size()), scalar(db(), "SELECT COUNT(*) FROM SICIL"));
    ASSERT_EQ(screen->currentRecord(), kShowcase);
    // Every open voucher of the record, the enforcement one left out of the
    // debt total, which is what the lines add up to.
    EXPECT_EQ(static_cast<std::int64_t>(screen->vouchers().size()),
              scalar(db(), "SELECT COUNT(DISTINCT THKFISNO) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO=0"));
    // The expected debt total is summed in the database, from the record's lines that no
    // collection has taken yet (THSFISNO=0).
    data::Transaction tr(db(), {.readOnly = true});
    // The rent voucher's correction credit counts with it, as the collection
    // screen offers the voucher at its net sum.
    data::Statement debt(tr, "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO=0 AND THKFISNO>0");
    debt.execute();
    debt.one();
    EXPECT_EQ(find<QLabel>(*screen, "STTHK")->text(), formatMoney(debt.money(0)));
    EXPECT_TRUE(find<QLabel>(*screen, "LICRTUT")->isVisibleTo(screen.get()));
    EXPECT_EQ(find<QTableWidget>(*screen, "DBGrid3")->rowCount(),
              static_cast<int>(screen->collections().rows.size()));
    // Registry mode: every subscriber of the record, filters hidden.
    EXPECT_TRUE(find<QCheckBox>(*screen, "CheckBox2")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*screen, "CheckBox2")->isVisibleTo(screen.get()));
    EXPECT_TRUE(find<QPushButton>(*screen, "SBEKLE")->isEnabled());
    // Delete stays off even though the installation does not hide it, because the loaded rights
    // leave it out.
    EXPECT_FALSE(find<QPushButton>(*screen, "SBSIL")->isEnabled());  // no right to delete
    EXPECT_TRUE(find<QPushButton>(*screen, "Button1")->isVisibleTo(screen.get()));
    EXPECT_FALSE(find<QPushButton>(*screen, "SBTAKSIT")->isVisibleTo(screen.get()));
    // On failure, every message shown is printed, joined by '|'.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

TEST_F(EntryScreens, QuickSearchMovesTheListAndTheChooserCanBeLeft) {
    auto screen = registryScreen();
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    registry->setText("241");
    screen->quickSearch(registry);
    EXPECT_EQ(screen->currentRecord(), 241);
    // The search leaves THSARA set to "O" in the session settings.
    EXPECT_EQ(session.settings.THSARA, "O");

    // The shared advertising number: the chooser opens; leaving it keeps the list.
    QLineEdit* taxpayer = find<QLineEdit>(*screen, "Edit1");
    taxpayer->setText(QString::number(kSharedTaxpayer));
    bool chooserShown = false;
    std::map<int, QString> names;  // "Sicil Açıklama Bilgisi" by registry number
    bool fitsColumns = false, namesWhole = true;
    // The chooser is modal, so quickSearch blocks inside its event loop. A zero-delay timer runs
    // this lambda inside that loop, where it waits for the dialog if it is not up yet, reads the
    // grid and then leaves.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<registry::SearchScreen*>(QApplication::activeModalWidget());
        if (chooser == nullptr && QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; })) {
            chooser = qobject_cast<registry::SearchScreen*>(QApplication::activeModalWidget());
        }
        chooserShown = chooser != nullptr;
        if (chooser) {
            // A person by name, a body by its institution name, as everywhere else.
            auto* grid = chooser->findChild<QTableWidget*>("DBGrid1");
            // Column 1 holds the registry number and column 3 the name. With two rows for the
            // shared number, the map ends with two entries.
            for (int row = 0; row < grid->rowCount(); ++row) names[grid->item(row, 1)->text().toInt()] = grid->item(row, 3)->text();
            // Sized to its columns: every column in view, each name whole.
            const QFontMetrics fm(grid->font());
            int columns = 0;
            for (int c = 0; c < grid->columnCount(); ++c) columns += grid->columnWidth(c);
            // The grid's columns fit when their widths added together are no more than the
            // viewport's width.
            fitsColumns = grid->viewport()->width() >= columns;
            for (int row = 0; row < grid->rowCount(); ++row) {
                // A name is whole when column 3 is at least as wide as the font's advance for the
                // name's text.
                namesWhole = namesWhole && grid->columnWidth(3) >= fm.horizontalAdvance(grid->item(row, 3)->text());
            }
            // Leaving the chooser without a choice must keep record 241 in hand.
            chooser->BitBtn2Click();
        }
    });
    screen->quickSearch(taxpayer);
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(screen->currentRecord(), 241);
    // Reads one SICIL field, or a field expression, for a record. The text is pasted into the
    // query as given.
    const auto sicil = [](int teksicno, const char* field) {
        data::Transaction tr(db(), {.readOnly = true});
        data::Statement st(tr, std::string("SELECT ") + field + " FROM SICIL WHERE TEKSICNO=:K");
        st.bind("K", teksicno).one();
        return st.text(0);
    };
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(fitsColumns);
    EXPECT_TRUE(namesWhole);
    EXPECT_EQ(names[kShowcase], sicil(kShowcase, "ADI||' '||SOYADI"));
    // The holder of 241 is not of kind G, so its KURUM field, not a first and last name, must be
    // what the chooser shows.
    EXPECT_NE(sicil(241, "TUR"), "G");  // a body
    EXPECT_FALSE(sicil(241, "KURUM").isEmpty());
    EXPECT_EQ(names[241], sicil(241, "KURUM"));
}

TEST_F(EntryScreens, AddAndChangeHandTheRecordToTheCollectionScreen) {
    auto screen = registryScreen();
    // Adding hands over with tag 0, the record in hand, and the fixed clock's date.
    screen->SBEKLEClick();
    ASSERT_TRUE(handedOver.has_value());
    EXPECT_EQ(handedTag, 0);
    EXPECT_EQ(handedOver->THSTEKSICNO, kShowcase);
    EXPECT_FALSE(handedOver->TEKMUK);  // "Tüm Mükellefler" in registry mode
    EXPECT_EQ(handedOver->THSTARIH, QDate(2026, 12, 13));

    // F4 on a collection of another record: the voucher goes along, tag 1.
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    // The lowest record that has a collection with THSTUR 'N' and ODTUR other than 'W', so it has
    // at least one collection row to change.
    const auto paid = scalar(db(), "SELECT MIN(TEKSICNO) FROM TAHSIL WHERE THSTUR='N' AND ODTUR<>'W'");
    registry->setText(QString::number(paid));
    screen->quickSearch(registry);
    ASSERT_FALSE(screen->collections().rows.empty());
    handedOver.reset();
    // With no row chosen in the collections grid, the first row's voucher is handed over, with tag
    // 1.
    screen->SBDEGClick();
    ASSERT_TRUE(handedOver.has_value());
    EXPECT_EQ(handedTag, 1);
    EXPECT_EQ(handedOver->THSTEKSICNO, paid);
    EXPECT_EQ(handedOver->THSFISNO, screen->collections().rows.front().THSFISNO);
}

TEST_F(EntryScreens, ChangeOpensOnlyACollectionACancelledVoucherStaysAsItIs) {
    // Two vouchers of the record the demo has no kind of: an instalment collection and a cancelled one.
    run(db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
                     " VALUES ('6',241,990001,'2026-12-12',0,'N',10,0,'T',0,'E',0)");
    // The second row differs from the first only in THSTUR ('İ' against 'T'), its voucher number,
    // its date and its sum.
    run(db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
                     " VALUES ('6',241,990002,'2026-12-13',0,'N',20,0,'İ',0,'E',0)");
    auto screen = registryScreen();
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    registry->setText("241");
    screen->quickSearch(registry);
    auto* collections = find<QTableWidget>(*screen, "DBGrid3");
    const auto rowOf = [&](int thsfisno) {
        for (std::size_t i = 0; i < screen->collections().rows.size(); ++i) {
            if (screen->collections().rows[i].THSFISNO == thsfisno) return static_cast<int>(i);
        }
        return -1;
    };
    struct Case {
        int THSFISNO;
        QStringList shown;
    };
    // The 'İ' voucher must do nothing and show nothing. No screen is registered in these links, so
    // the 'T' voucher must show the not-available message, and neither one is handed over.
    for (const Case& c : {Case{990002, {}}, Case{990001, {QString::fromUtf8(ui::kNotAvailable)}}}) {
        SCOPED_TRACE(c.THSFISNO);
        messages.clear();
        handedOver.reset();
        ASSERT_GE(rowOf(c.THSFISNO), 0);
        collections->setCurrentCell(rowOf(c.THSFISNO), 0);
        screen->SBDEGClick();
        EXPECT_FALSE(handedOver.has_value());
        EXPECT_EQ(messages.shown(), c.shown);
    }
    // Removes the two inserted vouchers, so the shared demo data is as the later tests expect it.
    run(db(), "DELETE FROM TAHSIL WHERE THSFISNO IN (990001,990002)");
}

// A screen of later work plugs in by being registered: F4 on an instalment
// collection then opens it in change mode with the voucher, and says nothing.
TEST_F(EntryScreens, ARegisteredScreenOpensFromItsKeyWithTheVoucher) {
    // A 'T' collection of 241, the kind this test's registered screen takes over.
    run(db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
                     " VALUES ('6',241,990003,'2026-12-12',0,'N',10,0,'T',0,'E',0)");
    ui::ScreenRegistry screens;
    int tag = -1;
    QVariantMap values;
    screens.add("TFRMTAKTHS", [&](QWidget*, const ui::ScreenContext& c) {
        tag = c.tag;
        values = c.values;
        return 0;
    });
    EntryLinks links = recordingLinks();
    // Pointing the links at this registry is what lets F4 find TFRMTAKTHS. Without it, the
    // previous test's not-available message would be shown.
    links.screens = &screens;
    TFRMTHSLST1 screen(session, links, EntryScreenConfig{});
    screen.prepare();
    QLineEdit* registry = find<QLineEdit>(screen, "Edit2");
    registry->setText("241");
    screen.quickSearch(registry);
    const auto& rows = screen.collections().rows;
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.THSFISNO == 990003; });
    ASSERT_NE(row, rows.end());
    // The grid's row index follows the order of collections().rows, so the position found there
    // selects the same voucher.
    find<QTableWidget>(screen, "DBGrid3")->setCurrentCell(static_cast<int>(row - rows.begin()), 0);
    messages.clear();
    screen.SBDEGClick();
    // Tag 1 opens the registered screen in change mode, and the voucher and its record travel in
    // the values. The recording hand-over stays unused.
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(values.value("THSFISNO").toInt(), 990003);
    EXPECT_EQ(values.value("TEKSICNO").toInt(), 241);
    EXPECT_FALSE(handedOver.has_value());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    run(db(), "DELETE FROM TAHSIL WHERE THSFISNO=990003");
}

TEST_F(EntryScreens, RefreshShowsWhatOtherDesksDidAndKeepsTheRecord) {
    auto screen = registryScreen();
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    registry->setText("241");
    screen->quickSearch(registry);
    const std::size_t before = screen->records().size();
    const int collections = static_cast<int>(screen->collections().rows.size());
    // Another desk adds a record and a collection of this one, and commits.
    run(db(), "INSERT INTO SICIL (TEKSICNO,ADI,SOYADI,TUR) VALUES (990003,'Yeni','Kayıt','G')");
    // A collection of record 241, committed from outside, must show up in its collections after
    // the refresh.
    run(db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
                     " VALUES ('6',241,990004,'2026-12-13',0,'N',5,0,'N',0,'E',0)");
    // Refresh rereads the list and the collections, yet keeps 241 in hand rather than going back
    // to the first record.
    find<QPushButton>(*screen, "SBYENILE")->click();
    EXPECT_EQ(screen->records().size(), before + 1);
    EXPECT_EQ(screen->currentRecord(), 241);
    EXPECT_EQ(static_cast<int>(screen->collections().rows.size()), collections + 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    // The collection is deleted before the record, so the demo data is as it was.
    run(db(), "DELETE FROM TAHSIL WHERE THSFISNO=990004");
    run(db(), "DELETE FROM SICIL WHERE TEKSICNO=990003");
}

TEST_F(EntryScreens, ADatabaseFailureIsShownAndTheScreenGoesOn) {
    auto screen = registryScreen();
    const int first = screen->currentRecord();
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    // A number field with no number in it.
    registry->setText("12a");
    screen->quickSearch(registry);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8("DİKKAT! Geçersiz Sayı..")});
    EXPECT_EQ(screen->currentRecord(), first);
    const auto paid = scalar(db(), "SELECT MIN(TEKSICNO) FROM TAHSIL WHERE THSTUR='N' AND ODTUR<>'W'");
    registry->setText(QString::number(paid));
    screen->quickSearch(registry);
    ASSERT_FALSE(screen->collections().rows.empty());

    // The connection is gone: every key says so in the screen's words and the screen stays.
    session.disconnect();
    const QString failure =
        QString::fromUtf8("DİKKAT! Veritabanı bağlantısı kesildi. Yeniden bağlanılıyor..\nVeri tabanı bağlantısı yok");
    // Each entry pairs a label with the action a user would take: F4, F2, refund, typing a number,
    // changing the sort and refreshing.
    const test::NamedHandlers handlers{
        {"F4", [&] { screen->SBDEGClick(); }},
        {"F2", [&] { screen->SBEKLEClick(); }},
        {"İade", [&] { find<QPushButton>(*screen, "SpeedButton3")->click(); }},
        {"Edit2", [&] {
             registry->setText("241");
             screen->quickSearch(registry);
         }},
        {"Sıralama", [&] { find<QRadioButton>(*screen, "RBAD")->click(); }},
        {"Yenile", [&] { find<QPushButton>(*screen, "SBYENILE")->click(); }},
    };
    test::expectEachShows(messages, handlers, failure);
    // No failed action may hand anything over to the collection screen.
    EXPECT_FALSE(handedOver.has_value());

    // With the database back, the same screen reads again.
    session.IBASEAC();
    ASSERT_TRUE(session.connected());
    messages.clear();
    find<QPushButton>(*screen, "SBYENILE")->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(static_cast<std::int64_t>(screen->records().size()), scalar(db(), "SELECT COUNT(*) FROM SICIL"));
}

TEST_F(EntryScreens, WaterModeListsHoldersAndChoosesTheSubscriber) {
    // APTUR "1" turns the screen to water mode, where the list holds only records that hold a
    // subscription.
    session.settings.APTUR = "1";
    auto screen = registryScreen();
    EXPECT_EQ(static_cast<std::int64_t>(screen->records().size()),
              scalar(db(), "SELECT COUNT(DISTINCT TEKSICNO) FROM ABONE"));
    QLineEdit* subscriber = find<QLineEdit>(*screen, "Edit1");
    // Subscription 10002 belongs to kShowcase, so searching for it picks that record and that
    // subscriber. Only the subscriber's own vouchers are listed.
    subscriber->setText("10002");
    screen->quickSearch(subscriber);
    EXPECT_EQ(screen->currentRecord(), kShowcase);
    EXPECT_EQ(screen->chosenSubscriber(), 10002);
    for (const OpenVoucher& v : screen->vouchers()) EXPECT_EQ(v.MUKNO, 10002);

    // A record without a subscription is outside the list.
    const auto none = scalar(db(), "SELECT MIN(TEKSICNO) FROM SICIL WHERE TEKSICNO NOT IN (SELECT TEKSICNO FROM ABONE)");
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    registry->setText(QString::number(none));
    screen->quickSearch(registry);
    EXPECT_EQ(messages.last(), "Bu Abone Seçmiş olduğunuz filtreye uygun değil.");
    // The refused search leaves the previous record in hand.
    EXPECT_EQ(screen->currentRecord(), kShowcase);
}

TEST_F(EntryScreens, ExitAndSwitchTellTheMenuWhatComesNext) {
    struct Case {
        const char* button;
        int tag;
        const char* thsfrm;
    };
    // THSFRM is reset before each case, since the switch button changes it. Exit returns 0 and
    // leaves it at "1"; the switch returns 1 and sets it to "0".
    for (const Case& c : {Case{"SBCIK", 0, "1"}, Case{"SpeedButton2", 1, "0"}}) {
        session.settings.THSFRM = "1";
        auto screen = registryScreen();
        int tag = -1;
        // The click runs while the screen is shown. SBCIKClick is the fallback that closes the
        // screen, and run() blocks until it closes and yields the tag.
        mrx::test::whileShown(*screen, [&] { find<QPushButton>(*screen, c.button)->click(); },
                              [&] { screen->SBCIKClick(); }, [&] { tag = screen->run(); });
        EXPECT_EQ(tag, c.tag) << c.button;
        EXPECT_EQ(session.settings.THSFRM, c.thsfrm) << c.button;
    }
}

// Tab walks the screen's widgets, over its lists, and never changes the
// record in hand; the walk comes round to where it started.
TEST_F(EntryScreens, TabNeverChangesTheRecordInHand) {
    auto screen = registryScreen();
    ASSERT_EQ(screen->currentRecord(), kShowcase);
    std::set<QWidget*> visited;
    mrx::test::whileShown(
        *screen,
        [&] {
            // Sixty Tab presses are meant to go round the whole tab order at least once. An ASSERT
            // failure leaves only this lambda, after which the fallback closes the screen.
            for (int step = 0; step < 60; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited.insert(QApplication::focusWidget());
                ASSERT_EQ(screen->currentRecord(), kShowcase) << "after Tab " << step + 1 << " on "
                                                             << QApplication::focusWidget()->objectName().toStdString();
            }
        },
        [&] { screen->SBCIKClick(); }, [&] { screen->run(); });
    // More than five distinct widgets must take focus, so the walk is not stuck on one field.
    EXPECT_GT(visited.size(), 5u);
}

// Opened again, the screen shows the record it holds: no number typed at
// the last opening stands beside another record.
TEST_F(EntryScreens, ReopeningShowsNoNumberOfAnotherRecord) {
    auto screen = registryScreen();
    QLineEdit* registry = find<QLineEdit>(*screen, "Edit2");
    // A number is typed and searched, then prepare() runs again, as it does when the screen is
    // reopened.
    registry->setText("5");
    screen->quickSearch(registry);
    ASSERT_EQ(screen->currentRecord(), 5);
    screen->prepare();
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
        const QString typed = find<QLineEdit>(*screen, name)->text();
        // Edit2 may keep only the number of the record in hand. The other fields must be empty.
        EXPECT_TRUE(typed.isEmpty() || (name == std::string("Edit2") && typed.toInt() == screen->currentRecord()))
            << name << " shows " << typed.toStdString() << " beside record " << screen->currentRecord();
    }
}

TEST_F(EntryScreens, DayListShowsTheDaysVouchersWithTheirTotal) {
    TFRMTHSLST screen(session, recordingLinks());
    screen.prepare();
    data::Transaction tr(db(), {.readOnly = true});
    // The day with the most collections, the earliest one on a tie, is the likeliest to give a
    // non-empty list.
    data::Statement day(tr, "SELECT FIRST 1 TARIH FROM TAHSIL GROUP BY TARIH ORDER BY COUNT(*) DESC, TARIH");
    day.execute();
    day.one();
    const QDate date = day.date(0);
    // The false argument limits the list to the one day. Its rows must match the distinct record,
    // voucher, payment type and desk combinations of that day with VEZ='E'.
    screen.setDay(date, false);
    const std::string on = " WHERE VEZ='E' AND TARIH='" + date.toString(Qt::ISODate).toStdString() + "'";
    EXPECT_EQ(static_cast<std::int64_t>(screen.list().rows.size()),
              scalar(db(), "SELECT COUNT(*) FROM (SELECT DISTINCT TEKSICNO,THSFISNO,ODTUR,VEZNO,MAKNO FROM TAHSIL" +
                               on + ")"));
    Money sum;
    for (const DayRow& r : screen.list().rows) sum += r.TOPTHS;
    EXPECT_EQ(screen.list().STTOPTHS, sum);
    // The footer total is the sum of the rows' totals, and it must be above zero so the check
    // means something.
    EXPECT_GT(sum, Money());
    // From that day on: the vouchers of every later day too.
    screen.setDay(date, true);
    const std::string from = " WHERE VEZ='E' AND TARIH>='" + date.toString(Qt::ISODate).toStdString() + "'";
    EXPECT_EQ(static_cast<std::int64_t>(screen.list().rows.size()),
              scalar(db(), "SELECT COUNT(*) FROM (SELECT DISTINCT TEKSICNO,THSFISNO,ODTUR,VEZNO,MAKNO FROM TAHSIL" +
                               from + ")"));
    // Narrowed to card payments.
    find<QComboBox>(screen, "ComboBox2")->setCurrentText(QStringLiteral("Kredi Kartı"));
    for (const DayRow& r : screen.list().rows) EXPECT_EQ(r.ODTUR, "K");
    EXPECT_FALSE(screen.list().rows.empty());
    data::Statement cards(tr, "SELECT SUM(TUTAR) FROM TAHSIL" + from + " AND ODTUR='K'");
    cards.execute();
    cards.one();
    EXPECT_EQ(screen.list().STTOPTHS, cards.money(0));

    // A day that does not exist: no rows stand under it, and the date is mended in place.
    auto* edit = find<QLineEdit>(screen, "MaskEdit1");
    // The 31st of February does not exist. Return, not a change of text, is what makes the screen
    // check the date.
    edit->setText(QStringLiteral("31.02.2026"));
    messages.clear();
    QTest::keyClick(edit, Qt::Key_Return);
    // The bad-date message is shown once, and the list, the grid and the footer total are all
    // emptied.
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(ui::kBadDate)});
    EXPECT_TRUE(screen.list().rows.empty());
    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 0);
    EXPECT_EQ(find<QLabel>(screen, "STTOPTHS")->text(), "0,00");
}

}  // namespace
}  // namespace mrx::desk
