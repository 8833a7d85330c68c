// The desk's smaller lists offscreen, each reached the way the cashier
// reaches it from the collection entry screen: "Mak.List", a double-click on
// "İcra:", the accrual grid's "İcra Kapat" and the subscriber grid's "Emlak
// Listesi".

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include "common/clock.h"
#include "desk/desk_test_support.h"
#include "desk/screens/frm_thslst1.h"
#include "reports/lists/enforcement.h"
#include "reports/lists_fixture.h"
#include "reports/reports_screens.h"
#include "reports/screens/frm_emllst.h"
#include "reports/screens/frm_icrkap.h"
#include "reports/screens/frm_icrlst.h"
#include "reports/screens/frm_maklst.h"
#include "session/desk_checks.h"
#include "support/rows_text.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;
using mrx::test::gridRows;

class ListRoads : public mrx::test::ScreenTest {
protected:
    // The receipt and enforcement books are written into the database before the base SetUp runs;
    // the clock and the report screens are set up after it. Every entry screen built in these
    // tests is handed `registry`, so the modal screens it opens come from the registrations made
    // here.
    void SetUp() override {
        test::insertReceiptBooks(db.db());
        test::insertEnforcedRecordsDesk(db.db());
        mrx::test::ScreenTest::SetUp();
        setProgramClock(&clock);
        registerReportScreens(registry);
    }
    // The clock is cleared again so that no later test keeps reading this fixture's fixed time.
    void TearDown() override { setProgramClock(nullptr); }

