// The debt statement screen offscreen on the statement's record, on
// 15.03.2026 at 10:00: opened through the screen registry as the entry
// screens and the day list open it, narrowed by every filter, printed, left.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/money.h"
#include "data/statement.h"
#include "print/read_back.h"
#include "desk/debts/hand_over.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thslst.h"
#include "desk/screens/frm_thslst1.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/frm_borcdok.h"
#include "reports/statement_fixture.h"
#include "support/print_into_file.h"
#include "support/screen_fixture.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

constexpr int kGenTop = 10;  // the list's "Genel Toplam" column

class DebtStatementScreen : public mrx::test::ScreenTest {
protected:
    // The fixture rows and definitions go in before the base SetUp. ONIZ='H' makes F7 print
    // straight into the output file; the pop-up test sets ONIZ to "E" to get the preview instead.
    void SetUp() override {
        test::insertStatementRows(db.db());
        setTanim("ONIZ='H', KURUM='Deneme Belediyesi'");
        mrx::test::ScreenTest::SetUp();
        session.readPrimaryKeyNames();
        // The fixed clock puts "today" at 15.03.2026 10:00, which drives the "due by today"
        // filter, the printed dates and the 20260315 in saved file names.
        setProgramClock(&clock);
        // Printouts are written into statement.pdf inside this test's temporary directory, where
        // printedText reads them back.
        printed.file = out.filePath("statement.pdf");
        ui::setReportOutput(&printed);
        registerReportScreens(registry);
    }
    // Both global hooks point at this fixture's members, so they are cleared before those members
    // are destroyed.
    void TearDown() override {
        ui::setReportOutput(nullptr);
        setProgramClock(nullptr);
    }

    // Counts the GECTHK work rows a statement screen keeps under its GECNO, to check that leaving
    // the screen removes them.
    int workRows(int gecno) {
        data::Statement st(session.IBTransaction1(), "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G");
        st.bind("G", gecno).one();
        return st.integer(0);
    }

    // Collects one column's cell texts from top to bottom; it expects every cell of the grid to
    // hold an item.
    static QStringList column(QTableWidget* grid, int col) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r) texts << grid->item(r, col)->text();
        return texts;
    }

    // The grand total shown equals the sum of the list's row totals.
    static void expectTotalsOfRows(TFRMBORCDOK& screen) {
        Money sum;
        // Sums GENTOP over every listed row. The label must show that sum in money format, and the
        // grid must show exactly one line per listed row.
        for (const StatementRow& r : screen.listed()) sum = sum + r.GENTOP();
        EXPECT_EQ(find<QLabel>(screen, "STGTOP")->text(), formatMoney(sum));
        EXPECT_EQ(static_cast<std::size_t>(find<QTableWidget>(screen, "DBGrid2")->rowCount()), screen.listed().size());
    }

    // The statement opened through the registry as `values` ask; its outcome.
    std::optional<int> openWith(const QVariantMap& values, int tag, const std::function<void(TFRMBORCDOK&)>& body) {
        QWidget owner;
        std::optional<int> outcome;
        // whileOpen runs body while the screen opened by registry.open is up, and outcome keeps
        // what open returned once the screen is gone.
        test::whileOpen<TFRMBORCDOK>(owner, [&] { outcome = registry.open("TFRMBORCDOK", &owner, {session, tag, values}); }, body);
        return outcome;
    }

    QStringList printedText() {
        QFile f(printed.file);
        // A missing file, as when nothing was printed, gives an empty list rather than a failure.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return print::testing::pdfPageTexts(f.readAll());
    }

    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    QTemporaryDir out;
    mrx::test::PrintIntoFile printed;
    ui::ScreenRegistry registry;
};

