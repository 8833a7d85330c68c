// The restructuring list screens offscreen: the list with its boxes, order,
// count and total; the rights of its buttons; the search; "F8" to the older
// marked restructurings under right "17", their cancellation and detail;
// and the main menu's "Yapılandırma Listesi" under right "218".

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "app/frm_menu.h"
#include "app/shell_screens.h"
#include "restructuring/screens/frm_yaplst.h"
#include "restructuring/screens/frm_yaplstx.h"
#include "restructuring/screens/restructuring_screens.h"
#include "sample/demo_restructuring_tk.h"
#include "session/rights_rules.h"
#include "support/screen_fixture.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"
#include "list_fixture.h"

namespace mrx::restructuring {
namespace {

using mrx::test::find;
using mrx::test::gridRows;

// Turns a UTF-8 literal, such as the message constants, into a QString so it can be compared with
// what a screen showed or asked.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The numbers of the registry records a stub search hands back, one per
// opening; counts its openings.
struct SearchStub {
    // Used in order, one per opening of the search. Tests refill it and reset `opened` to start a
    // new round.
    std::vector<int> answers;
    int opened = 0;
    void into(ui::ScreenRegistry& screens) {
        screens.add(QStringLiteral("TFRMSICARA"), [this](QWidget*, const ui::ScreenContext& c) {
            // When the answers run out, the stub hands back 0. So a test that calls the search
            // more often than it has answers gets "nothing chosen" for the extra calls.
            const int n = opened < static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(opened)] : 0;
            ++opened;
            if (c.answer) c.answer->insert(QStringLiteral("TEKSICNO"), n);
            // Only a positive number counts as a choice. For example, answers {502, 999, 0} give a
            // hit, a miss outside the filter, and then a search left with no choice at all.
            return n > 0 ? 1 : 0;
        });
    }
};

// Each test starts from the restructurings and marked records the list fixture inserts, with ONIZ
// set to "E" and the stub search registered under "TFRMSICARA".
class ListScreens : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        test::insertRestructurings(db.db());
        test::insertMarked(db.db());
        session.definitions.ONIZ = QStringLiteral("E");
        registerRestructuringScreens(screens);
        search.into(screens);
    }
    // User 1 logged in with rights in force, holding `letters` (G, K, D, S)
    // of right `kod`.
    void rightsOf(const char* kod, const char* letters) {
        // `letters` must hold at least four characters. Characters 0 to 3 go to columns G, K, D
        // and S in that order.
        const std::string l(letters);
        test::exec(db.db(), std::string("INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'") + kod + "','" + l[0] +
                                "','" + l[1] + "','" + l[2] + "','" + l[3] + "')");
        // A UDUR of "1" puts rights in force. The tests later set it to "0" to see every button
        // and action unchecked.
        session.definitions.UDUR = QStringLiteral("1");
        // Loads user 1's rights from the table. The tests call it again after each change to
        // RIGHTS, as after the UPDATE in the right-17 test.
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    }
    // In Qt, setCurrentIndex alone does not emit activated. Emitting it by hand imitates an
    // operator's pick, which is what the list reacts to.
    static void choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    ui::ScreenRegistry screens;
    SearchStub search;
};

