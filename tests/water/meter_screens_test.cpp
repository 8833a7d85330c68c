// The meter screens offscreen on a real database: the subscription card,
// the meter data with a card reader, the stock list, both histories and
// the way the entry screens' pop-up reaches them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include "common/clock.h"
#include "print/read_back.h"
#include "support/hostile.h"
#include "support/print_into_file.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"
#include "water/meter_fixture.h"
#include "water/screens/frm_meter_lists.h"
#include "water/screens/frm_saydeg.h"
#include "water/screens/water_screens.h"

namespace mrx::water {
namespace {

using test::find;
using test::gridRows;

// Adds the meter rows on top of the shared screen fixture, which provides the database, the
// session and the recorded messages.
class MeterScreens : public test::ScreenTest {
protected:
    void SetUp() override {
        // The base setup runs first so the fixture's database is ready before the rows are
        // inserted.
        test::ScreenTest::SetUp();
        meter::test::insertMeterRows(db.db());
    }
};

// The debt total 1147.20 is printed in Turkish format as "1.147,20". Subscription 101 has no
// tariff type, so a fixed text is shown in its place. For 999, which has no row, showScreen
// returns 0 and shows a message instead of opening.
TEST_F(MeterScreens, SubscriptionCardShowsTheRowOrSaysThereIsNone) {
    TFRMSUABN screen(session);
    ASSERT_TRUE(screen.prepare(100, 10));
    EXPECT_EQ(screen.windowTitle(), "SU ABONE BİLGİLERİ");
    EXPECT_EQ(screen.shown("Borç Toplamı"), "1.147,20");
    EXPECT_EQ(screen.shown("Kart Numarası"), "900001");
    EXPECT_EQ(screen.shown("Adresi"), "Cumhuriyet Mah. Atatürk Cad. Apt:Gül Apt. K.No:5 Kat:2/3");
    ASSERT_TRUE(screen.prepare(101, 11));
    EXPECT_EQ(screen.shown("Abone Türü"), "Abone Tarife Türü Tanımlanmamış.");
    EXPECT_EQ(screen.showScreen(999, 0), 0);
    EXPECT_EQ(messages.last(), "Abone Kaydı Bulunmamaktadır.");
}

// Serial 1234 is not in the grid. Typing "501" moves to row 1, the first serial that begins with
// those digits (5010). Return and BitBtn2 close the screen with tag 1, and chosen() returns that
// serial.
TEST_F(MeterScreens, StockListTypeAheadAndItsWaysOut) {
    TFRMSSTOKLST screen(session);
    int tag = -1;
    test::whileShown(
        screen,
        [&] {
            EXPECT_EQ(gridRows(*find<QTableWidget>(screen, "DBGrid1")),
                      QStringList({"12|5001|MK-1", "13|5010|MK-2", "14|7000|MK-2"}));
            QTest::keyClicks(find<QLineEdit>(screen, "EDSERINO"), "501");
            EXPECT_EQ(find<QTableWidget>(screen, "DBGrid1")->currentRow(), 1);
            QTest::keyClick(find<QLineEdit>(screen, "EDSERINO"), Qt::Key_Return);
        },
        [&] { find<QPushButton>(screen, "BitBtn2")->click(); }, [&] { tag = screen.showScreen(); });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(screen.chosen(), "5010");

    ui::ScreenRegistry registry;
    registerWaterScreens(registry);
    // Opened through the registry, Escape leaves SERINO empty in the answer map, while F5 hands
    // back the current row's serial, which is the first row, 5001, because nothing was typed.
    for (const auto& [key, serial] : {std::pair{Qt::Key_Escape, QString()}, std::pair{Qt::Key_F5, QStringLiteral("5001")}}) {
        QVariantMap answer;
        QObject context;
        test::onModal(&context, "FRMSSTOKLST", [key](QWidget& w) { QTest::keyClick(&w, key); });
        (void)registry.open(QStringLiteral("TFRMSSTOKLST"), nullptr, {session, 0, {}, nullptr, &answer});
        EXPECT_EQ(answer.value(QStringLiteral("SERINO")).toString(), serial);
    }
}

// Subscription 100's reading is left out, leaving five rows ordered by date, from 30.12.2025 at
// row 0 to 27.02.2026 at row 3. Type '3' is shown as "Sayaç Onarım" and type '1' as "Endeks
// okuma". The panel includes SAYHAR 'T' shown as "Ters" and the BABA value from SICIL.
TEST_F(MeterScreens, IndexHistoryShowsThePanelAndTheReadings) {
    TFRMENDHAR screen(session);
    screen.prepare(102, 12);
    EXPECT_EQ(screen.windowTitle(), "SAYAÇ ENDEKS HAREKETLERİ");
    const QStringList rows = gridRows(*find<QTableWidget>(screen, "DBGrid1"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], "Sayaç Onarım|0|30.12.2025|Arızalı|2025/12|Sayaç değişti|0|120");
    EXPECT_EQ(rows[3], "Endeks okuma|501|27.02.2026|Normal|2026/2|Okundu|20|150");
    QStringList panel;
    for (const QLabel* label : screen.findChildren<QLabel*>()) panel << label->text();
    for (const char* shown : {"102", "Mehmet Öz", "Hasan", "12", "Cumhuriyet Mah.", "MESKEN", "5678", "Normal", "Ters"}) {
        EXPECT_TRUE(panel.contains(QString::fromUtf8(shown))) << shown;
    }
}

// The allocation row comes first with zero litres. The description is cut to 15 characters. Litres
// are shown divided by a thousand with three decimals, so 3000 becomes "3,000" and −1500 becomes
// "-1,500". The totals are 225,00 and 3,500.
TEST_F(MeterScreens, CreditHistoryListsTotalsAndPrints) {
    TFRMKREDIHAR screen(session);
    screen.prepare(100);
    EXPECT_EQ(screen.windowTitle(), "SAYAÇ KREDİ HAREKETLERİ");
    EXPECT_EQ(gridRows(*find<QTableWidget>(screen, "DBGrid1")),
              QStringList({"Tahsis|04.11.2025|1234|900001|SAYAÇ/KART TAHS|150,00|0,000",
                           "Kredi|20.03.2026|1234|900001|Kredi Yükleme|45,00|3,000",
                           "Kredi|10.04.2026|1234|900001|Kredi Yükleme|30,00|2,000",
                           "Kredi|11.04.2026|1234|900001|Kredi Silme|0,00|-1,500"}));
    EXPECT_EQ(find<QLabel>(screen, "LTUTAR")->text(), "225,00");
    EXPECT_EQ(find<QLabel>(screen, "LKREDI")->text(), "3,500");

    QTemporaryDir out;
    test::PrintIntoFile printer;
    printer.file = out.filePath(QStringLiteral("kredi.pdf"));
    // Sends the report to the test's PDF file. Setting ONIZ to "H" just before the print goes with
    // printing straight to that output; setUps being 1 shows the print setup ran once.
    ui::setReportOutput(&printer);
    session.definitions.ONIZ = QStringLiteral("H");
    screen.BitBtn2Click();
    // Resets the output so later tests do not print into this temporary file.
    ui::setReportOutput(nullptr);
    EXPECT_EQ(printer.setUps, 1);
    QFile pdf(printer.file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QStringList pages = print::testing::pdfPageTexts(pdf.readAll());
    ASSERT_EQ(pages.size(), 1);
    // All whitespace is removed before the search, so line breaks in the PDF's extracted text do
    // not split the title.
    EXPECT_TRUE(QString(pages[0]).remove(QRegularExpression(QStringLiteral("\\s"))).contains(QStringLiteral("SUSAYAÇKREDİHAREKETLİSTESİ")));
    // Nothing was written for the list.
    EXPECT_EQ(meter::test::count(db.db(), QStringLiteral("SELECT COUNT(*) FROM GECBEY")), 0);
}

// A Manas reader that keeps the write commands and answers a subscriber
// card holding `main` litres (taken away by a make or empty command).
class KeepingPort final : public cardlib::manas::Port {
public:
    // Keeps references, so the fixture's list and litre counter must outlive every port made from
    // them.
    KeepingPort(QStringList& sent, qint64& main) : sent_(sent), main_(main) {}
    cardlib::manas::PortAnswer call(cardlib::manas::Entry entry, const QString& command) override {
        // Card 900055, meter 4444, type "N", state "H".
        if (entry == cardlib::manas::Entry::ReadCard) return {QStringLiteral("00009000550000004444NH"), std::nullopt};
        if (entry == cardlib::manas::Entry::ReadCredits) {
            // A ten-digit main credit plus 217 zeros gives the 227 characters a credits answer
            // needs.
            return {QString::number(main_).rightJustified(10, QLatin1Char('0')) + QString(217, QLatin1Char('0')),
                    std::nullopt};
        }
        // Every write entry is recorded. MakeCard also empties the card, which is how both the
        // make and empty tests see onCard drop to 0.
        sent_.append(command);
        if (entry == cardlib::manas::Entry::MakeCard) main_ = 0;
        // Handing the command back unchanged is treated as success, just as the library file
        // leaves it in the buffer.
        return {command, std::nullopt};
    }

private:
    QStringList& sent_;
    qint64& main_;
};

class MeterDataScreen : public MeterScreens {
protected:
    // The same moment as in the command tests, so the commands carry "1403260905".
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5))};
    QStringList sent;
    qint64 onCard = 0;  // litres on the card in the reader
    // Each call builds a new device around a new KeepingPort that shares sent and onCard. The
    // expected commands show the second code (1234567) going into empty commands and the third
    // (7654321) going into make commands.
    TFRMSAYDEG::DeviceSource source() {
        return [this] {
            return cardlib::manasDevice([this] { return std::make_unique<KeepingPort>(sent, onCard); },
                                        {QStringLiteral("4711"), QStringLiteral("1234567"), QStringLiteral("7654321")},
                                        [] {}, clock);
        };
    }
    // Reads straight from the database rather than from the screen, and trims the value so padded
    // columns compare equal.
    QString stored(const char* column) {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr, std::string("SELECT ") + column + " FROM ABONE WHERE ABONENO=100");
        st.one();
        return st.text(0).trimmed();
    }
};