    // The entry screen on record `teksicno`.
    void findRecord(desk::TFRMTHSLST1& entry, int teksicno) {
        // Every road prepares the entry screen before using it, either here or directly. The
        // search reads the number typed into "Edit2".
        entry.prepare();
        auto* number = find<QLineEdit>(entry, "Edit2");
        number->setText(QString::number(teksicno));
        entry.quickSearch(number);
        // This ASSERT fails the test but returns only from this helper, so the caller goes on with
        // whatever record the screen holds.
        ASSERT_EQ(entry.currentRecord(), teksicno);
    }
    // Searches all QActions under the screen, context menu items included, for an exact caption
    // and returns the first match. When none matches, it records a non-fatal failure naming the
    // caption and returns null, so callers still ASSERT_NE on the result.
    static QAction* action(QWidget& screen, const QString& caption) {
        for (QAction* a : screen.findChildren<QAction*>()) {
            if (a->text() == caption) return a;
        }
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // Runs `body` on the modal screen `name` while `open` shows it; the
    // screen is left through `leave` when `body` did not close it.
    void onScreen(const char* name, const std::function<void()>& open, const std::function<void(QWidget&)>& body,
                  const char* leaveKey = nullptr) {
        // The handler is installed before `open` runs because the modal screen is shown, and kept
        // running, from inside `open`. `ran` reports whether the handler ever fired.
        bool ran = false;
        mrx::test::onModal(qApp, name, [&](QWidget& w) {
            body(w);
            ran = true;
            // A `leaveKey` of "F6" presses F6 and any other non-null key presses Escape (the tests
            // pass "Esc"). The key is pressed only while the screen is still visible. A null key
            // means `body` must close the screen itself, or the test stays blocked in `open`.
            if (w.isVisible() && leaveKey) QTest::keyClick(&w, leaveKey == std::string("F6") ? Qt::Key_F6 : Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(ran) << name;
    }
    // Runs the query in its own transaction. Each row comes back as its columns joined, each
    // followed by '|', so a single DURUM of A reads "A|".
    QStringList rows(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st);
    }

    // Most roads run on this day. The closing screen offers it as its date when a file records
    // none.
    FixedClock clock{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    ui::ScreenRegistry registry;
};

TEST_F(ListRoads, MakListListsTheDesksReceiptsOfTodayAndOfTheNumbersTyped) {
    // The clock is moved onto the receipts' day. The default numbers 600 and 604 are that day's
    // lowest and highest receipts; 603 is dated on another day.
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(16, 0)));
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    entry.prepare();
    onScreen("FRMMAKLST", [&] { find<QPushButton>(entry, "Button2")->click(); }, [&](QWidget& w) {
        auto& screen = static_cast<TFRMMAKLST&>(w);
        EXPECT_EQ(screen.windowTitle(), "MAKBUZ LİSTESİ");
        EXPECT_EQ(find<QLabel>(w, "LVEZNO")->text(), "1");
        auto* first = find<QLineEdit>(w, "MaskEdit1");
        auto* last = find<QLineEdit>(w, "MaskEdit2");
        EXPECT_EQ(first->text(), "600");
        EXPECT_EQ(last->text(), "604");
        // The module is on (VEZNEMOD "E"): desk 1's receipts only.
        EXPECT_EQ(gridRows(*find<QTableWidget>(w, "DBGrid1")),
                  QStringList({"9101|11|Ali Veli|200|600|1|Nakit|Tahs|13.12.2026|80,00",
                               "9102|22|GENEL-Harç|202|602|1|Nakit|İpt|13.12.2026|15,00"}));
        EXPECT_EQ(find<QLabel>(w, "STTOPTHS")->text(), "95,00");
        // Digits only; Enter in the first number moves on, in the second reads.
        first->clear();
        first->setFocus();
        // The letter is dropped from the keystrokes, leaving 601.
        QTest::keyClicks(first, "6a01");
        EXPECT_EQ(first->text(), "601");
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_TRUE(last->hasFocus());
        // Enter in the first number only moves focus, so the list and its total of 95 are
        // unchanged.
        EXPECT_EQ(find<QLabel>(w, "STTOPTHS")->text(), "95,00");
        last->clear();
        QTest::keyClick(last, Qt::Key_Return);
        // 601 is desk 2's, 603 falls before the working year and 604 is not a desk collection. 606
        // has no receipt at all. The two rows left total 15 + 40 = 55, and 605 is listed although
        // it is on the next day.
        EXPECT_EQ(screen.list().rows.size(), 2U);  // 602 and 605
        EXPECT_EQ(find<QLabel>(w, "STTOPTHS")->text(), "55,00");
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // No message box may appear anywhere on this road.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

TEST_F(ListRoads, ADoubleClickOnTheEnforcementFigureListsTheFiles) {
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    findRecord(entry, test::kEnforcedRecord);
    auto* figure = find<QLabel>(entry, "LICRTUT");
    EXPECT_EQ(figure->text(), "2.450,00");  // the open lines of both files
    onScreen("FRMICRLST", [&] {
        // The double-click is built by hand and sent straight to the label, at local point (2,2)
        // and its global mapping, rather than through window-system input.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), figure->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(figure, &click);
    }, [&](QWidget& w) {
        auto& screen = static_cast<TFRMICRLST&>(w);
        const QStringList shown = gridRows(*find<QTableWidget>(w, "DBGrid1"));
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].startsWith("Genel|9201|31|15.01.2026|17|2.629,50|")) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].startsWith("Su|9201|32|01.06.2026|18|270,00|")) << shown[1].toStdString();
        // 2.899,50 is file 17's 2.629,50 plus file 18's 270,00.
        EXPECT_EQ(find<QLabel>(w, "STTUT")->text(), "2.899,50");
        // The surcharge total depends on the clock, so it is checked only to be positive, to match
        // its label, and to make STTOP equal STTUT plus STGEC.
        EXPECT_EQ(find<QLabel>(w, "STGEC")->text(), formatMoney(screen.list().STGEC));
        EXPECT_GT(screen.list().STGEC, Money());
        EXPECT_EQ(parseMoney(find<QLabel>(w, "STTOP")->text()).value(),
                  parseMoney("2.899,50").value() + screen.list().STGEC);
    }, "Esc");
}

TEST_F(ListRoads, IcraKapatClosesTheFileOfTheHighlightedVoucherAndTheEntryScreenReadsAgain) {
    // The setting is stored and re-read into the session before the entry screen is built. The
    // IZLEM row expected further down is checked with it in force.
    setTanim("IZL='E'");
    session.TANIMOKU();
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    findRecord(entry, test::kEnforcedRecord);
    auto* vouchers = find<QTableWidget>(entry, "DBGrid2");
    // Makes the voucher the grid's current row, taking grid rows to follow the order of
    // `vouchers()`. The assertion catches a voucher that was not found.
    const auto highlight = [&](int thkfisno) {
        for (std::size_t i = 0; i < entry.vouchers().size(); ++i) {
            if (entry.vouchers()[i].THKFISNO == thkfisno) vouchers->setCurrentCell(static_cast<int>(i), 0);
        }
        ASSERT_EQ(entry.vouchers()[static_cast<std::size_t>(vouchers->currentRow())].THKFISNO, thkfisno);
    };
    QAction* close = action(entry, QStringLiteral("İcra Kapat"));
    ASSERT_NE(close, nullptr);
    // A voucher under no file opens nothing.
    highlight(302);
    close->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A bad date is refused and the screen stays; F6 leaves without writing.
    highlight(300);
    onScreen("FRMICRKAP", [&] { close->trigger(); }, [&](QWidget& w) {
        EXPECT_EQ(find<QLabel>(w, "LADSOY")->text(), "Selim Kaya");
        EXPECT_EQ(find<QLabel>(w, "LTUR")->text(), "Genel");
        EXPECT_EQ(find<QLineEdit>(w, "EKTARIH")->text(), "15.06.2026");  // none recorded: today
        find<QLineEdit>(w, "EKTARIH")->setText("31.02.2026");
        messages.queueAnswer(true);
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.last(), lists::EnforcementClosing::kBadDate);
        // No at the question writes nothing either.
        find<QLineEdit>(w, "EKTARIH")->setText("14.06.2026");
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.asked().last(), lists::EnforcementClosing::kQuestion);
    }, "F6");
    // Leaving with F6 wrote nothing: file 17 is still A and the entry figure still includes it.
    EXPECT_EQ(rows("SELECT DURUM FROM ICRA WHERE ICRANO=17"), QStringList({"A|"}));
    EXPECT_EQ(find<QLabel>(entry, "LICRTUT")->text(), "2.450,00");
    // Yes: the file is closed, the entry screen shows what is left.
    highlight(300);
    onScreen("FRMICRKAP", [&] { close->trigger(); }, [&](QWidget& w) {
        find<QLineEdit>(w, "EKTARIH")->setText("14.06.2026");
        find<QLineEdit>(w, "EACIK")->setText("Borç ödendi");
        messages.queueAnswer(true);
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_FALSE(w.isVisible());
    });
    // KTARIH stores the typed date and KACIK the typed description.
    EXPECT_EQ(rows("SELECT DURUM,KACIK,CAST(KTARIH AS VARCHAR(10)) FROM ICRA WHERE ICRANO=17"),
              QStringList({"K|Borç ödendi|2026-06-14|"}));
    // File 17's five lines (HARNO 1 to 5) now carry 17 in EICRNO and 0 in ICRANO.
    EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM THKTHS WHERE EICRNO=17 AND ICRANO=0"),
              QStringList({"5|"}));
    EXPECT_EQ(rows("SELECT BOLUM,TUR,CAST(KAYNO1 AS VARCHAR(9)) FROM IZLEM"), QStringList({"İCRA|D|17|"}));
    EXPECT_EQ(find<QLabel>(entry, "LICRTUT")->text(), "270,00");
    // The closed file shows its date and description when opened again.
    highlight(301);
    onScreen("FRMICRKAP", [&] { close->trigger(); }, [&](QWidget& w) {
        // Voucher 301 belongs to file 18, whose type is shown as "Su Geliri".
        EXPECT_EQ(find<QLabel>(w, "LTUR")->text(), "Su Geliri");
        EXPECT_EQ(find<QLineEdit>(w, "EACIK")->text(), "");
    }, "F6");
}

