// The instalment screen offscreen: its roads from the older entry screen
// ("Taksit Tahsilatı" for a new collection, F4 on a recorded instalment
// collection for a change), and F5 and F7 on the screen itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <vector>

#include "desk/instalment_fixture.h"
#include "desk/receipt/receipt.h"
#include "print/read_back.h"
#include "support/print_into_file.h"
#include "desk/screens/desk_screens.h"
#include "desk/screens/frm_gbhes.h"
#include "desk/screens/frm_takths.h"
#include "desk/screens/frm_thslst1.h"
#include "support/screen_fixture.h"
#include "support/screen_hooks.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::desk {
namespace {

using mrx::test::whenShown;

// Looks a child widget up by object name at any depth below `screen`. When none matches, the name
// is logged as a non-fatal failure and null is returned, so the test goes on.
template <typename W>
W* find(QWidget& screen, const char* name) {
    W* w = screen.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Highlights the offered instalment `takno` of plan `plan` and double-clicks it.
void pickOnScreen(TFRMTAKTHS& screen, int plan, int takno) {
    // The offered list holds plan and instalment numbers as text in columns 2 and 3. They are
    // compared with the numbers formatted the same way.
    auto* grid = find<QTableWidget>(screen, "DBGrid2");
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 2)->text() == QString::number(plan) && grid->item(row, 3)->text() == QString::number(takno)) {
            // The double-click handler acts on the current row, so the row is made current before
            // the handler is called.
            grid->setCurrentCell(row, 0);
            screen.DBGrid2DblClick();
            return;
        }
    }
    // No matching row is a non-fatal failure, and nothing is picked.
    ADD_FAILURE() << "instalment " << plan << "/" << takno << " not on the list";
}

// Adds to the instalment fixture the offscreen pieces every screen test needs: a fixed clock,
// recorded messages and the hooks that route the screens' messages and time to them.
class InstalmentScreen : public test::InstalmentTest {
protected:
    // Opens the entry screen wired to `screens`, so its buttons reach whatever the registry holds.
    // It then runs a quick search on registry number kRecord through box Edit2, which makes that
    // record the current one.
    std::unique_ptr<TFRMTHSLST1> olderEntryScreen(ui::ScreenRegistry& screens) {
        auto entry = std::make_unique<TFRMTHSLST1>(session, EntryLinks{{}, &screens}, EntryScreenConfig{true, {}});
        entry->prepare();
        auto* registry = entry->findChild<QLineEdit*>(QStringLiteral("Edit2"));
        registry->setText(QString::number(test::kRecord));
        entry->quickSearch(registry);
        EXPECT_EQ(entry->currentRecord(), test::kRecord);
        return entry;
    }

    // The row of voucher `thsfisno` in the entry screen's collection list; -1 when not listed.
    static int listedRow(TFRMTHSLST1& entry, int thsfisno) {
        // Scans the loaded collection rows in list order, so the index is also the grid row.
        for (std::size_t i = 0; i < entry.collections().rows.size(); ++i) {
            if (entry.collections().rows[i].THSFISNO == thsfisno) return static_cast<int>(i);
        }
        return -1;
    }

    // The two roads from the entry screen to a listed instalment collection:
    // F4 and a double-click on its row.
    static std::vector<std::pair<QString, std::function<void(int)>>> changeRoads(TFRMTHSLST1& entry) {
        // The F4 road ignores the row and acts on the grid's current row, so callers must set the
        // current cell first. The double-click road emits the grid's signal at column 0 of the row
        // it is given. `entry` is captured by reference, so the returned lambdas must not outlive
        // it.
        auto* collections = find<QTableWidget>(entry, "DBGrid3");
        return {{QStringLiteral("F4"), [&entry](int) { entry.SBDEGClick(); }},
                {QStringLiteral("Çift tık"), [collections](int row) { emit collections->cellDoubleClicked(row, 0); }}};
    }

    // The clock stands at the fixture's payment moment, 15.03.2026 10:00. Instalments 1 and 2 of
    // plan 60 are therefore overdue, and the rest are not.
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    ui::RecordingMessages messages;
    mrx::test::ScreenHooks hooks{messages, clock};
};

