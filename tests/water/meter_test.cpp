// The meter screens' logic against a real database: the subscription card,
// the meter data with its card operations, the free stock, the index and
// the credit history with its printout.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/clock.h"
#include "print/read_back.h"
#include "print/report_painter.h"
#include "print/report_pages.h"
#include "print/report_xlsx.h"
#include "support/hostile.h"
#include "water/cardlib/sim_card.h"
#include "water/meter/meter_data.h"
#include "water/meter/meter_history.h"
#include "water/meter_fixture.h"

namespace mrx::water::meter::test {
namespace {

using mrx::test::TempDatabase;

class Meters : public MeterDb {
protected:
    template <typename F>
    auto read(F f) {
        data::Transaction tr(db.db(), {.readOnly = true});
        auto result = f(tr);
        tr.commit();
        return result;
    }
};

// subscriptionCard is called with 100 and 0 and must yield a card; the debt of 1.147,20 counts
// only the open water lines of subscription 100.
TEST_F(Meters, SubscriptionCardShowsNameAddressTypeAndOpenWaterDebt) {
    const auto card = read([](data::Transaction& tr) { return subscriptionCard(tr, 100, 0); });
    ASSERT_TRUE(card);
    EXPECT_EQ(card->TEKSICNO, 10);
    EXPECT_EQ(card->ADSOY, "Ayşe Yılmaz");
    EXPECT_EQ(card->ADRES, "Cumhuriyet Mah. Atatürk Cad. Apt:Gül Apt. K.No:5 Kat:2/3");
    EXPECT_EQ(card->TURADI, "İŞYERİ");
    EXPECT_EQ(card->KARTNO, "900001");
    EXPECT_EQ(card->SAYDRM, "Kartlı Sayaç");
    EXPECT_EQ(card->ILGILI, "Can Yılmaz");
    // Open water lines only: not the paid one, not another revenue type's.
    EXPECT_EQ(formatMoney(card->debt), "1.147,20");

    // Subscription 101, called with 11, has no tariff type, so TURADI carries a fixed text instead
    // of a name and the debt is the zero Money().
    const auto company = read([](data::Transaction& tr) { return subscriptionCard(tr, 101, 11); });
    ASSERT_TRUE(company);
    EXPECT_EQ(company->ADSOY, "Çınar Gıda A.Ş.");
    EXPECT_EQ(company->TURADI, "Abone Tarife Türü Tanımlanmamış.");
    EXPECT_EQ(company->debt, Money());

    // An unknown subscription number yields an empty result rather than a card.
    EXPECT_FALSE(read([](data::Transaction& tr) { return subscriptionCard(tr, 999, 0); }));
}

// freeStock must list only the serial numbers that no allocation row mentions, ordered 5001, 5010,
// 7000.
TEST_F(Meters, StockListHidesAllocatedMetersAndSurvivesLettersInNumbers) {
    const auto rows = read([](data::Transaction& tr) { return freeStock(tr); });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].SERINO, "5001");
    EXPECT_EQ(rows[0].CIHAZNO, "12");
    EXPECT_EQ(rows[0].MODEL, "MK-1");
    EXPECT_EQ(rows[1].SERINO, "5010");
    EXPECT_EQ(rows[2].SERINO, "7000");

    // Any allocation record carrying a number hides it at once.
    exec(db.db(), QStringLiteral("INSERT INTO KSISLEM (KAYNO,ABONENO,SAYACNO) VALUES (9,102,'7000')"));
    // Once the KSISLEM row names '7000', the next read drops it, leaving 5001 and 5010.
    const auto after = read([](data::Transaction& tr) { return freeStock(tr); });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.back().SERINO, "5010");

    // Each typed text is searched in the in-memory list `after` (5001, 5010) and must give the
    // index of the first row whose serial number starts with it, or -1. Traced: "5" gives 0, "501"
    // skips 5001 and gives 1, "50100" is longer than any number and gives -1, "7" gives -1 because
    // 7000 is gone, and the quoted text gives -1.
    const struct {
        const char* typed;
        int row;
    } cases[] = {{"5", 0}, {"501", 1}, {"5010", 1}, {"50100", -1}, {"7", -1}, {"", 0}, {"' OR 1=1 --", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(firstStockRow(after, QString::fromUtf8(c.typed)), c.row);
    }
}

