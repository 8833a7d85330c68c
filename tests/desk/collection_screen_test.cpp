// The collection screen driven offscreen on the demo municipality, looked at
// on the demo's own day, on the demo's record with open debts of every kind.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <set>

#include "admin/admin_screens.h"
#include "admin/frm_heslst.h"
#include "support/screen_fixture.h"
#include "common/clock.h"
#include "desk/debts/collection_screen_logic.h"
#include "desk/desk_test_support.h"
#include "desk/screens/collection_recorder.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thsgir.h"
#include "support/amount_texts.h"
#include "support/qt_print.h"
#include "support/screen_hooks.h"
#include "support/shown_texts.h"
#include "ui/date_edit.h"
#include "ui/screen_registry.h"

namespace mrx::desk {
namespace {

using mrx::test::find;
using mrx::test::whileShown;
using test::m;

constexpr int kPicked = 1;   // DBGrid1
constexpr int kOffered = 2;  // DBGrid2
constexpr int kAmount = 6;   // its "Tutar" column
constexpr int kThkNo = 4;    // its "Thk.No" column
constexpr int kChief = 3;    // SOZTURK: every key of the screen
constexpr int kCashier = 1;  // AYILMAZ: no "S" of right 21, no "D" of right 24

// An overdue water voucher of the demo's showcase record, the one with open
// debts of every kind: line vouchers, a line handed to enforcement, a
// restructured debt's instalments.
struct WaterVoucher {
    int TEKSICNO = 0, THKFISNO = 0, MUKNO = 0;
    QString ACIK;
};

class CollectionScreenTest : public testing::Test {
protected:
    void SetUp() override {
        admin::registerAdminScreens(ui::screens());  // the account list of a free line
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        session.readPrimaryKeyNames();
        session.run.SERI = QStringLiteral("A");
        session.run.MAKNO = 41;
        logIn(kChief);
        setTanim("GBHES='H'");  // surcharges of picked rows wait for the cashier
        voucher = waterVoucher();
        ASSERT_NE(voucher.TEKSICNO, 0);
    }
    void logIn(int usrno) {
        session.run.USRNO = usrno;
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), usrno);
    }
    void setTanim(const std::string& assignments) {
        test::exec(db.db(), "UPDATE TANIM SET " + assignments);
        session.TANIMOKU();
    }

    WaterVoucher waterVoucher();
    // One figure of the database (a statement of one row with the key :K),
    // read on a connection of its own as another desk would.
    template <typename Read>
    auto figure(const std::string& sql, int key, Read read) {
        data::Database other = db.attachAgain();
        data::Transaction tr(other);
        data::Statement st(tr, sql);
        st.bind("K", key).one();
        return read(st);
    }
    Money sum(const std::string& sql, int key) {
        return figure(sql, key, [](const data::Statement& st) { return st.money(0); });
    }
    int count(const std::string& sql, int key) {
        return figure(sql, key, [](const data::Statement& st) { return st.integer(0); });
    }

    // Shows the screen on `h`, runs `body` inside and leaves with "F6-Vazgeç"
    // when the body did not close it; returns the screen's outcome.
    int run(TFRMTAHSIL& screen, const HandOver& h, int tag, const std::function<void()>& body) {
        int outcome = -1;
        whileShown(screen, body, [&] { find<QPushButton>(screen, "BitBtn1")->click(); },
                   [&] { outcome = screen.showFor(h, tag); });
        return outcome;
    }
    [[nodiscard]] HandOver record() const { return {voucher.TEKSICNO, 0, false, QString(), 0, QDate()}; }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/tahsil-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
    WaterVoucher voucher;
    mrx::test::ScreenHooks hooks{messages, clock};
};

WaterVoucher CollectionScreenTest::waterVoucher() {
    data::Transaction tr(db.db());
    data::Statement st(tr,
                       "SELECT FIRST 1 T.TEKSICNO,T.THKFISNO,T.MUKNO,T.ACIK FROM TAHAK T WHERE T.TUR='1'"
                       " AND EXISTS (SELECT 1 FROM THKTHS H WHERE H.TEKSICNO=T.TEKSICNO AND H.THKFISNO=T.THKFISNO"
                       " AND H.THSFISNO=0 AND H.VTAR<'2026-12-13')"
                       " AND EXISTS (SELECT 1 FROM THKTHS L WHERE L.TEKSICNO=T.TEKSICNO AND L.YFISNO>0"
                       " AND L.THSFISNO=0) ORDER BY T.TEKSICNO,T.THKFISNO");
    if (!st.atMostOne()) return {};
    return {st.integer("TEKSICNO"), st.integer("THKFISNO"), st.integer("MUKNO"), st.text("ACIK")};
}

// The record's open accrual lines not handed to enforcement, and its offered
// rows: one per whole voucher, one per line of a line voucher, one per
// instalment.
const std::string kOpenLine = " H.THSFISNO=0 AND COALESCE(H.ICRANO,0)=0";
const std::string kAccrualLines =
    " FROM THKTHS H JOIN TAHAK T ON (T.THKFISNO=H.THKFISNO AND T.TEKSICNO=H.TEKSICNO) WHERE H.TEKSICNO=:K AND";
const std::string kOpenLines = "SELECT SUM(H.TUTAR+H.KDV)" + kAccrualLines + kOpenLine;
const std::string kOfferedRows =
    "SELECT (SELECT COUNT(DISTINCT H.THKFISNO)" + kAccrualLines + " T.THSDUR<>'A' AND" + kOpenLine + ")" +
    " + (SELECT COUNT(*)" + kAccrualLines + " T.THSDUR='A' AND" + kOpenLine +
    " AND COALESCE(H.YFISNO,0)=0 AND COALESCE(H.TAKFISNO,0)=0)" +
    " + (SELECT COUNT(*) FROM (SELECT DISTINCT H.THKFISNO,H.TAKNO,H.VTAR" + kAccrualLines + kOpenLine +
    " AND (H.YFISNO>0 OR H.TAKFISNO>0))) FROM RDB$DATABASE";
const std::string kVoucherLines = "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE THKFISNO=:K AND THSFISNO=0";
const std::string kVoucherLineCount = "SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=:K AND THSFISNO=0";