TEST_F(DebtStatementScreen, EntryScreensOpenItWithTheRecordAndItsSubscriberAndEscRemovesTheWorkRows) {
    int gecno = 0;
    // Opened as the entry screens open it, with the record, the water subscriber and tag 2: the
    // subscriber box lists "TÜMÜ" and both subscribers, starts on 70, and the grid shows only 70's
    // rows.
    const std::optional<int> outcome =
        openWith({{"TEKSICNO", test::kRecord}, {"MUKNO", test::kWater}}, 2, [&](TFRMBORCDOK& screen) {
            EXPECT_EQ(find<QLabel>(screen, "STSIC")->text(), "8101");
            EXPECT_EQ(find<QLabel>(screen, "STBILGI")->text(), "Ali Borclu");
            EXPECT_EQ(find<QLabel>(screen, "STCINS")->text(), "Erkek");
            auto* subscribers = find<QComboBox>(screen, "ComboBox3");
            ASSERT_EQ(subscribers->count(), 3);
            EXPECT_EQ(subscribers->itemText(0), "TÜMÜ");
            EXPECT_EQ(subscribers->currentText(), "70");
            EXPECT_EQ(column(find<QTableWidget>(screen, "DBGrid2"), 1), QStringList{"70"});
            EXPECT_EQ(find<QLabel>(screen, "STGTOP")->text(), "45,00");
            // The work-row number is taken before Esc, because the final count must be read after
            // the screen is gone.
            gecno = screen.GECNO();
            EXPECT_GT(workRows(gecno), 0);
            QTest::keyClick(&screen, Qt::Key_Escape);
            EXPECT_FALSE(screen.isVisible());
        });
    // Esc closes the screen with outcome 0, and its work rows are deleted.
    EXPECT_EQ(outcome, 0);
    ASSERT_GT(gecno, 0);
    EXPECT_EQ(workRows(gecno), 0);
}

// The day list's "Borç Listesi" opens the statement of the chosen
// collection's record, with every subscriber.
TEST_F(DebtStatementScreen, TheDayListOpensItWithEverySubscriber) {
    // One collection of record 8101 dated today, so the day list has a row whose record the "Borç
    // Listesi" button can use.
    desk::test::exec(db.db(), "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,VEZ) "
                              "VALUES ('6',8101,77,'2026-03-15',55,'N',1,31.5,501,'N','E')");
    desk::TFRMTHSLST dayList(session, {.collection = {}, .screens = &registry});
    dayList.prepare();
    ASSERT_EQ(find<QTableWidget>(dayList, "DBGrid1")->rowCount(), 1);
    // From the day list the subscriber box starts on "TÜMÜ" and all 9 rows show: 765,00 accrued
    // plus 4,45 surcharge makes the 769,45 grand total.
    test::whileOpen<TFRMBORCDOK>(dayList, [&] { find<QPushButton>(dayList, "SBBORC")->click(); }, [&](TFRMBORCDOK& screen) {
        auto* subscribers = find<QComboBox>(screen, "ComboBox3");
        EXPECT_EQ(subscribers->currentText(), "TÜMÜ");
        EXPECT_EQ(subscribers->count(), 3);  // "TÜMÜ", 70 and 71
        EXPECT_EQ(screen.listed().size(), 9u);
        EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "765,00");
        EXPECT_EQ(find<QLabel>(screen, "STGECTOP")->text(), "4,45");
        EXPECT_EQ(find<QLabel>(screen, "STGTOP")->text(), "769,45");
    });
}