// "100 / 10" is the subscription number and its registry number.
TEST_F(MeterDataScreen, ReadFillsTheFieldsAndOnlyF5Stores) {
    TFRMSAYDEG screen(session, source());
    ASSERT_TRUE(screen.prepare(100));
    EXPECT_EQ(find<QLabel>(screen, "LABONE")->text(), "100 / 10");
    EXPECT_EQ(find<QComboBox>(screen, "CBSAYDRM")->currentText(), "Kartlı Sayaç");
    EXPECT_EQ(find<QComboBox>(screen, "CBTUR")->currentText(), "İŞYERİ");
    auto* meterNo = find<QLineEdit>(screen, "EDSAYACNO");
    auto* cardNo = find<QLineEdit>(screen, "EDKARTNO");
    EXPECT_EQ(meterNo->text(), "1234");

    // "Hayır": the card is not read.
    screen.KartOkuClick();
    // No answer is queued, so the confirmation is answered "Hayır" and nothing reaches the port.
    EXPECT_EQ(messages.asked().last(), meter::kConfirmRead);
    EXPECT_TRUE(sent.isEmpty());
    messages.queueAnswer(true);
    screen.KartOkuClick();
    EXPECT_EQ(meterNo->text(), "4444");
    EXPECT_EQ(cardNo->text(), "900055");
    // Reading only fills the fields; the database still holds the old meter number until BitBtn1
    // saves.
    EXPECT_EQ(stored("SAYACNO"), "1234");

    // Letters are not taken.
    QTest::keyClicks(find<QLineEdit>(screen, "EDCIHAZNO"), "9a8");
    // The field already held "77". The typed letter is dropped and the two digits are appended.
    EXPECT_EQ(find<QLineEdit>(screen, "EDCIHAZNO")->text(), "7798");
    find<QComboBox>(screen, "CBSAYDRM")->setCurrentText(QStringLiteral("Arızalı"));
    screen.BitBtn1Click();
    EXPECT_EQ(screen.tag(), 1);
    EXPECT_EQ(stored("SAYACNO"), "4444");
    EXPECT_EQ(stored("KARTNO"), "900055");
    EXPECT_EQ(stored("CIHAZNO"), "7798");
    // "Arızalı" is stored as its code, 3.
    EXPECT_EQ(stored("SDKOD"), "3");
}