// With rights in force, a user without right 241 D is refused before the
// question and the file stays open.
TEST_F(ListRoads, F5WithoutRight241IsRefusedBeforeTheQuestion) {
    // User 1 holds right 241 with D set to 'H', while the other columns are 'E'. UDUR='1' is
    // stored and read back, then user 1's rights are loaded into the session before the screen
    // opens.
    desk::test::exec(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'241','E','E','H','E')");
    setTanim("UDUR='1'");
    session.TANIMOKU();
    session.run.USRNO = 1;
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    QWidget owner;
    std::optional<int> outcome;
    onScreen("FRMICRKAP", [&] {
        // Opened straight from the registry with its parameters, not through the entry screen.
        // `open` returns only after the screen is left, so the F6 exit yields 0.
        outcome = registry.open(QStringLiteral("TFRMICRKAP"), &owner,
                                {session, 0, {{"ICRANO", 17}, {"ADSOY", QStringLiteral("Selim Kaya")}}});
    }, [&](QWidget& w) {
        messages.queueAnswer(true);
        QTest::keyClick(&w, Qt::Key_F5);
        // The right is checked before the question, so nothing is asked and the queued answer goes
        // unused.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.last(), "Dikkat! İşlem Yetkiniz Yoktur..");
        EXPECT_TRUE(messages.asked().isEmpty());
    }, "F6");
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(rows("SELECT DURUM FROM ICRA WHERE ICRANO=17"), QStringList({"A|"}));
}

