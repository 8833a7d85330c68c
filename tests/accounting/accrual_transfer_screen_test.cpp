// The accrual transfer screen offscreen with an accounting database beside
// it: opened through the screen registry as the accrual summary's
// "Muhasebeye Aktar" opens it; its work lines, choices and description, a
// transfer left half done resolved at opening, "F5-Aktar", its refusals and
// failures, and every way out removing the lines and letting the accounting
// database go; the summary's button spent only by a committed transfer.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "accounting/accounting_database.h"
#include "accounting/accounting_fixture.h"
#include "accounting/screens/accrual_transfer_screens.h"
#include "accounting/screens/frm_thkmuhakt.h"
#include "accrual_transfer_fixture.h"
#include "common/clock.h"
#include "data/distributed.h"
#include "reports/screens/frm_thkicm2.h"
#include "session/rights_rules.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::accounting {
namespace {

using mrx::test::find;
using reports::dispatch::Selection;

class AccrualTransferScreen : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        test::insertAccrualDays(db.db());
        // Unit code '02' and current account 3 become the remembered choices that the screen's
        // combo boxes pick. With UDUR='0', the right-60 check stays off: the refusal case that
        // sets UDUR='1' meets the no-permission message.
        setTanim("BRMKOD='02', CKOD=3, MUHFIS='Y', UDUR='0'");
        accounting.pointAt(session.store());
        mrx::test::ScreenTest::SetUp();
        // The fixed clock of 14 December 2026 supplies the default voucher date "14.12.2026" that
        // the screen shows and books as YEVTAR.
        setProgramClock(&clock);
        // Without this registration, registry.open cannot find "TFRMTHKMUHAKT", and the summary's
        // button has nothing to open.
        registerAccrualTransferScreens(registry);
    }
    // The clock is released so that no later test reads the fixed date.
    void TearDown() override { setProgramClock(nullptr); }

    // The screen opened as the summary opens it; `body` runs on it once it
    // is up and it is left with "F6-Vazgeç" when `body` did not leave it.
    struct Opened {
        // Holds what registry.open returned. In these tests that is 1 only after a committed F5,
        // and 0 when the screen is left, refuses, fails or never opens.
        std::optional<int> outcome;
        bool shown = false;
    };
    // The onModal hook is set before registry.open, because open runs the screen modally and
    // returns only once it has closed. The arguments are those the summary passes: user "TÜMÜ"
    // (shown in STKUL), the selection, and a summary freshly read from the main database.
    Opened open(const Selection& s, const std::function<void(TFRMTHKMUHAKT&)>& body) {
        QWidget owner;
        Opened result;
        mrx::test::onModal(&owner, "FRMTHKMUHAKT", [&](QWidget& w) {
            auto& screen = static_cast<TFRMTHKMUHAKT&>(w);
            result.shown = true;
            body(screen);
            // Leaving with "F6-Vazgeç" ends the modal run, so registry.open always returns even
            // when `body` neither transfers nor closes.
            if (screen.isVisible()) screen.BitBtn5Click();
        });
        result.outcome = registry.open("TFRMTHKMUHAKT", &owner,
                                       {session, 0,
                                        {{QStringLiteral("USER"), QStringLiteral("TÜMÜ")},
                                         {QStringLiteral("SELECTION"), QVariant::fromValue(s)},
                                         {QStringLiteral("SUMMARY"),
                                          QVariant::fromValue(test::accrualSummaryOf(db.db(), s))}}});
        return result;
    }

    std::int64_t mainCount(const std::string& sql) { return test::AccountingFolder::countIn(db.db(), sql); }
    // The attachments the accounting database has, this test's own included.
    std::int64_t accountingAttachments() { return accounting.count("SELECT COUNT(*) FROM MON$ATTACHMENTS"); }

    // The work lines stored under `number`: TUR|YHKOD|TUTAR|KDV|KAYNO.
    QStringList storedLines(int number) {
        // GECTHS keeps the screen's work lines under its work number in USRNO. Read after the
        // screen has closed, it shows whether any way out removed them.
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT TUR,YHKOD,TUTAR,KDV,KAYNO FROM GECTHS WHERE USRNO=:N ORDER BY HARNO");
        st.bind("N", number);
        QStringList rows;
        while (st.next()) {
            // Codes are trimmed so that rows compare exactly as written, e.g. "1|01|50,00|0,00|0".
            // KAYNO 0 means no voucher has taken the line yet.
            rows << QStringList{st.text(0).trimmed(), st.text(1).trimmed(), formatMoney(st.money(2)),
                                formatMoney(st.money(3)), QString::number(st.integer(4))}
                        .join('|');
        }
        tr.commit();
        return rows;
    }

    static Selection day(int dayOfMonth) { return test::openAccrualDay(dayOfMonth); }

    // The date is 14 December, not the 13th of the worked example, so that a default voucher date
    // can be told apart from the accrual day.
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(17, 0))};
    // This accounting database has working year 2026 and is pointed at by the session store in
    // SetUp.
    test::AccountingFolder accounting{2026};
    ui::ScreenRegistry registry;
};

