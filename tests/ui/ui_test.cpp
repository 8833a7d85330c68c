// The shared widget kit, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

#include "data/database.h"
#include "data/db_trouble.h"
#include "support/test_db.h"
#include "ui/date_edit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/modal_screen.h"

using namespace mrx::ui;
using mrx::data::DbError;

namespace {

// A screen with an edit, a save button on F5 and an exit button on Esc.
class Screen : public ModalScreen {
public:
    Screen() {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        save = new QPushButton("F5-Kayıt", this);
        quit = new QPushButton("ESC-Çıkış", this);
        layout->addWidget(edit);
        layout->addWidget(save);
        layout->addWidget(quit);
        addFunctionKey(Qt::Key_F5, save);
        addFunctionKey(Qt::Key_Escape, quit);
        addFunctionKey(Qt::CTRL | Qt::Key_V, [this] { ++hidden; });
        connect(save, &QPushButton::clicked, this, [this] { ++saved; });
        connect(quit, &QPushButton::clicked, this, [this] { closeWith(0); });
    }
    QLineEdit* edit;
    QPushButton* save;
    QPushButton* quit;
    int saved = 0;
    int hidden = 0;
};

}  // namespace

TEST(ModalScreen, RefusesToCloseExceptThroughItsExitPaths) {
    Screen s;
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.close();  // title-bar box, Alt+F4
    EXPECT_TRUE(s.isVisible());
    QMetaObject::invokeMethod(&s, "reject");
    EXPECT_TRUE(s.isVisible());

    s.setTag(1);
    s.edit->setFocus();
    QTest::keyClick(s.edit, Qt::Key_Escape);  // Esc is bound to the exit button
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.tag(), 0);
}

TEST(ModalScreen, FunctionKeysWorkAnywhereAndFollowTheButton) {
    Screen s;
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.activateWindow();
    s.edit->setFocus();
    QTest::keyClick(s.edit, Qt::Key_F5);
    EXPECT_EQ(s.saved, 1);
    s.save->setEnabled(false);
    QTest::keyClick(s.edit, Qt::Key_F5);
    EXPECT_EQ(s.saved, 1);
    QTest::keyClick(s.edit, Qt::Key_V, Qt::ControlModifier);  // hidden menu item
    EXPECT_EQ(s.hidden, 1);
    s.quit->click();
}

TEST(ModalScreen, ShowModalTagReturnsTheOutcome) {
    Screen s;
    QTimer::singleShot(0, &s, [&s] { s.closeWith(1); });
    EXPECT_EQ(s.showModalTag(), 1);
    QTimer::singleShot(0, &s, [&s] { s.quit->click(); });
    EXPECT_EQ(s.showModalTag(), 0);
}

namespace {

// A statement the database refuses: a table it does not have.
void readMissingTable(mrx::data::Database& db) {
    mrx::data::Transaction tr(db, {.readOnly = true});
    mrx::data::Statement st(tr, "SELECT ADI FROM YOKBOYLETABLO");
    (void)st.next();
}

class DatabaseStep : public ::testing::Test {
protected:
    void SetUp() override { setMessages(&rec_); }
    void TearDown() override {
        setMessages(nullptr);
        setReconnection({});
    }
    mrx::test::TempDatabase temp_;
    RecordingMessages rec_;
    Screen screen_;
};

}  // namespace