TEST_F(ListRoads, EmlakListesiListsThePropertyTaxpayersDeclarationsOfTheYear) {
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    findRecord(entry, test::kEnforcedRecord);
    auto* subscribers = find<QTableWidget>(entry, "DBGrid4");
    QAction* list = action(entry, QStringLiteral("Emlak Listesi"));
    ASSERT_NE(list, nullptr);
    const auto choose = [&](const QString& type) {
        // Selects by the text in the subscriber grid's column 1. If several rows match, the last
        // one stays current.
        for (int r = 0; r < subscribers->rowCount(); ++r) {
            if (subscribers->item(r, 1)->text() == type) subscribers->setCurrentCell(r, 0);
        }
    };
    choose("Su");
    list->trigger();
    // A non-property subscriber gets a warning box and no list screen.
    EXPECT_EQ(messages.last(), "DİKKAT! Emlak Mükellefi Seçiniz.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    choose("Emlak");
    ASSERT_EQ(entry.chosenSubscriber(), 20001);
    onScreen("FRMEMLLST", [&] { list->trigger(); }, [&](QWidget& w) {
        auto& screen = static_cast<TFRMEMLLST&>(w);
        // The year field starts at the clock's year.
        EXPECT_EQ(find<QLineEdit>(w, "EYIL")->text(), "2026");
        const QStringList shown = gridRows(*find<QTableWidget>(w, "DBGrid1"));
        // Only the two declarations of that year are listed. Declaration 3, of the year before, is
        // left out.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].startsWith("1|Bina|10|Cumhuriyet Mahallesi|Lale Sokak|")) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("|Gül Apt. No:5/3|Mesken|Kat irtifakı|")) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].startsWith("2|Arazi|11|Yenice Mahallesi|Çınar Caddesi|")) << shown[1].toStdString();
        EXPECT_TRUE(shown[1].contains("|SULAK|Tarla|")) << shown[1].toStdString();
        // Every change of the year reads again.
        find<QLineEdit>(w, "EYIL")->setText("2025");
        EXPECT_EQ(screen.rows().size(), 1U);
        find<QLineEdit>(w, "EYIL")->setText("2024");
        EXPECT_EQ(find<QTableWidget>(w, "DBGrid1")->rowCount(), 0);
    }, "Esc");
}

// The README's walk-through on the demo, as the chief cashier: record 1's
// file 17 is listed and closed from the entry screen, record 2's taxpayer
// 20001 lists its declarations.
class DemoRoads : public testing::Test {
protected:
    // The message recorder and clock are installed before the database is opened and the user logs
    // in. `logInAtDesk` returns an empty string on success, and the ASSERTs end SetUp early if
    // either step fails.
    void SetUp() override {
        ui::setMessages(&messages);
        setProgramClock(&clock);
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        ASSERT_EQ(session::logInAtDesk(session, "SOZTURK", "1234"), "");
        registerReportScreens(registry);
    }
    void TearDown() override {
        setProgramClock(nullptr);
        ui::setMessages(nullptr);
    }

    // A fresh demo database with its schema, in its own temporary folder for the session's store.
    mrx::test::TempDatabase demo{mrx::test::TempDatabase::Options{.schema = true, .demo = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/demo-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, demo.folder())};
    ui::RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(15, 0))};
    ui::ScreenRegistry registry;
};

