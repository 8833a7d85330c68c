// The road of the day's end into accounting on the demo: the home screen's
// "İrsaliye", the day's open collections, "F8-İcmal", "Muhasebeye Aktar",
// "F5-Aktar" and the delivery note previewed; one dispatch of the summary's
// "TOPLAM", one voucher, and the summary's button spent.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "accounting/accounting_fixture.h"
#include "accounting/screens/accounting_screens.h"
#include "accounting/screens/frm_thsmuhakt.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "common/clock.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/frm_thslist2.h"
#include "support/screen_fixture.h"
#include "support/session_fixture.h"
#include "ui/messages.h"

namespace mrx::accounting {
namespace {

using mrx::test::find;

// Fixture for the whole road from the menu. Its constructor installs the recorded message sink,
// and its destructor clears both that sink and the program clock. No later test then reaches this
// fixture's members after they are gone.
class TransferRoad : public testing::Test {
protected:
    TransferRoad() { ui::setMessages(&messages); }
    ~TransferRoad() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override {
        // The fixed clock is set here and cleared only in the destructor, so every screen opened
        // during the road sees the same day, 13 December 2026.
        setProgramClock(&clock);
        accounting.pointAt(session.store());
        // The chief of collections may transfer ("Muhasebe Aktarma", K).
        mrx::test::execute(db.db(), "UPDATE OR INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (3,'60','E','E','E','E') "
                                    "MATCHING (HNO,KOD)");
    }

    std::int64_t mainCount(const std::string& sql) { return test::AccountingFolder::countIn(db.db(), sql); }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0), Qt::UTC)};
    // Members are built in declaration order, and the session below needs both the temporary
    // directory and this database's folder, so it must stay declared after db and dir.
    mrx::test::TempDatabase db{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/road-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, db.folder())};
    test::AccountingFolder accounting{2026};
    ui::RecordingMessages messages;
};

