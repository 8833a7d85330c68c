// Who a card belongs to: the meter search per make, the subscriber the
// credit screens show, the period of the sale's lines and the chooser's rows.

#include <gtest/gtest.h>

#include "water/credit/credit_subscriber.h"
#include "water/credit_fixture.h"

namespace mrx::water::credit::test {
namespace {

using Kind = MeterSearch::Kind;

// Only the KREDI, THKTHS and DONEM rows are inserted by the tests below; subscribers 100, 101 and
// 102 and the meters "1234" and "5678" they read come from what CreditDb already holds.
class CreditSubscriberTest : public CreditDb {};

// The table shows how the makes differ: Manas ignores the card's leading zeros while Baylan and
// Euromed compare the number as read. Manas also has its own messages for None and Several, and
// the other two makes share one pair.
TEST_F(CreditSubscriberTest, MeterSearchPerMake) {
    struct Case {
        Make make;
        const char* meter;
        Kind kind;
        int ABONENO;
        QString message;
    };
    // ABONENO is nonzero and the message empty only when exactly one subscriber is found
    // (Kind::One). "0" and "" are Undefined whatever the make, yet Manas "0000000000" is expected
    // as None.
    const Case cases[] = {
        {Make::Manas, "0000001234", Kind::One, 100, {}},  // leading zeros of the card dropped
        {Make::Manas, "1234", Kind::One, 100, {}},
        {Make::Baylan, "1234", Kind::One, 100, {}},
        {Make::Baylan, "0000001234", Kind::None, 0, kNoSubscriberOthers},  // compared as read
        {Make::Manas, "4321", Kind::None, 0, kNoSubscriberManas},
        {Make::Euromed, "4321", Kind::None, 0, kNoSubscriberOthers},
        {Make::Manas, "0000005678", Kind::Several, 0, kSharedMeterManas},
        {Make::Euromed, "5678", Kind::Several, 0, kSharedMeterOthers},
        {Make::Baylan, "0", Kind::Undefined, 0, kUndefinedCard},
        {Make::Euromed, "", Kind::Undefined, 0, kUndefinedCard},
        {Make::Manas, "0000000000", Kind::None, 0, kNoSubscriberManas},
    };
    // All cases run in one transaction, so the results depend only on what the fixture put in the
    // database.
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        // Several rows share a make, so the meter text is what tells a failing case apart.
        SCOPED_TRACE(c.meter);
        const MeterSearch found = searchMeter(tr, c.make, QString::fromLatin1(c.meter));
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.ABONENO, c.ABONENO);
        EXPECT_EQ(found.message, c.message);
    }
}

// The expected totals follow from the three THKTHS rows. Manas counts 100+8 plus the 20 of the
// line without a voucher, which gives 128,00. Baylan counts only the 100+8, which gives 108,00.
// The paid 999 is in neither total.
TEST_F(CreditSubscriberTest, PersonWithFullAddressAndDebtPerMake) {
    // Of the two credit loads, the later one (9 Feb, 55.5) is expected as lastCreditDate and
    // lastCreditAmount.
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (1,100,'2026-01-05',40,8000,7,'Kredi Yükleme')");
    exec(db.db(), "INSERT INTO KREDI (KAYNO,ABONENO,TARIH,TUTAR,LITRE,THKFISNO,ACIK) "
                  "VALUES (2,100,'2026-02-09',55.5,9000,8,'Kredi Yükleme')");
    // Open lines: one of an accrual, one without (counted by Manas only), one paid.
    exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
                  "VALUES (10,1,5,'1',100,'01',100,8,0,0)");
    // THKFISNO 0: this line has no accrual voucher, and only the Manas total includes it.
    exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
                  "VALUES (10,2,0,'1',100,'01',20,0,0,0)");
    // A nonzero THSFISNO marks the line as collected, so it never counts as debt.
    exec(db.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,GEC,THSFISNO) "
                  "VALUES (10,3,6,'1',100,'01',999,0,0,44)");
    data::Transaction tr(db.db());
    const auto manas = loadSubscriber(tr, Make::Manas, 100);
    ASSERT_TRUE(manas.has_value());
    EXPECT_EQ(manas->TEKSICNO, 10);
    EXPECT_EQ(manas->ADSOY, "Ayşe Yılmaz");
    EXPECT_EQ(manas->TURADI, "İŞYERİ");
    EXPECT_EQ(manas->TKOD, 2);
    EXPECT_FALSE(manas->typeMissing);
    // Each address part is joined behind its label (Apt:, K.No:, Kat:, D:); subscriber 101 below
    // shows that absent parts are left out.
    EXPECT_EQ(manas->ADRES, "Cumhuriyet Mah. Atatürk Cad. Apt:Gül Apt. K.No:5 Kat:2 D:3");
    EXPECT_EQ(manas->SAYACNO, "1234");
    EXPECT_EQ(manas->KARTNO, "900001");
    EXPECT_EQ(manas->ILGILI, "Can Yılmaz");
    EXPECT_EQ(manas->SGTAR, "04.11.2025");
    EXPECT_EQ(manas->ACIK, "Sayaç bahçe duvarında");
    EXPECT_EQ(manas->lastCreditDate, QDate(2026, 2, 9));
    EXPECT_EQ(formatMoney(manas->lastCreditAmount), "55,50");
    EXPECT_EQ(formatMoney(manas->debt), "128,00");
    // Manas gives no debt notice here even though its debt is 128,00; the Baylan notice below
    // includes the amount.
    EXPECT_EQ(manas->debtNotice(Make::Manas), "");

    const auto baylan = loadSubscriber(tr, Make::Baylan, 100);
    ASSERT_TRUE(baylan.has_value());
    EXPECT_EQ(formatMoney(baylan->debt), "108,00");
    EXPECT_EQ(baylan->caliber, 20);
    EXPECT_EQ(baylan->debtNotice(Make::Baylan), "Abonenin 108,00 TL. Borcu bulunmaktatır.");
}