TEST_F(DemoRoads, TheWalkThroughOfTheReadme) {
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    entry.prepare();
    const auto findRecord = [&](int teksicno) {
        auto* number = find<QLineEdit>(entry, "Edit2");
        number->setText(QString::number(teksicno));
        entry.quickSearch(number);
        ASSERT_EQ(entry.currentRecord(), teksicno);
    };
    // On the demo data, record 1's enforcement figure is visible and shows 3.100,00.
    findRecord(1);
    auto* figure = find<QLabel>(entry, "LICRTUT");
    EXPECT_FALSE(figure->isHidden());
    EXPECT_EQ(figure->text(), "3.100,00");
    auto* vouchers = find<QTableWidget>(entry, "DBGrid2");
    // Selects the voucher by its description; the last match stays current.
    for (std::size_t i = 0; i < entry.vouchers().size(); ++i) {
        if (entry.vouchers()[i].ACIK == QStringLiteral("Harç ve Ücretler")) vouchers->setCurrentCell(static_cast<int>(i), 0);
    }
    QAction* close = nullptr;
    QAction* declarations = nullptr;
    for (QAction* a : entry.findChildren<QAction*>()) {
        if (a->text() == QStringLiteral("İcra Kapat")) close = a;
        if (a->text() == QStringLiteral("Emlak Listesi")) declarations = a;
    }
    ASSERT_NE(close, nullptr);
    ASSERT_NE(declarations, nullptr);
    bool closedOne = false;
    // F5 is pressed with Yes queued. If the screen is still visible afterwards, F6 leaves it so
    // that `trigger` can return and the failure gets reported.
    mrx::test::onModal(qApp, "FRMICRKAP", [&](QWidget& w) {
        EXPECT_EQ(find<QLabel>(w, "LICRANO")->text(), "17");
        EXPECT_EQ(find<QLabel>(w, "LTUR")->text(), "Genel");
        messages.queueAnswer(true);
        QTest::keyClick(&w, Qt::Key_F5);
        closedOne = !w.isVisible();
        if (w.isVisible()) QTest::keyClick(&w, Qt::Key_F6);
    });
    close->trigger();
    EXPECT_TRUE(closedOne) << messages.shown().join('|').toStdString();
    // Once file 17 is closed, record 1 has nothing left under enforcement, so the figure is
    // hidden.
    EXPECT_TRUE(figure->isHidden());
    findRecord(2);
    auto* subscribers = find<QTableWidget>(entry, "DBGrid4");
    // Here the subscriber is found by its number in column 0.
    for (int r = 0; r < subscribers->rowCount(); ++r) {
        if (subscribers->item(r, 0)->text() == "20001") subscribers->setCurrentCell(r, 0);
    }
    ASSERT_EQ(entry.chosenSubscriber(), 20001);
    std::size_t listed = 0;
    mrx::test::onModal(qApp, "FRMEMLLST", [&](QWidget& w) {
        // Only the number of rows the list read is kept; the screen is then left with Escape.
        listed = static_cast<TFRMEMLLST&>(w).rows().size();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    declarations->trigger();
    EXPECT_EQ(listed, 2U);
}

}  // namespace
}  // namespace mrx::reports