// The road of the cashier: the entry screen's "Rapor" pop-up, "Borç Dökümü",
// opens the statement of the record found, on its subscriber.
TEST_F(DebtStatementScreen, TheEntryScreensReportPopUpOpensIt) {
    desk::TFRMTHSLST1 entry(session, {.collection = {}, .screens = &registry}, desk::EntryScreenConfig{});
    entry.prepare();
    // Typing the record number and running the quick search makes it the entry screen's current
    // record.
    auto* number = find<QLineEdit>(entry, "Edit2");
    number->setText(QString::number(test::kRecord));
    entry.quickSearch(number);
    ASSERT_EQ(entry.currentRecord(), test::kRecord);
    // The "Borç Dökümü" item is looked up by its text in the pop-up menu of button SB8.
    QMenu* popUp = find<QPushButton>(entry, "SB8")->menu();
    ASSERT_NE(popUp, nullptr);
    const auto actions = popUp->actions();
    const auto item = std::find_if(actions.begin(), actions.end(),
                                   [](const QAction* a) { return a->text() == QStringLiteral("Borç Dökümü"); });
    ASSERT_NE(item, actions.end());
    ASSERT_EQ(entry.chosenSubscriber(), test::kWater);  // the record's first subscriber
    test::whileOpen<TFRMBORCDOK>(entry, [&] { (*item)->trigger(); }, [&](TFRMBORCDOK& screen) {
        EXPECT_EQ(find<QLabel>(screen, "STSIC")->text(), "8101");
        auto* subscribers = find<QComboBox>(screen, "ComboBox3");
        EXPECT_EQ(subscribers->currentText(), "70");
        // Opened on subscriber 70, the statement lists one row.
        EXPECT_EQ(screen.listed().size(), 1u);
        expectTotalsOfRows(screen);
        // F7 previews the printout; its "PDF" and "Excel" write the files.
        session.definitions.ONIZ = "E";
        const QString total = find<QLabel>(screen, "STGTOP")->text();
        // savedFromPreviews presses F7 and returns the files the preview saved into the directory,
        // the PDF first and then the spreadsheet; both names end in the title and the clock's
        // date.
        const QStringList files = test::savedFromPreviews(out.path(), [&] { QTest::keyClick(&screen, Qt::Key_F7); });
        ASSERT_EQ(files.size(), 2);
        EXPECT_TRUE(files[0].endsWith("GENEL_BORÇ_LİSTESİ-20260315.pdf")) << files[0].toStdString();
        EXPECT_TRUE(files[1].endsWith("GENEL_BORÇ_LİSTESİ-20260315.xlsx")) << files[1].toStdString();
        const QString text = test::pdfText(files[0]);
        EXPECT_TRUE(text.contains("GENEL BORÇ LİSTESİ"));
        EXPECT_TRUE(text.contains(total)) << total.toStdString();
        // The spreadsheet must hold the same grand total as a number, parsed back from the label's
        // text.
        EXPECT_TRUE(test::sheetHoldsNumber(files[1], parseMoney(total).value()));
    });
    // Nothing on this path may show a message.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// choose narrows a freshly prepared screen; rows and total are what the screen must then list and
// show as its grand total.
struct FilterCase {
    const char* name;
    std::function<void(TFRMBORCDOK&)> choose;
    std::size_t rows;
    const char* total;
};

TEST_F(DebtStatementScreen, FiltersChangeTheListAndTheTotals) {
    const std::vector<FilterCase> cases = {
        // The rent voucher of 10,00 (not yet due) beside the water voucher of its number.
        {"every subscriber", [](TFRMBORCDOK&) {}, 9, "769,45"},
        {"property tax", [](TFRMBORCDOK& s) { find<QComboBox>(s, "ComboBox1")->setCurrentIndex(2); }, 1, "118,89"},
        {"water", [](TFRMBORCDOK& s) { find<QComboBox>(s, "ComboBox1")->setCurrentIndex(1); }, 2, "75,00"},
        {"due by today", [](TFRMBORCDOK& s) { find<QComboBox>(s, "ComboBox2")->setCurrentIndex(1); }, 6, "669,45"},
        {"accruals with paid lines",
         [](TFRMBORCDOK& s) { find<QComboBox>(s, "ComboBox2")->setCurrentIndex(2); }, 10, "921,05"},
        {"year 2025",
         [](TFRMBORCDOK& s) {
             auto* year = find<QLineEdit>(s, "EDYIL");
             QTest::keyClicks(year, "2025");
             // The year takes effect on Return; 2025 leaves 2 rows for 168,89.
             QTest::keyClick(year, Qt::Key_Return);
         },
         2, "168,89"},
        {"without restructuring and instalments",
         [](TFRMBORCDOK& s) { find<QCheckBox>(s, "CheckBox1")->setChecked(true); }, 7, "610,56"},
    };
    // Every case starts from a new screen prepared on the record with opener 0, every subscriber,
    // so filters never stack. For example, due-by-today drops 3 rows and 100,00 from the 769,45 of
    // all.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFRMBORCDOK screen(session);
        screen.prepare(test::kRecord, 0);
        c.choose(screen);
        EXPECT_EQ(screen.listed().size(), c.rows);
        EXPECT_EQ(find<QLabel>(screen, "STGTOP")->text(), c.total);
        expectTotalsOfRows(screen);
        // Each case leaves through BitBtn1 before the next one starts, as every test here does.
        screen.BitBtn1Click();
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join("\n").toStdString();
}

TEST_F(DebtStatementScreen, TheYearBoxTakesDigitsOnlyAndTheSortKeepsTheRows) {
    TFRMBORCDOK screen(session);
    screen.prepare(test::kRecord, 0);
    auto* year = find<QLineEdit>(screen, "EDYIL");
    // Letters, the minus and the space are dropped as they are typed, leaving "2026".
    QTest::keyClicks(year, "2x0-2 6");
    EXPECT_EQ(year->text(), "2026");

    auto* grid = find<QTableWidget>(screen, "DBGrid2");
    const QStringList byDate = column(grid, 0);
    // Index 1 of ComboBox4 sorts by due date, and the row count must not change.
    find<QComboBox>(screen, "ComboBox4")->setCurrentIndex(1);  // "Vade"
    const QStringList dueDates = column(grid, 5);
    EXPECT_EQ(grid->rowCount(), byDate.size());
    QStringList sorted = dueDates;
    // Due dates are compared as dates, not text: as text "01.06.2026" would come before
    // "14.01.2026", though June is later.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QDate::fromString(a, "dd.MM.yyyy") < QDate::fromString(b, "dd.MM.yyyy");
    });
    EXPECT_EQ(dueDates, sorted);
    screen.BitBtn1Click();
}