// meterPanel for subscription 102 must fill the name, father's name, SIRNO, district, type and
// both meter fields from the fixture.
TEST_F(Meters, IndexHistoryNamesTheKindsInPeriodOrder) {
    const auto panel = read([](data::Transaction& tr) { return meterPanel(tr, 102); });
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ADSOY, "Mehmet Öz");
    EXPECT_EQ(panel->BABA, "Hasan");
    EXPECT_EQ(panel->SIRNO, "42");
    EXPECT_EQ(panel->MAHALLE, "Cumhuriyet Mah.");
    EXPECT_EQ(panel->TURADI, "MESKEN");
    EXPECT_EQ(panel->SAYDRM, "Normal");
    EXPECT_EQ(panel->SAYHAR, "Ters");

    // indexHistory for 102 with 12 gives five rows, which must come in the period order checked
    // below, each with its kind named in TUR.
    const auto rows = read([](data::Transaction& tr) { return indexHistory(tr, 102, 12); });
    ASSERT_EQ(rows.size(), 5u);
    const QStringList kinds = {rows[0].TUR, rows[1].TUR, rows[2].TUR, rows[3].TUR, rows[4].TUR};
    EXPECT_EQ(kinds, QStringList({"Sayaç Onarım", "Ara Endeks", "Düzeltme", "Endeks okuma", "Diğer"}));
    EXPECT_EQ(rows[0].DON, "2025/12");
    EXPECT_EQ(rows[0].SAYDRM, "Arızalı");
    // The fourth row is the reading with THKFISNO 501: 20 used, a last index of 150, read on
    // 27.02.2026.
    EXPECT_EQ(rows[3].THKFISNO, 501);
    EXPECT_EQ(rows[3].SARF, 20);
    EXPECT_EQ(rows[3].SONEND, 150);
    EXPECT_EQ(rows[3].ENDTAR, QDate(2026, 2, 27));
    // Another registry record's readings are not this subscription's.
    EXPECT_TRUE(read([](data::Transaction& tr) { return indexHistory(tr, 102, 10); }).empty());
}

// creditLines for 100 must give the allocation first, as EMHARNO 1 with zero litres, then three
// movements numbered 2 to 4. Their litres are 3000, 2000 and -1500, and the sums TUTAR 225,00 and
// LITRE 3500 go with them.
TEST_F(Meters, CreditHistoryListsAllocationsThenMovementsNumberedFromOne) {
    const CreditLines history = read([](data::Transaction& tr) { return creditLines(tr, 100); });
    ASSERT_EQ(history.lines.size(), 4u);
    const CreditLine& first = history.lines[0];
    EXPECT_EQ(first.EMHARNO, 1);
    EXPECT_EQ(first.kindName(), "Tahsis");
    EXPECT_EQ(first.ACIK, "SAYAÇ/KART TAHS");
    EXPECT_EQ(first.TARIH, QDate(2025, 11, 4));
    EXPECT_EQ(first.LITRE, 0);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(history.lines[i].EMHARNO, static_cast<int>(i) + 1);
        EXPECT_EQ(history.lines[i].kindName(), "Kredi");
    }
    EXPECT_EQ(history.lines[3].LITRE, -1500);
    EXPECT_EQ(formatMoney(history.TUTAR), "225,00");
    // The deletion lowers the litres: 3000 + 2000 - 1500.
    EXPECT_EQ(history.LITRE, 3500);
    EXPECT_EQ(cubicMetres(history.LITRE), "3,500");
    // Nothing was written for the list.
    EXPECT_EQ(count(db.db(), QStringLiteral("SELECT COUNT(*) FROM GECBEY")), 0);

    // An allocation made later still comes before every movement.
    exec(db.db(), QStringLiteral("INSERT INTO KSISLEM (KAYNO,ABONENO,TARIH,TUTAR,ACIK,CKDUR,SAYACNO,KARTNO) "
                                 "VALUES (10,100,'2026-05-01',20,'KART DEĞİŞİMİ','2','1234','900009')"));
    // The allocation dated 2026-05-01 is placed at index 1, after the first allocation and before
    // every movement, so the last movement is now numbered 5.
    const CreditLines later = read([](data::Transaction& tr) { return creditLines(tr, 100); });
    ASSERT_EQ(later.lines.size(), 5u);
    EXPECT_EQ(later.lines[1].kindName(), "Tahsis");
    EXPECT_EQ(later.lines[1].KARTNO, "900009");
    EXPECT_EQ(later.lines[4].EMHARNO, 5);

    // A subscription with no rows gives an empty list rather than failing.
    EXPECT_TRUE(read([](data::Transaction& tr) { return creditLines(tr, 999); }).lines.empty());
}

