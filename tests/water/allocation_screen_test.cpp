// The card meter allocation screen offscreen on a real database: opening
// and its refusals, the line grid, instalments, the field shortcuts, the
// save with a simulated Manas card, a card failure that keeps the work, the
// close refused but through F5 and F6, the Baylan sheet as a page model and
// as a PDF, and the road from the entry screen's pop-up.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "allocation_fixture.h"
#include "support/hostile.h"
#include "support/print_into_file.h"
#include "desk/screens/frm_thslst1.h"
#include "print/read_back.h"
#include "print/report_xlsx.h"
#include "print/report_pages.h"
#include "print/report_painter.h"
#include "support/screen_fixture.h"
#include "ui/date_edit.h"
#include "ui/screen_registry.h"
#include "water/cardlib/sim_card.h"
#include "water/screens/frm_ksbil.h"
#include "water/screens/water_screens.h"

namespace mrx::water {
namespace {

using allocation::test::ScriptedManas;
using test::find;

// The grid's rows, one line each, cells joined by "|".
std::string gridRows(QTableWidget& grid) {
    // Each row becomes one line with its cells joined by "|". A cell with no item gives an empty
    // field, so every line keeps one field per column and positions match between tests. For
    // example, a card line with no instalment number reads "41|Kart Bedeli||2026|…".
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        // Rows that were just added may have no item in some columns, so a null item is read as an
        // empty text rather than dereferenced.
        for (int c = 0; c < grid.columnCount(); ++c) cells << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
        rows << cells.join('|');
    }
    return rows.join('\n').toStdString();
}

// Joins expected rows the same way gridRows does, so an expected list compares directly with the
// grid's text.
std::string lines(const QStringList& rows) { return rows.join('\n').toStdString(); }

// Moves the entry screen's subscriber list to subscription ABONENO.
void chooseSubscriber(desk::TFRMTHSLST1& entry, int ABONENO) {
    // The entry screen's subscriber list holds subscription numbers in column 0. Each row whose
    // number matches becomes current, so with duplicates the last match wins.
    auto* list = find<QTableWidget>(entry, "DBGrid4");
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->item(r, 0) && list->item(r, 0)->text() == QString::number(ABONENO)) list->setCurrentCell(r, 0);
    }
    // If no row matched, the current subscriber stays as it was and this assert fails, printing
    // the whole list to show what was there.
    ASSERT_EQ(entry.chosenSubscriber(), ABONENO) << gridRows(*list);
}

// Double-clicks the centre of the widget with the left button. This is how the field shortcuts are
// reached.
void doubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }

class AllocationScreenTest : public test::ScreenTest {
protected:
    // Order matters here. The base set-up comes first, then the allocation rows. The definition
    // row is set and TANIMOKU reads it into the session. The card settings follow, then the clock
    // and the screen registry.
    void SetUp() override {
        test::ScreenTest::SetUp();
        allocation::test::insertAllocationRows(db.db());
        // THK is the name that appears later in DBEdit2 ("Yetkili Kisi"). SAYTIP 'M' chooses the
        // Manas make for the entry screen's pop-up.
        setTanim("SAYTUR='E', SAYTIP='M', THK='Yetkili Kisi', THS='Vezne'");
        session.TANIMOKU();
        // The simulated reader works in the same temporary folder (reader is built on
        // cards.path()), so cards it creates are the ones the screen's card code finds.
        session.settings.KARTSIM = cards.path();
        // These three codes are the same ones scriptedManas hands to its device, so the scripted
        // and the simulated Manas paths share one set of keys.
        session.settings.KARTKOD = QStringLiteral("4711");
        session.settings.KARTTAHSIS = QStringLiteral("1234567");
        session.settings.KARTBAKIM = QStringLiteral("7654321");
        // Every date in the expectations follows from this fixed clock: 14.03.2026 at 09:05.
        setProgramClock(&clock);
        registerWaterScreens(screens);
    }
    void TearDown() override {
        // The clock is a fixture member, so the program clock is reset before the member goes
        // away.
        setProgramClock(nullptr);
        // The allocation rules are checked against the database after every test, whatever the
        // test did.
        allocation::test::expectAllocationRules(db.db());
    }

    // Runs a COUNT query and returns its single number.
    std::int64_t rows(const std::string& sql) { return allocation::test::count(db.db(), sql); }

    // A blank Manas card in the simulated reader.
    void insertBlankCard(const QString& cardNo) {
        // createBlankCard returns no value when the card cannot be made. The ASSERT then ends this
        // helper only, not the calling test.
        const auto name = reader.createBlankCard(Make::Manas, cardNo);
        ASSERT_TRUE(name.has_value());
        ASSERT_TRUE(reader.insertCard(*name));
    }

    // The manas device of the screen, answering from `answers`.
    std::unique_ptr<cardlib::CardDevice> scriptedManas() {
        // Each call makes a fresh ScriptedManas on the fixture's sent and answers. A test queues
        // replies in answers before a save and reads what was sent afterwards. The codes match the
        // KARTKOD, KARTTAHSIS and KARTBAKIM settings.
        return cardlib::manasDevice([this] { return std::make_unique<ScriptedManas>(sent, answers); },
                                    {QStringLiteral("4711"), QStringLiteral("1234567"), QStringLiteral("7654321")},
                                    [] {}, clock);
    }

    struct Printed {
        // How many times the printer set-up ran during the body.
        int setUps = 0;
        QStringList pages;  // the text of each page printed
    };
    // Shows `screen` while `body` runs, its sheet printed without preview
    // into a file.
    Printed printWhileShown(TFRMKSBIL& screen, const std::function<void()>& body) {
        // ONIZ 'H' turns the preview off, and it must be read back through TANIMOKU before the
        // screen prints.
        setTanim("ONIZ='H'");
        session.TANIMOKU();
        QTemporaryDir out;
        test::PrintIntoFile printer;
        // The folder and the PDF inside it last only until this helper returns, so the file is
        // read back before the return.
        printer.file = out.filePath("sheet.pdf");
        ui::setReportOutput(&printer);
        // The third and fourth arguments are the close and show actions given to whileShown.
        // Cancel (BitBtn1) is the way out of the screen.
        test::whileShown(screen, body, [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showScreen(); });
        // The report output is reset so later tests do not print into a file that no longer
        // exists.
        ui::setReportOutput(nullptr);
        QFile file(printer.file);
        // If nothing was printed, this expectation fails and readAll on the unopened file yields
        // no pages.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing printed";
        return {printer.setUps, print::testing::pdfPageTexts(file.readAll())};
    }