TEST_F(DatabaseStep, FailureIsShownOnTheScreenAndStopsTheStep) {
    QString expected;
    try {
        readMissingTable(temp_.db());
    } catch (const DbError& e) {
        expected = unknownErrorText(e);
    }
    ASSERT_TRUE(expected.contains("YOKBOYLETABLO")) << expected.toStdString();

    bool after = false;
    EXPECT_FALSE(screen_.guardedDb([&] {
        readMissingTable(temp_.db());
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(rec_.shown(), QStringList{expected});
    // A step that answers is stopped the same way.
    rec_.clear();
    EXPECT_FALSE(screen_.guardedDb([&] {
        readMissingTable(temp_.db());
        return true;
    }));
    EXPECT_EQ(rec_.shown(), QStringList{expected});
}

TEST_F(DatabaseStep, StepThatRanGivesTrueAndOneThatAnswersGivesItsAnswer) {
    int ran = 0;
    EXPECT_TRUE(screen_.guardedDb([&] {
        mrx::data::Transaction tr(temp_.db(), {.readOnly = true});
        mrx::data::Statement st(tr, "SELECT 1 FROM RDB$DATABASE");
        ran += st.next() ? 1 : 0;
    }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(screen_.guardedDb([] { return true; }));
    EXPECT_FALSE(screen_.guardedDb([] { return false; }));  // refused by the step itself
    EXPECT_TRUE(rec_.shown().isEmpty());
}

TEST_F(DatabaseStep, LostConnectionIsShownAndAsksForANewOne) {
    QList<QWidget*> asked;
    setReconnection([&asked](QWidget* screen) {
        asked.append(screen);
        return true;
    });
    const DbError gone = mrx::data::notConnected();
    EXPECT_FALSE(screen_.guardedDb([&gone] { throw gone; }));
    EXPECT_EQ(rec_.shown(), QStringList{unknownErrorText(gone)});
    EXPECT_EQ(asked, QList<QWidget*>{&screen_});
}

// Anything but a database failure is not the screen's to show: it goes on to
// the caller, unshown.
TEST_F(DatabaseStep, OtherFailuresGoOnToTheCaller) {
    EXPECT_THROW(screen_.guardedDb([] { throw std::runtime_error("kayıp"); }), std::runtime_error);
    EXPECT_THROW(screen_.guardedDb([]() -> bool { throw std::out_of_range("yok"); }), std::out_of_range);
    EXPECT_TRUE(rec_.shown().isEmpty());
}

TEST(Messages, RecordingAnswersQuestionsInOrderAndSaysNoByDefault) {
    RecordingMessages rec;
    setMessages(&rec);
    messages().show(nullptr, "DİKKAT! Deneme..");
    rec.queueAnswer(true);
    EXPECT_TRUE(messages().ask(nullptr, "Emin misiniz?"));
    EXPECT_FALSE(messages().ask(nullptr, "Tekrar?"));  // No is the default
    EXPECT_EQ(rec.shown(), QStringList{"DİKKAT! Deneme.."});
    EXPECT_EQ(rec.asked(), (QStringList{"Emin misiniz?", "Tekrar?"}));
    setMessages(nullptr);
}

// Qt's own buttons of the program's boxes say what a Turkish cashier reads.
TEST(Messages, DialogButtonsAreTurkish) {
    ASSERT_TRUE(installQtTurkish()) << "Qt's Turkish translations (qt6-translations-l10n) are not installed";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const auto shown = [&box](QMessageBox::StandardButton b) { return box.button(b)->text().remove('&'); };
    EXPECT_EQ(shown(QMessageBox::Ok), "Tamam");
    EXPECT_EQ(shown(QMessageBox::Yes), "Evet");
    EXPECT_EQ(shown(QMessageBox::No), "Hayır");
    EXPECT_EQ(shown(QMessageBox::Cancel), "İptal");
    EXPECT_TRUE(installQtTurkish());  // a second call changes nothing
}

TEST(DateEdit, ShowsAndReadsDayMonthYear) {
    TurkishDateEdit edit;
    edit.setDate(QDate(2025, 11, 13));
    EXPECT_EQ(edit.text(), "13.11.2025");
    EXPECT_EQ(edit.date(), QDate(2025, 11, 13));
    edit.clear();
    EXPECT_FALSE(edit.date().isValid());
    edit.setText("31.04.2024");  // fits the mask, is no date
    EXPECT_FALSE(edit.date().isValid());
}

// Leaving a date edit with Tab, Backtab or the mouse: a date passes, text
// that is no date is refused with the message and keeps the focus.
TEST(DateEdit, RefusesToBeLeftWithTextThatIsNoDate) {
    struct Case {
        const char* typed;
        bool date;
        const char* why;
    };
    const Case cases[] = {
        {"13112025", true, "an ordinary day"},
        {"29022024", true, "a leap day"},
        {"29022025", false, "no leap day that year"},
        {"31022026", false, "February has no 31st"},
        {"31042026", false, "April has 30 days"},
        {"00012026", false, "day zero"},
        {"01132026", false, "month thirteen"},
        {"1311", false, "the year not typed"},
        {"", false, "nothing typed"},
    };
    RecordingMessages rec;
    setMessages(&rec);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TurkishDateEdit(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto leave = [&](int how) {
        if (how == 0) QTest::keyClick(edit, Qt::Key_Tab);
        if (how == 1) QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
        if (how == 2) next->setFocus(Qt::MouseFocusReason);
    };
    for (const Case& c : cases) {
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(std::string(c.typed) + " (" + c.why + "), leaving by " + std::to_string(how));
            rec.clear();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, c.typed);
            leave(how);
            if (c.date) {
                EXPECT_TRUE(rec.shown().isEmpty());
                EXPECT_NE(QApplication::focusWidget(), edit);
            } else {
                EXPECT_EQ(rec.shown(), QStringList{QString::fromUtf8(kBadDate)});
                EXPECT_EQ(QApplication::focusWidget(), edit);
            }
        }
    }
    // A screen that says it in its own words turns the edit's check off.
    edit->setCheckedOnLeave(false);
    rec.clear();
    edit->setText("31.02.2026");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(rec.shown().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), next);
    setMessages(nullptr);
}

// Amounts stand right-aligned in every list, other texts as they come.
TEST(Grid, AmountsStandRight) {
    const struct {
        const char* text;
        bool amount;
    } cases[] = {
        {"0,00", true}, {"1.234,56", true}, {"-10,00", true}, {"22.960,15", true}, {"1.234.567,89", true},
        {"12", false},  {"1234,56", false}, {"1,5", false},   {"13.12.2026", false}, {"2026/1", false},
        {"Su", false},  {"", false},
    };
    QTableWidget* grid = makeGrid("DBGrid1", {"Açıklama"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setGridRows(grid, {{QString::fromUtf8(c.text)}});
        const bool right = (grid->item(0, 0)->textAlignment() & Qt::AlignRight) != 0;
        EXPECT_EQ(right, c.amount);
    }
    delete grid;
}

namespace {

// A screen with an edit, a plain list, an editable list and a button, in
// that order of the Tab key.
class GridScreen : public ModalScreen {
public:
    GridScreen() {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        plain = new QTableWidget(3, 2, this);
        editable = makeGrid("DBGrid1", {"Açıklama", "Tutar"});
        editable->setParent(this);  // the Tab key's order is the order the widgets came in
        editable->setEditTriggers(QAbstractItemView::EditKeyPressed);
        checkCells(editable, [](const QModelIndex&, const QString&) { return QString(); });
        setGridRows(editable, {{"a", "1,00"}, {"b", "2,00"}, {"c", "3,00"}});
        button = new QPushButton("F5-Kayıt", this);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, plain, editable, button}) layout->addWidget(w);
        plain->setCurrentCell(1, 0);
        editable->setCurrentCell(1, 1);
    }
    QLineEdit* edit;
    QTableWidget* plain;
    QTableWidget* editable;
    QPushButton* button;
};

}  // namespace

// Tab and Shift+Tab go from widget to widget, over every list of the screen
// (made by the kit or not) without moving the row in hand; Tab out of a cell
// editor keeps what was typed and leaves the list on the same row.
TEST(Grid, TabGoesBetweenWidgetsAndNeverMovesTheRow) {
    GridScreen s;
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.edit->setFocus();
    const struct {
        Qt::KeyboardModifier shift;
        std::vector<QWidget*> order;
    } walks[] = {{Qt::NoModifier, {s.plain, s.editable, s.button, s.edit}},
                 {Qt::ShiftModifier, {s.button, s.editable, s.plain, s.edit}}};
    for (const auto& walk : walks) {
        for (std::size_t step = 0; step < 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, walk.shift);
            EXPECT_EQ(QApplication::focusWidget(), walk.order[step % 4])
                << "Tab " << step << " with modifiers " << static_cast<int>(walk.shift);
            EXPECT_EQ(s.plain->currentRow(), 1);
            EXPECT_EQ(s.editable->currentRow(), 1);
        }
    }
    s.editable->setFocus();
    QTest::keyClick(s.editable, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("9,50");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(s.editable->item(1, 1)->text(), "9,50");
    EXPECT_EQ(s.editable->currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), s.button);
    s.closeWith(0);
}