TEST_F(AccrualTransferScreen, OpeningShowsTheWorkLinesChoicesAndDescription) {
    const std::int64_t attachedBefore = accountingAttachments();
    int number = 0;
    QStringList grid, stored;
    std::int64_t attachedWhileOpen = 0;
    const Opened opened = open(day(14), [&](TFRMTHKMUHAKT& screen) {
        EXPECT_EQ(screen.windowTitle(), "TAHAKKUK AKTARMA İŞLEMLERİ");
        EXPECT_EQ(find<QLabel>(screen, "Panel1")->text(), "MUHASEBE TAHAKKUK FİŞİ AKTARMA İŞLEMİ");
        EXPECT_EQ(find<QLabel>(screen, "Label1")->text(),
                  "DİKKAT! Mükerrer Tahakkuk kaydını önlemek için İlgili Tahakkuk işleminin daha önceden "
                  "aktarılmadığından emin olmalısınız.");
        // The number must be taken while the screen is open: once it closes, its lines are gone
        // and the number can only be used to prove that.
        number = screen.workNumber();
        grid = mrx::test::gridRows(*find<QTableWidget>(screen, "DBGrid1"));
        stored = storedLines(number);
        EXPECT_EQ(find<QLineEdit>(screen, "ME1")->text(), "14.12.2026");
        EXPECT_EQ(find<QLineEdit>(screen, "ED1")->text(), "TAHAKKUK AKTARMA FİŞİ");
        EXPECT_EQ(find<QLabel>(screen, "STKUL")->text(), "TÜMÜ");
        // The remembered codes pick their items; the items keep their codes.
        auto* units = find<QComboBox>(screen, "ComboBox1");
        EXPECT_EQ(units->currentData().toString(), "02");
        EXPECT_FALSE(units->currentText().isEmpty());
        auto* accounts = find<QComboBox>(screen, "ComboBox3");
        EXPECT_EQ(accounts->currentData().toString(), "3");
        EXPECT_TRUE(find<QPushButton>(screen, "BitBtn4")->isEnabled());
        // The count is read inside `body`, so it counts the screen's own connection to the
        // accounting database.
        attachedWhileOpen = accountingAttachments();
    });
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.outcome, 0);
    // Code 01 of a general accrual names its own account, not water's; the
    // water line books its principal (its VAT goes with the collection).
    EXPECT_EQ(grid, QStringList({"01|50,00|0,00|120.01.01|Su Satis", "01|10,00|0,00|120.06.01|Genel Su",
                                 "40|25,00|0,00|600.01.02|Harç", "41|5,00|0,00||"}));
    EXPECT_EQ(stored, QStringList({"1|01|50,00|0,00|0", "6|01|10,00|0,00|0", "6|40|25,00|0,00|0", "6|41|5,00|0,00|0"}));
    EXPECT_GT(number, 0);
    // Closing removed every work line stored under the number.
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM GECTHS WHERE USRNO=" + std::to_string(number)), 0);
    // Exactly one attachment was added while the screen was up, and it was given back on closing.
    EXPECT_EQ(attachedWhileOpen, attachedBefore + 1);
    EXPECT_EQ(accountingAttachments(), attachedBefore);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
}

TEST_F(AccrualTransferScreen, TheDescriptionFollowsTheListsRevenueType) {
    // Revenue type "1" names water, "6" names the general accruals, and "0" (no particular type)
    // falls back to the generic description.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "SU TAHAKKUK FİŞİ"}, {"6", "GTT TAHAKKUK FİŞİ"}, {"0", "TAHAKKUK AKTARMA FİŞİ"}};
    for (const auto& [type, text] : cases) {
        Selection s = day(14);
        s.revenueType = QString::fromLatin1(type);
        QString shown;
        (void)open(s, [&](TFRMTHKMUHAKT& screen) { shown = find<QLineEdit>(screen, "ED1")->text(); });
        EXPECT_EQ(shown, QString::fromUtf8(text)) << type;
    }
}