// cubicMetres divides litres by 1000 and prints three decimals with a comma, a dot between
// thousands and a leading minus. For example, 1234567 gives "1.234,567" and -1500 gives "-1,500".
TEST(MeterTexts, CubicMetresHaveThreeDecimals) {
    const struct {
        std::int64_t litres;
        const char* text;
    } cases[] = {{0, "0,000"}, {1, "0,001"}, {-1500, "-1,500"}, {1234567, "1.234,567"}, {25000, "25,000"}};
    for (const auto& c : cases) EXPECT_EQ(cubicMetres(c.litres), QString::fromUtf8(c.text)) << c.litres;
}

// The report built from subscription 100's panel and credit lines is checked in memory, then
// written to PDF and XLSX and read back.
TEST_F(Meters, CreditReportCarriesRowsSumsAndTheSubscriberAndIsWrittenToPdfAndXlsx) {
    const auto panel = read([](data::Transaction& tr) { return meterPanel(tr, 100); });
    const CreditLines history = read([](data::Transaction& tr) { return creditLines(tr, 100); });
    ASSERT_TRUE(panel);
    print::ReportFrame frame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("VEZNE1"),
                             QDateTime(QDate(2026, 6, 2), QTime(10, 0))};
    // The frame's date, 2 June 2026, becomes the fourth header value "02.06.2026"; the first three
    // are the subscription number, the name and the type.
    const print::Report report = creditReport(*panel, history, frame);
    EXPECT_EQ(report.title, "SU SAYAÇ KREDİ HAREKET LİSTESİ");
    ASSERT_EQ(report.header.size(), 4u);
    EXPECT_EQ(report.header[0].value, "100");
    EXPECT_EQ(report.header[1].value, "Ayşe Yılmaz");
    EXPECT_EQ(report.header[2].value, "İŞYERİ");
    EXPECT_EQ(report.header[3].value, "02.06.2026");
    ASSERT_EQ(report.rows.size(), 4u);
    // Column 1 holds the kind's name and column 6 the litres in m³, so the -1500 deletion reads
    // "-1,500".
    EXPECT_EQ(print::formatValue(report.rows[0].values[1]), "Tahsis");
    EXPECT_EQ(print::formatValue(report.rows[3].values[6]), "-1,500");
    // Summing column 5 over all four rows must give the same 225,00 as the history's TUTAR.
    const auto sums = print::columnSums(report.columns, report.rows, 0, report.rows.size());
    EXPECT_EQ(print::formatValue(sums[5]), "225,00");
    EXPECT_EQ(report.summary.back().value, "3,500");

    // Four rows must fit on a single page.
    const print::ReportPages pages(report);
    EXPECT_EQ(pages.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kredi.pdf"));
    ASSERT_TRUE(print::writeReportPdf(report, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList texts = print::testing::pdfPageTexts(file.readAll());
    ASSERT_EQ(texts.size(), 1);
    // Whitespace is stripped from the extracted text so that gaps the layout puts between glyphs
    // cannot break the match; the title is therefore matched without its spaces.
    const QString page = QString(texts[0]).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(page.contains(QStringLiteral("SUSAYAÇKREDİHAREKETLİSTESİ")));
    EXPECT_TRUE(page.contains(QStringLiteral("225,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("3,500")));

    const QString xlsx = dir.filePath(QStringLiteral("kredi.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    const auto cells = print::testing::readSheet(xlsx);
    bool sawTotal = false;
    bool sawDeletion = false;
    // Any cell in the sheet may match. The total must read back as the plain "225", while the
    // deletion's litres read back as the text "-1,500".
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        sawTotal = sawTotal || it.value().value == QLatin1String("225");
        sawDeletion = sawDeletion || it.value().value == QLatin1String("-1,500");
    }
    EXPECT_TRUE(sawTotal);
    EXPECT_TRUE(sawDeletion);
}

// loadMeterData for 100 gives the title "100 / 10" and the meter, device and card numbers and the
// state and type codes stored for it.
TEST_F(Meters, MeterDataLoadsAndSavesStateTypeAndNumbers) {
    auto data = read([](data::Transaction& tr) { return loadMeterData(tr, 100); });
    ASSERT_TRUE(data);
    EXPECT_EQ(data->title(), "100 / 10");
    EXPECT_EQ(data->SAYACNO, "1234");
    EXPECT_EQ(data->CIHAZNO, "77");
    EXPECT_EQ(data->KARTNO, "900001");
    EXPECT_EQ(data->SDKOD, 10);
    EXPECT_EQ(data->TKOD, 2);
    const auto states = read([](data::Transaction& tr) { return meterStates(tr); });
    // meterStates must give three states, with "Arızalı" at index 1. meterStateCode maps that name
    // back to code 3, and subscriberTypeCode maps "MESKEN" to 1.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1].name, "Arızalı");
    EXPECT_EQ(read([](data::Transaction& tr) { return meterStateCode(tr, QStringLiteral("Arızalı")); }), 3);
    EXPECT_EQ(read([](data::Transaction& tr) { return subscriberTypeCode(tr, QStringLiteral("MESKEN")); }), 1);
    // A type name that matches no row gives an empty result, even when it carries a quote.
    EXPECT_FALSE(read([](data::Transaction& tr) { return subscriberTypeCode(tr, QStringLiteral("' OR 1=1 --")); }));

    data->SDKOD = 3;
    data->TKOD = 1;
    data->SAYACNO = QStringLiteral("4321");
    // A 15-digit device number is accepted here; the width-15 case below shows digitsWithin allows
    // that length.
    data->CIHAZNO = QStringLiteral("123456789012345");
    data->KARTNO = QStringLiteral("900100");
    {
        data::Transaction tr(db.db());
        ASSERT_TRUE(saveMeterData(tr, *data));
        tr.commit();
    }
    // Exactly one ABONE row must carry all five saved values, so the save changed only
    // subscription 100.
    EXPECT_EQ(count(db.db(), QStringLiteral("SELECT COUNT(*) FROM ABONE WHERE ABONENO=100 AND SDKOD=3 AND TKOD=1 "
                                            "AND SAYACNO='4321' AND CIHAZNO='123456789012345' AND KARTNO='900100'")),
              1);

    // Another registry record's subscription is not updated.
    MeterData wrong = *data;
    // Pairing subscription 100 with TEKSICNO 11 must make saveMeterData refuse. The rollback and
    // the count then show that no row took SAYACNO '1'.
    wrong.TEKSICNO = 11;
    wrong.SAYACNO = QStringLiteral("1");
    data::Transaction tr(db.db());
    EXPECT_FALSE(saveMeterData(tr, wrong));
    tr.rollback();
    EXPECT_EQ(count(db.db(), QStringLiteral("SELECT COUNT(*) FROM ABONE WHERE SAYACNO='1'")), 0);
}

// Each hostile value is put in turn into each of the three number fields. Any save it reaches must
// fail, and the database fingerprint must stay as it was.
TEST_F(Meters, HostileNumbersAreRefusedAndNothingIsWritten) {
    const auto data = read([](data::Transaction& tr) { return loadMeterData(tr, 100); });
    ASSERT_TRUE(data);
    const std::string before = mrx::test::fingerprint(db.db());
    for (const QString& value : mrx::test::hostileValues()) {
        // The pointer to a member lets one loop test SAYACNO, CIHAZNO and KARTNO with the same
        // code.
        for (QString MeterData::*field : {&MeterData::SAYACNO, &MeterData::CIHAZNO, &MeterData::KARTNO}) {
            MeterData d = *data;
            d.*field = value;
            // Values that pass the digit check for the field's width are valid numbers, so they
            // are skipped. The card number is checked against kCardDigits and the other two fields
            // against kMeterDigits.
            if (digitsWithin(value, field == &MeterData::KARTNO ? kCardDigits : kMeterDigits)) continue;
            data::Transaction tr(db.db());
            EXPECT_FALSE(saveMeterData(tr, d)) << value.left(40).toStdString();
            // The transaction is committed even after a refusal, so a partial write would persist
            // and show up in the fingerprint.
            tr.commit();
        }
    }
    EXPECT_EQ(mrx::test::fingerprint(db.db()), before);
    // digitsWithin takes only ASCII digits up to the width. Empty text passes, 10 digits pass at
    // width 10 but 11 do not, and letters, a minus sign, a space and non-ASCII digits all fail.
    const struct {
        const char* text;
        int width;
        bool ok;
    } cases[] = {{"", 10, true}, {"0123456789", 10, true}, {"01234567890", 10, false}, {"12a", 10, false},
                 {"-1", 10, false}, {"1 2", 10, false}, {"١٢", 10, false}, {"123456789012345", 15, true}};
    for (const auto& c : cases) EXPECT_EQ(digitsWithin(QString::fromUtf8(c.text), c.width), c.ok) << c.text;
}

// A Manas port that reads a subscriber card without credit, keeps the
// write commands sent and answers them as told.
class TellingPort final : public cardlib::manas::Port {
public:
    // The port keeps a reference to `sent`, so the list must outlive every port made for it.
    TellingPort(QStringList& sent, QString answer) : sent_(sent), answer_(std::move(answer)) {}
    // Calls to the two read entries get fixed answers and are not recorded; every other call has
    // its command appended to `sent`.
    cardlib::manas::PortAnswer call(cardlib::manas::Entry entry, const QString& command) override {
        if (entry == cardlib::manas::Entry::ReadCard) return {QStringLiteral("00009000010000001234NH"), std::nullopt};
        if (entry == cardlib::manas::Entry::ReadCredits) return {QString(227, QLatin1Char('0')), std::nullopt};
        sent_.append(command);
        // A null `answer_` makes the port echo the command back.
        return {answer_.isNull() ? command : answer_, std::nullopt};
    }

private:
    QStringList& sent_;
    QString answer_;
};

// Card tests run at a fixed clock, 14.03.2026 09:05, which appears as "1403260905" in the commands
// sent. Every TellingPort records into the one `sent` list.
class MeterCards : public Meters {
protected:
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5))};
    QStringList sent;
    cardlib::manas::Codes codes{QStringLiteral("4711"), QStringLiteral("1234567"), QStringLiteral("7654321")};

    // Each call builds a fresh device whose port factory captures `this`, so the commands from
    // every device collect in `sent`. The pause is a no-op.
    std::unique_ptr<cardlib::CardDevice> manas(const QString& answer = QString()) {
        return cardlib::manasDevice([this, answer] { return std::make_unique<TellingPort>(sent, answer); }, codes,
                                    [] {}, clock);
    }
    // The credit movements of a card write (none here: no card holds credit).
    CreditTrace trace() { return {db.db(), pending, clock.today(), QStringLiteral("Kasiyer")}; }

    // The folder is declared before `pending` so that it exists when `pending` takes its file
    // path; members are built in order of declaration.
    QTemporaryDir pendingFolder;
    credit::PendingMovements pending{pendingFolder.filePath(QStringLiteral("bekleyen.txt"))};
};

// A simulated reader in a temporary folder holds a blank Manas card numbered "0000456789", and a
// device is opened on it through the same setup the application fills in.
TEST_F(MeterCards, ReadingACardFillsTheFieldsWithoutLeadingZerosAndStoresNothing) {
    QTemporaryDir folder;
    cardlib::sim::SimReader reader(folder.path());
    const auto name = reader.createBlankCard(Make::Manas, QStringLiteral("0000456789"));
    ASSERT_TRUE(name && reader.insertCard(*name));
    cardlib::CardSetup setup;
    setup.KARTSIM = folder.path();
    setup.codes = codes;
    setup.pause = [] {};
    const auto device = cardlib::openCardDevice(Make::Manas, setup, clock);
    ASSERT_TRUE(device);

    auto data = read([](data::Transaction& tr) { return loadMeterData(tr, 100); });
    const std::string before = mrx::test::fingerprint(db.db());
    // The blank card carries no meter yet.
    ASSERT_EQ(readCardInto(*device, *data), std::nullopt);
    EXPECT_EQ(data->KARTNO, "456789");

    // Made with the fields' numbers, read back into them.
    data->SAYACNO = QStringLiteral("00031");
    // The device number "00031" is padded to ten digits on the card, as "0000000031" in the answer
    // text, whose parts are separated by '\r'.
    const CardAnswer made = makeMaintenanceCard(*device, *data, trace());
    ASSERT_TRUE(made.ok) << made.text.toStdString();
    EXPECT_EQ(made.text, "Yapılan Kart Bilgisi\rKart No:0000456789\rCihaz No:0000000031");
    data->KARTNO.clear();
    data->SAYACNO.clear();
    ASSERT_EQ(readCardInto(*device, *data), std::nullopt);
    EXPECT_EQ(data->KARTNO, "456789");
    EXPECT_EQ(data->SAYACNO, "31");
    // Reading and making the card must leave the database fingerprint unchanged.
    EXPECT_EQ(mrx::test::fingerprint(db.db()), before);

    const CardAnswer emptied = emptyTheCard(*device, *data, trace());
    EXPECT_TRUE(emptied.ok) << emptied.text.toStdString();
    reader.removeCard();
    // With no card inserted, the read returns the error text instead of nothing.
    const auto none = readCardInto(*device, *data);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, "Takılı Kart Yok veya Yetki Hatası. 6");
}

// Only the two write commands are recorded, since the port does not log the read calls. Making the
// card sends card 900001 and meter 1234, each padded to ten digits, then "N" and the clock's time,
// ending with the third code. Emptying sends 1 twice, then "O", ending with the second code.
TEST_F(MeterCards, MakeAndEmptySendTheExactCommandsWithTheirCodePairs) {
    auto data = read([](data::Transaction& tr) { return loadMeterData(tr, 100); });
    ASSERT_TRUE(makeMaintenanceCard(*manas(), *data, trace()).ok);
    ASSERT_TRUE(emptyTheCard(*manas(), *data, trace()).ok);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], "0000900001" "0000001234" "N" "0000000000" "3" "1403260905" "0000000000" "7654321");
    EXPECT_EQ(sent[1], "0000000001" "0000000001" "O" "0000000000" "3" "1403260905" "0000000000" "1234567");
}