TEST_F(DebtStatementScreen, DetailBoxesFollowTheCurrentRow) {
    TFRMBORCDOK screen(session);
    screen.prepare(test::kRecord, 0);
    auto* grid = find<QTableWidget>(screen, "DBGrid2");
    const auto& rows = screen.listed();
    // One line row and the row of voucher 100 are picked from listed(). Their positions there are
    // used as grid rows, so the grid must follow listed()'s order.
    const auto line = std::find_if(rows.begin(), rows.end(), [](const StatementRow& r) { return r.isLine(); });
    const auto whole = std::find_if(rows.begin(), rows.end(), [](const StatementRow& r) { return r.THKFISNO == 100; });
    ASSERT_NE(line, rows.end());
    ASSERT_NE(whole, rows.end());

    // A line row shows GB2 with its account code, surcharge and due date, and hides GB1.
    grid->setCurrentCell(static_cast<int>(line - rows.begin()), 0);
    EXPECT_FALSE(find<QGroupBox>(screen, "GB2")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(screen, "GB1")->isHidden());
    EXPECT_EQ(find<QLabel>(screen, "STHKOD")->text(), "22");
    EXPECT_EQ(find<QLabel>(screen, "STGEC")->text(), "0,89");
    EXPECT_EQ(find<QLabel>(screen, "STVTAR")->text(), "14.01.2026");

    // The voucher row shows GB1 instead, with its grid listing the voucher's lines.
    grid->setCurrentCell(static_cast<int>(whole - rows.begin()), 0);
    EXPECT_FALSE(find<QGroupBox>(screen, "GB1")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(screen, "GB2")->isHidden());
    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 5);  // every line of voucher 100
    screen.BitBtn1Click();
}

TEST_F(DebtStatementScreen, ABodyShowsItsInstitutionName) {
    TFRMBORCDOK screen(session);
    // For the body record, the information label holds the institution's name, and one row is
    // listed.
    screen.prepare(test::kBody, 0);
    EXPECT_EQ(find<QLabel>(screen, "STBILGI")->text(), "Belediye Spor Kulubu");
    EXPECT_EQ(screen.listed().size(), 1u);
    screen.BitBtn1Click();
}

// A load the database refuses (here a plan naming an index that does not
// exist) is said, and leaves neither a partial list nor totals to print.
TEST_F(DebtStatementScreen, AFailedLoadShowsNoPartialStatement) {
    // THKTHSPK is set to an index name the database does not know, so the load is refused.
    session.run.THKTHSPK = "NO_SUCH_INDEX";
    TFRMBORCDOK screen(session);
    screen.prepare(test::kRecord, 0);
    // Exactly one message, the unknown-error warning, is shown. The list, grid and total stay
    // empty, and no work rows are left under the screen's GECNO.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().front().startsWith("DİKKAT! Bilinmeyen Hata Oluştu\n"));
    EXPECT_TRUE(screen.listed().empty());
    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid2")->rowCount(), 0);
    EXPECT_EQ(find<QLabel>(screen, "STGTOP")->text(), "0,00");
    EXPECT_EQ(workRows(screen.GECNO()), 0);
    screen.BitBtn1Click();
}

// opener goes to prepare as the subscriber to open on; type is the index chosen in ComboBox1.
struct PrintCase {
    const char* name;
    int opener;  // 0: every subscriber
    int type;  // "Program Türü" index
    std::vector<const char*> texts;
};