QString text(QWidget& screen, const char* label) { return find<QLabel>(screen, label)->text(); }
QTableWidget* grid(QWidget& screen, int which) {
    return find<QTableWidget>(screen, which == kPicked ? "DBGrid1" : "DBGrid2");
}
QAction* item(QWidget& screen, const char* name) { return find<QAction>(screen, name); }

// The row of the offered list showing `acik` of subscriber `mukno`; -1 when none.
int offeredRow(QWidget& screen, const QString& acik, int mukno) {
    QTableWidget* g = grid(screen, kOffered);
    for (int row = 0; row < g->rowCount(); ++row) {
        if (g->item(row, 5)->text() == acik && g->item(row, 1)->text() == QString::number(mukno)) return row;
    }
    return -1;
}

// The cashier's double-click, after the click that chose the row.
void doubleClick(QTableWidget* g, int row) {
    g->scrollToItem(g->item(row, 5));
    const QPoint at = g->visualItemRect(g->item(row, 5)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

// The screen active again after a dialog of its own closed (the offscreen
// platform activates no window by itself).
bool backTo(QWidget& screen) {
    screen.activateWindow();
    return QTest::qWaitForWindowActive(&screen);
}

// Runs `answer` on the next modal dialog of kind D once it is shown; the
// key or button that opens it comes after this call.
template <typename D>
void whenShown(QObject* context, std::function<void(D&)> answer) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(20);
}

// F3 with `amount` typed into the amount dialog and taken with F5; true once
// the screen has the keyboard again.
bool typeAmountToCollect(QWidget& screen, const char* amount) {
    whenShown<TFRMTHSGIR>(&screen, [amount](TFRMTHSGIR& dialog) {
        QTest::keyClicks(find<QLineEdit>(dialog, "Edit1"), amount);
        QTest::keyClick(&dialog, Qt::Key_F5);
    });
    QTest::keyClick(&screen, Qt::Key_F3);
    return backTo(screen);
}

// Opens a free line with F2 on the account found by `name` in the account
// list; the amount cell's editor is open afterwards.
bool chooseFreeLineAccount(QWidget& screen, const char* name) {
    whenShown<admin::TFRMHESLST>(&screen, [name](admin::TFRMHESLST& accounts) {
        QTest::keyClicks(find<QLineEdit>(accounts, "Edit1"), QString::fromUtf8(name));
        QTest::keyClick(&accounts, Qt::Key_F5);
    });
    QTest::keyClick(&screen, Qt::Key_F2);
    return backTo(screen);
}

// Types `amount` into the open editor and posts it with Enter (the grid
// takes the value once the event loop comes round); an amount the cell
// refuses keeps the editor open, and the cashier drops it with Esc.
void typeIntoEditor(const QString& amount) {
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor in the amount cell";
    editor->selectAll();
    if (amount.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);  // the cell cleared
    // Keys for what a keyboard types; other letters arrive as from an input method.
    for (const QChar c : amount) {
        if (c.unicode() < 128) {
            QTest::keyClick(editor, c.toLatin1());
        } else {
            editor->insert(c);
        }
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    if (QApplication::focusWidget() == editor) QTest::keyClick(editor, Qt::Key_Escape);
}

// Types `amount` into the "Tutar" cell of picked row `row`, as the cashier does.
void typeAmount(QTableWidget* g, int row, const QString& amount) {
    g->setFocus();
    g->setCurrentCell(row, kAmount);
    g->editItem(g->item(row, kAmount));
    typeIntoEditor(amount);
}

TEST_F(CollectionScreenTest, OpeningShowsTheRecordItsDebtsAndANewVoucher) {
    const Money open = sum(kOpenLines, voucher.TEKSICNO);
    const int rows = count(kOfferedRows, voucher.TEKSICNO);
    ASSERT_GT(rows, 1);
    const QString name = figure("SELECT ADI||' '||SOYADI FROM SICIL WHERE TEKSICNO=:K", voucher.TEKSICNO,
                                [](const data::Statement& st) { return st.text(0); });
    {
        data::Transaction tr(db.db());
        data::Statement address(tr, "UPDATE ADRES SET EMAH='Cumhuriyet Mah.',ECAD='Atatürk Cad.',EAPT='',"
                                    "EKAPI='12',EDAIRE='3' WHERE TEKSICNO=:K");
        ASSERT_EQ(address.bind("K", voucher.TEKSICNO).execute(), 1);
        tr.commit();
    }
    TFRMTAHSIL screen(session);
    bool openAfterEsc = false, openAfterClose = false;
    const int outcome = run(screen, record(), 0, [&] {
        EXPECT_EQ(screen.windowTitle(), QString::fromUtf8("TAHSİLAT İŞLEMLERİ"));
        EXPECT_EQ(text(screen, "STSICNO"), QString::number(voucher.TEKSICNO));
        EXPECT_EQ(text(screen, "STBILGI"), name);
        // Rebuilt for all subscribers; an empty apartment is left out.
        EXPECT_EQ(text(screen, "STADR"), QStringLiteral("Cumhuriyet Mah. Atatürk Cad. Kapı No:12 Daire No:3"));
        EXPECT_EQ(grid(screen, kOffered)->rowCount(), rows);
        // The principal of every open line is offered; the overdue water carries a surcharge.
        EXPECT_EQ(text(screen, "STANA"), formatMoney(open));
        EXPECT_NE(text(screen, "STGECTOP"), "0,00");
        EXPECT_EQ(parseMoney(text(screen, "STTHK")), *parseMoney(text(screen, "STANA")) +
                                                          *parseMoney(text(screen, "STGECTOP")));
        EXPECT_EQ(text(screen, "STTOP"), "0,00");
        EXPECT_EQ(grid(screen, kPicked)->rowCount(), 0);
        const RecordingInput v = screen.request(false).recording;
        EXPECT_EQ(find<QLineEdit>(screen, "EFISNO")->text(), "0");
        EXPECT_EQ(v.ETAR, QDate(2026, 12, 13));
        EXPECT_EQ(v.COTUR, 0);  // "Nakit"
        EXPECT_EQ(v.ESERI, "A");
        EXPECT_EQ(v.EDUZ, session.definitions.THS);
        EXPECT_EQ(text(screen, "LMAKNO"), "42");
        EXPECT_FALSE(find<QLabel>(screen, "LTT2")->isVisible());
        EXPECT_TRUE(find<QToolButton>(screen, "SpeedButton1")->isVisible());  // GBHES is not "E"
        QTest::keyClick(&screen, Qt::Key_Escape);
        openAfterEsc = screen.isVisible();
        screen.close();
        openAfterClose = screen.isVisible();
    });
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

TEST_F(CollectionScreenTest, PickingMovesTheTotalsAndAWholeVoucherLeavesTogether) {
    const Money lines = sum(kVoucherLines, voucher.THKFISNO);
    const int lineCount = count(kVoucherLineCount, voucher.THKFISNO);
    ASSERT_GT(lineCount, 1);
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        QTableWidget* offered = grid(screen, kOffered);
        QTableWidget* picked = grid(screen, kPicked);
        const int rows = offered->rowCount();
        const Money principal = *parseMoney(text(screen, "STANA"));
        const int row = offeredRow(screen, voucher.ACIK, voucher.MUKNO);
        ASSERT_GE(row, 0);
        doubleClick(offered, row);
        // Every open line of the water voucher, no surcharge until asked for.
        ASSERT_EQ(picked->rowCount(), lineCount);
        for (int r = 0; r < lineCount; ++r)
            EXPECT_EQ(picked->item(r, kThkNo)->text(), QString::number(voucher.THKFISNO));
        EXPECT_EQ(text(screen, "STTOP"), formatMoney(lines));
        EXPECT_EQ(screen.pickedTotals().TOPLAM(), lines);
        EXPECT_EQ(offered->rowCount(), rows - 1);
        EXPECT_EQ(text(screen, "STANA"), formatMoney(principal - lines));

        picked->setCurrentCell(1, 0);  // one line takes its voucher's other lines along
        item(screen, "KaytSil1")->trigger();
        EXPECT_EQ(picked->rowCount(), 0);
        EXPECT_EQ(offered->rowCount(), rows);
        EXPECT_EQ(text(screen, "STTOP"), "0,00");

        item(screen, "mnTahsilEt1")->trigger();
        EXPECT_EQ(offered->rowCount(), 0);
        EXPECT_EQ(text(screen, "STTHK"), "0,00");
        EXPECT_EQ(text(screen, "STTOP"), formatMoney(principal));
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

TEST_F(CollectionScreenTest, FreeLineFromTheAccountListTakesItsVatWhenTheAmountIsTyped) {
    setTanim("KDVSEK='H'");  // the account's own rate: 20 % on "Hafriyat Döküm Ücreti"
    TFRMTAHSIL screen(session);
    QStringList shown;
    run(screen, record(), 0, [&] {
        QTableWidget* picked = grid(screen, kPicked);
        ASSERT_TRUE(chooseFreeLineAccount(screen, "Hafriyat"));
        ASSERT_EQ(picked->rowCount(), 1);
        EXPECT_EQ(picked->item(0, 5)->text(), QString::fromUtf8("Hafriyat Döküm Ücreti"));
        // The editor is open on the amount; nothing to pay is not posted.
        typeIntoEditor("0");
        EXPECT_EQ(picked->rowCount(), 1);
        EXPECT_EQ(text(screen, "STTOP"), "0,00");
        typeAmount(picked, 0, "100");
        EXPECT_EQ(text(screen, "STTUT"), "100,00");
        EXPECT_EQ(text(screen, "STKDV"), "20,00");
        EXPECT_EQ(text(screen, "STTOP"), "120,00");
        typeAmount(picked, 0, "50");  // a new amount, its VAT again
        EXPECT_EQ(text(screen, "STKDV"), "10,00");

        // A picked accrual line keeps its amount.
        screen.DBGrid2DblClick();
        ASSERT_GT(picked->rowCount(), 1);
        const int accrual = picked->item(0, kThkNo)->text() == "0" ? 1 : 0;
        const QString before = picked->item(accrual, kAmount)->text();
        typeAmount(picked, accrual, "1");
        EXPECT_EQ(picked->item(accrual, kAmount)->text(), before);
        shown = messages.shown();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("DİKKAT! Tahsilat tutarı boş olamaz.."),
                                  QStringLiteral("DİKKAT! Tahakkuklu Tahsilat için Değişiklik Yapamazsınız.")}));
}

// An amount typed into a free line's cell and still in its editor at F5
// (no Enter) is the amount recorded: for the line waiting for its amount
// and for a line posted before.
TEST_F(CollectionScreenTest, F5RecordsTheFreeLineAmountStillInItsEditor) {
    setTanim("KDVSEK='H'");  // 20 % on "Hafriyat Döküm Ücreti"
    const std::string newest = " AND THSFISNO=(SELECT MAX(THSFISNO) FROM TAHSIL)";
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "waiting");
        messages.clear();
        TFRMTAHSIL screen(session);
        screen.setRecorder(collectionRecorder(session, {.choosePrinter = {}, .built = {}}));
        const int outcome = run(screen, record(), 0, [&] {
            ASSERT_TRUE(chooseFreeLineAccount(screen, "Hafriyat"));  // its amount's editor is open
            QWidget* editor = QApplication::focusWidget();
            if (posted) {
                typeIntoEditor("100");
                editor = mrx::test::typeIntoCell(grid(screen, kPicked), 0, kAmount, "50", mrx::test::OpenCell::Typing);
            } else {
                QTest::keyClicks(editor, "50");
            }
            QTest::keyClick(editor, Qt::Key_F5);
        });
        EXPECT_EQ(outcome, 1) << messages.shown().join('|').toStdString();
        EXPECT_EQ(sum("SELECT SUM(TUTAR) FROM TAHSIL WHERE TEKSICNO=:K" + newest, voucher.TEKSICNO), m("60,00"));
        EXPECT_EQ(sum("SELECT SUM(TUTAR) FROM THKTHS WHERE TEKSICNO=:K" + newest, voucher.TEKSICNO), m("50,00"));
    }
}

// An amount the picked list cannot take: said when the cell is left (Tab)
// and at F5; the editor stays open with the text and nothing is recorded,
// though debts are picked. Esc drops it.
TEST_F(CollectionScreenTest, ARefusedPickedAmountKeepsItsEditorAndStopsTheRecording) {
    struct Case {
        bool accrual;  // a picked accrual line, else the free line waiting for its amount
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {false, "0", "DİKKAT! Tahsilat tutarı boş olamaz.."},
        {false, "on", "DİKKAT! Tutar Hatalı.."},
        {false, "-5", "DİKKAT! Tutar Hatalı.."},
        {true, "1", "DİKKAT! Tahakkuklu Tahsilat için Değişiklik Yapamazsınız."},
    };
    TFRMTAHSIL screen(session);
    screen.setRecorder(collectionRecorder(session, {.choosePrinter = {}, .built = {}}));
    const int vouchers = count("SELECT COUNT(*) FROM TAHSIL WHERE TEKSICNO=:K", voucher.TEKSICNO);
    const int outcome = run(screen, record(), 0, [&] {
        screen.mnTahsilEt1Click();
        ASSERT_TRUE(chooseFreeLineAccount(screen, "Hafriyat"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTableWidget* picked = grid(screen, kPicked);
        const int free = picked->rowCount() - 1;
        ASSERT_EQ(picked->item(free, kAmount)->text(), QString());
        for (const Case& c : cases) {
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F5}) {
                SCOPED_TRACE(std::string(c.typed) + (key == Qt::Key_Tab ? " Tab" : " F5"));
                messages.clear();
                const QString typed = QString::fromUtf8(c.typed);
                QWidget* editor =
                    mrx::test::typeIntoCell(picked, c.accrual ? 0 : free, kAmount, typed, mrx::test::OpenCell::Typing);
                QTest::keyClick(editor, key);
                EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)});
                ASSERT_TRUE(screen.isVisible());
                ASSERT_TRUE(mrx::test::editorKept(picked, editor, typed));
                QTest::keyClick(editor, Qt::Key_Escape);
            }
        }
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE TEKSICNO=:K", voucher.TEKSICNO), vouchers);
}