    // Members are built in the order they are declared. cards must come before reader, because
    // reader takes cards.path().
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5))};
    QTemporaryDir cards;
    cardlib::sim::SimReader reader{cards.path()};
    ui::ScreenRegistry screens;
    // The scripted device appends each command it sends here and takes its replies, front first,
    // from answers.
    QStringList sent;
    std::deque<QString> answers;
};

// prepareNew takes the registry number first and the subscription second, as the Case struct of
// the next test names them.
TEST_F(AllocationScreenTest, NewAllocationShowsTheSubscriptionRecordAndCharges) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("AKILLI SAYAÇ İŞLEM BİLGİLERİ (MANAS)"));
    EXPECT_EQ(find<QLabel>(screen, "STABONE")->text(), "501");
    EXPECT_EQ(find<QLabel>(screen, "STADSOY")->text(), QStringLiteral("Ali Sayac"));
    EXPECT_EQ(find<QLabel>(screen, "STTUR")->text(), QStringLiteral("MESKEN"));
    EXPECT_EQ(find<QLabel>(screen, "STADR")->text(), QStringLiteral("Merkez Ana K.No:7"));
    // The operation date is the clock's day.
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit1")->text(), "14.03.2026");
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit8")->text(), QStringLiteral("SAYAÇ ve KART TAHSİS İŞLEMİ"));
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit2")->text(), QStringLiteral("Yetkili Kisi"));
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit3")->text(), QStringLiteral("Ali Sayac"));
    EXPECT_EQ(find<QLineEdit>(screen, "DBEdit4")->text(), QStringLiteral("SAYAÇ/KART TAHSİSİ"));
    EXPECT_EQ(find<QComboBox>(screen, "DBLookupComboBox1")->currentText(), QStringLiteral("MANAS"));
    EXPECT_EQ(find<QComboBox>(screen, "CBCKDUR")->currentText(), QStringLiteral("Sayaç-Kart"));
    EXPECT_EQ(find<QLineEdit>(screen, "EDACIK")->text(), QStringLiteral("SAYAÇ/KART TAHSİSİ"));
    // The period begun in March ends on 30.04.2026.
    EXPECT_EQ(find<ui::TurkishDateEdit>(screen, "MEVTAR")->text(), "30.04.2026");
    EXPECT_EQ(gridRows(*find<QTableWidget>(screen, "DBGrid1")),
              lines({QStringLiteral("40|Sayac Bedeli||2026|3|30.04.2026|100,00|0,00|100,00|"),
                           QStringLiteral("41|Kart Bedeli||2026|3|30.04.2026|25,00|0,00|25,00|")}));
    EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "125,00");
    // The instalment fields show only with a count; no collection is taken here.
    EXPECT_EQ(find<QComboBox>(screen, "CBTAKSIT")->currentText(), QStringLiteral("Yok"));
    EXPECT_TRUE(find<QComboBox>(screen, "CBAY")->isHidden());
    EXPECT_TRUE(find<QLineEdit>(screen, "EDODGUN")->isHidden());
    EXPECT_FALSE(find<QAction>(screen, "TaksitYap1")->isVisible());
    EXPECT_FALSE(find<QWidget>(screen, "GBODEME")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(screen, "BitBtn2")->isEnabled());
    // The stock list shortcut button exists only on the Manas screen; the Baylan test checks that
    // it is absent there.
    EXPECT_NE(screen.findChild<QPushButton*>("SpeedButton2"), nullptr);
    EXPECT_EQ(screen.findChild<QPushButton*>("BitBtn3"), nullptr);  // no print on the Manas screen
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

TEST_F(AllocationScreenTest, OpeningRefusesAClosedOrAllocatedSubscription) {
    struct Case {
        int ABONENO, TEKSICNO;
        const char* message;
    };
    // One case for a closed subscription and one for a subscription that already has an
    // allocation. "\r" separates the lines of one message.
    for (const Case& c : {Case{503, 9101, "DİKKAT! Bu Abone Kapalıdır."},
                          Case{504, 9102, "DİKKAT! Bu Abone İçin Cihaz Tahsisi Yapılmıştır..\rCihaz veya Kart "
                                          "Değişimi Yapabilirsiniz."}}) {
        // Messages are cleared for each case, so each case expects exactly its own single message.
        messages.clear();
        TFRMKSBIL screen(session, Make::Manas, &screens);
        EXPECT_FALSE(screen.prepareNew(c.TEKSICNO, c.ABONENO)) << c.ABONENO;
        EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)}) << c.ABONENO;
        // A refused opening leaves the screen with no work.
        EXPECT_EQ(screen.work(), nullptr);
    }
    // The only KSISLEM row is the one already in the database, so a refused opening writes
    // nothing.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM"), 1);
}

