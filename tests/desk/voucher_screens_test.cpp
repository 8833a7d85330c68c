// The voucher detail and the deposit refund offscreen, on the cashier's
// roads from the registry entry screen: a double-click on a collection
// opens its detail, "Yazdır" prints its receipt again; "İade" opens the
// refund, F5 or F7 save it and F7 prints its voucher.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/clock.h"
#include "desk/screens/collection_recorder.h"
#include "desk/screens/desk_screens.h"
#include "desk/screens/frm_iade.h"
#include "desk/screens/frm_thsdet.h"
#include "desk/screens/frm_thslst1.h"
#include "desk/voucher_fixture.h"
#include "session/audit_after_commit.h"
#include "print/read_back.h"
#include "support/qt_print.h"
#include "support/screen_fixture.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::desk {
namespace {

using namespace test;
using mrx::test::find;

// The printer set-up as the test answers it: the "printer" writes a PDF
// file, or the cashier cancels.
class PrintIntoFile final : public ui::ReportOutput {
public:
    // The PDF file the printer writes to; the fixture points it into a temporary directory.
    QString file;
    // When true, setUpPrinter still points the printer at the file but answers false, as if the
    // cashier cancelled.
    bool cancel = false;
    // Counts printer set-ups, cancelled ones included.
    int setUps = 0;
    // Any save dialog answers with no file name.
    QString saveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool hasPrinter() override { return true; }
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        ++setUps;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return !cancel;
    }
};

// Runs `body` on the modal screen of type T once it is active; whatever
// `open` starts. A screen left open is closed with `leave`.
template <typename T>
void onModal(const std::function<void()>& open, const std::function<void(T&)>& body,
             const std::function<void(T&)>& leave) {
    bool ran = false;
    // The zero-delay timer fires only once open() has entered the modal screen's event loop, so
    // body runs while the screen is up and open() is still waiting.
    QTimer::singleShot(0, [&] {
        auto* screen = qobject_cast<T*>(QApplication::activeModalWidget());
        // When the active modal widget is not a T, for example a message box over it, the last
        // visible top-level T found is used.
        if (!screen) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) screen = t;
        }
        // If no screen shows, ran stays false, so the check after open() fails as well.
        if (!screen || !QTest::qWaitForWindowActive(screen)) {
            ADD_FAILURE() << "the screen did not open";
            return;
        }
        body(*screen);
        ran = true;
        // A screen the body left open is closed with `leave`, so that open() can return.
        if (screen->isVisible()) leave(*screen);
    });
    open();
    EXPECT_TRUE(ran);
}

class VoucherScreens : public mrx::test::ScreenTest {
protected:
    // ONIZ='H' is written before the base set-up runs. With 'E', as the last test sets, F7 shows a
    // preview instead of printing at once.
    void SetUp() override {
        mrx::test::addDesk(db.db());
        insertVoucherRows(db.db());
        setTanim("ONIZ='H'");
        mrx::test::ScreenTest::SetUp();
        session.readPrimaryKeyNames();
        // The fixed clock dates everything the screens write or print 15.03.2026 10:00.
        setProgramClock(&clock);
        printed.file = out.filePath("printed.pdf");
        // Every print in these tests goes through PrintIntoFile.
        ui::setReportOutput(&printed);
        registerDeskScreens(registry, ReceiptRoute{});
    }
    void TearDown() override {
        // The report output and the clock are global and point at fixture members, so they are
        // reset before those members go.
        ui::setReportOutput(nullptr);
        setProgramClock(nullptr);
    }

    QString printedText() {
        QFile f(printed.file);
        // No file means nothing was printed, and the empty text then matches no expected string.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return print::testing::pdfPageTexts(f.readAll()).join("\n").remove(QRegularExpression("\\s"));
    }

    // The registry entry screen on record 8001.
    std::unique_ptr<TFRMTHSLST1> entryScreen() {
        // The record number is typed into Edit2 and the quick search is run, as a cashier's typing
        // would do.
        auto screen = std::make_unique<TFRMTHSLST1>(session, EntryLinks{{}, &registry}, EntryScreenConfig{});
        screen->prepare();
        QLineEdit* field = find<QLineEdit>(*screen, "Edit2");
        field->setText(QString::number(kRecord));
        screen->quickSearch(field);
        EXPECT_EQ(screen->currentRecord(), kRecord);
        return screen;
    }

