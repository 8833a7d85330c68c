// The debt list screens offscreen on the open debts of debt_list_fixture.h:
// the filters, the refresh that takes the years, the check boxes, the totals
// on a double-click, the summary ("F5- İcmali", "ICMAL"), the printouts, a
// stopped read, and LISTEGERI on coming back.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "common/clock.h"
#include "reports/debt_list_fixture.h"
#include "reports/reports_screens.h"
#include "reports/screen_open.h"
#include "reports/screens/debt_list_kit.h"
#include "reports/screens/frm_borcicm.h"
#include "reports/screens/frm_borclist1.h"
#include "reports/screens/frm_borclist3.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::reports {
namespace {

using mrx::test::find;

QString text(QWidget& screen, const char* label) { return find<QLabel>(screen, label)->text(); }

// The rows of a screen's list as shown, cells joined by "|".
QStringList shownRows(QWidget& screen) {
    const QAbstractItemModel* model = find<QTableView>(screen, "DBGrid1")->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

// The first cells of each row ("9101|26|...": registry and subscriber).
QStringList keys(QWidget& screen, int cells) {
    QStringList out;
    // section keeps the cells 0 to cells − 1, so keys(list, 3) gives "9101|26|Ali Veli".
    for (const QString& row : shownRows(screen)) out << row.section('|', 0, cells - 1);
    return out;
}

void doubleClick(QWidget& screen, const char* label) { QTest::mouseDClick(find<QLabel>(screen, label), Qt::LeftButton); }

// The list reads under a progress dialog that stops at once.
class StoppingOutput final : public ui::ReportOutput {
public:
    // Counts the calls of the returned callback; a positive count shows that the read consulted
    // it.
    int asked = 0;
    // With no file, no printer and no printer setup, nothing can be written or printed while the
    // read is stopped.
    QString saveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool hasPrinter() override { return false; }
    bool setUpPrinter(QWidget*, QPrinter&) override { return false; }
    // The label must be the one for reading debts. The callback returns false on its first call,
    // which ends the read.
    print::Progress progress(QWidget*, const QString& label) override {
        EXPECT_EQ(label, kReadingDebts);
        return [this](qint64, qint64) {
            ++asked;
            return false;
        };
    }
};

class DebtListScreens : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        test::insertOpenDebts(db.db());
        setTanim("ONIZ='H', VEZNE='E', KURUM='Deneme Belediyesi'");
        mrx::test::ScreenTest::SetUp();
        // Year 2026 and month 12 give the list its starting year fields "2026" and December as its
        // start month.
        session.settings.YIL = QStringLiteral("2026");
        session.run.AY = 12;
        session.run.CARIYIL = 2026;
        // The fixed clock stands at the fixture's moment. TearDown unsets it, so it does not
        // outlive the test.
        setProgramClock(&clock);
        registerReportScreens(registry);
    }
    void TearDown() override { setProgramClock(nullptr); }

    template <typename T>
    void open(const char* name, const std::function<void(T&)>& body) {
        // LISTEGERI is cleared first so each opening starts afresh and does not keep the choices
        // left by an earlier printout.
        session.run.LISTEGERI = false;
        QWidget owner;
        // The owner widget lives only for this call, and the body runs while the screen is open.
        test::whileOpen<T>(owner, [&] { (void)registry.open(QLatin1String(name), &owner, {session}); }, body);
    }

    FixedClock clock{test::kDebtListMoment};
    ui::ScreenRegistry registry;
};