TEST_F(MeterDataScreen, MakeAsksAboutTheEarlierCardAndEmptySendsItsCommand) {
    TFRMSAYDEG screen(session, source());
    ASSERT_TRUE(screen.prepare(100));
    // The newest allocation made a card: "Hayır" stops.
    screen.KartYapClick();
    EXPECT_EQ(messages.asked().last(), meter::kConfirmRemake);
    EXPECT_TRUE(sent.isEmpty());
    messages.queueAnswer(true);
    screen.KartYapClick();
    ASSERT_EQ(sent.size(), 1);
    // The allocation's card number 900001 and the screen's meter number 1234 go in as ten-digit
    // fields. The message that follows separates its lines with "\r".
    EXPECT_EQ(sent[0], "0000900001" "0000001234" "N" "0000000000" "3" "1403260905" "0000000000" "7654321");
    EXPECT_EQ(messages.last(), "Yapılan Kart Bilgisi\rKart No:0000900001\rCihaz No:0000001234");

    screen.KartBosaltClick();
    EXPECT_EQ(messages.asked().last(), meter::kConfirmEmpty);
    EXPECT_EQ(sent.size(), 1);
    messages.queueAnswer(true);
    screen.KartBosaltClick();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], "0000000001" "0000000001" "O" "0000000000" "3" "1403260905" "0000000000" "1234567");

    // Without an earlier card no question is asked.
    ASSERT_TRUE(screen.prepare(102));
    const qsizetype asked = messages.asked().size();
    screen.KartYapClick();
    EXPECT_EQ(messages.asked().size(), asked);
    EXPECT_EQ(sent.size(), 3);
}

