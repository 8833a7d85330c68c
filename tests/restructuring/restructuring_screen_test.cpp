// TFRMYAPDET and TFRMYAPTBL offscreen: a new restructuring through its
// payment table to the save, a saved one in view mode, the close box, and
// bad first due dates; the work rows gone on every way out.
#include <QComboBox>
#include <QLabel>

#include "restructuring/restructuring_fixture.h"
#include "restructuring/screens/frm_yapdet.h"
#include "restructuring/screens/frm_yaptbl.h"
#include "restructuring/screens/restructuring_screens.h"
#include "support/screen_fixture.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::test {
namespace {

using namespace mrx::restructuring;

// Fixture for the screen tests: each test starts with the taxpayer debts in the database and the
// restructuring screens registered, so openScreen can open TFRMYAPDET by name.
class RestructuringScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        addTaxpayerDebts(db.db());
        registerRestructuringScreens(registry);
    }

    // Opens TFRMYAPDET on the owner and runs `body` on it; a screen still
    // open afterwards leaves with "F6-Vazgeç".
    int openScreen(const QString& mode, int yfisno, const std::function<void(TFRMYAPDET&)>& body) {
        int tag = -1;
        // Queued before registry.open, so it runs once the screen's own event loop is going. The
        // tag that open returns tells how the screen left: the tests expect 1 after a save and 0
        // otherwise.
        QTimer::singleShot(0, &owner, [&] {
            auto* screen = owner.findChild<TFRMYAPDET*>();
            // A screen that never became active is closed at once, so that open returns and the
            // test fails instead of hanging.
            if (!screen || !QTest::qWaitForWindowActive(screen)) {
                ADD_FAILURE() << "the screen did not become active";
                if (screen) screen->BitBtn1Click();
                return;
            }
            body(*screen);
            if (screen->isVisible()) screen->BitBtn1Click();
        });
        // TUR "6" with TEKSICNO and MUKNO 10 is the taxpayer the fixture's debts belong to; YFISNO
        // 0 goes with MODE "new", and a saved number goes with "view".
        const QVariantMap values{{"TUR", "6"}, {"TEKSICNO", 10}, {"MUKNO", 10}, {"YFISNO", yfisno}, {"MODE", mode}};
        // -1 means open gave no tag.
        tag = registry.open(QStringLiteral("TFRMYAPDET"), &owner, {session, 0, values}).value_or(-1);
        return tag;
    }

    // A count as the screens' own transaction sees it (their uncommitted rows included).
    int seen(const std::string& sql) {
        // Reads the single integer of a one-row query.
        data::Statement st(session.IBTransaction1(), sql);
        st.one();
        return st.integer(0);
    }
    // Sums the three work tables; every test expects 0 once the screen has gone, whatever way it
    // left.
    int workRows() {
        return seen("SELECT (SELECT COUNT(*) FROM GECTHK)+(SELECT COUNT(*) FROM GECTHS)"
                    "+(SELECT COUNT(*) FROM GECSAHIP) FROM RDB$DATABASE");
    }

    // Parent of the opened screen, searched with findChild in openScreen.
    QWidget owner;
    ui::ScreenRegistry registry;
};

