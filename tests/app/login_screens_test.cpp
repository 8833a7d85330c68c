/*
 * Drives the login dialog, the password change screen and the desk choice screen against the
 * fixture's test database, with `messages` collecting every message a screen shows. Each modal
 * screen is run through `whileShown`, which takes three callables: what to do while the screen is
 * up, how to close it if that left it open, and the call that shows it. The login fixture seeds
 * two users whose passwords are stored with offset 11. Password checks compare the committed
 * stored form, read from a separate read-only transaction, with forms worked by hand. The desk
 * tests refill the VEZNE table before each test.
 */
#include "support/screen_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/frm_pasdeg.h"
#include "app/frm_psswd.h"
#include "app/frm_vez.h"
#include "session/passwords.h"

namespace mrx::app {
namespace {

// Not the offset of a new installation: the screens must use the session's.
constexpr int kOffset = 11;
// Stored forms worked by hand: character i (from 0) moves up by i + 1 + 11,
// Turkish letters from their code page values (ğ F0, ü FC, ş FE).
const QByteArray kStored1234("=?AC");     // 49+12, 50+13, 51+14, 52+15
// A digit one lower meets a shift one higher at each step, so all five characters land on 69, an
// 'E'.
const QByteArray kStored98765("EEEEE");  // 57+12, 56+13, 55+14, 54+15, 53+16
// The bytes keep only the low eight bits of each sum. The length is passed so the constructor
// takes exactly these three bytes.
const QByteArray kStoredTurkish("\xFC\x09\x0C", 3);  // 240+12, (252+13)-256, (254+14)-256

using test::find;
using test::whileShown;

// Returns the focused widget's object name, or an empty string when nothing has focus, so that it
// can be compared with names such as "Edit2".
QString focused() {
    const QWidget* w = QApplication::focusWidget();
    return w == nullptr ? QString() : w->objectName();
}

// Replaces rather than appends. The same screen object is typed into again within a test, and old
// text would otherwise stay in front of the new.
void type(QWidget& screen, const char* name, const QString& text) {
    auto* edit = find<QLineEdit>(screen, name);
    edit->clear();
    // keyClicks() knows only ASCII; Turkish letters go in as key texts.
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Runs each test with a session whose password offset matches the stored forms, holding two users:
// AYILMAZ with "1234" and SOZTURK with Turkish letters.
class LoginScreensTest : public test::ScreenTest {
protected:
    void SetUp() override {
        test::ScreenTest::SetUp();
        // The screens read the offset from the session, and `addUser` stores with `kOffset`.
        // Keeping the two equal is what lets the right passwords pass.
        session.settings.SFRKAY = kOffset;
        // The row numbers 1 and 3 are checked when the row is handed over after a login.
        addUser(1, "AYILMAZ", "1234", "Ayşe Yılmaz", "Veznedar");
        addUser(3, "SOZTURK", "ğüş", "Şükrü Öztürk", "Tahsilat Şefi");
    }

    // Writes the row and its stored password in one transaction and commits only after both. A
    // failed `storePassword` ends the helper before the commit.
    void addUser(int hno, const char* usr, const char* password, const char* acik, const char* acik1) {
        data::Transaction tr(db.db());
        data::Statement(tr, "INSERT INTO USERS(HNO,USR,ACIK,ACIK1) VALUES(:H,:U,:A,:A1)")
            .bind("H", hno).bind("U", usr).bind("A", acik).bind("A1", acik1).execute();
        ASSERT_TRUE(session::storePassword(tr, usr, QString::fromUtf8(password), kOffset));
        tr.commit();
    }

    // The stored form as another desk sees it.
    QByteArray committedPassword(const QString& usr) {
        data::Transaction tr(db.db(), {.readOnly = true});
        // A missing row yields "(none)", which cannot equal any expected stored form, so the
        // comparison fails visibly.
        return session::storedPassword(tr, usr).value_or("(none)");
    }

    // One login with `name` and `password`, left with "Çıkış" when refused;
    // `afterTamam` looks at the dialog before that.
    int login(TFRMPSSWD& screen, const QString& name, const QString& password,
              const std::function<void()>& afterTamam = [] {}) {
        // Stays -1 if `showLogin` never returned a value.
        int result = -1;
        whileShown(
            screen,
            [&] {
                type(screen, "Edit1", name);
                type(screen, "Edit2", password);
                // BitBtn2 is Tamam; its result is examined by `afterTamam` before Çıkış (BitBtn1)
                // closes a refused dialog.
                find<QPushButton>(screen, "BitBtn2")->click();
                afterTamam();
            },
            [&] { find<QPushButton>(screen, "BitBtn1")->click(); },
            [&] { result = screen.showLogin(QString()); });
        return result;
    }
};

// ------------------------------------------------------------------ login

TEST_F(LoginScreensTest, LoginAcceptsOnlyTheRightNameAndPassword) {
    struct Case {
        const char* why;
        QString name, password;
        // Messages are compared exactly, including their leading and trailing spaces.
        QString message;  // empty: accepted
        const char* focus;
    };
    const QString unknown = QStringLiteral(" KULLANICI ADI HATALI");
    const QString wrong = QStringLiteral(" YANLIŞ ŞİFRE ");
    const std::vector<Case> cases{
        {"right user", "AYILMAZ", "1234", {}, nullptr},
        {"Turkish letters in the password", "SOZTURK", "ğüş", {}, nullptr},
        {"names are case-sensitive", "ayilmaz", "1234", unknown, "Edit1"},
        {"no name", "", "1234", unknown, "Edit1"},
        {"wrong password", "AYILMAZ", "4321", wrong, "Edit2"},
        {"another user's password", "AYILMAZ", "ğüş", wrong, "Edit2"},
        {"no password", "AYILMAZ", "", wrong, "Edit2"},
        {"longer than stored", "AYILMAZ", "12345", wrong, "Edit2"},
    };
    // Each case gets a fresh dialog and an empty message list, so neither attempts nor messages
    // carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        TFRMPSSWD screen(session);
        int attempt = 0;
        QString focus, passwordLeft;
        // Captured straight after the first Tamam, while a refused dialog is still open.
        const int result = login(screen, c.name, c.password, [&] {
            attempt = screen.attempt();
            focus = focused();
            passwordLeft = find<QLineEdit>(screen, "Edit2")->text();
        });
        EXPECT_EQ(result, screen.loginResult());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_EQ(screen.loginResult(), kLoginAccepted);
            EXPECT_EQ(screen.user().USR, c.name);
            EXPECT_EQ(screen.typedName(), c.name);
        } else {
            EXPECT_EQ(messages.shown(), QStringList{c.message});
            // The counter reads one more than the number of Tamam presses so far; one refused
            // press leaves 2.
            EXPECT_EQ(attempt, 2);
            EXPECT_EQ(focus, c.focus);
            // A wrong password is typed again from an empty field.
            if (c.message == wrong) {
                // Only a wrong password clears the field. After an unknown name, what the password
                // field holds is not checked.
                EXPECT_EQ(passwordLeft, QString());
            }
            EXPECT_EQ(screen.loginResult(), kLoginQuit);
            // HNO 0 means no user row was handed over.
            EXPECT_EQ(screen.user().HNO, 0);
        }
    }
}

// All four columns of the seeded row must come through, Turkish text included.
TEST_F(LoginScreensTest, LoginHandsOverTheUsersRow) {
    TFRMPSSWD screen(session);
    ASSERT_EQ(login(screen, "SOZTURK", QString::fromUtf8("ğüş")), kLoginAccepted);
    EXPECT_EQ(screen.user().HNO, 3);
    EXPECT_EQ(screen.user().USR, "SOZTURK");
    EXPECT_EQ(screen.user().ACIK, QString::fromUtf8("Şükrü Öztürk"));
    EXPECT_EQ(screen.user().ACIK1, QString::fromUtf8("Tahsilat Şefi"));
}

// Three refused presses count 2, 3 and 4 and keep the dialog open. The fourth press closes it as a
// quit even though the password is right.
TEST_F(LoginScreensTest, FourthTamamAfterThreeFailuresQuits) {
    TFRMPSSWD screen(session);
    QList<int> attempts;
    bool openAfterThree = false;
    whileShown(
        screen,
        [&] {
            for (const char* password : {"1", "2", "3"}) {
                type(screen, "Edit2", password);
                find<QPushButton>(screen, "BitBtn2")->click();
                attempts.append(screen.attempt());
            }
            openAfterThree = screen.isVisible();
            type(screen, "Edit2", "1234");  // right, but too late
            find<QPushButton>(screen, "BitBtn2")->click();
        },
        [&] {
            // Reached only if the fourth Tamam left the dialog up; it records the failure and
            // still closes the dialog.
            ADD_FAILURE() << "the fourth Tamam left the dialog open";
            screen.BitBtn1Click();
        },
        [&] { screen.showLogin("AYILMAZ"); });
    EXPECT_EQ(attempts, (QList<int>{2, 3, 4}));
    EXPECT_TRUE(openAfterThree);
    // One message for each of the three refusals; the quitting fourth press adds none.
    EXPECT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(screen.loginResult(), kLoginQuit);
    EXPECT_EQ(screen.user().HNO, 0);

    // Shown again, the dialog starts counting afresh.
    EXPECT_EQ(login(screen, "AYILMAZ", "1234"), kLoginAccepted);
}

TEST_F(LoginScreensTest, EnterMovesFromNameToPasswordAndThenLogsIn) {
    TFRMPSSWD screen(session);
    // A first login leaves a typed password behind, which the second showing must not reuse.
    ASSERT_EQ(login(screen, "AYILMAZ", "1234"), kLoginAccepted);

    QString prefilled, focusAtStart, passwordAtStart, focusAfterEnter;
    bool openAfterEsc = false;
    whileShown(
        screen,
        [&] {
            prefilled = find<QLineEdit>(screen, "Edit1")->text();
            focusAtStart = focused();
            passwordAtStart = find<QLineEdit>(screen, "Edit2")->text();
            QTest::keyClick(&screen, Qt::Key_Escape);  // not a way out here
            openAfterEsc = screen.isVisible();
            // Return in the name field only moves the focus on; it does not try a login.
            QTest::keyClick(find<QLineEdit>(screen, "Edit1"), Qt::Key_Return);
            focusAfterEnter = focused();
            // Types into whatever now has focus, so a wrong focus move also sends the password to
            // the wrong field.
            QWidget* password = QApplication::focusWidget();
            ASSERT_NE(password, nullptr);
            QTest::keyClicks(password, "1234");
            // Return in the password field logs in as Tamam does; the fallback Çıkış is then not
            // needed.
            QTest::keyClick(password, Qt::Key_Return);
        },
        [&] { screen.BitBtn1Click(); },
        [&] { screen.showLogin("AYILMAZ"); });
    EXPECT_EQ(prefilled, "AYILMAZ");
    EXPECT_EQ(focusAtStart, "Edit2");
    EXPECT_EQ(passwordAtStart, "");  // nothing left over from the last login
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(focusAfterEnter, "Edit2");
    EXPECT_EQ(screen.loginResult(), kLoginAccepted);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(find<QLineEdit>(screen, "Edit2")->text(), "");  // not kept after closing

    // Without a last user the name comes first.
    QString focusWithoutName;
    // The same dialog object, shown again without a name.
    whileShown(
        screen, [&] { focusWithoutName = focused(); }, [&] { screen.BitBtn1Click(); },
        [&] { screen.showLogin(QString()); });
    EXPECT_EQ(focusWithoutName, "Edit1");
    EXPECT_EQ(screen.loginResult(), kLoginQuit);
}

// -------------------------------------------------------- password change

class PasswordChangeTest : public LoginScreensTest {
protected:
    // Types the three passwords and presses F5; returns whether the screen
    // was still open afterwards and where the focus went.
    std::pair<bool, QString> change(bool saveEnabled, const QString& old, const QString& fresh,
                                    const QString& repeat) {
        // The fields are Edit2 for the old password, DBEdit3 for the new one and Edit1 for the
        // repeat.
        std::pair<bool, QString> after;
        whileShown(
            screen,
            [&] {
                type(screen, "Edit2", old);
                type(screen, "DBEdit3", fresh);
                type(screen, "Edit1", repeat);
                QTest::keyClick(&screen, Qt::Key_F5);
                // Read straight after F5. F6, the way out, comes only from the fallback when the
                // screen is still open.
                after = {screen.isVisible(), focused()};
            },
            [&] { QTest::keyClick(&screen, Qt::Key_F6); },
            [&] { tag = screen.showFor("AYILMAZ", saveEnabled); });
        return after;
    }