    // Opens the refund of subscriber `mukno` modal over a local owner, runs `body`, and leaves
    // with BitBtn6 if the screen is still open. Returns what registry.open returned: 1 after a
    // saved refund and 0 after leaving.
    std::optional<int> openRefund(int mukno, const std::function<void(TFRMIADE&)>& body) {
        QWidget owner;
        std::optional<int> outcome;
        onModal<TFRMIADE>(
            [&] {
                // LISTEGERI is cleared first, so that what the refund screen sets can be seen
                // afterwards.
                session.run.LISTEGERI = false;
                outcome = registry.open("TFRMIADE", &owner,
                                        {session, 0, {{"DHKOD", "09"}, {"TEKSICNO", kRecord}, {"MUKNO", mukno}}});
            },
            body, [](TFRMIADE& s) { s.BitBtn6Click(); });
        return outcome;
    }

    // The fixture holds one refund (ODENO 1), so a database nothing was saved to gives 1.
    std::int64_t refunds() { return count(db.db(), "SELECT COUNT(*) FROM ODEME"); }

    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    QTemporaryDir out;
    PrintIntoFile printed;
    ui::ScreenRegistry registry;
};

TEST_F(VoucherScreens, TheDetailShowsTheVoucherItsLinesAndTotalsAndLeavesOnlyByEsc) {
    QWidget owner;
    std::optional<int> outcome;
    onModal<TFRMTHSDET>(
        [&] {
            outcome = registry.open("TFRMTHSDET", &owner, {session, 0, {{"TEKSICNO", kRecord}, {"THSFISNO", kVoucher}}});
        },
        [&](TFRMTHSDET& screen) {
            EXPECT_EQ(screen.windowTitle(), "TAHSİLAT FİŞ DETAYI");
            const std::pair<const char*, const char*> shown[] = {
                {"STADSOY", "Ayşe Yılmaz"}, {"STSICNO", "8001"},     {"STBABA", "Ali"},
                {"STFISNO", "500"},         {"STTARIH", "10.03.2026"}, {"STMAKNO", "39"},
                {"STODTUR", "Kart"},        {"STVEZNO", "1"},          {"STDUZ", "Veznedar"},
                {"STTUTAR", "165,00"},      {"STKDV", "18,00"},        {"STGEC", "2,50"},
                {"STTOPLAM", "185,50"}};
            // STODTUR names ODTUR 'K' as "Kart", and STTUTAR through STTOPLAM show the totals of
            // the detail test.
            for (const auto& [name, text] : shown) EXPECT_EQ(find<QLabel>(screen, name)->text(), QString::fromUtf8(text)) << name;
            auto* grid = find<QTableWidget>(screen, "DBGrid1");
            ASSERT_EQ(grid->rowCount(), 3);
            EXPECT_EQ(grid->item(1, 4)->text(), "Emlak Vergisi Par:14 Ada:205");
            // Column 3 shows the revenue type's name and column 8 the line total.
            EXPECT_EQ(grid->item(1, 3)->text(), "Eml");
            EXPECT_EQ(grid->item(2, 8)->text(), "120,00");
            // close() leaves the screen open; only Esc, or BitBtn1 as `leave`, closes it.
            screen.close();  // the title bar's box does not close it
            EXPECT_TRUE(screen.isVisible());
            QTest::keyClick(&screen, Qt::Key_Escape);
            EXPECT_FALSE(screen.isVisible());
        },
        [](TFRMTHSDET& s) { s.BitBtn1Click(); });
    // A detail closed with Esc returns 0.
    EXPECT_EQ(outcome, 0);
}