TEST_F(RestructuringScreenTest, NewThroughPaymentTableToSave) {
    int tableRows = -1;
    int tableWork = -1;
    const int tag = openScreen("new", 0, [&](TFRMYAPDET& screen) {
        // Four rows, with 508,08 restructured against 468,00 original, are the same totals the
        // load yields in the model tests.
        EXPECT_EQ(find<QTableWidget>(screen, "QRTHK")->rowCount(), 4);
        EXPECT_EQ(find<QLabel>(screen, "STYENI")->text(), QStringLiteral("508,08"));
        EXPECT_EQ(find<QLabel>(screen, "STANA")->text(), QStringLiteral("468,00"));
        EXPECT_EQ(find<QLabel>(screen, "STADI")->text(), QStringLiteral("Ali Veli"));
        EXPECT_EQ(find<QLineEdit>(screen, "EDGUN")->text(), QStringLiteral("02"));
        // "Peşin Ödeme" has no payment table.
        QTest::keyClick(&screen, Qt::Key_F8);
        // While the at-once choice is still selected, F8 only gives kTableNeedsInstalments.
        EXPECT_EQ(messages.last(), QString::fromUtf8(kTableNeedsInstalments));
        find<QComboBox>(screen, "ComboBox1")->setCurrentIndex(1);
        // Choice 1 is at 1.05: 508.08 × 1.05 = 533.484, shown as 533,48.
        EXPECT_EQ(find<QLabel>(screen, "STCARPAN")->text(), QStringLiteral("1,05"));
        EXPECT_EQ(find<QLabel>(screen, "STTAKTOP")->text(), QStringLiteral("533,48"));
        // Registered before the F8 that opens the table, so the handler is already waiting when
        // the modal comes up. It reads the six rows and the table's own work rows under its GECNO,
        // then leaves with Escape.
        onModal(&screen, "FRMYAPTBL", [&](QWidget& table) {
            auto& tbl = static_cast<TFRMYAPTBL&>(table);
            tableRows = find<QTableWidget>(table, "DBGrid1")->rowCount();
            tableWork = seen("SELECT COUNT(*) FROM GECTHS WHERE USRNO=" + std::to_string(tbl.GECNO()));
            QTest::keyClick(&table, Qt::Key_Escape);
        });
        QTest::keyClick(&screen, Qt::Key_F8);
        // Back on the restructuring screen once it is active again.
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // Closing the table removed its GECTHS rows, while the four GECTHK rows of the still-open
        // screen remain.
        EXPECT_EQ(seen("SELECT COUNT(*) FROM GECTHS"), 0) << "the table's work rows went with it";
        EXPECT_EQ(seen("SELECT COUNT(*) FROM GECTHK"), 4) << "the screen's own stay while it is open";
        QTest::keyClick(&screen, Qt::Key_F5);
    });
    EXPECT_EQ(tag, 1) << messages.shown().join('|').toStdString();
    EXPECT_EQ(tableRows, 6);
    EXPECT_EQ(tableWork, 6);
    // The save of choice 1 wrote six instalment lines, a header of 533,48 and one log entry, and
    // it left no work rows behind.
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM THKTHS WHERE YFISNO>0"), 6);
    EXPECT_EQ(moneyOf(db.db(), "SELECT TUTAR FROM TAHAK WHERE YFISNO>0"), *parseMoney("533,48"));
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='6111' AND TUR='Y'"), 1);
    EXPECT_EQ(workRows(), 0);
}

TEST_F(RestructuringScreenTest, ViewModeShowsTheSavedOneAndSavesNothing) {
    ASSERT_EQ(openScreen("new", 0, [&](TFRMYAPDET& screen) {
                  find<QComboBox>(screen, "ComboBox1")->setCurrentIndex(3);
                  find<QLineEdit>(screen, "EDGUN")->setText("30");
                  find<QLineEdit>(screen, "EDAY")->setText("11");
                  QTest::keyClick(&screen, Qt::Key_F5);
              }),
              1);
    // The highest YFISNO is the restructuring just saved.
    const int yfisno = scalarOf(db.db(), "SELECT MAX(YFISNO) FROM TAHAK");
    const Snapshot saved = snapshot(db.db());
    // View mode must show the saved choice and first day, lock the choice and the save button, and
    // write nothing: the snapshot after closing must equal the one taken before.
    const int tag = openScreen("view", yfisno, [&](TFRMYAPDET& screen) {
        EXPECT_EQ(find<QLineEdit>(screen, "EFISNO")->text(), QString::number(yfisno));
        EXPECT_EQ(find<QComboBox>(screen, "ComboBox1")->currentIndex(), 3);
        EXPECT_FALSE(find<QComboBox>(screen, "ComboBox1")->isEnabled());
        EXPECT_FALSE(find<QPushButton>(screen, "BitBtn2")->isEnabled());
        EXPECT_EQ(find<QLineEdit>(screen, "EDGUN")->text(), QStringLiteral("30"));
        EXPECT_EQ(find<QTableWidget>(screen, "QRTHK")->rowCount(), 4);
        EXPECT_EQ(find<QLabel>(screen, "STYENI")->text(), QStringLiteral("508,08"));
        // F5 in view mode saves nothing and leaves the screen open.
        QTest::keyClick(&screen, Qt::Key_F5);
        EXPECT_TRUE(screen.isVisible());
        // The close box is refused; "F6-Vazgeç" leaves.
        screen.close();
        // The screen stays after close(); only F6 hides it, and the tag is then 0.
        EXPECT_TRUE(screen.isVisible());
        QTest::keyClick(&screen, Qt::Key_F6);
        EXPECT_FALSE(screen.isVisible());
    });
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(snapshot(db.db()).lines, saved.lines);
    EXPECT_EQ(workRows(), 0);
}