TEST_F(CollectionScreenTest, ANewRowTypedIntoThePickedListAsksForItsAccount) {
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        QTableWidget* picked = grid(screen, kPicked);
        // Insert in the empty list, then the down arrow below the last row: each opens the account list.
        for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Down}) {
            SCOPED_TRACE(key);
            whenShown<admin::TFRMHESLST>(&screen, [](admin::TFRMHESLST& accounts) {
                QTest::keyClicks(find<QLineEdit>(accounts, "Edit1"), "Hafriyat");
                QTest::keyClick(&accounts, Qt::Key_F5);
            });
            picked->setFocus();
            QTest::keyClick(picked, key);
            ASSERT_TRUE(backTo(screen));
            const int row = picked->rowCount() - 1;
            EXPECT_EQ(picked->item(row, 5)->text(), QString::fromUtf8("Hafriyat Döküm Ücreti"));
            typeIntoEditor("10");
            ASSERT_EQ(picked->rowCount(), row + 1);
            EXPECT_EQ(picked->item(row, kThkNo)->text(), "0");
        }
        EXPECT_EQ(text(screen, "STTUT"), "20,00");
        // Inside the list the down arrow only moves.
        picked->setCurrentCell(0, 0);
        QTest::keyClick(picked, Qt::Key_Down);
        EXPECT_EQ(picked->currentRow(), 1);
        EXPECT_EQ(picked->rowCount(), 2);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