// The port answers each write with the given text, and making and emptying a card must both report
// the same mapped message for it. "Hata00011" becomes "Kart Yapma Başarısız. 11".
TEST_F(MeterCards, CardFailuresAreShownThroughTheErrorTable) {
    auto data = read([](data::Transaction& tr) { return loadMeterData(tr, 100); });
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {{"Hata00011", "Kart Yapma Başarısız. 11"}, {"", "Bilgi Yazılamadı"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const CardAnswer made = makeMaintenanceCard(*manas(QString::fromUtf8(c.answer)), *data, trace());
        EXPECT_FALSE(made.ok);
        EXPECT_EQ(made.text, QString::fromUtf8(c.text));
        const CardAnswer emptied = emptyTheCard(*manas(QString::fromUtf8(c.answer)), *data, trace());
        EXPECT_FALSE(emptied.ok);
        EXPECT_EQ(emptied.text, QString::fromUtf8(c.text));
    }
    // A number longer than the card carries is not sent.
    sent.clear();
    // The 11-digit card number is refused before any command goes out, so `sent` stays empty.
    data->KARTNO = QStringLiteral("12345678901");
    const CardAnswer tooLong = makeMaintenanceCard(*manas(), *data, trace());
    EXPECT_FALSE(tooLong.ok);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(Meters, AnEarlierCardIsTheNewestAllocationsMark) {
    // cardMadeBefore is true for subscription 100 and false for 101 and 102.
    EXPECT_TRUE(read([](data::Transaction& tr) { return cardMadeBefore(tr, 100); }));
    EXPECT_FALSE(read([](data::Transaction& tr) { return cardMadeBefore(tr, 101); }));
    EXPECT_FALSE(read([](data::Transaction& tr) { return cardMadeBefore(tr, 102); }));
    // A newer record without a card made decides.
    exec(db.db(), QStringLiteral("INSERT INTO KSISLEM (KAYNO,ABONENO,KYAP) VALUES (20,100,'0')"));
    EXPECT_FALSE(read([](data::Transaction& tr) { return cardMadeBefore(tr, 100); }));
}

}  // namespace
}  // namespace mrx::water::meter::test