TEST_F(AllocationScreenTest, GridLinesFollowTheLineRules) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    std::vector<std::string> seen;  // the grid's last line after each step
    // gridRows is taken twice only to cut off the text after the last newline. seen ends up
    // holding the last line's text after each step.
    const auto lastLine = [&] { seen.push_back(gridRows(*grid).substr(gridRows(*grid).rfind('\n') + 1)); };
    test::whileShown(
        screen,
        [&] {
            grid->setFocus();
            grid->setCurrentCell(1, 0);
            // Down on the last of the two lines appends a third, blank line with its code cell in
            // an editor.
            QTest::keyClick(grid, Qt::Key_Down);  // a new line at the end, its code cell open
            // Esc closes the editor without a value, so the first recorded line is blank with 0,00
            // amount and total.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            lastLine();
            // Setting the text raises the grid's change handling. processEvents lets any queued
            // handling run before the line is read.
            grid->item(2, kLineCode)->setText("99");
            QCoreApplication::processEvents();
            // Code 99 is refused, so the second recorded line equals the first blank one.
            lastLine();
            EXPECT_EQ(messages.last(), QStringLiteral("DİKKAT! Hesap Kodunu Hatalı Girdiniz.."));
            grid->item(2, kLineCode)->setText("41");
            QCoreApplication::processEvents();
            // Code 41 fills the text "Kart Bedeli" but not yet the year, period or due date.
            lastLine();
            messages.clear();
            // Leaving a line that has no amount brings up the amount message.
            grid->setCurrentCell(0, 0);  // leaving the line without an amount refuses it
            EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("DİKKAT! Tahakkuk tutarı boş olamaz..1")});
            grid->item(2, kLineAmount)->setText("12,50");
            QCoreApplication::processEvents();
            grid->setCurrentCell(2, 0);
            grid->setCurrentCell(0, 0);  // stored: year, period and due date filled in
            QCoreApplication::processEvents();
            lastLine();
            EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "137,50");
            // Deleting asks first; "Hayır" keeps the line.
            grid->setCurrentCell(2, 0);
            // The queued answers are consumed by the delete question in order: "Hayır" first, then
            // "Evet".
            messages.queueAnswer(false);
            screen.KaytSil1Click();
            EXPECT_EQ(grid->rowCount(), 3);
            messages.queueAnswer(true);
            screen.KaytSil1Click();
            EXPECT_EQ(grid->rowCount(), 2);
            EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "125,00");
            // Cancel ends the body. Everything checked below was done in memory only.
            screen.BitBtn1Click();
        },
        [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showScreen(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"|||||||0,00|0,00|", "|||||||0,00|0,00|", "41|Kart Bedeli||||||0,00|0,00|",
                                              "41|Kart Bedeli||2026|3|30.04.2026|12,50|0,00|12,50|"}));
    EXPECT_EQ(messages.asked().last(), QStringLiteral("DİKKAT! Bu Tahakkuk Bilgisi Silinecektir.\rOnaylıyormusunuz..."));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 0);  // nothing written before a save
}

// A value typed into a line's cell and still in its editor when F7 or F5 is
// pressed (no Tab, no Enter) is the value printed and saved.
TEST_F(AllocationScreenTest, F7AndF5TakeTheValueStillInALineCellEditor) {
    // The Baylan screen for subscription 502 has the same two lines, 100,00 for code 40 and 25,00
    // for code 41.
    TFRMKSBIL screen(session, Make::Baylan, &screens);
    ASSERT_TRUE(screen.prepareNew(9102, 502));
    find<QLineEdit>(screen, "DBEdit5")->setText("1002");
    find<QLineEdit>(screen, "DBEdit6")->setText("1002");
    const Printed printed = printWhileShown(screen, [&] {
        auto* grid = find<QTableWidget>(screen, "DBGrid1");
        QTest::keyClick(test::typeIntoCell(grid, 0, kLineAmount, "80"), Qt::Key_F7);
        QTest::keyClick(test::typeIntoCell(grid, 1, kLineDue, "15.05.2026"), Qt::Key_F5);
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(screen.tag(), 1);
    // Whitespace is removed because the PDF text may come back split into runs. 80,00 is the meter
    // line and 105,00 is 80 + 25.
    const QString sheet = printed.pages.join(' ').remove(QRegularExpression("\\s"));
    for (const char* expected : {"80,00", "105,00"}) {
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(expected))) << expected << "\n" << sheet.toStdString();
    }
    // KSISLEM keeps THKFISNO as text, while THKTHS and TAHAK keep it as a number. The cast ties
    // the lines to 502's voucher.
    const std::string voucher = " AND THKFISNO=(SELECT CAST(THKFISNO AS INTEGER) FROM KSISLEM WHERE ABONENO=502)";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS WHERE YHKOD='40' AND TUTAR=80 AND VTAR='2026-04-30'" + voucher), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS WHERE YHKOD='41' AND TUTAR=25 AND VTAR='2026-05-15'" + voucher), 1);
    // The voucher's total is the sum of the two saved lines, 80 + 25 = 105.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK WHERE TUTAR=105" + voucher), 1);
}

// A text a line's cell cannot take: said when the cell is left (Tab) and at
// F5; the editor stays open with the text and nothing is saved. Esc drops
// it, and the save goes through with the line as it was.
TEST_F(AllocationScreenTest, ARefusedLineCellKeepsItsEditorAndStopsTheSave) {
    struct Case {
        int column;
        const char* typed;
        const char* message;
    };
    // "-5" gets the same message as an empty amount. Both 31.02.2026 (no such day) and a two-digit
    // year are refused as dates.
    const Case cases[] = {
        {kLineCode, "99", "DİKKAT! Hesap Kodunu Hatalı Girdiniz.."},  // no account of the water type
        {kLineAmount, "on iki", "DİKKAT! Geçersiz Sayı.."},
        {kLineAmount, "-5", "DİKKAT! Tahakkuk tutarı boş olamaz..1"},
        {kLineDue, "31.02.2026", "DİKKAT! Tarih Hatalı.."},  // no such day: never the default due date
        {kLineDue, "15.05.26", "DİKKAT! Tarih Hatalı.."},
    };
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    find<QLineEdit>(screen, "DBEdit5")->setText("1001");
    find<QLineEdit>(screen, "DBEdit6")->setText("1001");
    test::whileShown(
        screen,
        [&] {
            auto* grid = find<QTableWidget>(screen, "DBGrid1");
            for (const Case& c : cases) {
                // Each text is tried with both Tab and F5, so leaving the cell and saving each hit
                // the same check.
                for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F5}) {
                    SCOPED_TRACE(std::string(c.typed) + (key == Qt::Key_Tab ? " Tab" : " F5"));
                    QWidget* editor = test::typeIntoCell(grid, 0, c.column, QString::fromUtf8(c.typed));
                    QTest::keyClick(editor, key);
                    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(c.message)});
                    // F5 with a refused cell does not close the screen.
                    EXPECT_TRUE(screen.isVisible());
                    // An ASSERT here ends only the body lambda, so a lost editor stops the
                    // remaining cases.
                    ASSERT_TRUE(test::editorKept(grid, editor, QString::fromUtf8(c.typed)));
                    QTest::keyClick(editor, Qt::Key_Escape);  // Esc drops the text
                    // Clearing after each attempt keeps the next expectation to exactly one
                    // message.
                    messages.clear();
                }
            }
            // None of the ten refused attempts reached the database.
            EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501"), 0);
            QTest::keyClick(grid, Qt::Key_F5);  // with nothing typed the save goes through
        },
        [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showScreen(); });
    // The saved meter line still has 100 and 30.04.2026, so every refused text left the line as it
    // was.
    ASSERT_EQ(screen.tag(), 1) << messages.shown().join('|').toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=700 AND YHKOD='40' AND TUTAR=100 AND "
                   "VTAR='2026-04-30'"),
              1);
}