// Making or emptying a card that holds credit takes the credit with it: the
// card write carries its "Kredi Silme" movement, as every credit write does.
TEST_F(MeterDataScreen, MakeAndEmptyOfACardHoldingCreditWriteItsMovement) {
    TFRMSAYDEG screen(session, source());
    ASSERT_TRUE(screen.prepare(102));
    // Runs once for Kart Yap and once for Kart Boşalt, starting each pass with 1500 litres on the
    // card. Each pass writes one "Kredi Silme" row of −1500 litres and 0 money, using the card and
    // meter numbers read from the card, so the count reaches 1 and then 2.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "Kart Boşalt" : "Kart Yap");
        onCard = 1500;
        messages.queueAnswer(true);
        empty ? screen.KartBosaltClick() : screen.KartYapClick();
        EXPECT_EQ(onCard, 0);
        EXPECT_EQ(meter::test::count(db.db(), QStringLiteral("SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Silme' AND "
                                                             "LITRE=-1500 AND TUTAR=0 AND ABONENO=102 AND "
                                                             "KARTNO='900055' AND SAYACNO='4444'")),
                  empty ? 2 : 1);
    }
    // A card without credit writes no movement.
    messages.queueAnswer(true);
    screen.KartBosaltClick();
    // The card is now empty, so the count stays at 2.
    EXPECT_EQ(meter::test::count(db.db(), QStringLiteral("SELECT COUNT(*) FROM KREDI WHERE ABONENO=102")), 2);
}

TEST_F(MeterDataScreen, AFailedSaveKeepsTheScreen) {
    TFRMSAYDEG screen(session, source());
    ASSERT_TRUE(screen.prepare(100));
    // The row is removed after prepare, so the save finds nothing to update. The screen shows the
    // error and keeps tag 0.
    test::execute(db.db(), "DELETE FROM ABONE WHERE ABONENO=100");
    screen.BitBtn1Click();
    EXPECT_EQ(messages.last(), "DİKKAT! Hata oluştuğundan kayıt işlemi yapılamadı");
    EXPECT_EQ(screen.tag(), 0);
}

TEST_F(MeterDataScreen, HostileTextsInTheNumberFields) {
    TFRMSAYDEG screen(session, source());
    ASSERT_TRUE(screen.prepare(100));
    // The fingerprint is taken before and after, to show that typing into the fields writes
    // nothing to the database.
    const std::string before = test::fingerprint(db.db());
    for (const char* name : {"EDSAYACNO", "EDCIHAZNO", "EDKARTNO"}) {
        auto* edit = find<QLineEdit>(screen, name);
        for (const QString& value : test::hostileValues()) {
            edit->clear();
            edit->insert(value);
            // Pasted: only digits get in, and no more than the field takes.
            EXPECT_TRUE(meter::digitsWithin(edit->text(), edit->maxLength())) << name << value.left(20).toStdString();
        }
        edit->clear();
    }
    EXPECT_EQ(test::fingerprint(db.db()), before);
}

// The same entry point opens the credit history for 100 (a card meter, SDKOD 10) and the index
// history for 102.
TEST_F(MeterScreens, MeterMovementsOpenTheHistoryOfTheMeterKind) {
    ui::ScreenRegistry registry;
    registerWaterScreens(registry);
    // KDUR 'K' marks 102 as closed. The warning is shown, but the history still opens.
    test::execute(db.db(), "UPDATE ABONE SET KDUR='K' WHERE ABONENO=102");
    struct Case {
        int ABONENO;
        const char* screen;
        bool closed;
    };
    for (const Case& c : {Case{100, "FRMKREDIHAR", false}, Case{102, "FRMENDHAR", true}}) {
        SCOPED_TRACE(c.screen);
        // Clearing the messages makes the check at the end of the pass see only this case's
        // messages.
        messages.clear();
        QObject context;
        bool opened = false;
        test::onModal(&context, c.screen, [&](QWidget& w) {
            opened = true;
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        (void)registry.open(QStringLiteral("SAYACHAREKETLERI"), nullptr,
                            {session, 0, {{QStringLiteral("MUKNO"), c.ABONENO}, {QStringLiteral("TEKSICNO"), 12}},
                             nullptr, nullptr});
        EXPECT_TRUE(opened);
        EXPECT_EQ(messages.shown().contains(QStringLiteral("DİKKAT! Bu Su Abonesi Kapalıdır.")), c.closed);
    }
}

}  // namespace
}  // namespace mrx::water