TEST_F(RestructuringScreenTest, BadFirstDatesAndFieldRules) {
    const int tag = openScreen("new", 0, [&](TFRMYAPDET& screen) {
        // Choice 2 with 31 April, a first due date that does not exist.
        find<QComboBox>(screen, "ComboBox1")->setCurrentIndex(2);
        auto* day = find<QLineEdit>(screen, "EDGUN");
        auto* month = find<QLineEdit>(screen, "EDAY");
        day->setText("31");
        month->setText("4");
        month->setFocus();
        day->setFocus();  // leaving the month pads it
        EXPECT_EQ(month->text(), QStringLiteral("04"));
        // Both the payment table (F8) and the save (F5) refuse with kBadFirstDate and keep the
        // screen open; messages is cleared each time so that last() is the message for this key.
        for (const int key : {Qt::Key_F8, Qt::Key_F5}) {
            messages.clear();
            QTest::keyClick(&screen, static_cast<Qt::Key>(key));
            EXPECT_EQ(messages.last(), QString::fromUtf8(kBadFirstDate));
            EXPECT_TRUE(screen.isVisible());
        }
        // Leaving the day field turns 99 into 20.
        day->setText("99");
        month->setFocus();
        EXPECT_EQ(day->text(), QStringLiteral("20")) << "a day of 32 or more becomes 20";
    });
    EXPECT_EQ(tag, 0);
    // No archive rows exist, so no part of a save got through.
    EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM ESTHK"), 0);
    EXPECT_EQ(workRows(), 0);
}

// A first due date field typed into and left by F5 alone (no Tab): the save
// takes the field as leaving it tidies it, as after a Tab.
struct TypedFirstDate {
    const char* field;
    const char* typed;
    const char* firstDue;  // the first instalment's due date saved
};

// gtest prints each parameter through this overload, so a failing case names its field and the
// typed text.
void PrintTo(const TypedFirstDate& c, std::ostream* os) { *os << c.field << " <- \"" << c.typed << '"'; }

class FirstDateLeftByF5 : public RestructuringScreenTest, public testing::WithParamInterface<TypedFirstDate> {};

TEST_P(FirstDateLeftByF5, SavesTheFieldAsLeavingItTidiesIt) {
    const TypedFirstDate c = GetParam();
    const int tag = openScreen("new", 0, [&](TFRMYAPDET& screen) {
        find<QComboBox>(screen, "ComboBox1")->setCurrentIndex(1);
        auto* field = find<QLineEdit>(screen, c.field);
        // The field is emptied with select-all and Delete and then typed into, so the typed text
        // replaces the screen's value.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        // F5 goes to the field itself, so the field loses focus only through the save.
        QTest::keyClick(field, Qt::Key_F5);
    });
    EXPECT_EQ(tag, 1) << messages.shown().join('|').toStdString();
    data::Transaction tr(db.db(), {.readOnly = true});
    // The earliest VTAR among the saved lines is the first instalment's due date.
    data::Statement st(tr, "SELECT MIN(VTAR) FROM THKTHS WHERE YFISNO>0");
    st.one();
    EXPECT_EQ(formatDate(st.date(0)).toStdString(), c.firstDue);
}