    // One screen per test; the refusal cases show it again and again.
    TFRMPASDEG screen{session};
    int tag = -1;
};

TEST_F(PasswordChangeTest, ShowsTheUserReadOnly) {
    // `prepare` fills the fields without showing the screen.
    screen.prepare("SOZTURK", true);
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit1")->text(), "SOZTURK");
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit2")->text(), QString::fromUtf8("Şükrü Öztürk"));
    for (const char* name : {"DBEdit1", "DBEdit2"}) EXPECT_TRUE(find<QLineEdit>(screen, name)->isReadOnly()) << name;
    for (const char* name : {"Edit2", "DBEdit3", "Edit1"}) {
        EXPECT_EQ(find<QLineEdit>(screen, name)->echoMode(), QLineEdit::Password) << name;
    }
    EXPECT_EQ(screen.windowTitle(), QString::fromUtf8("ŞİFRE DEĞİŞİKLİĞİ"));
}

TEST_F(PasswordChangeTest, RefusalsKeepTheScreenAndTheOldPassword) {
    struct Case {
        const char* why;
        QString old, fresh, repeat;
        const char* message;
        const char* focus;
    };
    const char* const kOldWrong = "ESKİ ŞİFRE HATALI..";
    const char* const kCheck = "ŞİFRENİZİ KONTROL EDİNİZ..";
    const std::vector<Case> cases{
        {"wrong old password", "4321", "5678", "5678", kOldWrong, "Edit2"},
        {"old password checked first", "4321", "5678", "8765", kOldWrong, "Edit2"},
        {"repeat differs", "1234", "5678", "5679", kCheck, "DBEdit3"},
        // The new password is cut at five characters; the repeat is not.
        {"repeat longer than five", "1234", "567890", "567890", kCheck, "DBEdit3"},
        {"empty new password", "1234", "", "", kCheck, "DBEdit3"},
    };
    // Every refusal must leave this committed form untouched.
    const QByteArray before = committedPassword("AYILMAZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        const auto [open, focus] = change(true, c.old, c.fresh, c.repeat);
        EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(open);
        EXPECT_EQ(focus, c.focus);
        // Tag 0 is what leaving with F6 gives.
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(committedPassword("AYILMAZ"), before);
    }
}

TEST_F(PasswordChangeTest, NewPasswordIsCommittedAtOnceAndLogsIn) {
    // "1234" matches, and the new password and repeat agree, so the save commits, the screen
    // closes and the tag is 1.
    const auto [open, focus] = change(true, "1234", "98765", "98765");
    EXPECT_FALSE(open);
    EXPECT_EQ(tag, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(committedPassword("AYILMAZ"), kStored98765);
    // Only the changed user's row is rewritten.
    EXPECT_EQ(committedPassword("SOZTURK"), kStoredTurkish);  // the other user's stays

    // A fresh login dialog sees the committed change: the old password is refused and the new one
    // accepted.
    TFRMPSSWD loginScreen(session);
    EXPECT_EQ(login(loginScreen, "AYILMAZ", "1234"), kLoginQuit);
    EXPECT_EQ(messages.last(), QStringLiteral(" YANLIŞ ŞİFRE "));
    EXPECT_EQ(login(loginScreen, "AYILMAZ", "98765"), kLoginAccepted);
}

TEST_F(PasswordChangeTest, NewPasswordTakesAtMostFiveCharacters) {
    // "5678901" is cut to "56789", which equals the repeat, so the save goes through with five
    // characters.
    const auto [open, focus] = change(true, "1234", "5678901", "56789");
    EXPECT_FALSE(open);
    EXPECT_EQ(committedPassword("AYILMAZ"), QByteArray("ACEGI"));  // 5+12, 6+13, 7+14, 8+15, 9+16
}

// With the right withheld, the save button is disabled and F5 is ignored without a message.
TEST_F(PasswordChangeTest, WithoutRightFiftyF5DoesNothing) {
    const auto [open, focus] = change(false, "1234", "5678", "5678");
    EXPECT_TRUE(open);
    EXPECT_FALSE(find<QPushButton>(screen, "BitBtn1")->isEnabled());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(tag, 0);  // left with F6
    EXPECT_EQ(committedPassword("AYILMAZ"), kStored1234);
}

// The trigger raises on every update of USERS, so saving fails inside the database.
TEST_F(PasswordChangeTest, DatabaseErrorIsShownAndTheScreenStays) {
    test::execute(db.db(), "CREATE EXCEPTION SIFRE_KILITLI 'Sifreler kilitli'");
    test::execute(db.db(),
                  "CREATE TRIGGER USERS_KILIT FOR USERS BEFORE UPDATE AS BEGIN EXCEPTION SIFRE_KILITLI; END");
    const auto [open, focus] = change(true, "1234", "5678", "5678");
    EXPECT_TRUE(open);
    EXPECT_EQ(tag, 0);
    ASSERT_EQ(messages.shown().size(), 1);
    // The message carries the database's own exception text.
    EXPECT_TRUE(messages.last().contains("Sifreler kilitli")) << messages.last().toStdString();
    EXPECT_EQ(committedPassword("AYILMAZ"), kStored1234);
}

// ------------------------------------------------------------ desk choice

class DeskChoiceTest : public test::ScreenTest {
protected:
    // Rows go in out of order (3, 1, 2), so the listing test shows the grid sorting them by VEZNO.
    void SetUp() override {
        test::ScreenTest::SetUp();
        test::execute(db.db(), "DELETE FROM VEZNE");
        for (const char* row : {"3,'Pazar Yeri Veznesi','C',7", "1,'Merkez Vezne','A',1520",
                                "2,'Su İşleri Veznesi','B',845"}) {
            test::execute(db.db(), std::string("INSERT INTO VEZNE(VEZNO,VEZNE,SERI,MAKNO) VALUES(") + row + ")");
        }
    }
    QTableWidget* grid() { return find<QTableWidget>(screen, "DBGrid1"); }
    void doubleClickRow(int row) {
        QTableWidget* g = grid();
        // Aims at the centre of the description cell of `row`.
        const QPoint at = g->visualItemRect(g->item(row, 1)).center();
        // As a mouse does it: the first click, then the double-click.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }

    TFRMVEZ screen{session};
};

TEST_F(DeskChoiceTest, ListsTheDesksInOrder) {
    // `prepare` fills the grid without showing the screen.
    screen.prepare(0);
    QTableWidget* g = grid();
    QStringList headers;
    for (int c = 0; c < g->columnCount(); ++c) headers << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers.join('|'), QString::fromUtf8("Vezne No|Vezne Açıklaması|Makbuz Seri|Makbuz No"));
    QStringList rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c) cells << g->item(r, c)->text();
        rows << cells.join('|');
    }
    EXPECT_EQ(rows, (QStringList{"1|Merkez Vezne|A|1520", QString::fromUtf8("2|Su İşleri Veznesi|B|845"),
                                 "3|Pazar Yeri Veznesi|C|7"}));
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(screen.windowTitle(), QString::fromUtf8("VEZNE SEÇİMİ"));
}