TEST_F(VoucherScreens, ADoubleClickOnACollectionOpensItsDetailAndYazdirPrintsTheReceipt) {
    auto entry = entryScreen();
    const auto& rows = entry->collections().rows;
    // The collections list and the grid share row order, so the row's index is the grid row.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.THSFISNO == kVoucher; });
    ASSERT_NE(row, rows.end());
    auto* grid = find<QTableWidget>(*entry, "DBGrid3");
    const int at = static_cast<int>(row - rows.begin());
    grid->setCurrentCell(at, 0);
    onModal<TFRMTHSDET>([&] { emit grid->cellDoubleClicked(at, 0); },
                        [&](TFRMTHSDET& detail) {
                            EXPECT_EQ(find<QLabel>(detail, "STFISNO")->text(), "500");
                            // Another desk changes the voucher's text while it is shown.
                            mrx::test::execute(db.db(), "UPDATE TAHSIL SET ACIK='Düzeltildi' WHERE THSFISNO=500");
                            // The label keeps the text that was read when the screen opened.
                            EXPECT_EQ(find<QLabel>(detail, "STACIK")->text(), "Tahsilat");
                            // BitBtn2 prints the receipt, which is the one printer set-up checked
                            // below, and afterwards the label shows the changed text, so the
                            // voucher is read again.
                            find<QPushButton>(detail, "BitBtn2")->click();
                            EXPECT_EQ(find<QLabel>(detail, "STACIK")->text(), "Düzeltildi");
                            QTest::keyClick(&detail, Qt::Key_Escape);
                        },
                        [](TFRMTHSDET& s) { s.BitBtn1Click(); });
    EXPECT_EQ(printed.setUps, 1);
    const QString text = printedText();
    for (const char* expected : {"TAHSİLATMAKBUZU", "AyşeYılmaz", "MakbuzNo:39", "GenelToplam165,0018,002,50185,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text;
    // The print went through without any message box.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|');
}

// A double-click opens the detail of a collection and the instalment screen
// of an instalment collection; on a cancelled voucher it does nothing.
TEST_F(VoucherScreens, ADoubleClickOnACancelledVoucherOpensNothing) {
    // Voucher 520 is a cancelled one: THSTUR 'İ', ACIK 'İPTAL' and amount 0.
    mrx::test::execute(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,ACIK,VEZNO,TUTAR,MAKNO,"
                                "THSTUR,BELGENO,VEZ,IRSNO) VALUES ('6',8001,520,'2026-03-12',55,'N','İPTAL',1,0,36,'İ',"
                                "0,'E',0)");
    QStringList opened;
    for (const char* name : {"TFRMTHSDET", "TFRMTAKTHS"}) {
        // Both screen names are replaced by recorders that note the THSFISNO they get and return
        // 0, so no modal screen opens.
        registry.add(QLatin1String(name), [&opened, name](QWidget*, const ui::ScreenContext& c) {
            opened << QLatin1String(name) + QLatin1Char(' ') + c.values.value(QStringLiteral("THSFISNO")).toString();
            return 0;
        });
    }
    auto entry = entryScreen();
    auto* grid = find<QTableWidget>(*entry, "DBGrid3");
    for (const int voucher : {520, kVoucher}) {
        const auto& rows = entry->collections().rows;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.THSFISNO == voucher; });
        ASSERT_NE(row, rows.end()) << voucher;
        const int at = static_cast<int>(row - rows.begin());
        grid->setCurrentCell(at, 0);
        emit grid->cellDoubleClicked(at, 0);
    }
    // Only voucher 500 opened a screen; 520 opened neither.
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFRMTHSDET 500")});
}

TEST_F(VoucherScreens, ACancelledPrinterSetUpPrintsNothing) {
    printed.cancel = true;
    QWidget owner;
    onModal<TFRMTHSDET>(
        [&] { (void)registry.open("TFRMTHSDET", &owner, {session, 0, {{"TEKSICNO", kRecord}, {"THSFISNO", kVoucher}}}); },
        [&](TFRMTHSDET& screen) { screen.BitBtn2Click(); }, [](TFRMTHSDET& s) { s.BitBtn1Click(); });
    // The set-up ran once, and because it was cancelled no file was written.
    EXPECT_EQ(printed.setUps, 1);
    EXPECT_FALSE(QFile::exists(printed.file));
}

