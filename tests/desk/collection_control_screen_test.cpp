// The collection control screen on the demo municipality, offscreen: its
// list, what a double-click hands the correction screens, its openers, the
// way out, and the road "Tahsilat Kontrol" → double-click → correction.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

#include "common/clock.h"
#include "desk/control/collection_control.h"
#include "desk/desk_test_support.h"
#include "desk/screens/desk_screens.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thskont.h"
#include "desk/screens/frm_thslst.h"
#include "reports/screens/frm_thslist2.h"
#include "session/session.h"
#include "support/collection_control_oracle.h"
#include "support/screen_fixture.h"
#include "support/test_db.h"
#include "ui/screen_registry.h"

namespace mrx::desk {
namespace {

using mrx::test::find;
using mrx::test::whenShown;

// Drives the collection control screen offscreen against the demo municipality. Each test alters
// one collection voucher, or adds rows of its own, so that the control has something to report.
// The fixture fixes the clock, connects a session as user 3 with that user's rights, and records
// every message. The tests check the grid and its texts, what a double-click passes to the
// correction screens registered under their names, and which keys close the screen and remove its
// work rows. They also cover how the day and dispatch lists pass their vouchers, the full road
// through a correction, and the release of marks whose dispatch is missing.
constexpr int kChief = 3;  // SOZTURK: every key of the collection screen

// A normal collection of the demo that a desk may still change: paid in
// cash at a desk, not transferred, with more than nothing on it.
struct DemoVoucher {
    int THSFISNO = 0;
    int TEKSICNO = 0;
    // The voucher's date; the road test opens the day list on it, and the grid shows it in its
    // date column.
    QDate TARIH;
};

class ControlScreen : public testing::Test {
protected:
    // The order matters: the session must be connected and its key names read before the user and
    // rights are set, and the definitions are reread only after GBHES is written.
    void SetUp() override {
        setProgramClock(&clock);
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        session.readPrimaryKeyNames();
        session.run.USRNO = kChief;
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), kChief);
        // TANIMOKU below rereads the definitions, so without it the session would keep the value
        // read at connection.
        test::exec(db.db(), "UPDATE TANIM SET GBHES='H'");
        session.TANIMOKU();
        ui::setMessages(&messages);
    }
    // Both hooks point at fixture members, so they are cleared before those members are destroyed.
    void TearDown() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }

    // Picks the newest voucher that a desk may still change, with ties broken by the lowest
    // voucher number, so every test that calls this gets the same voucher from the same demo. The
    // NOT EXISTS keeps only vouchers whose rows all share one revenue type.
    DemoVoucher changeable() {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr,
                           "SELECT FIRST 1 THSFISNO,TEKSICNO,TARIH FROM TAHSIL T WHERE THSTUR='N' AND ODTUR='N' AND"
                           " VEZ='E' AND TUR IN ('2','6') AND TUTAR>0 AND COALESCE(IRSNO,0)=0 AND NOT EXISTS (SELECT 1"
                           " FROM TAHSIL O WHERE O.THSFISNO=T.THSFISNO AND O.TUR<>T.TUR) ORDER BY TARIH DESC,THSFISNO");
        st.one();
        return {st.integer(0), st.integer(1), st.date(2)};
    }

    // The rows of the control's grid as shown.
    static QStringList shown(TFRMTHSKONT& screen) {
        // Each grid row comes back as its cells joined by '|', which is the form the assertions
        // below compare against.
        return mrx::test::gridRows(*find<QTableWidget>(screen, "DBGrid1"));
    }
    // Searches the screen's row data by voucher number and returns -1 when the voucher is absent.
    // The tests pass the result to the grid as a row index, so they rely on the data and the grid
    // sharing one order.
    static int rowOf(const TFRMTHSKONT& screen, int thsfisno) {
        for (std::size_t i = 0; i < screen.rows().size(); ++i) {
            if (screen.rows()[i].THKFISNO == thsfisno) return static_cast<int>(i);
        }
        return -1;
    }
    // Counts the control's work rows stored under work number gecno, which GECTHK keeps in its
    // USRNO column.
    [[nodiscard]] int workRows(int gecno) {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr, "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G");
        st.bind("G", gecno).one();
        return st.integer(0);
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    // The win1254 option is needed because the kind and fault texts compared below are Turkish.
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/thskont-XXXXXX"};
    // The session is declared after the database and directory, so it is built after them and
    // destroyed before them.
    session::Session session{mrx::test::storeFor(dir, db.folder())};
    ui::RecordingMessages messages;
};

