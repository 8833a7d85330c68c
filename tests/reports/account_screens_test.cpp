// The account summary and extract screens offscreen on the account of
// record 8201: opened through the screen registry as the entry screens'
// "Rapor" pop-up opens them, their lists, totals and the chosen row's
// figures, their printouts read back from PDF, and how they are left.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

#include "common/clock.h"
#include "desk/screens/frm_thslst1.h"
#include "print/read_back.h"
#include "reports/account_fixture.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_borcdok1.h"
#include "reports/screens/frm_hesdok.h"
#include "support/screen_fixture.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

// The dialogs of the printouts as the test answers them: the printer and
// each saved file write PDF files named in turn.
class PrintIntoFiles final : public ui::ReportOutput {
public:
    // Keeps only a reference to the directory, so the directory must outlive this object; the
    // fixture declares `out` before `output` for that reason.
    explicit PrintIntoFiles(const QTemporaryDir& dir) : dir_(dir) {}
    // The paths handed out, in the order they were asked for, so files[0] is the first printout or
    // save of a test.
    QStringList files;
    // The parent, caption and filter are ignored: every save gets the next name, so saves and
    // printer output share one numbering.
    QString saveFile(QWidget*, const QString&, const QString&) override { return next(); }
    // Reporting a printer lets the print path go on to setUpPrinter instead of stopping for want
    // of one.
    bool hasPrinter() override { return true; }
    // A file name ending in .pdf makes QPrinter write PDF to that file; returning true lets the
    // printout go ahead as if the dialog were accepted.
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        printer.setOutputFileName(next());
        return true;
    }

private:
    // Names come from the current count before the path is appended: the first call gives
    // out0.pdf, the second out1.pdf.
    QString next() {
        files << dir_.filePath(QStringLiteral("out%1.pdf").arg(files.size()));
        return files.back();
    }
    const QTemporaryDir& dir_;
};

// Every row must hold an item in column `col`; empty cells read back as "", as the detail list
// expects for an open line.
QStringList column(QTableWidget* grid, int col) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r) texts << grid->item(r, col)->text();
    return texts;
}

class AccountScreens : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        // The fixture rows and the definitions row go in before the base SetUp runs; with ONIZ 'H'
        // the summary's F7 prints without a preview, and only one file results.
        test::insertAccountRows(db.db());
        setTanim("ONIZ='H', KURUM='Deneme Belediyesi'");
        mrx::test::ScreenTest::SetUp();
        // The clock and the report output are process-wide hooks; TearDown clears both so no later
        // test reaches this fixture's destroyed members.
        setProgramClock(&clock);
        ui::setReportOutput(&output);
        // The screens are registered by name here; openThroughRegistry and the entry screen's
        // pop-up find them only through this registry.
        registerReportScreens(registry);
    }
    void TearDown() override {
        ui::setReportOutput(nullptr);
        setProgramClock(nullptr);
    }

    // The screen `name` opened through the registry with the record; its outcome.
    template <typename T>
    std::optional<int> openThroughRegistry(const char* name, const std::function<void(T&)>& body) {
        // The screen opens as a child of this local owner and is gone when the call returns;
        // `outcome` stays empty if registry.open never returned.
        QWidget owner;
        std::optional<int> outcome;
        // MUKNO 55 is the subscriber of the record's property tax lines in the fixture.
        const QVariantMap values{{"TEKSICNO", test::kAccountRecord}, {"MUKNO", 55}};
        test::whileOpen<T>(owner, [&] { outcome = registry.open(name, &owner, {session, 0, values}); }, body);
        return outcome;
    }

    // Each preview shown while this lives is noted by its title, saved as PDF
    // and closed with Esc.
    class AnswerPreviews {
    public:
        // Every 10 ms the timer looks for a modal ReportPreview; each preview shown is answered on
        // its own tick, in order.
        AnswerPreviews() {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                auto* preview = qobject_cast<ui::ReportPreview*>(QApplication::activeModalWidget());
                // Keys reach a preview only once it is the active window.
                if (!preview || QApplication::activeWindow() != preview) return;
                // The title is noted first, so `titles` lists the previews in the order they
                // appeared.
                titles << preview->windowTitle();
                // BTNPDF saves through the report output, so each preview adds the next PDF to
                // `files`.
                QTest::mouseClick(find<QPushButton>(*preview, "BTNPDF"), Qt::LeftButton);
                QTest::keyClick(find<QPushButton>(*preview, "BTNPDF"), Qt::Key_Escape);
                // Closing with 0 ends the preview's modal loop, so a preview that ignores Esc
                // fails the test instead of hanging it.
                if (preview->isVisible()) {
                    ADD_FAILURE() << "Esc left the preview open";
                    preview->closeWith(0);
                }
            });
            // The timer stops with this object, so previews are answered only while it is in
            // scope.
            timer_.start(10);
        }
        QStringList titles;

    private:
        QTimer timer_;
    };

    // A fixed time makes the printed date and time the same on every run.
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    QTemporaryDir out;
    PrintIntoFiles output{out};
    ui::ScreenRegistry registry;
};