TEST_F(CollectionScreenTest, SurchargesResetOnlyWhenTheCashierSaysYes) {
    setTanim("GBHES='E'");  // picked rows carry their surcharge at once
    TFRMTAHSIL screen(session);
    const QString question = QStringLiteral("DİKKAT!  Tüm Gecikme Bedelleri Sıfırlanacaktır. Onaylıyormusunuz");
    run(screen, record(), 0, [&] {
        EXPECT_FALSE(find<QToolButton>(screen, "SpeedButton1")->isVisible());
        const QString surcharge = text(screen, "STGECTOP");
        EXPECT_NE(surcharge, "0,00");
        item(screen, "mnTahsilEt1")->trigger();
        EXPECT_EQ(text(screen, "STGEC"), surcharge);
        messages.queueAnswer(false);
        item(screen, "GecikmeSfrla1")->trigger();
        EXPECT_EQ(text(screen, "STGEC"), surcharge);
        messages.queueAnswer(true);
        item(screen, "GecikmeSfrla1")->trigger();
        EXPECT_EQ(text(screen, "STGEC"), "0,00");
        EXPECT_EQ(screen.pickedTotals().GEC, Money());
    });
    EXPECT_EQ(messages.asked(), (QStringList{question, question}));
}

TEST_F(CollectionScreenTest, AmountToCollectShowsItsLabel) {
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        ASSERT_TRUE(typeAmountToCollect(screen, "150,5"));
        EXPECT_TRUE(find<QLabel>(screen, "LTT1")->isVisible());
        EXPECT_TRUE(find<QLabel>(screen, "LTT2")->isVisible());
        EXPECT_EQ(text(screen, "LTT2"), QString::fromUtf8("Kısmi Tahsilat: 150,50"));
        EXPECT_EQ(screen.request(false).recording.THSTUTAR, m("150,50"));

        // A new set of picked rows is paid whole: the old amount never carries over.
        item(screen, "mnTahsilEt1")->trigger();
        EXPECT_EQ(screen.request(false).recording.THSTUTAR, Money());
        EXPECT_FALSE(find<QLabel>(screen, "LTT2")->isVisible());
        ASSERT_TRUE(typeAmountToCollect(screen, "10"));
        EXPECT_EQ(screen.request(false).recording.THSTUTAR, m("10,00"));
        QTableWidget* picked = grid(screen, kPicked);
        picked->setCurrentCell(0, 0);
        item(screen, "KaytSil1")->trigger();
        EXPECT_EQ(screen.request(false).recording.THSTUTAR, Money());
    });
}