// `choose` returns the VEZNO of the row picked with F5 or a double-click, with tag 1. Esc returns
// the desk passed in, known or not, with tag 0.
TEST_F(DeskChoiceTest, ChoosesWithF5OrDoubleClickAndEscKeepsTheDesk) {
    struct Case {
        const char* why;
        int current;
        std::function<void()> act;
        int expected, tag;
    };
    // Builds an action that sends the keys, in order, to the grid.
    const auto keys = [this](std::vector<Qt::Key> ks) {
        return [this, ks] {
            for (Qt::Key k : ks) QTest::keyClick(grid(), k);
        };
    };
    // Rows are sorted, so row index n holds desk n + 1. From desk 1, two Downs reach row 2 (desk
    // 3), and a double-click on row 1 chooses desk 2.
    const std::vector<Case> cases{
        {"F5 on the current desk's row", 2, keys({Qt::Key_F5}), 2, 1},
        {"F5 after moving down", 1, keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_F5}), 3, 1},
        {"unknown current desk starts on the first row", 9, keys({Qt::Key_F5}), 1, 1},
        {"double-click on a row", 1, [this] { doubleClickRow(1); }, 2, 1},
        {"Esc after moving keeps the desk", 1, keys({Qt::Key_Down, Qt::Key_Escape}), 1, 0},
        {"Esc keeps even an unknown desk", 9, keys({Qt::Key_Escape}), 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int chosen = -1;
        bool closed = false;
        whileShown(
            screen,
            [&] {
                c.act();
                closed = !screen.isVisible();
            },
            [&] { screen.BitBtn2Click(); },
            [&] { chosen = screen.choose(c.current); });
        EXPECT_TRUE(closed);
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(screen.tag(), c.tag);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

// With the table emptied, F5 has no row to take, and Esc hands back the desk it was given.
TEST_F(DeskChoiceTest, NoDesksLeaveNothingToChoose) {
    test::execute(db.db(), "DELETE FROM VEZNE");
    int chosen = -1;
    bool openAfterF5 = false;
    whileShown(
        screen,
        [&] {
            QTest::keyClick(&screen, Qt::Key_F5);
            openAfterF5 = screen.isVisible();
            QTest::keyClick(&screen, Qt::Key_Escape);
        },
        [&] { screen.BitBtn2Click(); },
        [&] { chosen = screen.choose(4); });
    EXPECT_TRUE(openAfterF5);
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(screen.tag(), 0);
}

}  // namespace
}  // namespace mrx::app