// Columns 3 and 4 are collected and balance: for 2025, 354,00 is accrued, 236,00 paid and 118,00
// left, while the 40,00 of receipt 5002 without accrual stays out of collected.
TEST_F(AccountScreens, TheSummaryShowsEachTypeAndYearWithTheChosenRowsFiguresAndEscClosesIt) {
    const std::optional<int> outcome = openThroughRegistry<TFRMHESDOK>("TFRMHESDOK", [&](TFRMHESDOK& screen) {
        EXPECT_EQ(find<QLabel>(screen, "STSIC")->text(), "8201");
        EXPECT_EQ(find<QLabel>(screen, "STTCK")->text(), "23456789012");
        EXPECT_EQ(find<QLabel>(screen, "STBILGI")->text(), "Ayse Hesap");
        EXPECT_EQ(find<QLabel>(screen, "STADR")->text(), "Cumhuriyet Lale Sok. Kapı No:7 Daire No:2");
        EXPECT_EQ(find<QLabel>(screen, "STBABA")->text(), "Veli");
        auto* list = find<QTableWidget>(screen, "DBGrid1");
        EXPECT_EQ(column(list, 0), (QStringList{"Emlak Geliri", "Emlak Geliri", "Genel Tahakkuk", "Genel Tahakkuk"}));
        EXPECT_EQ(column(list, 1), (QStringList{"2024", "2025", "2025", "2026"}));
        EXPECT_EQ(column(list, 3), (QStringList{"0,00", "236,00", "118,00", "0,00"}));
        EXPECT_EQ(column(list, 4), (QStringList{"168,00", "118,00", "0,00", "10,00"}));
        // 650,00 = 168,00 + 354,00 + 118,00 + 10,00; 354,00 = 236,00 + 118,00; 296,00 = 650,00 -
        // 354,00.
        EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "650,00");
        EXPECT_EQ(find<QLabel>(screen, "STTHS")->text(), "354,00");
        EXPECT_EQ(find<QLabel>(screen, "STBAK")->text(), "296,00");

        // The first row: accrued, nothing paid, nothing beside.
        auto* details = find<QTableWidget>(screen, "DBGrid2");
        // The first row is chosen when the screen opens, so its figures show without any
        // selection.
        EXPECT_EQ(find<QLabel>(screen, "LTHS")->text(), "0,00");
        EXPECT_EQ(find<QLabel>(screen, "LGEC")->text(), "0,00");
        EXPECT_EQ(column(details, 4), (QStringList{"118,00", "50,00"}));

        // Property tax 2025: the collection without accrual and the surcharge beside.
        list->setCurrentCell(1, 0);
        EXPECT_EQ(find<QLabel>(screen, "LTHS")->text(), "40,00");
        EXPECT_EQ(find<QLabel>(screen, "LGEC")->text(), "4,50");
        // The line without accrual (receipt 5002) comes first; 240,50 is the 236,00 paid plus the
        // 4,50 surcharge, and the open line has an empty receipt and amount.
        EXPECT_EQ(column(details, 5), (QStringList{"5002", "5001", ""}));
        EXPECT_EQ(column(details, 7), (QStringList{"40,00", "240,50", ""}));

        QTest::keyClick(&screen, Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible());
    });
    // After Esc the registry's opener returns 0.
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