// Picking by keyboard alone: the screen opens on the picked rows, Tab goes
// to the offered list, Enter and Space pick the current row there and give
// a picked row back.
TEST_F(CollectionScreenTest, TheKeyboardPicksAndGivesBack) {
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        ASSERT_TRUE(backTo(screen));
        QTableWidget* offered = grid(screen, kOffered);
        QTableWidget* picked = grid(screen, kPicked);
        EXPECT_EQ(QApplication::focusWidget(), picked);
        const int rows = offered->rowCount();
        ASSERT_GT(rows, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), offered);
        QTest::keyClick(offered, Qt::Key_Return);
        const int afterFirst = picked->rowCount();
        EXPECT_GT(afterFirst, 0);
        EXPECT_EQ(offered->rowCount(), rows - 1);
        QTest::keyClick(offered, Qt::Key_Down);
        QTest::keyClick(offered, Qt::Key_Space);
        EXPECT_GT(picked->rowCount(), afterFirst);
        EXPECT_EQ(offered->rowCount(), rows - 2);

        QTest::keyClick(offered, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), picked);
        picked->setCurrentCell(picked->rowCount() - 1, 0);
        QTest::keyClick(picked, Qt::Key_Return);
        EXPECT_EQ(offered->rowCount(), rows - 1);
        EXPECT_EQ(picked->rowCount(), afterFirst);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

// "Fiş Tarihi" with a day that does not exist: leaving it is refused, and
// F7 pressed from it says so before anything else and leaves the focus there.
TEST_F(CollectionScreenTest, AnImpossibleVoucherDateIsRefusedWhereItIsTyped) {
    TFRMTAHSIL screen(session);
    const QStringList badDate{QString::fromUtf8(ui::kBadDate)};
    run(screen, record(), 0, [&] {
        ASSERT_TRUE(backTo(screen));
        item(screen, "mnTahsilEt1")->trigger();
        auto* date = find<QLineEdit>(screen, "ETAR");
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, "31022026");
        messages.clear();
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(messages.shown(), badDate);
        EXPECT_EQ(QApplication::focusWidget(), date);
        messages.clear();
        QTest::keyClick(date, Qt::Key_F7);
        EXPECT_EQ(messages.shown(), badDate);
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_TRUE(screen.isVisible());
    });
}

// The amount to collect (F3) and a free line's amount read the one table of
// amount texts: a Turkish amount is taken, anything else is refused with
// "DİKKAT! Tutar Hatalı.." (a negative amount to collect with "DİKKAT! Tutar
// sıfırdan büyük olmalıdır..") and changes nothing. The keypad's decimal key
// types the comma in both.
TEST_F(CollectionScreenTest, AmountFieldsTakeTurkishAmountsOnly) {
    setTanim("KDVSEK='H'");
    TFRMTAHSIL screen(session);
    const QString refusal = QString::fromUtf8(kAmountUnreadable);
    const QString nothingToPay = QStringLiteral("DİKKAT! Tahsilat tutarı boş olamaz..");
    const QString notPositive = QStringLiteral("DİKKAT! Tutar sıfırdan büyük olmalıdır..");
    // Pastes `text` into the F3 box and confirms; a refused text is left with F6.
    const auto amountToCollect = [&](const QString& text, const std::function<void(QLineEdit*)>& type) {
        whenShown<TFRMTHSGIR>(&screen, [&](TFRMTHSGIR& dialog) {
            QLineEdit* box = find<QLineEdit>(dialog, "Edit1");
            box->setText(text);
            if (type) type(box);
            QTest::keyClick(&dialog, Qt::Key_F5);
            if (dialog.isVisible()) QTest::keyClick(&dialog, Qt::Key_F6);
        });
        QTest::keyClick(&screen, Qt::Key_F3);
        return backTo(screen);
    };
    run(screen, record(), 0, [&] {
        for (const mrx::test::AmountText& t : mrx::test::amountTexts()) {
            SCOPED_TRACE(std::string("F3 <- \"") + t.text + "\": " + t.why);
            messages.clear();
            const Money before = screen.request(false).recording.THSTUTAR;
            ASSERT_TRUE(amountToCollect(QString::fromUtf8(t.text), {}));
            if (mrx::test::isBlankText(t.text)) {
                EXPECT_EQ(screen.request(false).recording.THSTUTAR, Money());  // everything picked
                EXPECT_TRUE(messages.shown().isEmpty());
            } else if (t.units && *t.units >= 0) {
                EXPECT_EQ(screen.request(false).recording.THSTUTAR, Money::fromUnits(*t.units));
                EXPECT_TRUE(messages.shown().isEmpty());
            } else {
                EXPECT_EQ(screen.request(false).recording.THSTUTAR, before);
                const bool negative = t.units && *t.units < 0;
                EXPECT_EQ(messages.shown(), QStringList{negative ? notPositive : refusal});
            }
        }
        ASSERT_TRUE(amountToCollect(QString(), [](QLineEdit* box) {
            QTest::keyClicks(box, "150");
            QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
            QTest::keyClicks(box, "5");
        }));
        EXPECT_EQ(screen.request(false).recording.THSTUTAR, m("150,50"));

        QTableWidget* picked = grid(screen, kPicked);
        ASSERT_TRUE(chooseFreeLineAccount(screen, "Hafriyat"));
        typeIntoEditor("100");
        ASSERT_EQ(picked->rowCount(), 1);
        // The amount columns are floating: they keep every kuruş below 90 trillion lira.
        constexpr std::int64_t kStoredExactly = 90'000'000'000'000LL * Money::kUnitsPerLira;
        for (const mrx::test::AmountText& t : mrx::test::amountTexts()) {
            if (t.units && *t.units > kStoredExactly) continue;
            SCOPED_TRACE(std::string("free line <- \"") + t.text + "\": " + t.why);
            messages.clear();
            const QString before = text(screen, "STTUT");
            typeAmount(picked, 0, QString::fromUtf8(t.text));
            if (t.units && *t.units > 0) {
                EXPECT_EQ(text(screen, "STTUT"), formatMoney(Money::fromUnits(*t.units)));
                EXPECT_TRUE(messages.shown().isEmpty());
            } else {
                EXPECT_EQ(text(screen, "STTUT"), before);
                // A negative amount is no amount a cell takes.
                const bool nothing = mrx::test::isBlankText(t.text) || (t.units && *t.units == 0);
                EXPECT_EQ(messages.shown(), QStringList{nothing ? nothingToPay : refusal});
            }
        }
        picked->setFocus();
        picked->setCurrentCell(0, kAmount);
        picked->editItem(picked->item(0, kAmount));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "75");
        QTest::keyClick(editor, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(editor, "25");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(text(screen, "STTUT"), "75,25");
    });
}