// Subscriber 101 has no type row, so typeMissing is set and TKOD falls back to 1. It has no credit
// and no open lines.
TEST_F(CreditSubscriberTest, CompanyWithoutTypeOrDebt) {
    data::Transaction tr(db.db());
    const auto s = loadSubscriber(tr, Make::Baylan, 101);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->ADSOY, "Çınar Gıda A.Ş.");
    EXPECT_TRUE(s->typeMissing);
    EXPECT_EQ(s->TKOD, 1);
    EXPECT_EQ(s->ADRES, "Cumhuriyet Mah. Atatürk Cad. K.No:12");
    EXPECT_FALSE(s->lastCreditDate.has_value());
    EXPECT_TRUE(s->debt.isZero());
    EXPECT_EQ(s->debtNotice(Make::Baylan), "");
    EXPECT_EQ(s->caliber, 1);  // no meter model
    // An unknown subscriber number yields an empty optional rather than a blank record.
    EXPECT_FALSE(loadSubscriber(tr, Make::Manas, 999).has_value());
}

// The card number is compared without its leading zeros, so "0000900001" matches the stored
// "900001". An empty card number counts as different.
TEST_F(CreditSubscriberTest, CardDiffersFromTheStoredOne) {
    data::Transaction tr(db.db());
    const auto s = loadSubscriber(tr, Make::Manas, 100);
    ASSERT_TRUE(s.has_value());
    EXPECT_FALSE(s->cardDiffers("900001"));
    EXPECT_FALSE(s->cardDiffers("0000900001"));
    EXPECT_TRUE(s->cardDiffers("900002"));
    EXPECT_TRUE(s->cardDiffers(""));
}

// Both subscribers on meter "5678" are listed, 101 ahead of 102. Meter "0" yields no rows.
TEST_F(CreditSubscriberTest, ChooserRowsOfASharedMeter) {
    data::Transaction tr(db.db());
    const std::vector<ChooserRow> rows = chooserRows(tr, "5678");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].ABONENO, 101);
    EXPECT_EQ(rows[0].TEKSICNO, 11);
    EXPECT_EQ(rows[0].ADSOY, "Çınar Gıda A.Ş.");
    EXPECT_EQ(rows[0].KARTNO, "900002");
    EXPECT_EQ(rows[1].ABONENO, 102);
    EXPECT_EQ(rows[1].ADSOY, "Mehmet Öz");
    EXPECT_EQ(rows[1].ADRES, "Cumhuriyet Mah. Atatürk Cad.");
    EXPECT_EQ(rows[1].SAYACNO, "5678");
    EXPECT_TRUE(chooserRows(tr, "0").empty());
}

// With DON 4 stored under TUR '1', creditPeriod returns 4. DON 5 exists only under TUR '2', so it
// falls back to the month of today (12), and 0 does the same.
TEST_F(CreditSubscriberTest, PeriodOfTheLinesAndTypes) {
    exec(db.db(), "INSERT INTO DONEM (TUR,DON,DONEM) VALUES ('1',4,'Nisan')");
    exec(db.db(), "INSERT INTO DONEM (TUR,DON,DONEM) VALUES ('2',5,'Mayıs')");
    data::Transaction tr(db.db());
    const QDate today(2026, 12, 13);
    EXPECT_EQ(creditPeriod(tr, 4, today), 4);
    EXPECT_EQ(creditPeriod(tr, 5, today), 12);  // another revenue type's period
    EXPECT_EQ(creditPeriod(tr, 0, today), 12);
    // Two types come back, TKOD 1 "MESKEN" first, then the "İŞYERİ" that subscriber 100 carries as
    // TKOD 2.
    const std::vector<SubscriberType> types = subscriberTypes(tr);
    ASSERT_EQ(types.size(), 2U);
    EXPECT_EQ(types[0].TKOD, 1);
    EXPECT_EQ(types[0].TURADI, "MESKEN");
    EXPECT_EQ(types[1].TURADI, "İŞYERİ");
}

}  // namespace
}  // namespace mrx::water::credit::test