// TFRMTHSLST4 -> "Taksit Tahsilatı" -> an instalment picked -> F5: a new
// instalment collection of the desk's next receipt number.
TEST_F(InstalmentScreen, NewCollectionFromTheOlderEntryScreen) {
    // Registering the real desk screens makes the button open a real TFRMTAKTHS.
    ui::ScreenRegistry screens;
    registerDeskScreens(screens, {.choosePrinter = {}, .built = {}});
    auto entry = olderEntryScreen(screens);
    auto* button = find<QPushButton>(*entry, "SBTAKTHS");
    EXPECT_TRUE(button->isVisibleTo(entry.get()));
    EXPECT_EQ(button->text(), QStringLiteral("Taksit Tahsilatı"));
    bool shown = false, closed = false;
    // The callback runs while the screen is shown modally, which happens on the click below. The
    // flags let the test check afterwards that it ran and that F5 closed the screen.
    whenShown<TFRMTAKTHS>(entry.get(), [&](TFRMTAKTHS& screen) {
        shown = true;
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("TAKSİT TAHSİLAT İŞLEMLERİ"));
        EXPECT_EQ(find<QComboBox>(screen, "COTUR")->currentText(), QStringLiteral("Nakit"));
        EXPECT_EQ(find<QLabel>(screen, "LNUMBER")->text(), QStringLiteral(" Makbuz No"));
        EXPECT_TRUE(find<QCheckBox>(screen, "CB1")->isChecked());
        EXPECT_EQ(find<QLineEdit>(screen, "EACIK")->text(), QStringLiteral("TAKSİT TAHSİLATI"));
        // Four open instalments: plan 60's three and plan 61's one.
        EXPECT_EQ(find<QTableWidget>(screen, "DBGrid2")->rowCount(), 4);
        pickOnScreen(screen, 60, 1);
        // Picking moves the row from the offered list (4 to 3) to the picked list (0 to 1).
        EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 1);
        EXPECT_EQ(find<QTableWidget>(screen, "DBGrid2")->rowCount(), 3);
        EXPECT_EQ(find<QLabel>(screen, "STTUT")->text(), formatMoney(test::m("30,00")));
        screen.BitBtn2Click();  // F5
        closed = !screen.isVisible();
        // The desk's last receipt was 41, so the desk counter hands out 42.
        EXPECT_EQ(screen.recorded().MAKNO, 42);
    });
    button->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    // One cash instalment voucher ('T') with receipt 42 was written, and instalment 60/1 now
    // points at a voucher.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE THSTUR='T' AND MAKNO=42 AND ODTUR='N'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE TAKFISNO=60 AND TAKNO=1 AND THSFISNO>0"), 1);
}

// The button acts only for a record with open instalments.
TEST_F(InstalmentScreen, TheButtonOpensNothingWithoutOpenInstalments) {
    // A stub stands in for the instalment screen and only records the tag and values it was opened
    // with, so the test can see whether the button opened anything.
    ui::ScreenRegistry screens;
    std::optional<int> openedWithTag;
    QVariantMap values;
    screens.add(QStringLiteral("TFRMTAKTHS"), [&](QWidget*, const ui::ScreenContext& c) {
        openedWithTag = c.tag;
        values = c.values;
        return 0;
    });
    auto entry = olderEntryScreen(screens);
    // Marking every instalment as paid by voucher 77 leaves the record with no open instalments,
    // so the click must open nothing.
    test::exec(db.db(), "UPDATE TAKSIT SET THSFISNO=77");
    entry->SBTAKTHSClick();
    EXPECT_FALSE(openedWithTag.has_value());
    // The instalments are reopened and the session's transaction is committed retaining before the
    // second click, so its next read sees the reopened rows.
    test::exec(db.db(), "UPDATE TAKSIT SET THSFISNO=0");
    session.IBTransaction1().commitRetaining();
    entry->SBTAKTHSClick();
    ASSERT_TRUE(openedWithTag.has_value());
    // Tag 0 and THSFISNO 0 open the screen for a new collection, not for a change.
    EXPECT_EQ(*openedWithTag, 0);
    EXPECT_EQ(values.value(QStringLiteral("TEKSICNO")).toInt(), test::kRecord);
    EXPECT_EQ(values.value(QStringLiteral("THSFISNO")).toInt(), 0);
}