TEST_F(AllocationScreenTest, InstalmentsSplitTheCurrentLine) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    auto* count = find<QComboBox>(screen, "CBTAKSIT");
    auto* day = find<QLineEdit>(screen, "EDODGUN");
    auto* lastDay = find<QCheckBox>(screen, "CheckBox1");
    // The combo's index is the instalment count: index 3 gives three lines here, index 2 gives two
    // on the Baylan sheet, and index 0 is "Yok".
    count->setCurrentIndex(3);
    EXPECT_FALSE(find<QComboBox>(screen, "CBAY")->isHidden());
    // The month combo starts at the clock's month, and the payment day starts at 20.
    EXPECT_EQ(find<QComboBox>(screen, "CBAY")->currentText(), QStringLiteral("MART"));
    EXPECT_EQ(day->text(), "20");
    // "Last day of month" empties and disables the day field. Unchecking it restores 20.
    lastDay->setChecked(true);
    EXPECT_TRUE(day->text().isEmpty());
    EXPECT_FALSE(day->isEnabled());
    lastDay->setChecked(false);
    EXPECT_EQ(day->text(), "20");
    // Day 31 is refused before anything changes.
    day->setText("31");
    grid->setCurrentCell(0, 0);
    messages.queueAnswer(true);
    screen.TaksitYap1Click();
    EXPECT_EQ(messages.last(), QStringLiteral("DİKKAT! Ödeme Günü Hatalı "));
    EXPECT_EQ(grid->rowCount(), 2);
    day->setText("5");
    messages.clear();
    messages.queueAnswer(true);
    screen.TaksitYap1Click();
    // A valid day asks one confirmation and then reports success.
    EXPECT_EQ(messages.asked(),
              QStringList{QStringLiteral("DİKKAT! Bu Tahakkuk Bilgisi için Taksit Yapılacaktır\rOnaylıyormusunuz...")});
    EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("Taksit İşlemi Yapıldı.")});
    // 5 March lies before the operation date (14 March): that date instead,
    // already behind the clock's 09:05.
    EXPECT_EQ(gridRows(*grid),
              lines({QStringLiteral("40|Sayac Bedeli|1|2026|3|14.03.2026|33,00|0,00|33,00|V.Geçmiş"),
                           QStringLiteral("40|Sayac Bedeli|2|2026|4|05.04.2026|33,00|0,00|33,00|"),
                           QStringLiteral("40|Sayac Bedeli|3|2026|5|05.05.2026|34,00|0,00|34,00|"),
                           QStringLiteral("41|Kart Bedeli||2026|3|30.04.2026|25,00|0,00|25,00|")}));
    EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), "125,00");
    // The instalment count is kept in the work record.
    EXPECT_EQ(screen.work()->record.TAK, 3);
}

TEST_F(AllocationScreenTest, FieldShortcutsFillMeterAndCard) {
    screens.add(QStringLiteral("TFRMSSTOKLST"), [](QWidget*, const ui::ScreenContext& c) {
        if (c.answer) c.answer->insert(QStringLiteral("SERINO"), QStringLiteral("1002"));
        return 1;
    });
    TFRMKSBIL manas(session, Make::Manas, &screens);
    ASSERT_TRUE(manas.prepareNew(9101, 501));
    auto* meter = find<QLineEdit>(manas, "DBEdit5");
    auto* card = find<QLineEdit>(manas, "DBEdit6");
    // A double-click on the meter takes the lowest stock meter that is not allocated. 3001 is
    // already allocated, so the result is 1001.
    doubleClick(meter);  // the lowest stock meter not allocated (3001 is)
    EXPECT_EQ(meter->text(), "1001");
    doubleClick(find<QLineEdit>(manas, "DBEdit7"));  // the stamp date copies the meter into the card
    EXPECT_EQ(card->text(), "1001");
    // The stock list's answer fills both the meter and the card with 1002.
    manas.SpeedButton2Click();
    EXPECT_EQ(meter->text(), "1002");
    EXPECT_EQ(card->text(), "1002");

    TFRMKSBIL baylan(session, Make::Baylan, &screens);
    ASSERT_TRUE(baylan.prepareNew(9102, 502));
    EXPECT_EQ(baylan.findChild<QPushButton*>("SpeedButton2"), nullptr);
    // On Baylan the card field's double-click gives the next card number, 3001 + 1 = 3002.
    doubleClick(find<QLineEdit>(baylan, "DBEdit6"));  // the next card number after 3001
    EXPECT_EQ(find<QLineEdit>(baylan, "DBEdit6")->text(), "3002");
}

TEST_F(AllocationScreenTest, SaveWithACardWritesTheAllocationAndTheCard) {
    // The blank card carries the same number the screen will write, 1001.
    insertBlankCard(QStringLiteral("1001"));
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    find<QLineEdit>(screen, "DBEdit5")->setText("1001");
    find<QLineEdit>(screen, "DBEdit6")->setText("1001");
    find<ui::TurkishDateEdit>(screen, "DBEdit7")->setDate(QDate(2026, 3, 1));
    find<QLineEdit>(screen, "EDACIK")->setText(QStringLiteral("Sayaç ve kart"));
    // CBKYAP ("Kart Yap") makes the save write the card as well.
    find<QCheckBox>(screen, "CBKYAP")->setChecked(true);
    screen.BitBtn2Click();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(screen.tag(), 1);
    // KSISLEM keeps the voucher number as text '700' and the total 100 + 25 = 125. SGTAR comes
    // from the DBEdit7 date.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE KAYNO=100 AND ABONENO=501 AND SAYACNO='1001' AND "
                   "KARTNO='1001' AND KYAP='1' AND THKFISNO='700' AND TUTAR=125 AND SGTAR='2026-03-01'"),
              1);
    // The subscription takes the meter and card numbers and SDKOD 10.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE ABONENO=501 AND SDKOD=10 AND SAYACNO='1001' AND KARTNO='1001'"),
              1);
    // One voucher of type 9 carries the total and EDACIK's text. Its two lines are in THKTHS.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK WHERE THKFISNO=700 AND TUTAR=125 AND THKTUR='9' AND THSDUR='A' AND "
                   "ACIK='Sayaç ve kart'"),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=700"), 2);
    // The card now in the simulated reader was written with type "N" and both numbers.
    const auto written = reader.insertedCard();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->type, "N");
    EXPECT_EQ(written->cardNo, "1001");
    EXPECT_EQ(written->meterNo, "1001");
}