TEST_F(AccountScreens, TheExtractShowsBothListsWithTheirTotalsAndEscClosesIt) {
    const std::optional<int> outcome = openThroughRegistry<TFRMBORCDOK1>("TFRMBORCDOK1", [&](TFRMBORCDOK1& screen) {
        EXPECT_EQ(find<QLabel>(screen, "STSIC")->text(), "8201");
        EXPECT_EQ(find<QLabel>(screen, "STBILGI")->text(), "Ayse Hesap");
        EXPECT_NE(screen.findChild<QLabel*>("STCINS"), nullptr);
        auto* accruals = find<QTableWidget>(screen, "DBGrid1");
        // Voucher 10 appears twice, once for each type, and record 8202's voucher 10 does not
        // appear.
        EXPECT_EQ(column(accruals, 0), (QStringList{"10", "20", "21", "11", "10"}));
        EXPECT_EQ(column(accruals, 5), (QStringList{"10,00", "94,40", "23,60", "354,00", "168,00"}));
        auto* collections = find<QTableWidget>(screen, "DBGrid2");
        // Receipt 5001 appears once for each type; 119,20 = 94,40 + 23,60 + 1,20 surcharge.
        EXPECT_EQ(column(collections, 3), (QStringList{"5001", "5002", "5001"}));
        EXPECT_EQ(column(collections, 5), (QStringList{"240,50", "40,00", "119,20"}));
        EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "650,00");
        // 399,70 = 240,50 + 40,00 + 119,20; the collections total includes the surcharges.
        EXPECT_EQ(find<QLabel>(screen, "STTHS")->text(), "399,70");
        QTest::keyClick(&screen, Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible());
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// The summary closes only through its exit; the extract also from its title bar.
TEST_F(AccountScreens, OnlyTheExtractClosesFromItsTitleBar) {
    TFRMHESDOK summary(session);
    summary.prepare(test::kAccountRecord);
    summary.show();
    // close() leaves the summary on screen; only BitBtn1Click hides it.
    summary.close();
    EXPECT_TRUE(summary.isVisible());
    summary.BitBtn1Click();
    EXPECT_FALSE(summary.isVisible());

    TFRMBORCDOK1 extract(session);
    extract.prepare(test::kAccountRecord);
    extract.show();
    // The same close() hides the extract.
    extract.close();
    EXPECT_FALSE(extract.isVisible());
}

TEST_F(AccountScreens, F7PrintsTheSummaryWithTheChosenRowsFigures) {
    TFRMHESDOK screen(session);
    screen.prepare(test::kAccountRecord);
    screen.show();
    screen.activateWindow();
    // Keys reach the screen only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Row 1 is property tax 2025, so its 40,00 and 4,50 should appear in the printout.
    find<QTableWidget>(screen, "DBGrid1")->setCurrentCell(1, 0);
    QTest::keyClick(&screen, Qt::Key_F7);
    ASSERT_EQ(output.files.size(), 1);
    const QString text = test::pdfText(output.files.front());
    for (const char* expected : {"MÜKELLEF HESAP ÖZETİ LİSTESİ", "Deneme Belediyesi", "Ayse Hesap", "Emlak Geliri",
                                 "650,00", "354,00", "296,00", "40,00", "4,50"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Read again after the printout, on the same row.
    EXPECT_EQ(screen.listed().size(), 4U);
    EXPECT_EQ(find<QLabel>(screen, "LTHS")->text(), "40,00");
    screen.BitBtn1Click();
}

TEST_F(AccountScreens, F7PreviewsTheAccrualsThenTheCollections) {
    TFRMBORCDOK1 screen(session);
    screen.prepare(test::kAccountRecord);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // No preview is answered before this object exists; F7 blocks until both previews are closed.
    AnswerPreviews previews;
    QTest::keyClick(&screen, Qt::Key_F7);
    EXPECT_EQ(previews.titles, (QStringList{"MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHAKKUK)",
                                            "MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHSİLAT)"}));
    ASSERT_EQ(output.files.size(), 2);
    const QString accruals = test::pdfText(output.files[0]);
    const QString collections = test::pdfText(output.files[1]);
    for (const char* expected : {"(TAHAKKUK)", "Ayse Hesap", "Genel Tahakkuk", "354,00", "650,00"}) {
        EXPECT_TRUE(accruals.contains(QString::fromUtf8(expected))) << expected;
    }
    for (const char* expected : {"(TAHSİLAT)", "5002", "240,50", "399,70"}) {
        EXPECT_TRUE(collections.contains(QString::fromUtf8(expected))) << expected;
    }
    // 650,00 is the accruals' total, so it must not appear in the collections printout.
    EXPECT_FALSE(collections.contains(QStringLiteral("650,00")));
    screen.BitBtn1Click();
}

// The road of the cashier: the entry screen's "Rapor" pop-up opens both on
// the record found.
TEST_F(AccountScreens, TheEntryScreensReportPopUpOpensThem) {
    // The entry screen gets the registry, so its "Rapor" pop-up opens the registered screens.
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    entry.prepare();
    auto* number = find<QLineEdit>(entry, "Edit2");
    number->setText(QString::number(test::kAccountRecord));
    // The search fills the entry screen's current record, which the pop-up's screens open with.
    entry.quickSearch(number);
    ASSERT_EQ(entry.currentRecord(), test::kAccountRecord);
    QMenu* popUp = find<QPushButton>(entry, "SB8")->menu();
    ASSERT_NE(popUp, nullptr);
    const auto actions = popUp->actions();
    // Returns the pop-up action whose caption matches exactly, or nullptr if there is none.
    auto item = [&](const QString& caption) {
        const auto at = std::find_if(actions.begin(), actions.end(), [&](const QAction* a) { return a->text() == caption; });
        return at == actions.end() ? nullptr : *at;
    };
    QAction* summary = item(QStringLiteral("Hesap Özeti"));
    QAction* extract = item(QStringLiteral("Hesap Extresi"));
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(extract, nullptr);
    // F7 previews the printouts; "PDF" and "Excel" of each write its files.
    session.definitions.ONIZ = "E";
    // The closure holds a reference to the screen, so it is used only inside the body while that
    // screen is open.
    const auto f7 = [](QWidget& screen) { return [&screen] { QTest::keyClick(&screen, Qt::Key_F7); }; };
    test::whileOpen<TFRMHESDOK>(entry, [&] { summary->trigger(); }, [&](TFRMHESDOK& screen) {
        EXPECT_EQ(find<QLabel>(screen, "STSIC")->text(), "8201");
        EXPECT_EQ(screen.listed().size(), 4U);
        const QStringList files = test::savedFromPreviews(out.path(), f7(screen));
        // One preview for the summary; its PDF and Excel saves give the two files.
        ASSERT_EQ(files.size(), 2);
        EXPECT_TRUE(test::pdfText(files[0]).contains(find<QLabel>(screen, "STTHK")->text()));
        // The sheet is checked for the total as a number parsed from the label, not as text.
        EXPECT_TRUE(test::sheetHoldsNumber(files[1], parseMoney(find<QLabel>(screen, "STTHK")->text()).value()));
    });
    test::whileOpen<TFRMBORCDOK1>(entry, [&] { extract->trigger(); }, [&](TFRMBORCDOK1& screen) {
        EXPECT_EQ(find<QLabel>(screen, "STSIC")->text(), "8201");
        EXPECT_EQ(find<QTableWidget>(screen, "DBGrid2")->rowCount(), 3);
        const QStringList files = test::savedFromPreviews(out.path(), f7(screen));
        // Two previews with a PDF and an Excel save each make four files, in that order.
        ASSERT_EQ(files.size(), 4);  // the accruals, then the collections
        EXPECT_TRUE(files[2].endsWith(".pdf") && files[3].endsWith(".xlsx"));
        // The two PDFs differ, so the collections preview does not repeat the accruals.
        EXPECT_NE(test::pdfText(files[0]), test::pdfText(files[2]));
        for (const QString& file : files) EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

}  // namespace
}  // namespace mrx::reports