// F4 or a double-click on a recorded instalment collection opens the
// screen to change it: the lists closed, the voucher's fields and number
// shown, F5 saves.
TEST_F(InstalmentScreen, F4AndDoubleClickOnAnInstalmentCollectionChangeIt) {
    // The fixture records instalment 60/1 in cash, so the entry list holds one instalment voucher
    // to change.
    const RecordingResult paid = pay({{60, 1}});
    ASSERT_TRUE(paid.done) << paid.message.toStdString();
    ui::ScreenRegistry screens;
    registerDeskScreens(screens, {.choosePrinter = {}, .built = {}});
    auto entry = olderEntryScreen(screens);
    auto* collections = find<QTableWidget>(*entry, "DBGrid3");
    // Both roads change the same voucher in turn. The row is looked up again each time because the
    // list is reloaded after a save.
    for (const auto& [road, open] : changeRoads(*entry)) {
        SCOPED_TRACE(road.toStdString());
        const int row = listedRow(*entry, paid.THSFISNO);
        ASSERT_GE(row, 0);
        collections->setCurrentCell(row, 0);
        bool shown = false;
        whenShown<TFRMTAKTHS>(entry.get(), [&](TFRMTAKTHS& screen) {
            shown = true;
            EXPECT_EQ(find<QLineEdit>(screen, "EFISNO")->text(), QString::number(paid.THSFISNO));
            EXPECT_EQ(find<QLineEdit>(screen, "EMAKNO")->text(), QString::number(paid.MAKNO));
            EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 1);
            // Changing a recorded voucher keeps its picked instalments fixed, so both lists are
            // disabled.
            EXPECT_FALSE(find<QTableWidget>(screen, "DBGrid1")->isEnabled());
            EXPECT_FALSE(find<QTableWidget>(screen, "DBGrid2")->isEnabled());
            // The road's name is written into the description, so the query below shows which
            // road's save reached the database.
            find<QLineEdit>(screen, "EACIK")->setText(road);
            screen.BitBtn2Click();
        });
        open(row);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE ACIK='" + road.toStdString() +
                         "' AND THSFISNO=" + std::to_string(paid.THSFISNO)),
                  1);
    }
}

// Whichever road opened the instalment screen, the entry screen lists the
// voucher afterwards as that screen saved it: payment type and receipt number.
TEST_F(InstalmentScreen, TheEntryListsShowTheVoucherAsChanged) {
    const RecordingResult paid = pay({{60, 1}});
    ASSERT_TRUE(paid.done) << paid.message.toStdString();
    ui::ScreenRegistry screens;
    registerDeskScreens(screens, {.choosePrinter = {}, .built = {}});
    auto entry = olderEntryScreen(screens);
    // Paired with the roads by index: F4 switches to credit card with receipt 71, and the
    // double-click switches back to cash with receipt 72.
    const std::pair<const char*, int> changes[] = {{"Kredi Kartı", 71}, {"Nakit", 72}};  // one per road
    const auto roads = changeRoads(*entry);
    for (std::size_t i = 0; i < roads.size(); ++i) {
        const auto& [road, open] = roads[i];
        const auto& [payment, number] = changes[i];
        SCOPED_TRACE(road.toStdString());
        const int row = listedRow(*entry, paid.THSFISNO);
        ASSERT_GE(row, 0);
        find<QTableWidget>(*entry, "DBGrid3")->setCurrentCell(row, 0);
        whenShown<TFRMTAKTHS>(entry.get(), [&](TFRMTAKTHS& screen) {
            auto* type = find<QComboBox>(screen, "COTUR");
            // The payment type is chosen by its visible text.
            type->setCurrentIndex(type->findText(QString::fromUtf8(payment)));
            find<QLineEdit>(screen, "EMAKNO")->setText(QString::number(number));
            screen.BitBtn2Click();
        });
        open(row);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE MAKNO=" + std::to_string(number) +
                         " AND THSFISNO=" + std::to_string(paid.THSFISNO)),
                  1);
        const int listed = listedRow(*entry, paid.THSFISNO);
        ASSERT_GE(listed, 0);
        const CollectionRow& shown = entry->collections().rows[static_cast<std::size_t>(listed)];
        // The listed payment code is the first letter of the type's text, as in "Kredi Kartı"
        // giving "K".
        EXPECT_EQ(shown.ODTUR, QString::fromUtf8(payment).left(1));
        EXPECT_EQ(shown.MAKNO, number);
    }
}