TEST_F(AllocationScreenTest, ACardFailureKeepsTheWorkForARetry) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    // The device is set before prepareNew, so this screen talks to ScriptedManas instead of the
    // simulated reader.
    screen.setCardDevice(scriptedManas());
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    find<QLineEdit>(screen, "DBEdit5")->setText("1001");
    find<QLineEdit>(screen, "DBEdit6")->setText("1001");
    find<QCheckBox>(screen, "CBKYAP")->setChecked(true);
    // The first reply the card code reads is an error.
    answers.push_back(QStringLiteral("Hata00005"));
    screen.BitBtn2Click();
    // The failure shows one message. The tag stays 0 and the work and its two lines stay for a
    // retry.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(screen.tag(), 0);
    ASSERT_NE(screen.work(), nullptr);
    EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->rowCount(), 2);
    // A card failure leaves the allocation, the voucher and the subscription unwritten.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE ABONENO=501 AND SDKOD=10"), 0);
    screen.BitBtn2Click();  // the reader answers this time
    EXPECT_EQ(screen.tag(), 1);
    // One command was sent for each of the two attempts.
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501 AND KYAP='1'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS WHERE THKFISNO=700"), 2);
}

TEST_F(AllocationScreenTest, ZeroTotalAsksAndMissingNumbersAreRefused) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    // The checks run in order: first the meter number, then the card number.
    screen.BitBtn2Click();
    EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("DİKKAT! Sayaç Numarasını Belirtmelisiniz.")});
    find<QLineEdit>(screen, "DBEdit5")->setText("1001");
    screen.BitBtn2Click();
    EXPECT_EQ(messages.last(), QStringLiteral("DİKKAT! Kart Numarasını Belirtmelisiniz."));
    // Index 1 ("Sayaç") needs no card, so the card check no longer stops the save.
    find<QComboBox>(screen, "CBCKDUR")->setCurrentIndex(1);  // "Sayaç": no card
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    // Row 0 is deleted twice, each time after a confirming answer, so the grid ends empty.
    for (int i = 0; i < 2; ++i) {
        grid->setCurrentCell(0, 0);
        messages.queueAnswer(true);
        screen.KaytSil1Click();
    }
    ASSERT_EQ(grid->rowCount(), 0);
    // With no lines the save asks first. "Hayır" keeps the screen unsaved.
    messages.queueAnswer(false);
    screen.BitBtn2Click();
    EXPECT_EQ(messages.asked().last(),
              QStringLiteral("DİKKAT! Tahakkuk Girişi Yapmadınız\rTahakkuk Eklemeden Kaydedilsin mi"));
    EXPECT_EQ(screen.tag(), 0);
    messages.queueAnswer(true);
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 1);
    // A save with no charges stores voucher '0' and total 0, and writes no TAHAK row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501 AND THKFISNO='0' AND TUTAR=0 AND CKDUR='2'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
}