TEST_F(TransferRoad, IrsaliyeSummaryTransferAndNote) {
    ui::ScreenRegistry& screens = mrx::test::programScreens();
    reports::registerReportScreens(screens);
    registerAccountingScreens(screens);
    app::TFRMMENU menu(session, screens);
    mrx::test::logInAs(&menu, "SOZTURK", "1234");
    QSignalSpy started(&menu, &app::TFRMMENU::started);
    menu.show();
    // Only the first emission of started is read, and its first argument must be true. A login
    // that has not finished within 20 seconds stops the test here.
    ASSERT_TRUE(started.wait(20000) && started.first().first().toBool());

    // The dispatches are counted before the road, so the end can require exactly one new dispatch
    // instead of a fixed total that depends on the demo data.
    const std::int64_t dispatchesBefore = mainCount("SELECT COUNT(*) FROM IRSALIYE");
    QTemporaryDir files;
    QString summaryTotal;
    QStringList notes;
    bool transferShown = false, buttonSpent = false, listEmptied = false;
    QStringList secondSummary;  // what "F8-İcmal" said after the transfer
    // Each handler is armed before the click that opens its screen. The list's handler arms the
    // summary's, which arms the transfer's. Everything they record is read only after the menu
    // click at the bottom returns.
    mrx::test::whenShown<reports::TFRMTHSLIST2>(&menu, [&](reports::TFRMTHSLIST2& list) {
        // The day, every payment type, only what no dispatch holds yet.
        find<QComboBox>(list, "ComboBox1")->setCurrentIndex(0);
        find<QCheckBox>(list, "CheckBox3")->setChecked(true);
        mrx::test::whenShown<reports::TFRMTHSICM2>(&list, [&](reports::TFRMTHSICM2& summary) {
            // The summary's total is kept as text and parsed at the end, where the new dispatch's
            // TUTAR must equal it.
            summaryTotal = find<QLabel>(summary, "STTHSTOP")->text();
            mrx::test::whenShown<TFRMTHSMUHAKT>(&summary, [&](TFRMTHSMUHAKT& transfer) {
                // This is asserted first after the road. A transfer screen that never became
                // active therefore stops the test before the other checks report failures that
                // follow from it.
                transferShown = QTest::qWaitForWindowActive(&transfer);
                find<QCheckBox>(transfer, "CheckBox1")->setChecked(true);  // "Teslimat Yazdır /Aktar"
                // The F5 click runs inside savedFromPreviews, which returns the files saved from
                // the previews it produced. The first of them must carry the delivery note's
                // title.
                notes = reports::test::savedFromPreviews(files.path(),
                                                         [&] {
                                                             QTest::mouseClick(find<QPushButton>(transfer, "BitBtn4"),
                                                                               Qt::LeftButton);  // "F5-Aktar"
                                                         });
                // A refused transfer stays open. It is left through BitBtn5Click so that the road
                // can go back to the summary instead of stalling on this screen.
                if (transfer.isVisible()) transfer.BitBtn5Click();
            });
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn2"), Qt::LeftButton);  // "Muhasebeye Aktar"
            // This is read right after the transfer screen has closed: a transfer that went
            // through leaves the summary's BitBtn2 disabled.
            buttonSpent = !find<QPushButton>(summary, "BitBtn2")->isEnabled();
            QTest::mouseClick(find<QPushButton>(summary, "BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);  // "F8-İcmal"
        // Back on the list, which is read again: the booked collections are
        // gone from it, and its summary agrees with it without an alarm.
        listEmptied = find<QTableWidget>(list, "DBGrid1")->rowCount() == 0;
        // The messages shown so far, kTransferDone among them, are skipped. Only what the second
        // summary says is then searched for kSummaryMismatch.
        const qsizetype said = messages.shown().size();
        // A second summary handler, armed before the second F8, only closes that summary again.
        mrx::test::whenShown<reports::TFRMTHSICM2>(&list, [&](reports::TFRMTHSICM2& again) {
            QTest::mouseClick(find<QPushButton>(again, "BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(list, "BitBtn3"), Qt::LeftButton);
        secondSummary = messages.shown().mid(said);
        QTest::mouseClick(find<QPushButton>(list, "BitBtn1"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QToolButton>(menu, "SpeedButton4"), Qt::LeftButton);

    ASSERT_TRUE(transferShown);
    // On failure every shown message is printed, so the output tells what was said instead of the
    // done message.
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kTransferDone))) << messages.shown().join('\n').toStdString();
    EXPECT_TRUE(buttonSpent);
    EXPECT_TRUE(listEmptied);
    EXPECT_FALSE(secondSummary.contains(reports::kSummaryMismatch)) << secondSummary.join('\n').toStdString();
    // The parsed total is dereferenced without a check. It must be positive, so the equality with
    // the dispatch below cannot pass as zero against zero.
    const Money total = *parseMoney(summaryTotal);
    EXPECT_GT(total, Money());
    // One dispatch of "TOPLAM", one voucher, one note; nothing of the day left open.
    data::Transaction tr(db.db());
    // The newest dispatch is taken to be the one with the highest IRSNO. It is read in a
    // transaction that is committed before the counts that follow.
    data::Statement dispatch(tr, "SELECT TUTAR FROM IRSALIYE WHERE IRSNO=(SELECT MAX(IRSNO) FROM IRSALIYE)");
    dispatch.one();
    EXPECT_EQ(dispatch.money(0), total);
    tr.commit();
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE"), dispatchesBefore + 1);
    // A collection counts as open while its IRSNO is null or zero. No collection of the day with
    // VEZ 'E' may be left that way.
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHSIL WHERE TARIH='2026-12-13' AND VEZ='E' "
                        "AND (IRSNO IS NULL OR IRSNO=0)"),
              0);
    // The voucher may land in YEVMIYE or in HYEVMIYE depending on the preparatory choice, so the
    // two counts are summed and must make one.
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE") + accounting.count("SELECT COUNT(*) FROM HYEVMIYE"), 1);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM TESMUZ"), 1);
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_TRUE(reports::test::pdfText(notes.front()).contains("TESLİMAT MÜZEKKERESİ"));
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::accounting