// Without "Matbu", F7 previews (here: prints) the instalment slip instead of
// the receipt on the form: the record, the voucher and the amounts.
TEST_F(InstalmentScreen, WithoutMatbuF7PrintsTheSlip) {
    // ONIZ='H' sends the report straight to the report output set below rather than to a preview.
    useDefinitions("ONIZ='H'");
    QTemporaryDir out;
    mrx::test::PrintIntoFile printer;
    printer.file = out.filePath("slip.pdf");
    // The report output is a printer that writes into a PDF. It is reset after F7 so nothing later
    // prints into this file.
    ui::setReportOutput(&printer);
    TFRMTAKTHS screen(session);
    std::vector<Receipt> onForm;
    // The printer chooser accepts the proposed printer. Receipts printed on the form are
    // collected, and that list must stay empty when the slip is printed instead.
    screen.setReceiptRoute({[](QWidget&, const QPrinterInfo& p) { return std::optional<QPrinterInfo>(p); },
                            [&](const Receipt& r) { onForm.push_back(r); }});
    screen.prepare({test::kRecord, 55, 0}, 0);
    pickOnScreen(screen, 60, 1);
    // CB1 is ticked on opening. Unticking it chooses the slip over the receipt on the form.
    find<QCheckBox>(screen, "CB1")->setChecked(false);
    // The total shown before F7 must appear in the printed slip.
    const QString total = find<QLabel>(screen, "STTOP")->text();
    screen.BitBtn3Click();
    ui::setReportOutput(nullptr);
    ASSERT_TRUE(screen.recorded().done);
    EXPECT_TRUE(onForm.empty());
    EXPECT_EQ(printer.setUps, 1);
    QFile pdf(printer.file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Tabs are turned into spaces, so multi-word texts such as the title match however the page
    // text was split.
    const QString text = print::testing::pdfPageTexts(pdf.readAll()).join('\n').replace('\t', ' ');
    for (const QString& expected : {QStringLiteral("SU TAHSİLAT FİŞİ"), QString::number(screen.recorded().THSFISNO), total})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}

// The picked list's items: "Gecikme Bedeli" sets a row's surcharge through
// its dialog, "Kayıt Sil" gives a row back to the offered list; the totals
// follow. "Gec.Bed.Hesapla" shows only when surcharges are not charged at once.
TEST_F(InstalmentScreen, PickedRowActionsAndTheirTotals) {
    // GBHES='H' means surcharges are not charged at once, which shows the SpeedButton1 button
    // ("Gec.Bed.Hesapla").
    useDefinitions("GBHES='H'");
    TFRMTAKTHS screen(session);
    screen.prepare({test::kRecord, 55, 0}, 0);
    EXPECT_TRUE(find<QToolButton>(screen, "SpeedButton1")->isVisibleTo(&screen));
    pickOnScreen(screen, 60, 1);
    pickOnScreen(screen, 60, 3);
    auto* picked = find<QTableWidget>(screen, "DBGrid1");
    ASSERT_EQ(picked->rowCount(), 2);
    // Instalment 3 is due 15.07.2026, after the payment day, so its surcharge comes only from the
    // dialog: 2,50.
    picked->setCurrentCell(1, 0);  // instalment 3, not due
    whenShown<TFRMGBHES>(&screen, [](TFRMGBHES& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("2,50"));
        dialog.BitBtn1Click();
    });
    screen.GecikmeBedeli1Click();
    // The surcharge of overdue instalment 1 is computed by the screen, so it is read back rather
    // than fixed in the test.
    const Money first = screen.work().picked()[0].GEC;
    EXPECT_EQ(screen.work().picked()[1].GEC, test::m("2,50"));
    EXPECT_EQ(find<QLabel>(screen, "STGEC")->text(), formatMoney(first + test::m("2,50")));
    // 30,00 + 20,00 of instalments, plus both surcharges.
    EXPECT_EQ(find<QLabel>(screen, "STTOP")->text(), formatMoney(test::m("50,00") + first + test::m("2,50")));
    picked->setCurrentCell(0, 0);
    screen.KaytSil1Click();
    EXPECT_EQ(picked->rowCount(), 1);
    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid2")->rowCount(), 3);
    // With instalment 1 given back, only instalment 3 is left: 20,00 + 2,50 = 22,50.
    EXPECT_EQ(find<QLabel>(screen, "STTOP")->text(), formatMoney(test::m("22,50")));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    screen.BitBtn1Click();  // F6: nothing written
    // No instalment voucher exists, since the fixture's only 'T'-free collection is the paid debt
    // line's.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE THSTUR='T'"), 0);
}