TEST_F(AccrualTransferScreen, F5TransfersAndTellsTheSummary) {
    int number = 0;
    // The 13th's open accruals are voucher 300 (water 100) and voucher 301 (property tax 40).
    // Their total of 140 becomes both the voucher's TAH and the dispatch's TUTAR.
    const Opened opened = open(day(13), [&](TFRMTHKMUHAKT& screen) {
        number = screen.workNumber();
        find<QLineEdit>(screen, "ED1")->setText("ARALIK TAHAKKUKLARI");
        QTest::keyClick(&screen, Qt::Key_F5);
    });
    // Outcome 1 is what the summary takes as a committed transfer.
    EXPECT_EQ(opened.outcome, 1);
    EXPECT_EQ(messages.shown(), QStringList{kTransferDone});
    // The typed description, the TANIM codes 02 and 3, and the clock's date all reach the YEVMIYE
    // header.
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE WHERE ACIK='ARALIK TAHAKKUKLARI' AND TAH=140"
                               " AND BRMKOD='02' AND CKOD=3 AND YEVTAR='14.12.2026'"),
              1);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRTUR='1' AND TUTAR=140"), 1);
    // Both vouchers of the 13th carry the new dispatch number.
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHAK WHERE IRSNO>0"), 2);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM GECTHS WHERE USRNO=" + std::to_string(number)), 0);
}

// What F5 meets, and whether the screen stays for a correction or closes.
TEST_F(AccrualTransferScreen, RefusalsAndFailuresOfF5) {
    struct Case {
        const char* why;
        std::function<void()> before;
        std::function<void(TFRMTHKMUHAKT&)> onScreen;
        // Only the first line is compared, since the failure case appends the database's own error
        // text below it.
        QString message;  // the first line of what is shown
        bool staysOpen;
    };
    const Case cases[] = {
        {"a voucher date that is no date", [] {},
         [](TFRMTHKMUHAKT& s) { find<QLineEdit>(s, "ME1")->setText("31.02.2026"); }, kBadVoucherDate, true},
        {"login on and no right 60", [this] { setTanim("UDUR='1'"); }, [](TFRMTHKMUHAKT&) {},
         session::kNoPermissionMessage, true},
        {"an accrual changed after the summary", [] {},
         [this](TFRMTHKMUHAKT&) { test::exec(db.db(), "UPDATE THKTHS SET TUTAR=90 WHERE THKFISNO=300"); },
         kAccrualsChanged, true},
        {"the dispatch row cannot be written",
         [this] {
             test::exec(db.db(), "CREATE EXCEPTION E_TEST 'test failure'");
             // The trigger makes the IRSALIYE insert throw after the accounting side has been
             // written. The screen must then close with nothing left in either database.
             test::exec(db.db(), "CREATE TRIGGER T_TEST FOR IRSALIYE BEFORE INSERT AS BEGIN EXCEPTION E_TEST; END");
         },
         [](TFRMTHKMUHAKT&) {}, kTransferFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        c.before();
        // The TANIM row is re-read each round so that the session sees what `before` changed, or
        // what the previous round restored.
        session.TANIMOKU();
        bool stillOpen = false;
        const Opened opened = open(day(13), [&](TFRMTHKMUHAKT& screen) {
            c.onScreen(screen);
            QTest::keyClick(&screen, Qt::Key_F5);
            stillOpen = screen.isVisible();
        });
        EXPECT_EQ(opened.outcome, 0);
        EXPECT_EQ(stillOpen, c.staysOpen);
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().front().section('\n', 0, 0), c.message);
        // Only the failure case carries the database exception's text; refusals show their message
        // alone.
        EXPECT_EQ(messages.shown().front().contains("test failure"), !c.staysOpen);
        // Whatever F5 met, no voucher, no stamp and no work line may remain.
        EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE"), 0);
        EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHAK WHERE IRSNO>0"), 0);
        EXPECT_EQ(mainCount("SELECT COUNT(*) FROM GECTHS"), 0);
        // The changed line of voucher 300 and the login setting are restored, so the next case
        // starts from the fixture's state.
        test::exec(db.db(), "UPDATE THKTHS SET TUTAR=100 WHERE THKFISNO=300");
        setTanim("UDUR='0'");
    }
}