TEST_F(AllocationScreenTest, ClosesOnlyThroughSaveOrCancel) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    bool stayedOpen = false;
    test::whileShown(
        screen,
        [&] {
            // Neither Esc nor a plain close() closes the screen. The visibility is read after
            // both.
            QTest::keyClick(&screen, Qt::Key_Escape);
            screen.close();
            stayedOpen = screen.isVisible();
            // F6 leaves without saving: the tag stays 0 and the work is dropped.
            QTest::keyClick(&screen, Qt::Key_F6);
        },
        [&] { screen.BitBtn1Click(); }, [&] { (void)screen.showScreen(); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(screen.tag(), 0);
    EXPECT_EQ(screen.work(), nullptr);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
}

TEST_F(AllocationScreenTest, BaylanSheetShowsTheLinesSumsAndDeclaration) {
    TFRMKSBIL screen(session, Make::Baylan, &screens);
    ASSERT_TRUE(screen.prepareNew(9102, 502));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("AKILLI SAYAÇ İŞLEM BİLGİLERİ (BAYLAN)"));
    EXPECT_EQ(find<QPushButton>(screen, "BitBtn3")->text(), QStringLiteral("F7- Yazdır."));
    find<QLineEdit>(screen, "DBEdit5")->setText("1002");
    find<QLineEdit>(screen, "DBEdit6")->setText("3002");
    // Two instalments on day 10. The 10 March due date lies before 14 March, so the first takes
    // 14.03.2026 and the second 10.04.2026. 100 splits into 50,00 + 50,00.
    find<QComboBox>(screen, "CBTAKSIT")->setCurrentIndex(2);
    find<QLineEdit>(screen, "EDODGUN")->setText("10");
    find<QTableWidget>(screen, "DBGrid1")->setCurrentCell(0, 0);
    messages.queueAnswer(true);
    screen.TaksitYap1Click();

    const print::Report report = screen.sheet();
    EXPECT_EQ(report.title, QStringLiteral("SAYAÇ TAHSİS BİLGİLERİ"));
    // The report is laid out into pages with no printer involved. The three lines fit on one page.
    const print::ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.rowsOn(0), (std::vector<int>{0, 1, 2}));
    const auto header = pages.bandsOn(0, print::BandKind::PageHeader);
    ASSERT_EQ(header.size(), 1u);
    const QStringList head = print::ReportPages::textsOf(*header.front());
    for (const char* text : {"Abone No", ": 502", "Adı ve Soyadı", ": Veli Kart", "Abone Türü", ": MESKEN",
                             "Tarihi", ": 14.03.2026", "Kart No", ": 3002", "Sayaç No", ": 1002", "H.Kodu",
                             "Açıklama", "Taksit No", "Son Ödeme Tarihi", "Tutarı", "K.D.V.", "Toplam"}) {
        EXPECT_TRUE(head.contains(QString::fromUtf8(text))) << text;
    }
    const auto details = pages.bandsOn(0, print::BandKind::Detail);
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(lines(print::ReportPages::textsOf(*details[0])),
              lines(QStringList{"40", "Sayac Bedeli", "1", "14.03.2026", "50,00", "0,00", "50,00"}));
    EXPECT_EQ(lines(print::ReportPages::textsOf(*details[1])),
              lines(QStringList{"40", "Sayac Bedeli", "2", "10.04.2026", "50,00", "0,00", "50,00"}));
    // The card line has no instalment number, so its band carries six texts where the instalment
    // lines carry seven.
    EXPECT_EQ(lines(print::ReportPages::textsOf(*details[2])),
              lines(QStringList{"41", "Kart Bedeli", "30.04.2026", "25,00", "0,00", "25,00"}));
    const auto sums = pages.bandsOn(0, print::BandKind::Summary);
    ASSERT_EQ(sums.size(), 1u);
    const QStringList footer = print::ReportPages::textsOf(*sums.front());
    EXPECT_TRUE(footer.contains(QStringLiteral("Taksitleri zamanında ödeyeceğimi, ödemediğim takdirde gecikme faiziyle "
                                               "ödeyeceğimi kabul ve beyan ederim. ")))
        << footer.join('|').toStdString();
    EXPECT_TRUE(footer.contains(QStringLiteral("Veli Kart")));
    // The Tutarı and Toplam sums are both 50 + 50 + 25 = 125,00. With no VAT the K.D.V. sum is
    // 0,00.
    EXPECT_EQ(footer.filter(QStringLiteral("125,00")).size(), 2);  // Tutarı and Toplam
    EXPECT_TRUE(footer.contains(QStringLiteral("0,00")));

    QTemporaryDir out;
    const QString pdf = out.filePath("tahsis.pdf");
    ASSERT_TRUE(print::writeReportPdf(report, pdf));
    // Only the size is checked: any real one-page PDF is larger than 1000 bytes.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // The spreadsheet carries the same lines, the declaration and the name.
    const QString xlsx = out.filePath("tahsis.xlsx");
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    QStringList cells;
    for (const auto& cell : print::testing::readSheet(xlsx)) cells << cell.value;
    // The meter line appears once for each of its two instalments.
    EXPECT_EQ(cells.count(QStringLiteral("Sayac Bedeli")), 2) << cells.join('|').toStdString();
    EXPECT_EQ(cells.count(QStringLiteral("Kart Bedeli")), 1);
    EXPECT_TRUE(cells.contains(QStringLiteral(": Veli Kart"))) << cells.join('|').toStdString();
    // The footer's line: the declaration, the name for signing under it.
    const QStringList signing = cells.filter(QStringLiteral("Taksitleri zamanında ödeyeceğimi"));
    ASSERT_EQ(signing.size(), 1);
    // The name is written after the declaration in the same cell, for signing under it.
    EXPECT_TRUE(signing.front().trimmed().endsWith(QStringLiteral("Veli Kart"))) << signing.front().toStdString();
}