// F5 and F7 take the same amounts; F7 prints what it saved.
TEST_F(VoucherScreens, RefundAmountsByF5AndF7) {
    // Each case gives the key, the typed amount and the expected refusal; an empty refusal means
    // the refund is saved. 7001's deposit is 250,00, so 250,01 is one kuruş above it.
    const struct {
        const char* what;
        Qt::Key key;
        const char* amount;
        QString refusal;
    } cases[] = {
        {"F5, nothing", Qt::Key_F5, "0,00", DepositRefundForm::kNoAmount},
        {"F7, nothing", Qt::Key_F7, "0,00", DepositRefundForm::kNoAmount},
        {"F5, negative", Qt::Key_F5, "-5,00", DepositRefundForm::kNoAmount},
        {"F7, negative", Qt::Key_F7, "-5,00", DepositRefundForm::kNoAmount},
        {"F5, above", Qt::Key_F5, "250,01", DepositRefundForm::kAboveDeposit},
        {"F7, above", Qt::Key_F7, "250,01", DepositRefundForm::kAboveDeposit},
        {"F5, the deposit", Qt::Key_F5, "250,00", {}},
        {"F7, the deposit", Qt::Key_F7, "250,00", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The file is removed so that its existence afterwards shows that this case printed.
        QFile::remove(printed.file);
        const std::int64_t before = refunds();
        const std::optional<int> outcome = openRefund(kDepositPaid, [&](TFRMIADE& screen) {
            EXPECT_EQ(find<QLabel>(screen, "STADSOY")->text(), "Ayşe Yılmaz");
            EXPECT_EQ(find<QLineEdit>(screen, "EDTUTAR")->text(), "250,00");
            find<QLineEdit>(screen, "EDTUTAR")->setText(c.amount);
            QTest::keyClick(&screen, c.key);
            // A refused amount keeps the screen open; an accepted one closes it.
            EXPECT_EQ(screen.isVisible(), !c.refusal.isEmpty());
        });
        EXPECT_EQ(outcome, c.refusal.isEmpty() ? 1 : 0);
        EXPECT_EQ(messages.shown(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(refunds(), before + (c.refusal.isEmpty() ? 1 : 0));
        const bool printedNow = QFile::exists(printed.file);
        EXPECT_EQ(printedNow, c.key == Qt::Key_F7 && c.refusal.isEmpty());
        if (printedNow) {
            const QString text = printedText();
            // "FişNumarası...:2" holds because the generator stands at 1 when the case starts.
            for (const char* expected : {"VEZNEİADEFİŞİ", "AboneNo........:7001", "SayaçDepozitosu250,00",
                                         "FişNumarası...:2", "DüzenleyenMemur:TahakkukMemuru"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text;
        }
        // Removing the new refund and resetting the generator puts the database back, so each case
        // again starts with one refund and again gets number 2.
        mrx::test::execute(db.db(), "DELETE FROM ODEME WHERE ODENO>1");
        mrx::test::execute(db.db(), "SET GENERATOR GEN_ODENO TO 1");
        expectLedgerKept(db.db());
    }
}

TEST_F(VoucherScreens, WithoutTheRightNeitherKeyRecords) {
    // UDUR='1' is read back into the session before the rights of HNO 3 are loaded from the RIGHTS
    // row inserted below.
    setTanim("UDUR='1'");
    session.TANIMOKU();
    mrx::test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (3,'22','E','H','E','E')");
    session.rights.RIGHTSAKTAR(session.IBTransaction1(), 3);
    (void)openRefund(kDepositPaid, [&](TFRMIADE& screen) {
        // BitBtn5 is disabled, and F5 and BitBtn7 change nothing: the screen stays open, no
        // printer set-up runs, and the only refund is the fixture's.
        EXPECT_FALSE(find<QPushButton>(screen, "BitBtn5")->isEnabled());
        QTest::keyClick(&screen, Qt::Key_F5);
        screen.BitBtn7Click();
        EXPECT_TRUE(screen.isVisible());
    });
    EXPECT_EQ(printed.setUps, 0);
    EXPECT_EQ(refunds(), 1);
    expectLedgerKept(db.db());
}

// Without a deposit line the screen says so and stays open, and neither key
// writes a refund of a typed amount.
TEST_F(VoucherScreens, WithoutADepositLineNeitherKeyRecordsARefund) {
    // IZL='E' is set so that the test can show no IZLEM row is written for the refused refunds.
    setTanim("IZL='E'");
    session.TANIMOKU();
    const std::optional<int> outcome = openRefund(kDepositOwed, [&](TFRMIADE& screen) {
        // Subscriber 7003's line is unpaid, so the screen says so on opening and the amount stays
        // 0,00.
        EXPECT_EQ(messages.shown(), QStringList{DepositRefundForm::kNoDepositLine});
        EXPECT_EQ(find<QLineEdit>(screen, "EDTUTAR")->text(), "0,00");
        for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F7}) {
            find<QLineEdit>(screen, "EDTUTAR")->setText("5.000,00");
            QTest::keyClick(&screen, key);
            EXPECT_TRUE(screen.isVisible());
        }
        // One message on opening and one for each key: 1 + 2 = 3.
        EXPECT_EQ(messages.shown(), QStringList(3, DepositRefundForm::kNoDepositLine));
        QTest::keyClick(&screen, Qt::Key_F6);
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(printed.setUps, 0);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM ODEME WHERE MUKNO=7003"), 0);
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='İADE'"), 0);
    expectLedgerKept(db.db());
}

// A refund stands when its audit row fails, and the screen says so.
TEST_F(VoucherScreens, AFailedAuditRowIsSaidAfterTheRefund) {
    setTanim("IZL='E'");
    session.TANIMOKU();
    // breakAuditLog makes writing the audit row fail.
    mrx::test::breakAuditLog(db.db());
    // The refund is saved anyway (outcome 1), and the failure is the only message shown.
    EXPECT_EQ(openRefund(kDepositPaid, [&](TFRMIADE& screen) { QTest::keyClick(&screen, Qt::Key_F5); }), 1);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(session::kAuditNotWritten)});
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM ODEME WHERE MUKNO=7001"), 1);
    expectLedgerKept(db.db());
}

// F6 leaves without a refund; a cancelled printer set-up under F7 saves none.
TEST_F(VoucherScreens, VazgecAndACancelledPrinterSetUpWriteNothing) {
    // F6 leaves with 0 and saves nothing.
    EXPECT_EQ(openRefund(kDepositPaid, [&](TFRMIADE& screen) { QTest::keyClick(&screen, Qt::Key_F6); }), 0);
    printed.cancel = true;
    (void)openRefund(kDepositPaid, [&](TFRMIADE& screen) {
        QTest::keyClick(&screen, Qt::Key_F7);
        // With the set-up cancelled, F7 saves no refund and the screen stays open.
        EXPECT_TRUE(screen.isVisible());
    });
    // The single set-up comes from the second opening; the F6 opening ran none.
    EXPECT_EQ(printed.setUps, 1);
    EXPECT_EQ(refunds(), 1);
    expectLedgerKept(db.db());
}

// "İade" on the entry screen opens the refund for the chosen subscriber;
// F7 with the preview on shows "VEZNE İADE FİŞİ"; the next opening starts
// a new refund, on the next deposit line no refund names.
TEST_F(VoucherScreens, IadeOpensTheRefundF7PreviewsAndTheNextOpeningStartsAfresh) {
    // ONIZ='E' makes F7 open a ReportPreview instead of printing straight away.
    setTanim("ONIZ='E'");
    session.TANIMOKU();
    session.settings.APTUR = "1";  // water: the subscribers are listed
    auto entry = entryScreen();
    auto* subscribers = find<QTableWidget>(*entry, "DBGrid4");
    int at = -1;
    // The subscriber's row is found by any cell reading 7001, so the test does not rest on the
    // column order.
    for (int r = 0; r < subscribers->rowCount(); ++r)
        for (int c = 0; c < subscribers->columnCount(); ++c)
            if (subscribers->item(r, c) && subscribers->item(r, c)->text().trimmed() == "7001") at = r;
    ASSERT_GE(at, 0);
    entry->subscriberChosen(at);
    ASSERT_EQ(entry->chosenSubscriber(), kDepositPaid);
    bool previewed = false;
    onModal<TFRMIADE>([&] { entry->SpeedButton3Click(); },
                      [&](TFRMIADE& refund) {
                          EXPECT_EQ(find<QLabel>(refund, "STSAYAC")->text(), "S-123");
                          // The preview is modal over the refund screen, so onModal nests: the
                          // inner timer is set from inside the outer body.
                          onModal<ui::ReportPreview>([&] { QTest::keyClick(&refund, Qt::Key_F7); },
                                                     [&](ui::ReportPreview& preview) {
                                                         previewed = preview.windowTitle() == "VEZNE İADE FİŞİ";
                                                         find<QPushButton>(preview, "BTNCIKIS")->click();
                                                     },
                                                     [](ui::ReportPreview& p) { find<QPushButton>(p, "BTNCIKIS")->click(); });
                          // Once the preview is closed the refund screen has closed too, because
                          // F7 saved the refund.
                          EXPECT_FALSE(refund.isVisible());
                      },
                      [](TFRMIADE& s) { s.BitBtn6Click(); });
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(session.run.LISTEGERI);
    // One refund for voucher 600: the fixture's refund is for 601, so this is the new one.
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM ODEME WHERE THSFISNO=600"), 1);
    // The deposit is refunded: the entry screen says there is nothing more.
    messages.clear();
    // With 7001's deposit refunded, the entry screen only shows the message and opens no refund.
    entry->SpeedButton3Click();
    EXPECT_EQ(messages.shown(), QStringList{"İade edilecek depozito bulunmamaktadır."});
    // A second refund in the same run starts afresh for another subscriber.
    messages.clear();
    (void)openRefund(kDepositOwed, [&](TFRMIADE& screen) {
        // The second opening shows subscriber 7003's meter and no amount, with nothing carried
        // over from the first refund.
        EXPECT_EQ(find<QLabel>(screen, "STSAYAC")->text(), "S-125");
        EXPECT_EQ(find<QLineEdit>(screen, "EDTUTAR")->text(), "0,00");
    });
    expectLedgerKept(db.db());
}

}  // namespace
}  // namespace mrx::desk