TEST_F(AccrualTransferScreen, TransfersClosedInAccountingDisableF5) {
    // TMDUR='H' in the accounting TANIM closes transfers there. The button is disabled, and
    // neither the F5 key nor a direct BitBtn4Click books or shows anything.
    accounting.exec("UPDATE TANIM SET TMDUR='H'");
    bool enabled = true;
    const Opened opened = open(day(13), [&](TFRMTHKMUHAKT& screen) {
        enabled = find<QPushButton>(screen, "BitBtn4")->isEnabled();
        QTest::keyClick(&screen, Qt::Key_F5);
        screen.BitBtn4Click();
    });
    EXPECT_FALSE(enabled);
    EXPECT_EQ(opened.outcome, 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE"), 0);
}

TEST_F(AccrualTransferScreen, WithoutTheAccountingDatabaseTheScreenDoesNotOpen) {
    struct Case {
        const char* why;
        std::function<void(QSettings&)> point;
        const char* message;
    };
    const Case cases[] = {
        {"no location", [](QSettings& s) { s.remove("VORNIK"); }, kNotConfigured},
        {"a folder without the database", [](QSettings& s) { s.setValue("VORNIK/YOL", "/nonexistent/vornik"); },
         kCannotOpenAccounting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        c.point(session.store());
        const Opened opened = open(day(13), [](TFRMTHKMUHAKT&) {});
        // The screen never appears. Its absence is signalled only by the single message and by no
        // work lines being written.
        EXPECT_FALSE(opened.shown);
        EXPECT_EQ(opened.outcome, 0);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().front().section('\n', 0, 0), QString::fromUtf8(c.message));
        EXPECT_EQ(mainCount("SELECT COUNT(*) FROM GECTHS"), 0);
        // The location is restored for the next case and for the fixture's TearDown.
        accounting.pointAt(session.store());
    }
}

// A transfer whose commit was cut after both sides were prepared is
// finished when the screen opens, before anything else.
TEST_F(AccrualTransferScreen, OpeningFinishesATransferLeftHalfDone) {
    {
        // Both databases are attached separately, so the prepared transaction outlives this block:
        // it ends without commit, leaving both sides prepared.
        data::Database main = db.attachAgain();
        data::Database acc = data::Database::attach(accounting.db().params());
        // Side 0 is the accounting database and side 1 the main one, following the argument order;
        // KAYNO 77 ties the dispatch to its voucher.
        data::DistributedTransaction tr(acc, main);
        data::Statement(tr.side(0), "INSERT INTO YEVMIYE (KAYNO,YEVNO,FISTUR,MTUR,TAH,YIL) VALUES (77,1,'M','T',10,'2026')")
            .execute();
        data::Statement(tr.side(1), "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR,YEVKAYNO) VALUES (77,'2026','1',10,77)")
            .execute();
        tr.prepare();
    }
    const Opened opened = open(day(13), [](TFRMTHKMUHAKT&) {});
    EXPECT_TRUE(opened.shown);
    // Resolving the pending transfer is reported by its own message. Both rows of number 77 are
    // then committed.
    EXPECT_EQ(messages.shown(), QStringList{kTransferCompleted});
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE WHERE KAYNO=77"), 1);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRSNO=77"), 1);
}

// The summary's "Muhasebeye Aktar" stays for another try after a transfer
// left or refused, and is spent by a committed one.
TEST_F(AccrualTransferScreen, TheSummarysButtonIsSpentOnlyByACommittedTransfer) {
    reports::TFRMTHKICM2 summary(session, &registry);
    const Selection s = day(13);
    // The summary is prepared with the selection, the total read now and the user, as the report
    // would pass them.
    summary.prepare({s, test::accrualSummaryOf(db.db(), s).STTHKTOP, QStringLiteral("TÜMÜ")});
    QPushButton* button = summary.transferButton();
    const std::function<void(TFRMTHKMUHAKT&)> steps[] = {
        [](TFRMTHKMUHAKT& screen) { screen.BitBtn5Click(); },
        [](TFRMTHKMUHAKT& screen) {
            // A blank mask is no date, so this F5 is refused and the screen is then left with F6.
            find<QLineEdit>(screen, "ME1")->setText("  .  .    ");
            QTest::keyClick(&screen, Qt::Key_F5);
        },
        [](TFRMTHKMUHAKT& screen) { QTest::keyClick(&screen, Qt::Key_F5); },
    };
    QList<bool> enabled;
    for (const auto& step : steps) {
        mrx::test::onModal(&summary, "FRMTHKMUHAKT", [&](QWidget& w) {
            auto& screen = static_cast<TFRMTHKMUHAKT&>(w);
            step(screen);
            if (screen.isVisible()) screen.BitBtn5Click();
        });
        // Each press opens the transfer screen through the registry. Only the third step's
        // committed F5 disables the button, and only one dispatch is written in all.
        summary.BitBtn2Click();
        enabled << button->isEnabled();
    }
    EXPECT_EQ(enabled, QList<bool>({true, true, false}));
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE WHERE IRTUR='1'"), 1);
}

}  // namespace
}  // namespace mrx::accounting