// One run of F5 or F7 with the expected outcome: whether a voucher is recorded, and the receipt
// and document numbers it carries.
struct KeyCase {
    const char* name;
    bool print;  // F7
    bool printerChosen;
    const char* ODTUR;
    const char* MAKNODUR;  // "V" desk counter (41), "G" generator (set to 500)
    bool recorded;
    // Bank payments carry receipt 0 and document 1 in the instances below. Cash and card payments
    // carry a receipt number and document 0.
    int MAKNO, BELGENO;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class InstalmentKeys : public InstalmentScreen, public testing::WithParamInterface<KeyCase> {};

// F5 and F7 both draw the number of an empty box; F7 asks for the printer
// first and stops, writing nothing, when none is chosen.
TEST_P(InstalmentKeys, DrawTheNumberOfAnEmptyBox) {
    const KeyCase& c = GetParam();
    useDefinitions(std::string("MAKNODUR='") + c.MAKNODUR + "'");
    // With MAKNODUR='G' the generator hands out its next value, 501.
    test::exec(db.db(), "SET GENERATOR GEN_MAKNO TO 500");
    TFRMTAKTHS screen(session);
    bool asked = false;
    std::vector<Receipt> printed;
    // The chooser notes that it was asked. When no printer is chosen it returns nothing, which
    // stops F7.
    screen.setReceiptRoute({[&](QWidget&, const QPrinterInfo& proposed) -> std::optional<QPrinterInfo> {
                                asked = true;
                                return c.printerChosen ? std::optional<QPrinterInfo>(proposed) : std::nullopt;
                            },
                            [&](const Receipt& r) { printed.push_back(r); }});
    screen.prepare({test::kRecord, 55, 0}, 0);
    // Nothing picked yet: refused.
    (c.print ? std::function<void()>([&] { screen.BitBtn3Click(); }) : [&] { screen.BitBtn2Click(); })();
    EXPECT_EQ(messages.last(), CollectionRecording::kNothingPicked);
    messages.clear();
    pickOnScreen(screen, 60, 1);
    auto* type = find<QComboBox>(screen, "COTUR");
    // The payment code is mapped to its index in the combo box. The next line checks that the
    // chosen text starts with that code.
    type->setCurrentIndex(instalmentPaymentIndex(QString::fromUtf8(c.ODTUR)));
    EXPECT_EQ(type->currentText().left(1), QString::fromUtf8(c.ODTUR));
    if (c.print) {
        screen.BitBtn3Click();
    } else {
        screen.BitBtn2Click();
    }
    // Only F7 asks for the printer. F5 never does.
    EXPECT_EQ(asked, c.print);
    EXPECT_EQ(screen.recorded().done, c.recorded);
    // F7 prints the instalment receipt on the form ("Matbu" is ticked); with
    // no printer on this machine it goes to a file, and the cashier is told.
    const bool printedNow = c.print && c.recorded;
    // A receipt reaches the form printer only when F7 was pressed and the voucher was recorded.
    // Its first sheet names the instalment paid.
    ASSERT_EQ(printed.size(), printedNow ? 1U : 0U);
    if (printedNow) {
        ASSERT_FALSE(printed.front().sheets.empty());
        EXPECT_TRUE(printed.front().sheets.front().toText().contains(QStringLiteral("1. Taksit Ödemesi")));
    }
    // The only message allowed is the notice that the receipt went to a file, and only when a
    // receipt was printed.
    for (const QString& said : messages.shown())
        EXPECT_TRUE(printedNow && said.startsWith(QStringLiteral("Yazıcı bulunamadığından makbuz dosyaya yazıldı: ")))
            << said.toStdString();
    // The voucher must carry the expected receipt and document numbers. In the refused case (0, 0)
    // no voucher may exist at all.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAHSIL WHERE THSTUR='T' AND MAKNO=" + std::to_string(c.MAKNO) +
                     " AND BELGENO=" + std::to_string(c.BELGENO)),
              c.recorded ? 1 : 0);
    if (!c.recorded) {
        // A refused F7 must leave every instalment open. F6 then closes the screen without
        // writing.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKSIT WHERE THSFISNO>0"), 0);
        screen.BitBtn1Click();  // F6
    }
}

// The generated test names end in each case's name.
INSTANTIATE_TEST_SUITE_P(Instalments, InstalmentKeys,
                         testing::Values(KeyCase{"F5CashDesk", false, false, "N", "V", true, 42, 0},
                                         KeyCase{"F7CashDesk", true, true, "N", "V", true, 42, 0},
                                         KeyCase{"F5CashGenerator", false, false, "N", "G", true, 501, 0},
                                         KeyCase{"F7CashGenerator", true, true, "N", "G", true, 501, 0},
                                         KeyCase{"F5CardDesk", false, false, "K", "V", true, 42, 0},
                                         KeyCase{"F7CardGenerator", true, true, "K", "G", true, 501, 0},
                                         KeyCase{"F5Bank", false, false, "B", "V", true, 0, 1},
                                         KeyCase{"F7BankGenerator", true, true, "B", "G", true, 0, 1},
                                         KeyCase{"F7NoPrinterChosen", true, false, "N", "V", false, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mrx::desk