TEST_F(CollectionScreenTest, LeavingDeletesTheWorkRowsOfItsNumber) {
    const std::string offered = "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:K";
    const std::string picked = "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:K";
    struct Case {
        const char* why;
        bool recorder;
        Qt::Key key;
        int outcome;
    };
    const Case cases[] = {
        {"F6 rolls back and leaves", false, Qt::Key_F6, 0},
        {"a saved collection closes the screen", true, Qt::Key_F5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TFRMTAHSIL screen(session);
        bool printed = true;
        if (c.recorder) {
            screen.setRecorder([&](QWidget&, const CollectionRequest& request) {
                printed = request.print;
                CollectionResult closed;
                closed.then = CollectionResult::Then::Close;
                return closed;
            });
        }
        int gecno = 0;
        const int outcome = run(screen, record(), 0, [&] {
            gecno = screen.request(false).recording.GECNO;
            item(screen, "mnTahsilEt1")->trigger();
            // Committed, as a save or the entry screen's refresh does: others see them now.
            session.IBTransaction1().commitRetaining();
            EXPECT_GT(count(offered, gecno), 0);
            EXPECT_GT(count(picked, gecno), 0);
            QTest::keyClick(&screen, c.key);
            EXPECT_FALSE(screen.isVisible());
        });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(screen.request(false).recording.GECNO, 0);
        EXPECT_EQ(printed, !c.recorder);  // F5 records without printing
        session.IBTransaction1().commitRetaining();
        EXPECT_EQ(count(offered, gecno), 0);
        EXPECT_EQ(count(picked, gecno), 0);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

// F5 and F7 hand the recorder the screen as it stands: the key decides the
// number drawn and, with the form-defined layout, the debt left read for the
// receipt; the rest is what the screen shows and has ticked.
TEST_F(CollectionScreenTest, RecordingKeysHandTheRecorderWhatTheScreenHolds) {
    struct Case {
        const char* why;
        bool variant;
        const char* BFORM;
        bool print;
        bool onForm;  // "Matbu Yazdır" left ticked
        bool remainingDebt;
    };
    const Case cases[] = {
        {"F5 on the form-defined layout", false, "F", false, true, false},
        {"F7 on the form-defined layout", false, "F", true, true, true},
        {"F7 on the plain layout, printed on no form", false, "", true, false, false},
        {"F7 on the older screen", true, "F", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        session.definitions.BFORM = QString::fromLatin1(c.BFORM);
        TFRMTAHSIL screen(session, {.variant = c.variant});
        std::optional<CollectionRequest> handed;
        screen.setRecorder([&](QWidget&, const CollectionRequest& request) {
            handed = request;
            return CollectionResult{};  // refused without a word: the screen stays
        });
        screen.prepare(record(), 0);
        screen.mnTahsilEt1Click();
        whenShown<TFRMTHSGIR>(&screen, [](TFRMTHSGIR& amount) {
            QTest::keyClicks(find<QLineEdit>(amount, "Edit1"), "10");
            QTest::keyClick(&amount, Qt::Key_F5);
        });
        screen.TUTARGIRClick();
        find<QCheckBox>(screen, "CB1")->setChecked(c.onForm);
        find<QCheckBox>(screen, "CheckBox1")->setChecked(false);
        find<QLineEdit>(screen, "EMAKNO")->setText(QStringLiteral("  77 "));
        const int gecno = screen.request(false).recording.GECNO;
        ASSERT_NE(gecno, 0);
        c.print ? screen.BitBtn3Click() : screen.BitBtn2Click();

        ASSERT_TRUE(handed.has_value());
        const RecordingInput& in = handed->recording;
        EXPECT_EQ(handed->print, c.print);
        EXPECT_EQ(in.allocate, c.print);
        EXPECT_EQ(in.readRemainingDebt, c.remainingDebt);
        EXPECT_EQ(in.variant, c.variant);
        EXPECT_EQ(in.GECNO, gecno);
        EXPECT_EQ(in.Tag, 0);
        EXPECT_EQ(in.rememberedMAKNO, 0);
        EXPECT_EQ(in.handOver.THSTEKSICNO, voucher.TEKSICNO);
        EXPECT_EQ(in.THSTUTAR, m("10,00"));  // a partial payment
        EXPECT_EQ(in.EMAKNO, QStringLiteral("77"));
        EXPECT_EQ(in.ETAR, QDate(2026, 12, 13));
        EXPECT_EQ(in.ESERI, QStringLiteral("A"));
        EXPECT_EQ(in.EDUZ, session.definitions.THS);
        EXPECT_EQ(handed->STBILGI, text(screen, "STBILGI"));
        EXPECT_EQ(handed->STSICNO, text(screen, "STSICNO"));
        EXPECT_EQ(handed->STADR, text(screen, "STADR"));
        EXPECT_EQ(handed->printOnForm, c.onForm);
        EXPECT_FALSE(handed->choosePrinter);
        EXPECT_EQ(handed->CBGRP.visible, !find<QCheckBox>(screen, "CBGRP")->isHidden());
        EXPECT_EQ(handed->CBGRP.checked, find<QCheckBox>(screen, "CBGRP")->isChecked());
        // Nothing came back: the screen keeps its work and says nothing.
        EXPECT_EQ(screen.request(false).recording.GECNO, gecno);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
        screen.BitBtn1Click();
    }
}

TEST_F(CollectionScreenTest, RecordingKeysWithoutARecorderSayTheyAreNotReady) {
    TFRMTAHSIL screen(session);
    bool open = false;
    run(screen, record(), 0, [&] {
        QTest::keyClick(&screen, Qt::Key_F5);
        QTest::keyClick(&screen, Qt::Key_F7);
        open = screen.isVisible();
    });
    EXPECT_TRUE(open);
    const QString notReady = QStringLiteral("DİKKAT! Bu ekran henüz kullanıma açılmadı..");
    EXPECT_EQ(messages.shown(), (QStringList{notReady, notReady}));
}

// Right 21 governs "F5-Kayıt" (K) and "Kayıt Sil" (S); right 24 (D) the
// surcharge items, except on the older screen.
TEST_F(CollectionScreenTest, RightsOfTheUserGovernTheKeys) {
    struct Case {
        const char* why;
        int usrno;
        bool variant;
        bool unpick, surcharge;
    };
    const Case cases[] = {
        {"chief", kChief, false, true, true},
        {"cashier", kCashier, false, false, false},
        {"cashier on the older screen", kCashier, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        logIn(c.usrno);
        TFRMTAHSIL screen(session, {.variant = c.variant});
        screen.prepare(record(), 0);
        EXPECT_TRUE(find<QPushButton>(screen, "BitBtn2")->isEnabled());
        EXPECT_EQ(item(screen, "KaytSil1")->isEnabled(), c.unpick);
        EXPECT_EQ(item(screen, "GecikmeBedeli1")->isEnabled(), c.surcharge);
        EXPECT_EQ(item(screen, "GecikmeSfrla1")->isEnabled(), c.surcharge);
    }
}

TEST_F(CollectionScreenTest, OlderScreenPicksWithoutTheGuardAndFiltersByVoucherYear) {
    std::set<int> years;
    {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT TARIH FROM TAHAK WHERE TEKSICNO=:T AND MUKNO=:M");
        st.bind("T", voucher.TEKSICNO).bind("M", voucher.MUKNO);
        while (st.next()) years.insert(st.date(0).year());
    }
    QStringList items{QStringLiteral("Tümü")};
    for (int year : years) items << QString::number(year);
    TFRMTAHSIL screen(session, {.variant = true});
    EXPECT_EQ(screen.objectName(), "FRMTAHSIL1");
    EXPECT_EQ(screen.findChild<QLineEdit*>("EDYIL"), nullptr);
    HandOver h = record();
    h.THSMUKNO = voucher.MUKNO;
    run(screen, h, 0, [&] {
        auto* year = find<QComboBox>(screen, "CBYIL");
        QStringList shown;
        for (int i = 0; i < year->count(); ++i) shown << year->itemText(i);
        EXPECT_EQ(shown, items);
        year->setCurrentIndex(year->count() - 1);
        QTableWidget* offered = grid(screen, kOffered);
        ASSERT_GT(offered->rowCount(), 0);
        for (int r = 0; r < offered->rowCount(); ++r) EXPECT_EQ(offered->item(r, 2)->text(), items.last());
        year->setCurrentIndex(0);
        // The rows carry no registry number, and are picked all the same.
        EXPECT_EQ(count("SELECT COUNT(*) FROM GECTHK WHERE USRNO=:K AND TUT3 IS NOT NULL", screen.request(false).recording.GECNO), 0);
        // "Tahakkuk Yazdır" hands the printout the rows offered now, under
        // the screen's header.
        static QVariantMap handed;
        ui::screens().add(QStringLiteral("TQRBORCDOK1"), [](QWidget*, const ui::ScreenContext& c) {
            handed = c.values;
            return 0;
        });
        find<QPushButton>(screen, "BTTHKYAZ")->click();
        EXPECT_EQ(handed.value("ROWS").value<std::vector<OfferedListRow>>().size(),
                  static_cast<std::size_t>(offered->rowCount()));
        EXPECT_EQ(handed.value("STSICNO").toString(), QString::number(voucher.TEKSICNO));
        EXPECT_EQ(handed.value("STABN").toString(), QStringLiteral("TÜMÜ"));
        item(screen, "mnTahsilEt1")->trigger();
        EXPECT_EQ(offered->rowCount(), 0);
        find<QPushButton>(screen, "BTTHKYAZ")->click();
        EXPECT_TRUE(handed.value("ROWS").value<std::vector<OfferedListRow>>().empty());
    });
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(CollectionScreenTest, ChangingAVoucherOffersOnlyItsFields) {
    int thsfisno = 0, teksicno = 0, makno = 0;
    {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT FIRST 1 THSFISNO,TEKSICNO,MAKNO FROM TAHSIL WHERE THSTUR='N' AND IRSNO=0"
                               " AND EXISTS (SELECT 1 FROM THKTHS H WHERE H.THSFISNO=TAHSIL.THSFISNO"
                               " AND H.THKFISNO>0) ORDER BY THSFISNO DESC");
        st.one();
        thsfisno = st.integer(0);
        teksicno = st.integer(1);
        makno = st.integer(2);
    }
    const int lines = count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=:K", thsfisno);
    TFRMTAHSIL screen(session);
    run(screen, {teksicno, 0, false, QString(), thsfisno, QDate()}, 1, [&] {
        EXPECT_FALSE(grid(screen, kPicked)->isEnabled());
        EXPECT_FALSE(grid(screen, kOffered)->isEnabled());
        EXPECT_FALSE(find<QPushButton>(screen, "BitBtn5")->isEnabled());
        EXPECT_EQ(grid(screen, kPicked)->rowCount(), lines);
        // Nothing that moves an amount: no surcharges recomputed, no amount to collect.
        // (The screen's own rows, read in its transaction.)
        const auto pickedSum = [&] {
            data::Statement st(session.IBTransaction1(), "SELECT SUM(TUTAR+KDV+GEC) FROM GECTHS WHERE USRNO=:G");
            st.bind("G", screen.request(false).recording.GECNO).one();
            return st.money(0);
        };
        const Money before = pickedSum();
        ASSERT_GT(before, Money());
        auto* compute = find<QToolButton>(screen, "SpeedButton1");
        EXPECT_FALSE(compute->isEnabled());
        compute->click();
        bool asked = false;
        whenShown<TFRMTHSGIR>(&screen, [&](TFRMTHSGIR& amount) {
            asked = true;
            QTest::keyClicks(find<QLineEdit>(amount, "Edit1"), "1,00");
            QTest::keyClick(&amount, Qt::Key_F5);
        });
        QTest::keyClick(&screen, Qt::Key_F3);
        QTest::qWait(100);
        EXPECT_FALSE(asked);
        EXPECT_TRUE(screen.request(false).recording.THSTUTAR.isZero());
        EXPECT_EQ(pickedSum(), before);
        EXPECT_EQ(find<QLineEdit>(screen, "EFISNO")->text(), QString::number(thsfisno));
        const RecordingInput in = screen.request(false).recording;
        EXPECT_EQ(in.EMAKNO, QString::number(makno));
        EXPECT_EQ(in.rememberedMAKNO, makno);
        EXPECT_EQ(in.Tag, 1);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");

    // A voucher that cannot be read closes the screen before it is shown.
    TFRMTAHSIL other(session);
    EXPECT_EQ(other.showFor({teksicno, 0, false, QString(), 99999999, QDate()}, 1), 0);
    EXPECT_EQ(other.request(false).recording.GECNO, 0);
    EXPECT_EQ(messages.last(), QStringLiteral("Dikkat bir hata oluştu..."));
}

TEST(CollectionScreenTexts, RevenueTypesAndLoadErrors) {
    struct Case {
        const char* tur;
        RevenueColumn column;
        bool variant;
        const char* want;
    };
    const Case cases[] = {
        {"2", RevenueColumn::Offered, false, "Eml."},   {"2", RevenueColumn::Offered, true, "Emlak"},
        {"7", RevenueColumn::Offered, false, "Slm"},    {"7", RevenueColumn::Offered, true, "Sulama"},
        {"5", RevenueColumn::Picked, false, "Ç.t.v."},  {"7", RevenueColumn::Picked, false, "7"},  // no text
        {"0", RevenueColumn::Offered, false, "0"},      {"6", RevenueColumn::Picked, true, "G.t.t."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(revenueTypeText(QString::fromLatin1(c.tur), c.column, c.variant), QString::fromUtf8(c.want))
            << c.tur << (c.variant ? " older" : "");
    }
    const QString error = QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu (2)\nlock conflict");
    EXPECT_EQ(loadErrorText(error, false), error);
    EXPECT_EQ(loadErrorText(error, true), QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu\nlock conflict"));
    EXPECT_EQ(numberCaption(2), " Makbuz No");
    EXPECT_EQ(numberCaption(3), " Belge No");
}

// Picking and giving back rows by mouse and keyboard leaves the window and
// both lists as the screen laid them out: rows never move under the mouse.
TEST_F(CollectionScreenTest, PicksKeepTheLayoutSteady) {
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        ASSERT_TRUE(backTo(screen));
        QTableWidget* offered = grid(screen, kOffered);
        QTableWidget* picked = grid(screen, kPicked);
        const auto sizes = [&] { return std::vector<QSize>{screen.size(), offered->size(), picked->size()}; };
        const std::vector<QSize> opened = sizes();
        ASSERT_GT(offered->rowCount(), 3);
        for (int row = 0; row < offered->rowCount(); ++row) {  // whole vouchers and single lines in turn
            QTest::mouseClick(offered->viewport(), Qt::LeftButton, {},
                              offered->visualItemRect(offered->item(row, 5)).center());
            QApplication::processEvents();
            EXPECT_EQ(sizes(), opened) << "after a click on offered row " << row;
        }
        for (int pick = 0; pick < 3; ++pick) {
            doubleClick(offered, offered->rowCount() - 1);
            QApplication::processEvents();
            EXPECT_EQ(sizes(), opened) << "after pick " << pick;
        }
        ASSERT_GT(picked->rowCount(), 0);
        while (picked->rowCount() > 0) {
            picked->setFocus();
            picked->setCurrentCell(0, 0);
            QTest::keyClick(picked, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(sizes(), opened) << "after giving back, " << picked->rowCount() << " picked left";
        }
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

// Each total under the picked list wears its caption and stands under the
// column it adds up, also after the window is widened.
TEST_F(CollectionScreenTest, PickedTotalsStandUnderTheirColumns) {
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        ASSERT_TRUE(backTo(screen));
        QTableWidget* picked = grid(screen, kPicked);
        doubleClick(grid(screen, kOffered), 0);
        const struct {
            const char* total;
            int column;
            const char* caption;
        } totals[] = {{"STTUT", 6, "Tutar Toplamı"},
                      {"STKDV", 7, "KDV Toplamı"},
                      {"STGEC", 8, "Gecikme Toplamı"},
                      {"STTOP", 9, " Genel Toplamı"}};
        for (const int width : {screen.width(), screen.width() + 160}) {
            screen.resize(width, screen.height());
            QApplication::processEvents();
            for (const auto& t : totals) {
                auto* total = find<QLabel>(screen, t.total);
                QLabel* caption = nullptr;
                for (QLabel* label : screen.findChildren<QLabel*>()) {
                    if (label->buddy() == total) caption = label;
                }
                ASSERT_NE(caption, nullptr) << t.total;
                EXPECT_EQ(caption->text(), QString::fromUtf8(t.caption));
                const int column = picked->viewport()->mapTo(&screen, QPoint(0, 0)).x() +
                                   picked->horizontalHeader()->sectionViewportPosition(t.column);
                EXPECT_EQ(total->mapTo(&screen, QPoint(0, 0)).x(), column) << t.total << " at width " << width;
                EXPECT_EQ(total->width(), picked->columnWidth(t.column)) << t.total;
                EXPECT_TRUE(total->isVisible());
            }
        }
        EXPECT_NE(text(screen, "STTOP"), "0,00");
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

// What is collected stands whole in the window: every total with its
// caption and the typed partial amount, at the smallest size the screen
// opens at and at the size it opens at on a display of 1600 x 1000, where
// the picked list shows eight rows or more.
TEST_F(CollectionScreenTest, TotalsAndTheTypedAmountStandWholeAtTwoSizes) {
    TFRMTAHSIL screen(session);
    run(screen, record(), 0, [&] {
        ASSERT_TRUE(backTo(screen));
        item(screen, "mnTahsilEt1")->trigger();
        ASSERT_TRUE(typeAmountToCollect(screen, "10"));
        ASSERT_TRUE(find<QLabel>(screen, "LTT2")->isVisible());
        QTableWidget* picked = grid(screen, kPicked);
        const QSize smallest = screen.size();  // the offscreen display is smaller than the screen
        const QSize usual = ui::openingSize(smallest, QSize(1600, 1000));
        for (const QSize size : {smallest, usual}) {
            screen.resize(size);
            QApplication::processEvents();
            EXPECT_EQ(mrx::test::clippedLabels(screen), QStringList()) << size.width() << " x " << size.height();
        }
        EXPECT_GE(picked->viewport()->height(), 8 * picked->verticalHeader()->defaultSectionSize());
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ");
}

}  // namespace
}  // namespace mrx::desk