TEST_F(ListScreens, TheListFollowsItsBoxesAndOrder) {
    TFRMYAPLST list(session, &screens);
    list.activate();
    auto* grid = find<QTableWidget>(list, "DBGrid1");
    // Restructurings 13 and 15 are missing. The count is 3 and the total is 1.000,00 + 250,50 +
    // 300,00.
    EXPECT_EQ(gridRows(*grid), (QStringList{
                                   "Genel Tahakkuk|501|11|01.03.2015|501|Ali Veli|6|1.000,00",
                                   "Su Hizmetleri Geliri|502|12|20.11.2014|77|Deniz Ltd|1|250,50",
                                   "Su Hizmetleri Geliri|501|14|05.06.2014|60|Ali Veli|12|300,00",
                               }));
    EXPECT_EQ(find<QLabel>(list, "LSAY")->text(), "3");
    EXPECT_EQ(find<QLabel>(list, "STTOPLAM")->text(), "1.550,50");

    // The steps build on each other: each one changes one box and leaves the other as the previous
    // step set it. So "and Peşin" means water and Peşin. The last step puts the type back to
    // "Tümü" while 12 Taksit still holds, which leaves only 14.
    struct Step {
        const char* what;
        const char* box;
        int index;
        QStringList numbers;  // "İşlem No" of the rows
        const char* count;
        const char* total;
    } steps[] = {
        {"Su Hizmetleri", "ComboBox2", 1, {"12", "14"}, "2", "550,50"},
        {"and Peşin", "ComboBox1", 1, {"12"}, "1", "250,50"},
        {"and 12 Taksit", "ComboBox1", 4, {"14"}, "1", "300,00"},
        {"Emlak Vergisi", "ComboBox2", 2, {}, "0", "0,00"},
        {"Tümü, Tümü", "ComboBox2", 0, {"14"}, "1", "300,00"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        choose(find<QComboBox>(list, s.box), s.index);
        QStringList numbers;
        // Column 2 holds "İşlem No", the restructuring number.
        for (int r = 0; r < grid->rowCount(); ++r) numbers << grid->item(r, 2)->text();
        EXPECT_EQ(numbers, s.numbers);
        EXPECT_EQ(find<QLabel>(list, "LSAY")->text(), s.count);
        EXPECT_EQ(find<QLabel>(list, "STTOPLAM")->text(), s.total);
    }
    // Puts the instalment box back to all before ordering by taxpayer. Otherwise the 12 Taksit
    // filter from the last step would leave only one row.
    choose(find<QComboBox>(list, "ComboBox1"), 0);
    find<QRadioButton>(list, "RBMUKNO")->click();
    QStringList taxpayers;
    // Column 4 holds the taxpayer number. Ordered by it, the rows come out as 14, 12, 11.
    for (int r = 0; r < grid->rowCount(); ++r) taxpayers << grid->item(r, 4)->text();
    EXPECT_EQ(taxpayers, (QStringList{"60", "77", "501"}));

    // Opened again: both boxes back to "Tümü".
    choose(find<QComboBox>(list, "ComboBox2"), 1);
    // Opening the list again resets both boxes and shows all three rows, unlike the return from a
    // printout later in this file.
    list.activate();
    EXPECT_EQ(find<QComboBox>(list, "ComboBox2")->currentIndex(), 0);
    EXPECT_EQ(grid->rowCount(), 3);
}

// Each case maps the letters to buttons: K gates new (BitBtn2), D gates change (BitBtn1), and S
// gates both delete (BitBtn4) and cancellation (BitBtn3). G has no effect on these buttons.
TEST_F(ListScreens, RightsOf218EnableTheButtons) {
    struct Case {
        const char* letters;  // G K D S
        bool add, change, remove;
    } cases[] = {{"EEEE", true, true, true}, {"EHEE", false, true, true}, {"EEHE", true, false, true},
                 {"EEEH", true, true, false}, {"EHHH", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        // Clears the rows of the previous case, so only this case's letters are in force.
        test::exec(db.db(), "DELETE FROM RIGHTS");
        rightsOf("218", c.letters);
        TFRMYAPLST list(session, &screens);
        list.activate();
        EXPECT_EQ(find<QPushButton>(list, "BitBtn2")->isEnabled(), c.add);
        EXPECT_EQ(find<QPushButton>(list, "BitBtn1")->isEnabled(), c.change);
        EXPECT_EQ(find<QPushButton>(list, "BitBtn4")->isEnabled(), c.remove);
        EXPECT_EQ(find<QPushButton>(list, "BitBtn3")->isEnabled(), c.remove);
        // The action asks the right itself: refused, nothing is opened or asked.
        choose(find<QComboBox>(list, "ComboBox2"), 6);
        // Calling the click handlers directly bypasses the disabled buttons. So the refusals
        // counted below come from the actions' own checks.
        list.BitBtn2Click();
        list.BitBtn4Click();
        list.BitBtn3Click();  // restructuring 11 has nothing paid
        EXPECT_EQ(messages.shown(), c.remove ? QStringList{text(kNothingPaid)} : QStringList{});
        // With the add right, the search opens once. The stub has no answers here, so it returns 0
        // and nothing further happens.
        EXPECT_EQ(search.opened, c.add ? 1 : 0);
        // With the remove right, the three calls ask one question in all. Without it, they ask
        // none.
        EXPECT_EQ(messages.asked().size(), static_cast<qsizetype>(c.remove ? 1 : 0)) << messages.asked().join('|').toStdString();
        // The fixture's counters and messages carry over from case to case, so they are reset
        // here.
        search.opened = 0;
        messages.clear();
    }
    // Without login every button stays enabled, whatever the rows say.
    session.definitions.UDUR = QStringLiteral("0");
    TFRMYAPLST list(session, &screens);
    list.activate();
    for (const char* b : {"BitBtn2", "BitBtn1", "BitBtn4", "BitBtn3"}) EXPECT_TRUE(find<QPushButton>(list, b)->isEnabled()) << b;
}

TEST_F(ListScreens, NewNeedsAProgramTypeAndSearchPositions) {
    TFRMYAPLST list(session, &screens);
    list.activate();
    // No program type has been chosen yet, so new refuses before any search opens.
    list.BitBtn2Click();
    EXPECT_EQ(messages.last(), text(kChooseType));
    EXPECT_EQ(search.opened, 0);

    // Record 502 belongs to restructuring 12, so the first search lands on it. 999 is in no row
    // and brings kNotInFilter. 0 stands for a search closed without a choice.
    search.answers = {502, 999, 0};
    list.BitBtn5Click();
    ASSERT_NE(list.currentRow(), nullptr);
    EXPECT_EQ(list.currentRow()->YFISNO, 12);
    messages.clear();
    list.BitBtn5Click();
    EXPECT_EQ(messages.last(), text(kNotInFilter));
    EXPECT_EQ(list.currentRow()->YFISNO, 12) << "stays where it was";
    messages.clear();
    list.BitBtn5Click();  // the search left without a choice
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Record 501 holds water accruals of two taxpayer numbers: the operator
// picks one; a number not of the record is refused.
TEST_F(ListScreens, NewAsksWhichTaxpayerWhenTheRecordHasSeveral) {
    // Adds a water accrual of record 501 under taxpayer 61, so record 501 now has two taxpayer
    // numbers to choose between.
    test::exec(db.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,TUTAR,YFISNO) "
                        "VALUES ('1',501,8100,'A','2013-02-01',61,0,0)");
    TFRMYAPLST list(session, &screens);
    list.activate();
    // The water filter makes new a water restructuring, so the question is which water taxpayer of
    // record 501.
    choose(find<QComboBox>(list, "ComboBox2"), 1);
    // Every round finds record 501, so each time only the taxpayer answer differs.
    search.answers = {501, 501, 501};
    messages.queueInput("61");
    list.BitBtn2Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last(), text(kNothingToRestructure)) << "61 owes nothing before 1 May 2014";
    messages.clear();
    messages.queueInput("99");
    list.BitBtn2Click();
    EXPECT_EQ(messages.last(), text("DİKKAT! Seçilen Abone No bu sicile ait değil.."));
    messages.clear();
    // Cancelling the taxpayer question ends new silently, though the search still counts as
    // opened.
    messages.queueCancel();
    list.BitBtn2Click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(search.opened, 3);
}

TEST_F(ListScreens, TheListPrintsItsRowsTitledByType) {
    TFRMYAPLST list(session, &screens);
    list.activate();
    choose(find<QComboBox>(list, "ComboBox2"), 1);
    QString title;
    int rows = 0;
    // Runs when the preview appears. It reads the title and page count, then leaves through
    // BTNCIKIS so BitBtn7Click can return.
    mrx::test::whenShown<ui::ReportPreview>(&list, [&](ui::ReportPreview& preview) {
        title = preview.windowTitle();
        rows = preview.pageCount();
        find<QPushButton>(preview, "BTNCIKIS")->click();
    });
    // Cleared first so the check below shows that printing sets it.
    session.run.LISTEGERI = false;
    list.BitBtn7Click();
    EXPECT_EQ(rows, 1);
    // The title comes from listTitle for type "1", the water filter chosen above.
    EXPECT_TRUE(title.contains(text("6552 S.K. SU BORÇLARI  YAPILANDIRMA LİSTESİ"))) << title.toStdString();
    EXPECT_TRUE(session.run.LISTEGERI);
    // Back from its own printout the list keeps its boxes.
    list.activate();
    EXPECT_EQ(find<QComboBox>(list, "ComboBox2")->currentIndex(), 1);
}

TEST_F(ListScreens, F8OpensTheMarkedListUnderRight17) {
    rightsOf("218", "EEEE");
    // Full rights on 218, but right 17 lacks its G letter, so F8 is refused with the session's
    // no-entry message.
    rightsOf("17", "HEEE");
    TFRMYAPLST list(session, &screens);
    list.activate();
    list.BitBtn8Click();
    EXPECT_EQ(messages.last(), QString::fromUtf8(session::kNoEntryMessage));

    // Gives right 17 its G letter and reloads the rights, since the session does not see the
    // UPDATE until RIGHTSAKTAR runs.
    test::exec(db.db(), "UPDATE RIGHTS SET G='E' WHERE KOD='17'");
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    messages.clear();
    QStringList shown;
    QString totals;
    mrx::test::whenShown<TFRMYAPLSTX>(&list, [&](TFRMYAPLSTX& marked) {
        shown = gridRows(*find<QTableWidget>(marked, "DBGrid1"));
        totals = find<QLabel>(marked, "STBORC")->text() + ' ' + find<QLabel>(marked, "STODENEN")->text() + ' ' +
                 find<QLabel>(marked, "STKALAN")->text();
        marked.close();  // the close box is refused
        EXPECT_TRUE(marked.isVisible());
        QTest::keyClick(&marked, Qt::Key_Escape);
    });
    list.BitBtn8Click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(shown, (QStringList{"601|Ayşe Kaya|01.09.2014|4|400,00|200,00|200,00",
                                  "602|Kuzey A.Ş.|01.10.2014|3|150,00|150,00|0,00"}));
    // The sums of both rows: debt 400 + 150, paid 200 + 150, left 200 + 0.
    EXPECT_EQ(totals, "550,00 350,00 200,00");
}

// For right 17, D gates the detail button (BitBtn1) and S gates cancellation (BitBtn3).
TEST_F(ListScreens, MarkedListRightsCancellationAndDetail) {
    struct Case {
        const char* letters;
        bool detail, cancel;
    } cases[] = {{"EEEE", true, true}, {"EEHE", false, true}, {"EEEH", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        test::exec(db.db(), "DELETE FROM RIGHTS");
        rightsOf("17", c.letters);
        TFRMYAPLSTX marked(session, &screens);
        marked.activate();
        EXPECT_EQ(find<QPushButton>(marked, "BitBtn1")->isEnabled(), c.detail);
        EXPECT_EQ(find<QPushButton>(marked, "BitBtn3")->isEnabled(), c.cancel);
        // Asks only when the S letter allows cancellation. With no answer queued, the question is
        // taken as "No".
        marked.BitBtn3Click();
        EXPECT_EQ(messages.asked().size(), static_cast<qsizetype>(c.cancel ? 1 : 0));
        messages.clear();
    }

    // From here, with rights off, every action of the marked list runs unchecked.
    session.definitions.UDUR = QStringLiteral("0");  // rights no longer in force
    TFRMYAPLSTX marked(session, &screens);
    marked.activate();
    // "No": nothing changes.
    marked.BitBtn3Click();
    EXPECT_EQ(messages.asked(), QStringList{text(kMarkedCancelQuestion)});
    EXPECT_EQ(find<QLabel>(marked, "STKALAN")->text(), "200,00");
    // "Yes" on 601: its unpaid lines leave the list.
    messages.queueAnswer(true);
    // The current row is 601, the first. Its 200,00 unpaid leaves, so the debt drops from 550 to
    // 350 and nothing is left.
    marked.BitBtn3Click();
    EXPECT_EQ(messages.last(), text(kMarkedCancelled));
    EXPECT_EQ(find<QLabel>(marked, "STBORC")->text(), "350,00");
    EXPECT_EQ(find<QLabel>(marked, "STKALAN")->text(), "0,00");
    // 602 has nothing unpaid.
    search.answers = {602};
    marked.BitBtn5Click();
    ASSERT_NE(marked.currentRow(), nullptr);
    EXPECT_EQ(marked.currentRow()->TEKSICNO, 602);
    messages.queueAnswer(true);
    marked.BitBtn3Click();
    EXPECT_EQ(messages.last(), text(kMarkedNothingUnpaid));
    // The first opening chooses nothing. The second brings 777, which is in no row.
    search.answers = {0, 777};
    search.opened = 0;
    marked.BitBtn5Click();
    marked.BitBtn5Click();
    EXPECT_EQ(messages.last(), text(kMarkedNotFound));

    // The detail of 601 after the cancellation: the paid lines only.
    QStringList lines;
    QString total, name;
    // `opened` is already 2 of 2 answers, so this search returns 0. The current row stays where
    // the next line puts it.
    marked.BitBtn5Click();  // no more answers: nothing chosen
    mrx::test::onModal(&marked, "FRMYAPDETX", [&](QWidget& detail) {
        lines = gridRows(*find<QTableWidget>(detail, "DBGrid1"));
        total = find<QLabel>(detail, "STTOPLAM")->text();
        name = find<QLabel>(detail, "STBILGI")->text();
        QTest::keyClick(&detail, Qt::Key_Escape);
    });
    // Sets the first row, 601, as current, so the detail opens for it.
    find<QTableWidget>(marked, "DBGrid1")->setCurrentCell(0, 0);
    marked.BitBtn1Click();
    EXPECT_EQ(name, "Ayşe Kaya");
    EXPECT_EQ(lines, (QStringList{"9001|1|20.11.2014|01|Genel Tahakkuk Geliri|100,00|Ödendi",
                                  "9001|2|20.12.2014|01|Genel Tahakkuk Geliri|100,00|Ödendi"}));
    EXPECT_EQ(total, "200,00");
}

TEST_F(ListScreens, DetailShowsStateAndPrints) {
    TFRMYAPDETX detail(session);
    // A fresh fixture, so 601 still has all four lines: two paid, one overdue, one not yet due.
    detail.prepare(601);
    const QStringList rows = gridRows(*find<QTableWidget>(detail, "DBGrid1"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[2].endsWith(text("V.Geçmiş"))) << rows[2].toStdString();
    // An empty state leaves only the column separator at the end of the row.
    EXPECT_TRUE(rows[3].endsWith(text("|"))) << "not due yet: no state";
    // Four lines of 100,00 each, paid or not.
    EXPECT_EQ(find<QLabel>(detail, "STTOPLAM")->text(), "400,00");
    EXPECT_EQ(find<QLabel>(detail, "STTCK")->text(), "12345678901");
    int pages = 0;
    mrx::test::whenShown<ui::ReportPreview>(&detail, [&](ui::ReportPreview& preview) {
        pages = preview.pageCount();
        find<QPushButton>(preview, "BTNCIKIS")->click();
    });
    // BitBtn1 here prints the detail, which fits on one page.
    detail.BitBtn1Click();
    EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace mrx::restructuring