TEST_F(DebtListScreens, TaxpayerListFiltersTotalsAndSummary) {
    open<TFRMBORCLIST1>("TFRMBORCLIST1", [&](TFRMBORCLIST1& list) {
        EXPECT_EQ(list.windowTitle(), "MÜKELLEF BORÇ LİSTESİ");
        auto* first = find<QLineEdit>(list, "Edit1");
        auto* last = find<QLineEdit>(list, "Edit2");
        EXPECT_EQ(first->text(), "2026");
        EXPECT_EQ(last->text(), "2026");
        // Years 2026 to 2026 keep four rows: 9101's water and property tax of subscriber 26, plus
        // 9102 and 9104. 9102's name cell is a space, and 9104 has no registry row.
        EXPECT_EQ(keys(list, 3), (QStringList{"9101|26|Ali Veli", "9101|26|Ali Veli", "9102|23| ", "9104|25| "}));
        EXPECT_TRUE(text(list, "LSURE").endsWith(QStringLiteral(" Sn")));
        // Every total shows "0" until a double-click computes it.
        for (const char* total : {"STBORC", "STGEC", "STTOPLAM"}) EXPECT_EQ(text(list, total), "0");

        // Years that are not numbers: every year, once the refresh takes them.
        first->setText(QStringLiteral("yirmi"));
        last->setText(QStringLiteral("x"));
        EXPECT_EQ(shownRows(list).size(), 4);
        find<QToolButton>(list, "SpeedButton1")->click();
        // Years that are not numbers count as 0, and 0 to 0 means every year. After the refresh
        // the rows of 2025 (9101/21) and 2024 (9103) join.
        EXPECT_EQ(shownRows(list).size(), 6);

        // A type refills the accounts; the list waits for the refresh.
        auto* types = find<QComboBox>(list, "ComboBox1");
        auto* accounts = find<QComboBox>(list, "ComboBox2");
        // Index 2 picks the property tax type; its account box then holds two items, the second
        // being account 22.
        types->setCurrentIndex(2);
        ASSERT_EQ(accounts->count(), 2);
        EXPECT_EQ(accounts->itemText(1), "22 Emlak Vergisi");
        accounts->setCurrentIndex(1);
        EXPECT_EQ(shownRows(list).size(), 6);
        find<QToolButton>(list, "SpeedButton1")->click();
        EXPECT_EQ(shownRows(list), QStringList{"9101|26|Ali Veli||2|22|Emlak Vergisi|370,00|0,00|370,00"});
        types->setCurrentIndex(0);
        // Going back to index 0 leaves a single item in the account box.
        EXPECT_EQ(accounts->count(), 1);
        find<QToolButton>(list, "SpeedButton1")->click();

        // "Vadesi Gelen Borçlar" reads again; the debt total on a double-click.
        find<QCheckBox>(list, "CheckBox1")->setChecked(true);
        doubleClick(list, "STBORC");
        EXPECT_EQ(text(list, "STBORC"), "984,00");
        EXPECT_EQ(text(list, "STGEC"), "0,00");
        EXPECT_EQ(text(list, "STTOPLAM"), "984,00");
        doubleClick(list, "STGEC");  // without "Gecikme Hesapla": nothing
        EXPECT_EQ(text(list, "STGEC"), "0,00");

        // "Gecikme Hesapla": the rows with their surcharges, the totals back
        // to "0"; STGEC computes the debt total first.
        find<QCheckBox>(list, "CheckBox2")->setChecked(true);
        EXPECT_EQ(text(list, "STBORC"), "0");
        EXPECT_TRUE(shownRows(list).contains("9101|26|Ali Veli||2|22|Emlak Vergisi|300,00|45,00|345,00"));
        doubleClick(list, "STGEC");
        EXPECT_EQ(text(list, "STBORC"), "984,00");
        EXPECT_EQ(text(list, "STGEC"), "63,75");
        EXPECT_EQ(text(list, "STTOPLAM"), "1.047,75");

        list.findChild<QButtonGroup*>("RadioGroup1")->button(3)->click();  // "Program Türü"
        // The type 1 rows come first in registry and subscriber order, followed by the type 2 row
        // and then the type 6 row.
        EXPECT_EQ(keys(list, 2), (QStringList{"9101|21", "9101|26", "9103|24", "9104|25", "9101|26", "9102|23"}));

        int summaries = 0;
        // The check runs once for each way of opening the summary. It must see the list's filter
        // (years that are not numbers, hence "0 / 0"), three accounts and the list's debt total of
        // 984.
        const auto check = [&](QWidget& w) {
            auto& summary = static_cast<TFRMBORCICM&>(w);
            ++summaries;
            EXPECT_EQ(summary.windowTitle(), "BORÇ İCMALİ");
            EXPECT_EQ(text(summary, "STPTUR"), "TÜMÜ");
            EXPECT_EQ(text(summary, "STYIL"), "0 / 0");
            EXPECT_EQ(shownRows(summary).size(), 3);
            EXPECT_EQ(text(summary, "STGTOP"), "984,00");
            find<QCheckBox>(summary, "CheckBox1")->setChecked(true);  // its own "Gecikme Hesapla"
            EXPECT_EQ(shownRows(summary)[1], "Emlak Vergisi|22|Emlak Vergisi|1|300,00|0,00|45,00|345,00");
            summary.BitBtn1Click();
        };
        mrx::test::onModal(&list, "FRMBORCICM", check);
        QTest::keyClick(&list, Qt::Key_F5);
        // The hidden item "ICMAL" opens it as F5 does.
        mrx::test::onModal(&list, "FRMBORCICM", check);
        find<QTableView>(list, "DBGrid1")->findChild<QAction*>("ICMAL")->trigger();
        EXPECT_EQ(summaries, 2);
        // No printout was made, so BASKIGERI stays false.
        EXPECT_FALSE(session.run.BASKIGERI);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

TEST_F(DebtListScreens, TaxpayerListAndSummaryPrintouts) {
    // ONIZ "E" sends printouts to a preview, which savedFromPreviews turns into files: the PDF
    // first and the spreadsheet second.
    session.definitions.ONIZ = "E";
    QTemporaryDir out;
    open<TFRMBORCLIST1>("TFRMBORCLIST1", [&](TFRMBORCLIST1& list) {
        find<QCheckBox>(list, "CheckBox2")->setChecked(true);
        // The hidden item "YAZDIR" prints as F7 does.
        QAction* print = find<QTableView>(list, "DBGrid1")->findChild<QAction*>("YAZDIR");
        ASSERT_NE(print, nullptr);
        const QStringList files = test::savedFromPreviews(out.path(), [print] { print->trigger(); });
        ASSERT_EQ(files.size(), 2);
        const QString pdf = test::pdfText(files[0]);
        EXPECT_TRUE(pdf.contains(QStringLiteral("MÜKELLEF BORÇ LİSTESİ"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Emlak Vergisi"))) << pdf.toStdString();
        // The four rows of 2026 and their surcharges: 794,00 + 48,75.
        EXPECT_TRUE(test::sheetHoldsNumber(files[1], Money::fromUnits(8427500)));
        // Printing sets LISTEGERI, and the next activation then keeps the screen as it stands.
        EXPECT_TRUE(session.run.LISTEGERI);
        // Back from its printout the list keeps its rows.
        list.activate();
        EXPECT_TRUE(find<QCheckBox>(list, "CheckBox2")->isChecked());
        // These are the same four rows of 2026, not read afresh with reset choices.
        EXPECT_EQ(shownRows(list).size(), 4);

        bool shown = false;
        mrx::test::onModal(&list, "FRMBORCICM", [&](QWidget& w) {
            auto& summary = static_cast<TFRMBORCICM&>(w);
            shown = true;
            const QStringList sheets =
                test::savedFromPreviews(out.path(), [&summary] { QTest::keyClick(&summary, Qt::Key_F7); });
            ASSERT_EQ(sheets.size(), 2);
            EXPECT_TRUE(test::pdfText(sheets[0]).contains(QStringLiteral("BORÇ İCMALİ")));
            // The summary's own printout sets BASKIGERI.
            EXPECT_TRUE(session.run.BASKIGERI);
            // Back from its printout the summary is not read again.
            summary.prepare(debts::DebtFilter{}, {});
            EXPECT_EQ(shownRows(summary).size(), 3);
            EXPECT_EQ(text(summary, "STPTUR"), "TÜMÜ");
            summary.BitBtn1Click();
        });
        // Clicking "F5- İcmali" opens the summary as a modal, which the handler registered above
        // catches.
        QTest::mouseClick(find<QPushButton>(list, "BitBtn2"), Qt::LeftButton);
        EXPECT_TRUE(shown);
    });
}

TEST_F(DebtListScreens, AStoppedReadShowsNothing) {
    StoppingOutput output;
    ui::ReportOutput& before = ui::reportOutput();
    // The stopping output replaces the global one for this test, and the earlier output is put
    // back afterwards.
    ui::setReportOutput(&output);
    open<TFRMBORCLIST1>("TFRMBORCLIST1", [&](TFRMBORCLIST1& list) {
        // Without surcharges there is no long read, so the four rows of 2026 show.
        EXPECT_EQ(shownRows(list).size(), 4);
        find<QCheckBox>(list, "CheckBox2")->setChecked(true);
        EXPECT_GT(output.asked, 0);
        // Checking Gecikme Hesapla starts a read under progress. The callback stops it, so the
        // grid empties and the screen holds no rows.
        EXPECT_TRUE(shownRows(list).isEmpty());
        EXPECT_TRUE(list.rows().empty());
    });
    ui::setReportOutput(&before);
}

TEST_F(DebtListScreens, RecordListBoundsSurchargeAndPrintout) {
    session.definitions.ONIZ = "E";
    QTemporaryDir out;
    open<TFRMBORCLIST3>("TFRMBORCLIST3", [&](TFRMBORCLIST3& list) {
        EXPECT_EQ(list.windowTitle(), "SİCİL BORÇ LİSTESİ  ");
        // With year 2026 only, 9101 has 199 + 370 = 569 and 9102 has 200, giving 769. 9103's line
        // is of 2024, and 9104 has no registry row.
        EXPECT_EQ(keys(list, 2), (QStringList{"9101|Ali Veli", "9102|--------TANIMSIZ SİCİL--------"}));
        EXPECT_EQ(text(list, "STBORC"), "769,00");
        auto* first = find<QLineEdit>(list, "Edit3");
        auto* second = find<QLineEdit>(list, "Edit4");
        struct Step {
            const char* first;
            const char* second;
            int rows;
            const char* total;
        };
        // 100 to 500 keeps only 9102, while an upper bound of 0 sets no upper limit. 1.000,50 is
        // above both balances, with the empty bound counting as 0. Texts that are not amounts
        // count as 0, so the list comes back as at the start.
        const Step steps[] = {{"100", "500", 1, "200,00"},
                              {"100", "0", 2, "769,00"},
                              {"1.000,50", "", 0, "0,00"},
                              {"0 OR 1=1", "'; DELETE FROM SICIL --", 2, "769,00"}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.first);
            first->setText(QString::fromUtf8(s.first));
            second->setText(QString::fromUtf8(s.second));
            // Return in the second bound refreshes the list and its debt total.
            QTest::keyClick(second, Qt::Key_Return);
            EXPECT_EQ(shownRows(list).size(), s.rows);
            EXPECT_EQ(text(list, "STBORC"), s.total);
        }
        find<QCheckBox>(list, "CheckBox4")->setChecked(true);
        EXPECT_EQ(shownRows(list)[1], "9102|--------TANIMSIZ SİCİL--------|||200,00|0,60|200,60");
        doubleClick(list, "STGEC");
        EXPECT_EQ(text(list, "STGEC"), "47,85");
        EXPECT_EQ(text(list, "STTOPLAM"), "816,85");
        find<QCheckBox>(list, "CheckBox3")->setChecked(true);  // "Taksit Hariç"
        EXPECT_EQ(text(list, "STBORC"), "649,00");

        const QStringList files = test::savedFromPreviews(out.path(), [&list] { QTest::keyClick(&list, Qt::Key_F7); });
        ASSERT_EQ(files.size(), 2);
        const QString pdf = test::pdfText(files[0]);
        EXPECT_TRUE(pdf.contains(QStringLiteral("SİCİL BORÇ LİSTESİ"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Dahil Edilmiştir"))) << pdf.toStdString();
        EXPECT_TRUE(test::sheetHoldsNumber(files[1], Money::fromLira(80)));
        EXPECT_TRUE(session.run.LISTEGERI);
        // Back from its printout the screen keeps its choices and rows.
        list.activate();
        EXPECT_TRUE(find<QCheckBox>(list, "CheckBox3")->isChecked());
        EXPECT_EQ(text(list, "STBORC"), "649,00");
        // Opened afresh, it starts over.
        session.run.LISTEGERI = false;
        // With LISTEGERI cleared, the activation resets the check box and the first bound to "0",
        // and the total returns to 769.
        list.activate();
        EXPECT_FALSE(find<QCheckBox>(list, "CheckBox3")->isChecked());
        EXPECT_EQ(find<QLineEdit>(list, "Edit3")->text(), "0");
        EXPECT_EQ(text(list, "STBORC"), "769,00");
    });
}

}  // namespace
}  // namespace mrx::reports