// The demo as shipped has no findings, and the oracle confirms this, so even with a changeable
// voucher listed the grid stays empty. Only the fixed window texts are left to check.
TEST_F(ControlScreen, TheDemoHasNothingToShow) {
    mrx::test::expectControlFindsNothing(db.db());
    TFRMTHSKONT screen(session, nullptr);
    screen.prepare(1, {changeable().THSFISNO});
    EXPECT_TRUE(screen.rows().empty());
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("TAHSİLAT KONTROLÜ"));
    EXPECT_EQ(find<QLabel>(screen, "StaticText1")->text(), QStringLiteral("TAHSİLAT HATA LİSTESİ"));
    EXPECT_EQ(find<QLabel>(screen, "Label1")->text(), QStringLiteral("Düzeltmek İçin Çift Tıklayınız"));
    EXPECT_EQ(find<QPushButton>(screen, "BitBtn6")->text(), QStringLiteral("ESC-Çıkış"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// The faults newest first with their kinds as texts; a double-click hands
// the row's own registry, subscriber and voucher numbers to the correction
// screen with Tag 1, and voucher 0 opens nothing.
TEST_F(ControlScreen, TheListAndWhatADoubleClickHandsOver) {
    // Raising the amount by 1 makes the voucher disagree with its lines, which yields its "Tutar
    // Hatalı" row.
    const DemoVoucher v = changeable();
    test::exec(db.db(), "UPDATE TAHSIL SET TUTAR=TUTAR+1 WHERE THSFISNO=" + std::to_string(v.THSFISNO));
    // Neither added row is listed, so each yields only "Detay Yok": voucher 990002 is of kind 'T'
    // and has no instalments, and the second row carries voucher number 0.
    for (const char* sql :
         {"INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
          " VALUES ('2',241,990002,'2026-12-14',77,'N',40,0,'T',0,'E',0)",
          "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
          " VALUES ('6',241,0,'2026-12-15',0,'N',0,0,'N',0,'E',0)"}) {
        test::exec(db.db(), sql);
    }
    // The stubs stand in for both correction screens; they record which one opened and with what
    // context.
    ui::ScreenRegistry screens;
    std::optional<std::pair<QString, ui::ScreenContext>> opened;
    for (const char* name : {"TFRMTAHSIL", "TFRMTAKTHS"}) {
        screens.add(name, [&opened, name](QWidget*, const ui::ScreenContext& c) {
            opened.emplace(QString::fromLatin1(name), c);
            return 0;
        });
    }
    TFRMTHSKONT screen(session, &screens);
    screen.prepare(1, {v.THSFISNO});
    EXPECT_EQ(screen.tag(), 1);
    const QString day = formatDate(v.TARIH), amount = formatMoney(Money());
    ASSERT_EQ(shown(screen).size(), 3) << shown(screen).join('\n').toStdString();
    // The first column is the finding's number. The grid shows findings newest first by date, so
    // the listed voucher's fault, found first as number 1, comes last here, after findings 2 and
    // 3.
    EXPECT_TRUE(shown(screen)[0].startsWith(QStringLiteral("2|0|0|15.12.2026|0,00|Normal|241|Detay Yok|0")))
        << shown(screen)[0].toStdString();
    EXPECT_TRUE(shown(screen)[1].startsWith(QStringLiteral("3|77|990002|14.12.2026|40,00|Tahsil|241|Detay Yok|")));
    EXPECT_TRUE(shown(screen)[2].contains(
        QStringLiteral("|%1|%2|").arg(v.THSFISNO).arg(day)));
    EXPECT_TRUE(shown(screen)[2].contains(QStringLiteral("|Normal|%1|Tutar Hatalı|").arg(v.TEKSICNO)));

    struct Case {
        int voucher;
        const char* screen;  // nothing for none
        std::map<QString, int> values;
    };
    // Kind 'T' opens TFRMTAKTHS with plain keys, while a normal voucher opens TFRMTAHSIL with
    // THS-prefixed keys and subscriber 0. The voucher-0 row exists in the grid, but
    // double-clicking it opens nothing.
    const std::vector<Case> cases = {
        {990002, "TFRMTAKTHS", {{"TEKSICNO", 241}, {"MUKNO", 77}, {"THSFISNO", 990002}}},
        {v.THSFISNO, "TFRMTAHSIL", {{"THSTEKSICNO", v.TEKSICNO}, {"THSMUKNO", 0}, {"THSFISNO", v.THSFISNO}}},
        {0, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voucher);
        // Cleared each round, so a screen opened by an earlier case cannot pass for this one.
        opened.reset();
        find<QTableWidget>(screen, "DBGrid1")->setCurrentCell(rowOf(screen, c.voucher), 0);
        screen.DBGrid1DblClick();
        ASSERT_EQ(opened.has_value(), c.screen != nullptr);
        if (!opened) continue;
        EXPECT_EQ(opened->first, QString::fromLatin1(c.screen));
        EXPECT_EQ(opened->second.tag, 1);
        for (const auto& [name, value] : c.values) EXPECT_EQ(opened->second.values.value(name).toInt(), value) << name.toStdString();
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// Only "ESC-Çıkış" leaves; the work rows go with it, and the next opening
// works under a number of its own.
TEST_F(ControlScreen, OnlyEscLeavesAndTakesTheWorkRows) {
    const DemoVoucher v = changeable();
    test::exec(db.db(), "UPDATE TAHSIL SET TUTAR=TUTAR+1 WHERE THSFISNO=" + std::to_string(v.THSFISNO));
    TFRMTHSKONT screen(session, nullptr);
    // Tag 2 is given here so that the value run() returns below can be traced back to it.
    screen.prepare(2, {v.THSFISNO});
    const int first = screen.GECNO();
    EXPECT_EQ(workRows(first), 1);
    int outcome = -1;
    mrx::test::whileShown(
        screen,
        [&] {
            // close() and Alt+F4 leave the screen visible; only the Escape key hides it.
            screen.close();
            QTest::keyClick(&screen, Qt::Key_F4, Qt::AltModifier);
            EXPECT_TRUE(screen.isVisible());
            QTest::keyClick(&screen, Qt::Key_Escape);
            EXPECT_FALSE(screen.isVisible());
        },
        [&] { screen.BitBtn6Click(); }, [&] { outcome = screen.run(); });
    // run() returns the tag given to prepare.
    EXPECT_EQ(outcome, 2);
    EXPECT_EQ(workRows(first), 0);
    // Preparing again draws a fresh work number and finds the same single fault.
    screen.prepare(2, {v.THSFISNO});
    EXPECT_NE(screen.GECNO(), first);
    EXPECT_EQ(screen.rows().size(), 1U);
    // Leaves once more, so the second work number's rows go as well.
    screen.BitBtn6Click();
}

// The day list hands its vouchers with Tag 1, the dispatch list its own
// with Tag 2.
TEST_F(ControlScreen, TheOpenersHandTheirVouchersInListOrder) {
    ui::ScreenRegistry screens;
    std::optional<ui::ScreenContext> opened;
    // The stub returns the context's tag as the screen's result.
    screens.add("TFRMTHSKONT", [&opened](QWidget*, const ui::ScreenContext& c) {
        opened.emplace(c);
        return c.tag;
    });
    TFRMTHSLST day(session, EntryLinks{.collection = {}, .screens = &screens});
    day.prepare();
    // The day list is asked for 1.1.2026. The test then requires that the list is not empty,
    // because an empty list would make the comparison of voucher lists meaningless.
    day.setDay(QDate(2026, 1, 1), true);
    ASSERT_FALSE(day.list().rows.empty());
    std::vector<int> dayVouchers;
    for (const DayRow& r : day.list().rows) dayVouchers.push_back(r.THSFISNO);
    find<QPushButton>(day, "SBKONT")->click();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->tag, 1);
    // controlList decodes the passed values back into the voucher numbers, in their order.
    EXPECT_EQ(controlList(opened->values), dayVouchers);

    opened.reset();
    reports::TFRMTHSLIST2 dispatch(session, &screens);
    dispatch.activate();
    ASSERT_FALSE(dispatch.listed().empty());
    std::vector<int> listed;
    for (const auto& r : dispatch.listed()) listed.push_back(r.THSFISNO);
    dispatch.BitBtn5Click();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->tag, 2);
    EXPECT_EQ(controlList(opened->values), listed);
}

// "Tahsilat Kontrol" on the day list shows the altered voucher; a
// double-click opens it in the collection screen, F5 saves it as its lines
// make it, and the list, checked again, no longer holds it.
TEST_F(ControlScreen, RoadFromTheDayListThroughTheCorrection) {
    const DemoVoucher v = changeable();
    test::exec(db.db(), "UPDATE TAHSIL SET TUTAR=TUTAR+1 WHERE THSFISNO=" + std::to_string(v.THSFISNO));
    ASSERT_EQ(mrx::test::controlFindings(db.db()).size(), 1U);
    ui::ScreenRegistry screens;
    // The real desk screens are registered, so every screen on this road is the real one and not a
    // stub.
    registerDeskScreens(screens);
    bool corrected = false, listed = false, opened = false;
    QWidget owner;
    // Each whenShown hook runs when its screen appears, so the hooks are installed before the
    // click that shows that screen: the control's hook before SBKONT, and the collection hook
    // before the double-click.
    whenShown<TFRMTHSLST>(&owner, [&](TFRMTHSLST& day) {
        day.setDay(v.TARIH, false);
        whenShown<TFRMTHSKONT>(&day, [&](TFRMTHSKONT& control) {
            const int at = rowOf(control, v.THSFISNO);
            listed = at >= 0;
            if (listed) {
                whenShown<TFRMTAHSIL>(&control, [&](TFRMTAHSIL& collection) {
                    opened = true;
                    // The screen hides itself only when the save succeeds, so visibility tells
                    // whether the correction went through.
                    collection.BitBtn2Click();  // "F5-Kayıt"
                    corrected = !collection.isVisible();
                    if (!corrected) collection.BitBtn1Click();
                });
                QTableWidget* grid = find<QTableWidget>(control, "DBGrid1");
                grid->setCurrentCell(at, 0);
                // The signal is emitted so that the double-click reaches the screen through the
                // grid's own connection.
                emit grid->cellDoubleClicked(at, 0);
                // After the correction the control checks again, and the corrected voucher is
                // gone.
                EXPECT_EQ(rowOf(control, v.THSFISNO), -1);
                EXPECT_TRUE(control.rows().empty());
            }
            control.BitBtn6Click();
        });
        find<QPushButton>(day, "SBKONT")->click();
        day.SBCIKClick();
    });
    (void)screens.open("TFRMTHSLST", &owner, {session});
    EXPECT_TRUE(listed);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(corrected);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    // The oracle confirms that the database holds no findings afterwards.
    mrx::test::expectControlFindsNothing(db.db());
}

// A demo collection whose dispatch a crash took away: listed as "İrsaliye
// Yok", and "İşaretleri Kaldır" (the chief, after a yes) releases the mark
// with an audit row; the button goes with the last such row.
TEST_F(ControlScreen, TheChiefReleasesAMarkWithoutItsDispatchWithAnAuditRow) {
    const DemoVoucher v = changeable();
    // No dispatch 99051 exists, so the voucher's mark has no dispatch behind it.
    test::exec(db.db(), "UPDATE TAHSIL SET IRSNO=99051 WHERE THSFISNO=" + std::to_string(v.THSFISNO));
    // IZL='E', once reread, makes the release write the audit row in IZLEM that is checked below.
    test::exec(db.db(), "UPDATE TANIM SET IZL='E'");
    session.TANIMOKU();
    TFRMTHSKONT screen(session, nullptr);
    // The screen is shown before prepare, because isVisible on the button is false while its
    // window is hidden.
    screen.show();
    // An empty voucher list leaves only the findings over the whole table.
    screen.prepare(1, {});
    ASSERT_EQ(screen.rows().size(), 1U) << shown(screen).join('|').toStdString();
    EXPECT_EQ(screen.rows()[0].ACIK, QStringLiteral("İrsaliye Yok (İrs.No 99051)"));
    EXPECT_EQ(screen.rows()[0].THKFISNO, v.THSFISNO);
    auto* release = find<QPushButton>(screen, "BitBtn7");
    ASSERT_TRUE(release->isVisible());

    // The queued yes answers the confirmation that the click asks for.
    messages.queueAnswer(true);
    release->click();
    EXPECT_EQ(messages.asked(), QStringList{QString::fromUtf8(kConfirmReleaseMarks)});
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kMarksReleased)});
    EXPECT_TRUE(screen.rows().empty());
    EXPECT_FALSE(release->isVisible());
    data::Transaction tr(db.db(), {.readOnly = true});
    data::Statement marks(tr, "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=99051");
    marks.one();
    EXPECT_EQ(marks.integer(0), 0);
    data::Statement audit(tr, "SELECT ACIK,BOLUM,KAYNO1 FROM IZLEM WHERE BOLUM='İRSALİYE'");
    ASSERT_TRUE(audit.next()) << "no audit row";
    EXPECT_TRUE(audit.text("ACIK").startsWith(QStringLiteral("İrsaliyesiz işaret kaldırıldı. İrs No:99051 Tahsilat:")))
        << audit.text("ACIK").toStdString();
    EXPECT_EQ(audit.integer("KAYNO1"), 99051);
}

}  // namespace
}  // namespace mrx::desk
