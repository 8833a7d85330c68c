/*
 * Drives the search screens through their widgets with real key events on the SearchTest registry.
 * whileShown queues a body that waits for whichever modal screen `show` opens, runs the body on it
 * and presses Esc if it is still open, so every blocking choose() returns. The tests cover ARASEK
 * deciding whether typing or Enter searches, F5 and Enter choosing a row, that only Esc leaves,
 * the chosen criterion being stored in ARASIC or ARAABN per search family, forms without a list,
 * messages for an empty list, ARATUR choosing the form, the taxpayer choice and the picture
 * screen.
 */
#include "search_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "registry/registry_search.h"

namespace mrx::registry {
namespace {

using mrx::test::find;
using test::SearchTest;

// Returns an empty name when no widget has focus.
QString focused() {
    const QWidget* w = QApplication::focusWidget();
    return w == nullptr ? QString() : w->objectName();
}

// Runs `body` once the modal screen that `show` opens (whichever it is) is
// active; a screen still open afterwards is left with Esc, so that no test
// waits for ever.
void whileShown(const std::function<void(QWidget&)>& body, const std::function<void()>& show) {
    // The zero-delay timer is queued before `show` starts the modal loop, so it fires inside that
    // loop. The captured references stay valid because `show` blocks until the screen closes.
    QTimer::singleShot(0, [&] {
        QWidget* screen = nullptr;
        // If no screen ever appears, the body is skipped and the failure is recorded.
        if (!QTest::qWaitFor([&] { return (screen = QApplication::activeModalWidget()) != nullptr; })) {
            ADD_FAILURE() << "no screen became active";
            return;
        }
        if (!QTest::qWaitForWindowActive(screen)) ADD_FAILURE() << "the screen did not become active";
        body(*screen);
        // Esc is the key that leaves a screen; a title-bar close does not.
        if (screen->isVisible()) QTest::keyClick(screen, Qt::Key_Escape);
    });
    show();
}

void typeAndEnter(QWidget& screen, const char* text) {
    auto* edit = find<QLineEdit>(screen, "Edit1");
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// With ARASEK "H" each keystroke searches: "YILD" shows 1 row, and Enter takes that row and
// closes. With "M" typing does not search, so all 6 records stay listed. Enter then searches down
// to 1 row and moves focus to the grid, where a second Enter chooses. Both ways choose record 2
// with tag 1.
TEST_F(SearchTest, KeystrokeOrEnterTriggersTheSearch) {
    struct Case {
        const char* ARASEK;
        int rowsWhileTyping;
        bool openAfterEnter;  // "M" searches on Enter; "H" takes the row
    };
    for (const Case& c : {Case{"H", 1, false}, Case{"M", 6, true}}) {
        SCOPED_TRACE(c.ARASEK);
        session.settings.ARASEK = c.ARASEK;
        // Criterion 1 is Soyadi.
        session.settings.ARASIC = "1";  // "Soyadı"
        TFRMSICARA screen(session);
        int whileTyping = -1, afterEnter = -1;
        bool open = false;
        QString focus;
        whileShown(
            [&](QWidget& s) {
                auto* grid = find<QTableWidget>(s, "DBGrid1");
                QTest::keyClicks(find<QLineEdit>(s, "Edit1"), "YILD");
                whileTyping = grid->rowCount();
                QTest::keyClick(find<QLineEdit>(s, "Edit1"), Qt::Key_Return);
                open = s.isVisible();
                afterEnter = grid->rowCount();
                focus = focused();
                if (open) QTest::keyClick(grid, Qt::Key_Return);  // Enter in the list chooses
            },
            [&] { screen.choose(); });
        EXPECT_EQ(whileTyping, c.rowsWhileTyping);
        EXPECT_EQ(open, c.openAfterEnter);
        if (c.openAfterEnter) {
            EXPECT_EQ(afterEnter, 1);
            EXPECT_EQ(focus, "DBGrid1");
        }
        EXPECT_EQ(screen.tag(), 1);
        EXPECT_EQ(screen.result().registryNo, 2);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

TEST_F(SearchTest, F5HandsBackTheSubscriberAndItsRecord) {
    // Criterion 0 lists every subscription by number (100, 101, 102, 103). Two Downs from the
    // first row reach 102, and F5 hands back subscriber 102 with its record 2.
    session.settings.ARAABN = "0";
    TFRMABONEARA1 screen(session);
    SearchResult result;
    whileShown(
        [&](QWidget& s) {
            auto* grid = find<QTableWidget>(s, "DBGrid1");
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(&s, Qt::Key_F5);
        },
        [&] { result = screen.choose(); });
    EXPECT_EQ(result.tag, 1);
    EXPECT_EQ(result.subscriberNo, 102);
    EXPECT_EQ(result.registryNo, 2);
}

TEST_F(SearchTest, LongSubscriberFormShowsTheCurrentRowsDoorAndNote) {
    session.settings.ARAABN = "0";
    session.settings.ARASEK = "M";
    // With ARASEK "M", Enter searches for subscriber 100. The detail label and the memo follow the
    // row that is then current.
    TFRMABONEARA screen(session);
    QString detail, note;
    whileShown(
        [&](QWidget& s) {
            typeAndEnter(s, "100");
            detail = find<QLabel>(s, "LDETAY")->text();
            note = find<QPlainTextEdit>(s, "DBMemo1")->toPlainText();
        },
        [&] { screen.choose(); });
    EXPECT_EQ(detail, " Dış Kapı No:12 D.No:3 Kat:2 Apt:GÜL APT İlgili :KİRACI");
    EXPECT_EQ(note, "Sayaç bodrumda");
}

TEST_F(SearchTest, EscLeavesWithNothingChosenAndOnlyEscLeaves) {
    TFRMSICARA screen(session);
    bool openAfterClose = false;
    // The result is filled beforehand, so that a tag and registry of 0 prove choose() overwrote
    // it. KAPAT must stay false after leaving.
    SearchResult result{1, 9, 9};
    whileShown(
        [&](QWidget& s) {
            s.close();  // the title-bar box
            openAfterClose = s.isVisible();
            QTest::keyClick(&s, Qt::Key_Escape);
        },
        [&] { result = screen.choose(); });
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(screen.tag(), 0);
    EXPECT_EQ(result.tag, 0);
    EXPECT_EQ(result.registryNo, 0);
    EXPECT_FALSE(session.run.KAPAT);
}

TEST_F(SearchTest, TheChosenCriterionIsRememberedPerSearchFamily) {
    // ARASIC is set to "2" to show that the subscriber screen leaves the registry family's value
    // alone.
    session.settings.ARASIC = "2";
    session.settings.ARAABN = "0";
    {
        TFRMABONEARA screen(session);
        QString entryAfter;
        int rows = 0;
        whileShown(
            [&](QWidget& s) {
                QTest::keyClicks(find<QLineEdit>(s, "Edit1"), "XYZ");
                // Choosing another criterion empties the entry and shows that criterion's listing.
                find<QRadioButton>(s, "RG1_4")->click();  // "Sayaç No"
                entryAfter = find<QLineEdit>(s, "Edit1")->text();
                rows = find<QTableWidget>(s, "DBGrid1")->rowCount();
            },
            [&] { screen.choose(); });
        EXPECT_EQ(entryAfter, "");
        EXPECT_EQ(rows, 4);  // the criterion's listing, every subscription
    }
    EXPECT_EQ(session.settings.ARAABN, "4");
    EXPECT_EQ(session.settings.ARASIC, "2");

    // The short form opens on the criterion stored by the long form.
    TFRMABONEARA1 shortForm(session);
    bool checked = false;
    whileShown([&](QWidget& s) { checked = find<QRadioButton>(s, "RG1_4")->isChecked(); },
               [&] { shortForm.choose(); });
    EXPECT_TRUE(checked);
    EXPECT_EQ(shortForm.criterion(), 4);

    // "Apartman" of the long form is not on the form without list.
    session.settings.ARAABN = "6";
    // Criterion 6 (Apartman) is not on the form without a list, so that form falls back to
    // criterion 0.
    TFRMABONEARA2 plain(session);
    whileShown([](QWidget&) {}, [&] { plain.choose(); });
    EXPECT_EQ(plain.criterion(), 0);
}

// Results are {tag, registryNo, subscriberNo}. Under surname criterion 1, "YIL" takes YILDIZ
// (record 2), the first in surname order. Subscriber 103 comes back with its record 4. No match or
// a non-number keeps the screen open with exactly one message and tag 0.
TEST_F(SearchTest, FormsWithoutListTakeTheFirstRowOnEnter) {
    struct Case {
        SearchKind kind;
        const char* ARA;  // remembered criterion
        const char* text;
        SearchResult result;
        QString message;
    };
    const std::vector<Case> cases{
        {SearchKind::SICARA2, "0", "5", {1, 5, 0}, {}},
        {SearchKind::SICARA2, "0", "77", {}, "DİKKAT! Seçilecek Kayıt Bulunamadı.."},
        {SearchKind::SICARA2, "1", "YIL", {1, 2, 0}, {}},  // the first in surname order
        {SearchKind::ABONEARA2, "0", "103", {1, 4, 103}, {}},
        {SearchKind::ABONEARA2, "4", "Q", {}, "DİKKAT! Seçilecek Kayıt Bulunamadı.."},
        {SearchKind::SICARA2, "0", "abc", {}, "DİKKAT! Geçersiz Sayı.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        // Both families get the same value, so the case's criterion applies to whichever kind is
        // built.
        session.settings.ARASIC = c.ARA;
        session.settings.ARAABN = c.ARA;
        SearchScreen screen(session, c.kind);
        bool openAfterEnter = false;
        whileShown(
            [&](QWidget& s) {
                typeAndEnter(s, c.text);
                openAfterEnter = s.isVisible();
            },
            [&] { screen.choose(); });
        EXPECT_EQ(openAfterEnter, !c.message.isEmpty());
        EXPECT_EQ(messages.shown(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(screen.result().tag, c.result.tag);
        EXPECT_EQ(screen.result().registryNo, c.result.registryNo);
        EXPECT_EQ(screen.result().subscriberNo, c.result.subscriberNo);
    }
}

// An empty list says there is nothing to choose, to F5 and to Enter in the
// list alike, and stays open.
TEST_F(SearchTest, EmptyListSaysThereIsNothingToChoose) {
    session.settings.ARASEK = "M";
    // No subscriber's identity number starts with "9", so the list is empty. Focus still moves to
    // the grid, and both Enter there and F5 show kNothingToChoose, giving two messages. The screen
    // stays open with tag 0.
    session.settings.ARAABN = "5";  // "TCK.No"
    TFRMABONEARA screen(session);
    bool open = false;
    QString focusAfterSearch;
    whileShown(
        [&](QWidget& s) {
            typeAndEnter(s, "9");
            QWidget* focus = QApplication::focusWidget();
            focusAfterSearch = focus != nullptr ? focus->objectName() : QString();
            if (focus != nullptr) QTest::keyClick(focus, Qt::Key_Return);
            QTest::keyClick(&s, Qt::Key_F5);
            open = s.isVisible();
        },
        [&] { screen.choose(); });
    EXPECT_TRUE(open);
    EXPECT_EQ(focusAfterSearch, "DBGrid1");
    const QString nothing = QString::fromUtf8(kNothingToChoose);
    EXPECT_EQ(messages.shown(), (QStringList{nothing, nothing}));
    EXPECT_EQ(screen.tag(), 0);
}

TEST_F(SearchTest, ARATURPicksTheForm) {
    struct Case {
        const char* ARATUR;
        const char* registry;
        const char* subscriber;
    };
    // "K" opens the short forms, "S" the forms without a list, and "U" or empty the long forms.
    // Each screen is left by Esc, hence tag 0.
    for (const Case& c : {Case{"K", "FRMSICARA1", "FRMABONEARA1"}, Case{"S", "FRMSICARA2", "FRMABONEARA2"},
                          Case{"U", "FRMSICARA", "FRMABONEARA"}, Case{"", "FRMSICARA", "FRMABONEARA"}}) {
        SCOPED_TRACE(c.ARATUR);
        session.settings.ARATUR = c.ARATUR;
        QString opened;
        whileShown([&](QWidget& s) { opened = s.objectName(); },
                   [&] { EXPECT_EQ(openRegistrySearch(session, nullptr).tag, 0); });
        EXPECT_EQ(opened, c.registry);
        whileShown([&](QWidget& s) { opened = s.objectName(); },
                   [&] { EXPECT_EQ(openSubscriberSearch(session, nullptr).tag, 0); });
        EXPECT_EQ(opened, c.subscriber);
    }
}

TEST_F(SearchTest, TaxpayerChoiceHandsBackTheChosenRecord) {
    SearchResult result;
    QStringList kinds;
    whileShown(
        [&](QWidget& s) {
            // Column 1 holds the registry number and column 2 the revenue type. The row for record
            // 2 is made current before F5 chooses it.
            auto* grid = find<QTableWidget>(s, "DBGrid1");
            for (int r = 0; r < grid->rowCount(); ++r) kinds.append(grid->item(r, 2)->text());
            grid->setFocus();
            for (int r = 0; r < grid->rowCount(); ++r) {
                if (grid->item(r, 1)->text() == "2") grid->setCurrentCell(r, 0);
            }
            QTest::keyClick(&s, Qt::Key_F5);
        },
        [&] { result = openTaxpayerChoice(session, nullptr, 500); });
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"Genel", "Kira", "Su"}));
    EXPECT_EQ(result.tag, 1);
    EXPECT_EQ(result.registryNo, 2);
}

TEST_F(SearchTest, PictureScreenIsFilledWithTheText) {
    session.settings.ARASIC = "0";
    // The grid already holds two rows for "YIL" although ARASIC is "0", and ARASIC is still "0"
    // afterwards.
    auto screen = registrySearchPicture(session, "YIL");
    EXPECT_EQ(find<QLineEdit>(*screen, "Edit1")->text(), "YIL");
    EXPECT_EQ(find<QTableWidget>(*screen, "DBGrid1")->rowCount(), 2);
    EXPECT_EQ(session.settings.ARASIC, "0");
}

}  // namespace
}  // namespace mrx::registry