// The screen opens on 02.02.2015.
INSTANTIATE_TEST_SUITE_P(Fields, FirstDateLeftByF5,
                         testing::Values(TypedFirstDate{"EDGUN", "99", "20.02.2015"},  // a day of 32 or more
                                         TypedFirstDate{"EDGUN", "", "20.02.2015"},
                                         TypedFirstDate{"EDAY", "13", "02.05.2015"},  // no month 13
                                         TypedFirstDate{"EDYIL", "2030", "02.02.2015"},  // 2016 or later
                                         TypedFirstDate{"EDGUN", "7", "07.02.2015"},
                                         TypedFirstDate{"EDGUN", "+3", "20.02.2015"}));  // a sign is no number

TEST_F(RestructuringScreenTest, F7PreviewsTheVoucherAndSetsLISTEGERI) {
    // ONIZ "E" makes F7 show a preview; LISTEGERI starts false so the check below shows that F7
    // set it.
    session.definitions.ONIZ = QStringLiteral("E");
    session.run.LISTEGERI = false;
    QStringList previews;
    QTimer answer;
    // Polls every 10 ms for the preview, because it runs modally inside the screen's F7 handling.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<ui::ReportPreview*>(QApplication::activeModalWidget());
        // Skips until the active modal is a ReportPreview that is also the active window, so a
        // preview not yet up is not closed too early.
        if (!preview || QApplication::activeWindow() != preview) return;
        previews << preview->windowTitle() + QStringLiteral(" ") + QString::number(preview->pageCount());
        // Records the title and page count, then closes the preview so the screen goes on.
        preview->closeWith(0);
    });
    answer.start(10);
    (void)openScreen("new", 0, [&](TFRMYAPDET& screen) {
        QTest::keyClick(&screen, Qt::Key_F7);
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        EXPECT_TRUE(session.run.LISTEGERI);
    });
    // Exactly one preview must appear: the voucher, with one page.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews.front().contains(QStringLiteral("6552 BORÇ YAPILANDIRMA LİSTESİ"))) << previews.front().toStdString();
    EXPECT_TRUE(previews.front().endsWith(QStringLiteral(" 1")));
}

TEST_F(RestructuringScreenTest, SavingTakesTheKLetterOfRight218WhenRightsAreOn) {
    struct Case {
        const char* K;
        bool saves;
    };
    const Case cases[] = {{"H", false}, {"E", true}};
    // Each case inserts rights under a new HNO (41, then 42) so the rows do not collide, and loads
    // them with RIGHTSAKTAR before the screen opens.
    int usrno = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.K);
        run(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (" + std::to_string(++usrno) + ",'218','E','" +
                         c.K + "','E','E')");
        {
            data::Transaction tr(db.db(), {.readOnly = true});
            session.rights.RIGHTSAKTAR(tr, usrno);
        }
        // With UDUR "1" the screen follows right 218. A K letter of "E" enables BitBtn2 and lets
        // F5 save; "H" leaves it disabled, and F5 then saves nothing.
        session.definitions.UDUR = QStringLiteral("1");
        const int tag = openScreen("new", 0, [&](TFRMYAPDET& screen) {
            EXPECT_EQ(find<QPushButton>(screen, "BitBtn2")->isEnabled(), c.saves);
            QTest::keyClick(&screen, Qt::Key_F5);
        });
        // When nothing was saved, openScreen's fallback closes the screen, hence tag 0.
        EXPECT_EQ(tag, c.saves ? 1 : 0);
        EXPECT_EQ(scalarOf(db.db(), "SELECT COUNT(*) FROM TAHAK WHERE YFISNO>0"), c.saves ? 1 : 0);
    }
}

}  // namespace
}  // namespace mrx::test