// "F7- Yazdır." with ONIZ "H": the printer set-up, then the sheet printed.
TEST_F(AllocationScreenTest, F7PrintsTheSheetWithoutPreview) {
    TFRMKSBIL screen(session, Make::Baylan, &screens);
    ASSERT_TRUE(screen.prepareNew(9102, 502));
    find<QLineEdit>(screen, "DBEdit5")->setText("1002");
    const Printed printed = printWhileShown(screen, [&] {
        // F7 prints from the screen itself. Cancel then closes the screen.
        QTest::keyClick(&screen, Qt::Key_F7);
        screen.BitBtn1Click();
    });
    // The printer set-up ran once, for the one print.
    EXPECT_EQ(printed.setUps, 1);
    const QStringList& pages = printed.pages;
    ASSERT_EQ(pages.size(), 1);
    // The engine may split a text into runs: compared without blanks.
    const QString text = QString(pages[0]).remove(QRegularExpression("\\s"));
    // The texts are compared with blanks removed, so the expected words are written without
    // spaces. 100,00 is the meter line, and 125,00 is the sum with the card line.
    for (const char* expected : {"SAYAÇTAHSİSBİLGİLERİ", "AboneNo", ":502", ":VeliKart", ":1002", "SayacBedeli",
                                 "KartBedeli", "100,00", "125,00", "Taksitlerizamanındaödeyeceğimi", "VeliKart"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=502"), 0);  // printed before any save
}

// Right "5" decides "F5-Kayıt" in both modes once rights are in force.
TEST_F(AllocationScreenTest, RightFiveDecidesTheSaveInBothModes) {
    struct Case {
        const char* why;
        bool loginOn;
        const char* letters;  // of right "5"; none: no row
        bool enabled;
    };
    // The letters fill G, K, D and S. Only D differs between "D granted" and "D refused", so D
    // alone decides. Login off enables the save whatever the rights, and with login on a missing
    // row refuses it.
    const Case cases[] = {
        {"login off", false, nullptr, true},
        {"D granted", true, "'E','H','E','H'", true},
        {"D refused", true, "'E','E','H','E'", false},
        {"no row", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The rights table is emptied for each case so a row from the previous case cannot count.
        test::execute(db.db(), "DELETE FROM RIGHTS");
        if (c.letters) {
            test::execute(db.db(), std::string("INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'5',") + c.letters + ")");
        }
        // The rights of user 1 are read from the table before the screens are built.
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
        session.definitions.UDUR = c.loginOn ? "1" : "0";
        TFRMKSBIL fresh(session, Make::Manas, &screens);
        ASSERT_TRUE(fresh.prepareNew(9101, 501));
        EXPECT_EQ(find<QPushButton>(fresh, "BitBtn2")->isEnabled(), c.enabled);
        // The correction screen for allocation 1 follows the same rule as a new allocation.
        TFRMKSBIL correction(session, Make::Manas, &screens);
        ASSERT_TRUE(correction.prepareCorrection(1));
        EXPECT_EQ(find<QPushButton>(correction, "BitBtn2")->isEnabled(), c.enabled);
        if (!c.enabled) {
            // Pressed while disabled, the save asks nothing and leaves the tag at 0.
            correction.BitBtn2Click();  // a disabled "F5-Kayıt" does nothing
            EXPECT_TRUE(messages.asked().isEmpty());
            EXPECT_EQ(correction.tag(), 0);
        }
    }
}

// The Baylan screen makes its card through the simulated reader: the card's
// own number becomes the allocation's and the subscription's.
TEST_F(AllocationScreenTest, BaylanSaveTakesTheNumberOfTheCardMade) {
    // The card's own number, 777, differs from anything typed on the screen. No card number is
    // typed at all.
    const auto name = reader.createBlankCard(Make::Baylan, QStringLiteral("777"));
    ASSERT_TRUE(name.has_value());
    ASSERT_TRUE(reader.insertCard(*name));
    TFRMKSBIL screen(session, Make::Baylan, &screens);
    ASSERT_TRUE(screen.prepareNew(9102, 502));
    find<QLineEdit>(screen, "DBEdit5")->setText("1002");
    find<QCheckBox>(screen, "CBKYAP")->setChecked(true);
    screen.BitBtn2Click();
    // After making the card, the screen reports the card and meter numbers it wrote.
    EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("Yapılan Kart Bilgisi\rKart No:777\rSayaç No:1002")});
    EXPECT_EQ(screen.tag(), 1);
    // The card's number is saved into both the allocation and the subscription.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=502 AND KARTNO='777' AND SAYACNO='1002' AND KYAP='1'"),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE ABONENO=502 AND KARTNO='777' AND SDKOD=10"), 1);
    EXPECT_EQ(reader.insertedCard()->meterNo, "1002");
    // The card carries the subscription number as well as the meter.
    EXPECT_EQ(reader.insertedCard()->subscriberNo, "502");
}

// Whatever is typed into the grid writes nothing before a save and never
// shows the database's own words; typed texts are kept to their columns.
TEST_F(AllocationScreenTest, HostileInputIsRefusedOrKeptToItsColumn) {
    TFRMKSBIL screen(session, Make::Manas, &screens);
    ASSERT_TRUE(screen.prepareNew(9101, 501));
    auto* grid = find<QTableWidget>(screen, "DBGrid1");
    for (const auto& [column, name] : {std::pair{kLineCode, "H.Kodu"}, std::pair{kLineAmount, "Tutar"},
                                       std::pair{kLineYear, "Yıl"}, std::pair{kLinePeriod, "Ay."},
                                       std::pair{kLineDue, "Son.Öd.Tar"}}) {
        test::expectNothingWritten(db.db(), messages, name, [&, column = column](const QString& value) {
            grid->item(1, column)->setText(value);
            QCoreApplication::processEvents();
        });
    }
    // The template line keeps a code of HESKOD, an amount not below 0 and its total.
    const allocation::AllocationLine& line = screen.work()->lines.at(1);
    EXPECT_EQ(line.YHKOD, "41");
    EXPECT_GE(line.TUTAR, Money());
    EXPECT_EQ(find<QLabel>(screen, "STTHK")->text(), formatMoney(screen.work()->total()));

    // The text is 23 characters of SQL-like text followed by forty repeats of one non-ASCII
    // letter, 63 in all.
    const QString hostile = QStringLiteral("'; DROP TABLE SICIL; --") + QString(40, QChar(0x015F));
    // All four text fields get the same 63-character text.
    for (const char* field : {"DBEdit2", "DBEdit3", "DBEdit4", "EDACIK"}) find<QLineEdit>(screen, field)->setText(hostile);
    // The meter field gets 5000 digits.
    find<QLineEdit>(screen, "DBEdit5")->setText(QString(5000, QLatin1Char('9')));
    find<QLineEdit>(screen, "DBEdit6")->setText(QStringLiteral("1001"));
    messages.clear();
    screen.BitBtn2Click();
    // No shown message may be a raw database error.
    for (const QString& shown : messages.shown()) EXPECT_FALSE(test::rawDatabaseError(shown)) << shown.toStdString();
    ASSERT_EQ(screen.tag(), 1) << messages.shown().join('|').toStdString();
    // Each text column keeps the first 30 characters: the 23 of the SQL-like text and 7 of the
    // letters.
    const QString kept = hostile.left(30);
    // A read-only transaction joins the allocation to its voucher through the same cast used for
    // THKFISNO elsewhere.
    data::Transaction tr(db.db(), {.readOnly = true});
    data::Statement st(tr, "SELECT K.DUZ,K.TESLIM,K.ACIK,K.SAYACNO,T.ACIK TACIK FROM KSISLEM K "
                           "JOIN TAHAK T ON T.THKFISNO=CAST(K.THKFISNO AS INTEGER) WHERE K.ABONENO=501");
    st.one();
    EXPECT_EQ(st.text("DUZ").trimmed(), kept);
    EXPECT_EQ(st.text("TESLIM").trimmed(), kept);
    EXPECT_EQ(st.text("ACIK").trimmed(), kept);
    EXPECT_EQ(st.text("TACIK").trimmed(), kept);
    // The 5000 digits are kept to the 10 a Manas card carries.
    EXPECT_EQ(st.text("SAYACNO").trimmed(), QString(10, QLatin1Char('9')));  // what a Manas card carries
    // SICIL still has its two rows, so the quoted text ran as data only.
    EXPECT_EQ(allocation::test::count(db.db(), "SELECT COUNT(*) FROM SICIL"), 2);
}

// The picture of the screen: a new allocation with the lowest free stock
// meter taken for meter and card.
TEST_F(AllocationScreenTest, PictureShowsANewAllocationWithAFreeMeter) {
    // The registry builds the screen for subscription 501 from the TEXT value, with tag 0 for a
    // new allocation.
    const std::unique_ptr<QWidget> picture =
        screens.picture(QStringLiteral("TFRMKSBIL"),
                        {.session = session, .tag = 0, .values = {{QStringLiteral("TEXT"), 501}}});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(find<QLabel>(*picture, "STABONE")->text(), "501");
    // The lowest free stock meter, 1001, is taken for both meter and card, as in the double-click
    // shortcut.
    EXPECT_EQ(find<QLineEdit>(*picture, "DBEdit5")->text(), "1001");
    EXPECT_EQ(find<QLineEdit>(*picture, "DBEdit6")->text(), "1001");
    EXPECT_EQ(find<QTableWidget>(*picture, "DBGrid1")->rowCount(), 2);
}

// The entry screen's pop-up: the allocation screen of the make, and none for Euromed.
TEST_F(AllocationScreenTest, EntryPopupOpensTheScreenOfTheMake) {
    struct Case {
        const char* SAYTIP;
        const char* opened;
    };
    // SAYTIP 'M' opens TFRMKSBIL and 'B' opens TFRMKSBIL1. 'E' expects no screen at all.
    for (const Case& c : {Case{"M", "TFRMKSBIL"}, Case{"B", "TFRMKSBIL1"}, Case{"E", ""}}) {
        setTanim(std::string("SAYTIP='") + c.SAYTIP + "'");
        session.TANIMOKU();
        // A fresh probe registry for each case. It holds two stub screens that record what they
        // were opened with and return 0.
        ui::ScreenRegistry probe;
        QStringList opened;
        for (const char* name : {"TFRMKSBIL", "TFRMKSBIL1"}) {
            // name points to a string literal, so capturing the pointer by value stays valid after
            // the loop.
            probe.add(QString::fromLatin1(name), [&opened, name](QWidget*, const ui::ScreenContext& ctx) {
                // Each record is the screen name, the tag, and the MUKNO value passed in.
                opened << QString::fromLatin1(name) + ':' + QString::number(ctx.tag) + ':' +
                              ctx.values.value(QStringLiteral("MUKNO")).toString();
                return 0;
            });
        }
        // APTUR "1" makes the entry screen list water subscribers.
        session.settings.APTUR = QStringLiteral("1");  // the list of water subscribers
        desk::EntryLinks links;
        links.screens = &probe;
        desk::TFRMTHSLST1 entry(session, links, desk::EntryScreenConfig{});
        entry.prepare();
        auto* registryNo = find<QLineEdit>(entry, "Edit2");
        registryNo->setText("9101");
        // The quick search on the registry number makes 9101 the current record.
        entry.quickSearch(registryNo);
        ASSERT_EQ(entry.currentRecord(), 9101);
        chooseSubscriber(entry, 501);
        // "Yeni Tahsis" opens with tag 0 and "Son İşlemi Düzelt" opens with tag 1. Both pass
        // subscription 501 as MUKNO.
        find<QAction>(entry, "YeniTahsis1")->trigger();
        find<QAction>(entry, "SonIslemiDuzelt1")->trigger();
        const QStringList expected =
            *c.opened ? QStringList{QString::fromLatin1(c.opened) + ":0:501", QString::fromLatin1(c.opened) + ":1:501"}
                      : QStringList{};
        EXPECT_EQ(opened, expected) << c.SAYTIP;
    }
}

TEST_F(AllocationScreenTest, LastAllocationGateRefusesOrOpensTheCorrection) {
    // 501 uses no card meter.
    EXPECT_EQ(screens.open(QStringLiteral("TFRMKSBIL"), nullptr,
                           {.session = session, .tag = 1, .values = {{QStringLiteral("ABONENO"), 501}}}),
              0);
    // Subscription 501 has no card meter, so the correction gate refuses it with a message and
    // opens nothing.
    EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("DİKKAT! Bu Su Abonesi Kartlı Sayaç Kullanmamaktadır.")});
    // 504's allocation opens in correction; leaving through F6 writes nothing.
    messages.clear();
    QString meter;
    QObject context;
    // The modal FRMKSBIL screen is caught while it is open. Its meter is read, and F6 leaves
    // without saving.
    test::onModal(&context, "FRMKSBIL", [&](QWidget& w) {
        meter = find<QLineEdit>(w, "DBEdit5")->text();
        QTest::keyClick(&w, Qt::Key_F6);
    });
    EXPECT_EQ(screens.open(QStringLiteral("TFRMKSBIL"), nullptr,
                           {.session = session, .tag = 1, .values = {{QStringLiteral("ABONENO"), 504}}}),
              0);
    // 504's existing allocation opened in correction with its meter 3001, and F6 left it without
    // any message.
    EXPECT_EQ(meter, "3001");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
}