TEST_F(DebtStatementScreen, F7PrintsTheListWithItsTotalsOrTheZeroDebtNote) {
    // The second case opens on the water subscriber without debt with type 1, and its print must
    // carry the zero-debt note with today's date.
    const std::vector<PrintCase> cases = {
        {"every revenue", 0, 0, {"GENEL BORÇ LİSTESİ", "Deneme Belediyesi", "Ali Borclu", "769,45", "Temizlik 2026"}},
        {"water without debt", test::kNoDebtWater, 1,
         {"15.03.2026 TARİHİ ve 345 (m3) SAYAÇ ENDEKSİ İTİBARİYLE BORCU BULUNMAMAKTADIR.", "0,00"}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old file is removed so that a case whose print fails reads nothing, rather than the
        // previous case's text.
        QFile::remove(printed.file);
        TFRMBORCDOK screen(session);
        screen.prepare(test::kRecord, c.opener);
        find<QComboBox>(screen, "ComboBox1")->setCurrentIndex(c.type);
        // The screen is shown, and the test waits until it is the active window before pressing
        // F7.
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // setUps counts print set-ups, and F7 must make exactly one.
        const int before = printed.setUps;
        QTest::keyClick(&screen, Qt::Key_F7);
        EXPECT_EQ(printed.setUps, before + 1);
        // The read-back text parts words with tabs.
        const QString text = printedText().join("\n").replace('\t', ' ');
        for (const char* expected : c.texts) EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        screen.BitBtn1Click();
    }
}

// "Tahakkuk Yazdır" of the older collection screen prints the rows it offers,
// as narrowed there, under its header, with their totals.
TEST_F(DebtStatementScreen, TheOlderCollectionScreenPrintsItsOfferedRows) {
    // This screen is given no registry in its options here, so the report screens go into the
    // shared ui::screens() one.
    registerReportScreens(ui::screens());
    desk::TFRMTAHSIL screen(session, {.variant = true});
    QStringList texts;
    QString offeredTotal;
    // whileShown runs the checks while the screen is up, shown through showFor for the record and
    // the water subscriber; BitBtn1 closes it afterwards.
    mrx::test::whileShown(
        screen,
        [&] {
            auto* offered = find<QTableWidget>(screen, "DBGrid2");
            ASSERT_GT(offered->rowCount(), 1);
            offeredTotal = find<QLabel>(screen, "STTHK")->text();  // with the surcharges
            find<QPushButton>(screen, "BTTHKYAZ")->click();
            texts << printedText().join("\n").replace('\t', ' ');
            // After the first print the type box is set to index 2, which must offer fewer rows,
            // and the print is taken again.
            const int all = offered->rowCount();
            find<QComboBox>(screen, "CBPTUR")->setCurrentIndex(2);  // "Emlak"
            ASSERT_LT(offered->rowCount(), all);
            find<QPushButton>(screen, "BTTHKYAZ")->click();
            texts << printedText().join("\n").replace('\t', ' ');
        },
        [&] { find<QPushButton>(screen, "BitBtn1")->click(); },
        [&] { screen.showFor({test::kRecord, test::kWater, false, QString(), 0, QDate()}, 0); });
    // The first printout carries the header, the record line, every revenue and the screen's own
    // offered total; the second holds only property tax.
    ASSERT_EQ(texts.size(), 2);
    for (const char* expected : {"GENEL BORÇ LİSTESİ", "Deneme Belediyesi", "8101 / TÜMÜ", "Ali Borclu",
                                 "Temizlik 2026", "Su 2026/02", "Emlak Vergisi", "Tarih: 15.03.2026"})
        EXPECT_TRUE(texts[0].contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(texts[0].contains(offeredTotal)) << offeredTotal.toStdString();
    EXPECT_TRUE(texts[1].contains("Emlak Vergisi"));
    EXPECT_FALSE(texts[1].contains("Su 2026/02"));
    EXPECT_FALSE(texts[1].contains("Temizlik 2026"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// The program's picture of the printout: the preview of the whole statement,
// with the statement itself left (its work rows gone).
TEST_F(DebtStatementScreen, ThePictureIsThePreviewOfTheWholeStatement) {
    // The picture is requested for the TQRBORCDOK report of the record passed as TEXT, and it must
    // come back as a one-page ReportPreview.
    std::unique_ptr<QWidget> picture = registry.picture("TQRBORCDOK", {session, 0, {{"TEXT", test::kRecord}}});
    auto* preview = qobject_cast<ui::ReportPreview*>(picture.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 1);
    // No GECTHK rows at all remain once the picture is built, so the statement it ran has removed
    // its work rows.
    data::Statement st(session.IBTransaction1(), "SELECT COUNT(*) FROM GECTHK");
    st.one();
    EXPECT_EQ(st.integer(0), 0);
    picture.reset();  // the report goes with its preview
}

}  // namespace
}  // namespace mrx::reports