// The road an operator takes: the entry screen's "Yeni Tahsis", meter and
// card by double-click, "Kart Yap" and F5 with a simulated Manas card.
TEST_F(AllocationScreenTest, RoadFromTheEntryScreenToASavedAllocation) {
    insertBlankCard(QStringLiteral("1001"));
    // The entry screen lists water subscribers so 501 can be chosen from DBGrid4.
    session.settings.APTUR = QStringLiteral("1");  // the list of water subscribers
    desk::EntryLinks links;
    links.screens = &screens;
    desk::TFRMTHSLST1 entry(session, links, desk::EntryScreenConfig{});
    entry.prepare();
    auto* registryNo = find<QLineEdit>(entry, "Edit2");
    registryNo->setText("9101");
    entry.quickSearch(registryNo);
    chooseSubscriber(entry, 501);
    bool shown = false;
    // The handler runs on the modal allocation screen. Double-clicks fill the meter and the card,
    // "Kart Yap" is checked, and F5 saves.
    test::onModal(&entry, "FRMKSBIL", [&](QWidget& w) {
        shown = true;
        doubleClick(find<QLineEdit>(w, "DBEdit5"));
        doubleClick(find<QLineEdit>(w, "DBEdit6"));
        find<QCheckBox>(w, "CBKYAP")->setChecked(true);
        QTest::keyClick(&w, Qt::Key_F5);
        // If the save was refused, the screen is still open. Cancel closes it so the modal returns
        // and the expectations below can fail.
        if (w.isVisible()) find<QPushButton>(w, "BitBtn1")->click();  // a refusal: leave
    });
    find<QAction>(entry, "YeniTahsis1")->trigger();
    // The allocation screen did open from "Yeni Tahsis".
    ASSERT_TRUE(shown);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    // The meter and card from the double-clicks, 1001 each, were saved with the card written.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501 AND SAYACNO='1001' AND KARTNO='1001' AND KYAP='1'"),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE ABONENO=501 AND SDKOD=10 AND SAYACNO='1001'"), 1);
    // The simulated card was written with the meter chosen by the double-click.
    EXPECT_EQ(reader.insertedCard()->meterNo, "1001");
}

}  // namespace
}  // namespace mrx::water
