// The receipt layout defined in FORMTAN, starting from the layout a new
// installation gets: receipt number at (1,51) with the page marker on line
// 0, date (3,51), subscribers (4,10), payer (5,10), address (6,10), body
// lines 9 to 16 with texts at column 1 and amounts at 54, sheet total
// (17,50), words (18,8), issuer (19,8).

#include <gtest/gtest.h>

#include <utility>

#include "desk/receipt/receipt_fixture.h"

namespace mrx::desk::test {
namespace {

using Lines = std::vector<std::pair<QString, QString>>;  // text and amount of body lines

// A body line as the page shows it: the text at column 1, the amount at 54.
QString bodyLine(const QString& text, const QString& amount) {
    // The amount starts at column 54 because " X" is padded to 54 characters. A longer text is not
    // cut, so it pushes the amount right. A line without an amount is only the text after one
    // blank, with no padding behind it.
    return amount.isEmpty() ? ' ' + text : (' ' + text).leftJustified(54, ' ') + amount;
}

// The body from line 9: these lines and nothing below them before the footer.
void expectBody(const CharPage& page, const Lines& expected) {
    const QStringList lines = page.lines();
    QStringList want;
    for (const auto& [text, amount] : expected) want << bodyLine(text, amount);
    // One line more than expected is taken and must be empty, so an extra body line right below
    // fails. A page with too few lines yields a shorter list and fails as well.
    EXPECT_EQ(lines.mid(9, want.size() + 1), want + QStringList{QString()});
}

// Unlike textAt, the rest of the line is returned whole, so anything printed right of the cell
// also makes the comparison fail. A line past the page's end reads as empty.
QString cellText(const CharPage& page, int line, int column) {
    const QStringList lines = page.lines();
    return line < lines.size() ? lines[line].mid(column) : QString();
}

class FormReceiptTest : public ReceiptTest {
protected:
    // Layout code "F" selects the layout saved in FORMTAN; without one, the starting layout
    // serves.
    static ReceiptInput formInput() { return input("F"); }

    void addWaterReading() {
        // Record 8001's reading on voucher 300, the voucher of kWater and kSewage: first 100, last
        // 130, consumption 30, which water lines print as "İ:100 S:130 Sarf:30".
        exec("INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ILKEND,SONEND,SARF) "
             "VALUES (1,55,8001,'1',300,100,130,30)");
        // The reading of another record's voucher is not this one's.
        exec("INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ILKEND,SONEND,SARF) "
             "VALUES (2,56,8002,'1',300,1,2,1)");
    }
    // Accounts 01 and 02 under one SNO are what the tests join into "Su Tüketim Ücreti" when STSAT
    // is "E", where 45,00 plus 15,00 print as 60,00.
    void useWaterAccounts() {
        exec("INSERT INTO TSABHAR (SNO,YHKOD) VALUES (1,'01')");
        exec("INSERT INTO TSABHAR (SNO,YHKOD) VALUES (1,'02')");
    }
};

// Water and sewage share voucher 300 and period 2; only water carries VAT, 3,60.
const Pick kWater{300, "1", "01", 2, "45,00", "3,60"};
const Pick kSewage{300, "1", "02", 2, "15,00"};

TEST_F(FormReceiptTest, TwoCopiesOnOneSheet) {
    // YAZSEK "2" with ARALIK 33 prints a second copy 33 lines below the first, and DONDUR "0"
    // keeps both vouchers on one sheet.
    useLayout([](admin::LayoutRow& row) {
        row.texts["YAZSEK"] = "2";
        row.numbers["ARALIK"] = 33;
        row.texts["DONDUR"] = "0";
    });
    pick({kCleaning, kProperty});
    const Receipt r = build(formInput());
    ASSERT_EQ(r.sheets.size(), 1u);
    EXPECT_EQ(r.font, (ReceiptFont{10, true, false}));
    std::vector<Cell> cells;
    for (int o : {0, 33}) {
        // The sheet total is 100,00 + 1.234,50 + 18,00 VAT + 2,50 surcharge = 1.355,00, and the
        // VAT and surcharge share one line of 20,50.
        const std::vector<Cell> copy{
            {51, o, "Sf:1"},
            {51, 1 + o, "42"},
            {51, 3 + o, "15.03.2026"},
            {10, 4 + o, "55"},
            {10, 5 + o, "Özlem Koç"},
            {10, 6 + o, kAddress},
            {1, 9 + o, "2026/1 Cevre Temizlik Vergisi"},
            {54, 9 + o, "      100,00"},
            {1, 10 + o, "2026/2 Emlak Vergisi"},
            {54, 10 + o, "    1.234,50"},
            {1, 11 + o, "Kdv Tutarı:18,00 Gecikme Bedeli:2,50"},
            {54, 11 + o, "       20,50"},
            {50, 17 + o, "    1.355,00"},
            {8, 18 + o, "BinÜçyüzElliBeş.TL"},
            {8, 19 + o, "Ayşe Yılmaz"},
        };
        cells.insert(cells.end(), copy.begin(), copy.end());
    }
    expectPage(r.sheets[0], cells);
}

// A water receipt's address is built from the subscriber's ABONE row and split at 55 characters,
// even inside a word: "Apartman" ends the first line and "ı" opens the second.
TEST_F(FormReceiptTest, WaterAddressLongerThan55CharactersTakesTwoLines) {
    exec("INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',1,'Cumhuriyet Mahallesi')");
    exec("INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',1,1,'Atatürk Bulvarı')");
    exec("INSERT INTO ABONE (ABONENO,TEKSICNO,MKOD,CKOD,APT,KAPI,BNO,DNO,DAIRE,KAT,ILGILI) "
         "VALUES (55,8001,1,1,'Güneş Apartmanı','12','A',3,'7','2','Mehmet Koç')");
    exec("INSERT INTO ABONE (ABONENO,TEKSICNO,MKOD,CKOD,KAPI) VALUES (56,8001,1,1,'4')");
    useLayout([](admin::LayoutRow&) {});
    struct Case {
        int subscriber;
        QString payer, first, second;
    };
    const Case cases[] = {
        {55, "Özlem Koç Mehmet Koç", "Cumhuriyet Mahallesi Atatürk Bulvarı Apt:Güneş Apartman",
         "ı Kapı:12 Bl:A D:3/7 Kat:2"},
        {56, "Özlem Koç", "Cumhuriyet Mahallesi Atatürk Bulvarı Kapı:4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subscriber);
        // Each case starts with an empty work table, so only its own water row is picked.
        exec("DELETE FROM GECTHS");
        Pick water = kWater;
        // MUKNO chooses which ABONE row, 55 or 56, supplies the address and payer.
        water.MUKNO = c.subscriber;
        pick({water});
        const Receipt r = build(formInput());
        ASSERT_EQ(r.sheets.size(), 1u);
        EXPECT_EQ(cellText(r.sheets[0], 5, 10), c.payer);
        EXPECT_EQ(cellText(r.sheets[0], 6, 10), c.first);
        EXPECT_EQ(cellText(r.sheets[0], 7, 10), c.second);
    }
}

TEST_F(FormReceiptTest, GroupedBodyOneLinePerAccount) {
    useWaterAccounts();
    useLayout([](admin::LayoutRow& row) {
        row.numbers["BORC1"] = 20;
        row.numbers["BORC2"] = 8;
        row.texts["ACK1"] = "Teşekkür ederiz";
        row.numbers["ACK1_1"] = 22;
        row.numbers["ACK1_2"] = 8;
        row.texts["ACK2"] = "Not printed: no position";
    });
    pick({kWater, kSewage, kCleaning,
          {400, "6", "01", 3, "7,00"},    // account "01" of another revenue type is no water
          {500, "6", "99", 3, "5,00"}});  // an account without a name keeps its amount
    ReceiptInput in = formInput();
    // In InstalmentsAreNamedByTheirNumbers, {true, true} is the grouped body, {true, false} per
    // row and {false, false} per voucher.
    in.CBGRP = {true, true};
    in.STSAT = "E";
    in.remainingDebt = m("250,75");
    const Receipt r = build(in);
    ASSERT_EQ(r.sheets.size(), 1u);
    expectPage(r.sheets[0], {{51, 0, "Sf:1"},
                             {51, 1, "42"},
                             {51, 3, "15.03.2026"},
                             {10, 4, "55"},
                             {10, 5, "Özlem Koç"},
                             {10, 6, kAddress},
                             {1, 9, "Su Tüketim Ücreti"},
                             {54, 9, "       60,00"},
                             {1, 10, "Ilan Harci"},
                             {54, 10, "        7,00"},
                             {1, 11, "Cevre Temizlik Vergisi"},
                             {54, 11, "      100,00"},
                             {54, 12, "        5,00"},
                             {1, 13, "Katma Değer Vergisi"},
                             {54, 13, "       21,60"},
                             {1, 14, "Gecikme Bedeli"},
                             {54, 14, "        2,50"},
                             {1, 15, "(Dönem: 2026/3 2026/2 2026/1)"},
                             {50, 17, "      196,10"},
                             {8, 18, "YüzDoksanAltı.TL On.KR"},
                             {8, 19, "Ayşe Yılmaz"},
                             {8, 20, "Kalan Borcunuz:250,75 TL."},
                             {8, 22, "Teşekkür ederiz"}});
}

// Each case pairs a VAT code with a surcharge code. Both "T" fold the amounts into their rows,
// e.g. 100,00 + 18,00 + 2,50 = 120,50. A "T" on one side leaves the other on a line of its own.
// "H"/"H", "F"/"F" and empty codes print one joint line, and "H"/"F" prints two separate lines.
TEST_F(FormReceiptTest, PerRowAmountsAndTheirVatAndSurchargeLines) {
    struct Case {
        const char *kdvdur, *gecdur;
        Lines body;
    };
    const QString cleaning = "2026/1 Cevre Temizlik Vergisi";
    const QString property = "2026/2 Emlak Vergisi";
    const Case cases[] = {
        {"T", "T", {{cleaning, "      120,50"}, {property, "    1.244,50"}}},
        {"H", "H",
         {{cleaning, "      100,00"}, {property, "    1.234,50"},
          {"Kdv Tutarı:18,00 Gecikme Bedeli:12,50", "       30,50"}}},
        {"H", "T", {{cleaning, "      102,50"}, {property, "    1.244,50"}, {"Katma Değer Vergisi", "       18,00"}}},
        {"T", "F", {{cleaning, "      118,00"}, {property, "    1.234,50"}, {"Gecikme Bedeli", "       12,50"}}},
        {"F", "F",
         {{cleaning, "      100,00"}, {property, "    1.234,50"},
          {"Kdv Tutarı:18,00 Gecikme Bedeli:12,50", "       30,50"}}},
        {"H", "F",
         {{cleaning, "      100,00"}, {property, "    1.234,50"}, {"Katma Değer Vergisi", "       18,00"},
          {"Gecikme Bedeli", "       12,50"}}},
        // Codes never chosen act as the first choice, "H".
        {"", "",
         {{cleaning, "      100,00"}, {property, "    1.234,50"},
          {"Kdv Tutarı:18,00 Gecikme Bedeli:12,50", "       30,50"}}},
    };
    // The property row carries a 10,00 surcharge, so surcharges total 12,50 and the whole is 100 +
    // 18 + 2,50 + 1.234,50 + 10 = 1.365,00.
    pick({kCleaning, {200, "2", "20", 2, "1.234,50", "0,00", "10,00"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kdvdur) + "/" + c.gecdur);
        // Clearing FORMTAN lets each case save its layout without the previous case's row.
        exec("DELETE FROM FORMTAN");
        useLayout([&c](admin::LayoutRow& row) {
            row.texts["KDVDUR"] = c.kdvdur;
            row.texts["GECDUR"] = c.gecdur;
            row.texts["DONDUR"] = "0";
        });
        const Receipt r = build(formInput());
        ASSERT_EQ(r.sheets.size(), 1u);
        expectBody(r.sheets[0], c.body);
        // Whatever the lines show, the footer carries the whole amount.
        EXPECT_EQ(cellText(r.sheets[0], 17, 50), "    1.365,00");
        EXPECT_EQ(cellText(r.sheets[0], 18, 8), "BinÜçyüzAltmışBeş.TL");
    }
}

TEST_F(FormReceiptTest, ABodyPastTheLastLineGoesOnTheNextSheet) {
    useLayout([](admin::LayoutRow& row) {
        row.numbers["HSONSAT"] = 10;
        row.texts["DONDUR"] = "0";
        row.texts["KDVDUR"] = "T";
        row.texts["GECDUR"] = "T";
    });
    pick({kCleaning, {100, "6", "12", 2, "50,00"}, {100, "6", "12", 3, "30,00"}});
    const Receipt r = build(formInput());
    ASSERT_EQ(r.sheets.size(), 2u);
    // Both sheets have these.
    const std::vector<Cell> common{{51, 1, "42"}, {51, 3, "15.03.2026"}, {10, 4, "55"}, {10, 5, "Özlem Koç"},
                                   {10, 6, kAddress}, {8, 19, "Ayşe Yılmaz"}};
    std::vector<Cell> first = common;
    first.insert(first.end(), {{51, 0, "Sf:1"},
                               {1, 9, "2026/1 Cevre Temizlik Vergisi"},
                               {54, 9, "      120,50"},
                               {1, 10, "2026/2 Cevre Temizlik Vergisi"},
                               {54, 10, "       50,00"},
                               {50, 17, "      170,50"},
                               {8, 18, "YüzYetmiş.TL Elli.KR"},
                               {50, 18, "(Toplam: 200,50)"}});
    expectPage(r.sheets[0], first);
    std::vector<Cell> second = common;
    second.insert(second.end(), {{51, 0, "Sf:2"},
                                 {1, 9, "2026/3 Cevre Temizlik Vergisi"},
                                 {54, 9, "       30,00"},
                                 {50, 17, "       30,00"},
                                 {8, 18, "Otuz.TL"},
                                 {50, 18, "(Toplam: 200,50)"}});
    expectPage(r.sheets[1], second);
}

// Voucher 100's two rows share one joint line: VAT 18,00 + 9,00 = 27,00 and surcharge 2,50, 29,50
// in all, so sheet 1 totals 179,50. Voucher 200 has no VAT, and its line shows the surcharge
// alone. 179,50 + 1.244,50 gives the 1.424,00 that both sheets carry.
TEST_F(FormReceiptTest, EveryAccrualVoucherOnASheetOfItsOwn) {
    useLayout([](admin::LayoutRow&) {});  // DONDUR "1", VAT and surcharge after each voucher
    pick({kCleaning, {100, "6", "12", 2, "50,00", "9,00"}, {200, "2", "20", 2, "1.234,50", "0,00", "10,00"}});
    const Receipt r = build(formInput());
    ASSERT_EQ(r.sheets.size(), 2u);
    expectBody(r.sheets[0], {{"2026/1 Cevre Temizlik Vergisi", "      100,00"},
                             {"2026/2 Cevre Temizlik Vergisi", "       50,00"},
                             {"Kdv Tutarı:27,00 Gecikme Bedeli:2,50", "       29,50"}});
    EXPECT_EQ(cellText(r.sheets[0], 17, 50), "      179,50");
    EXPECT_EQ(cellText(r.sheets[0], 18, 50), "(Toplam:1.424,00)");
    expectBody(r.sheets[1], {{"2026/2 Emlak Vergisi", "    1.234,50"}, {"Gecikme Bedeli:10,00", "       10,00"}});
    EXPECT_EQ(cellText(r.sheets[1], 0, 51), "Sf:2");
    EXPECT_EQ(cellText(r.sheets[1], 17, 50), "    1.244,50");
    EXPECT_EQ(cellText(r.sheets[1], 18, 50), "(Toplam:1.424,00)");
}

// accrualLine adds the TAHAK description of each sheet's voucher at (10,8) and changes nothing
// else, so the marked sheets are the plain ones plus that one text.
TEST_F(FormReceiptTest, OneInstallationPrintsTheAccrualsDescriptionBelowTheAddress) {
    exec("INSERT INTO TAHAK (TUR,THKFISNO,TEKSICNO,MUKNO,TUTAR,ACIK) "
         "VALUES ('6',100,8001,55,0,'Çevre Temizlik Vergisi 2026 Bi')");
    exec("INSERT INTO TAHAK (TUR,THKFISNO,TEKSICNO,MUKNO,TUTAR,ACIK) VALUES ('2',200,8001,55,0,'Emlak 2026')");
    // The same voucher number of another subscriber is not this one.
    exec("INSERT INTO TAHAK (TUR,THKFISNO,TEKSICNO,MUKNO,TUTAR,ACIK) VALUES ('6',100,8002,56,0,'Başka Mükellef')");
    useLayout([](admin::LayoutRow&) {});  // DONDUR "1": a sheet per accrual voucher
    pick({kCleaning, kProperty});
    const Receipt plain = build(formInput());
    ReceiptInput in = formInput();
    in.accrualLine = true;
    const Receipt marked = build(in);
    ASSERT_EQ(plain.sheets.size(), 2u);
    ASSERT_EQ(marked.sheets.size(), 2u);
    // Each sheet the voucher of its own first row, two lines below the address (6,10).
    const QString descriptions[] = {QStringLiteral("Çevre Temizlik Vergisi 2026 Bi"), QStringLiteral("Emlak 2026")};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CharPage expected = plain.sheets[i];
        expected.KONUMYAZ(10, 8, descriptions[i]);
        EXPECT_EQ(marked.sheets[i].toText(), expected.toText());
    }
}

// Another record numbers its accruals as this one does, and its taxpayer
// numbers too: its voucher 100 of the same type and taxpayer number is not
// this record's.
TEST_F(FormReceiptTest, TheAccrualsDescriptionIsOfThisRecordsVoucher) {
    // This row has the same type, voucher 100 and taxpayer 55 as the right row, but record 8002.
    // It is inserted first, so a match that ignored the record could return it.
    exec("INSERT INTO TAHAK (TUR,THKFISNO,TEKSICNO,MUKNO,TUTAR,ACIK) VALUES ('6',100,8002,55,0,'Başka Sicil')");
    exec("INSERT INTO TAHAK (TUR,THKFISNO,TEKSICNO,MUKNO,TUTAR,ACIK) VALUES ('6',100,8001,55,0,'Temizlik 2026')");
    useLayout([](admin::LayoutRow&) {});
    pick({kCleaning});
    const Receipt plain = build(formInput());
    ReceiptInput in = formInput();
    in.accrualLine = true;
    const Receipt marked = build(in);
    ASSERT_EQ(marked.sheets.size(), 1u);
    CharPage expected = plain.sheets[0];
    expected.KONUMYAZ(10, 8, QStringLiteral("Temizlik 2026"));
    EXPECT_EQ(marked.sheets[0].toText(), expected.toText());
}

// GRPDUR "1" hides the group box, and with CBGRP all false each voucher prints one line with VAT
// and surcharge inline. Voucher 100 prints before voucher 300 although its row was picked last,
// and the instalment row shows "Tak:3" instead of a period.
TEST_F(FormReceiptTest, PerVoucherBodyWhenTheGroupBoxIsHidden) {
    addWaterReading();
    useLayout([](admin::LayoutRow& row) {
        row.texts["GRPDUR"] = "1";
        row.texts["DONDUR"] = "0";
    });
    Pick instalment = kCleaning;
    instalment.TAKNO = 3;
    pick({kWater, kSewage, instalment});
    ReceiptInput in = formInput();
    in.CBGRP = {false, false};
    const Receipt r = build(in);
    ASSERT_EQ(r.sheets.size(), 1u);
    // Water and sewage join into 45,00 + 15,00 + 3,60 = 63,60 with the reading in the line, and
    // 120,50 + 63,60 = 184,10.
    expectBody(r.sheets[0], {{"Cevre Temizlik Vergisi Tak:3 Kdv:18,00 Gec:2,50", "      120,50"},
                             {"2026/2 Su Ücreti(E:100-130 S:30) Kdv:3,60", "       63,60"}});
    EXPECT_EQ(cellText(r.sheets[0], 17, 50), "      184,10");
}

// ENDDUR "A" prints the reading and "H" leaves it out. With STSAT "H" the reading is appended to
// Su Bedeli's line (45,00 + 3,60 = 48,60) and repeated on a line without an amount after the
// voucher's rows. With "E" the joined line carries it.
TEST_F(FormReceiptTest, MeterReadingsOfTheWaterVoucher) {
    addWaterReading();
    useWaterAccounts();
    struct Case {
        const char *stsat, *enddur;
        Lines body;
    };
    const QString cleaning = "2026/1 Cevre Temizlik Vergisi";
    const Case cases[] = {
        {"H", "A",
         {{"2026/2 Su Bedeli(İ:100 S:130 Sarf:30)", "       48,60"},
          {"2026/2 Atiksu Bedeli", "       15,00"},
          {"(İlk:100 Son:130 Sarf:30)", ""},
          {cleaning, "      120,50"}}},
        // Water consumption joined into one line per accrual voucher.
        {"E", "A",
         {{"Su Tüketim Ücreti (İ:100 S:130 Sarf:30)", "       63,60"},
          {"(İlk:100 Son:130 Sarf:30)", ""},
          {cleaning, "      120,50"}}},
        {"H", "H", {{"2026/2 Su Bedeli", "       48,60"}, {"2026/2 Atiksu Bedeli", "       15,00"}, {cleaning, "      120,50"}}},
    };
    pick({kWater, kSewage, kCleaning});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stsat) + "/" + c.enddur);
        exec("DELETE FROM FORMTAN");
        useLayout([&c](admin::LayoutRow& row) {
            row.texts["ENDDUR"] = c.enddur;
            row.texts["DONDUR"] = "0";
            row.texts["KDVDUR"] = "T";
            row.texts["GECDUR"] = "T";
        });
        ReceiptInput in = formInput();
        in.STSAT = c.stsat;
        const Receipt r = build(in);
        ASSERT_EQ(r.sheets.size(), 1u);
        expectBody(r.sheets[0], c.body);
    }
}

TEST_F(FormReceiptTest, WithoutADefinedLayoutTheStartingOneServes) {
    // No layout is saved, so FORMTAN is empty when the receipt is built.
    pick({kCleaning, kProperty});
    const Receipt r = build(formInput());
    // The starting layout puts every accrual voucher on a sheet of its own.
    ASSERT_EQ(r.sheets.size(), 2u);
    EXPECT_EQ(cellText(r.sheets[1], 0, 51), "Sf:2");
    // left(20) keeps only the text, since cellText returns the rest of the line including the
    // amount at column 54.
    EXPECT_EQ(cellText(r.sheets[1], 9, 1).left(20), "2026/2 Emlak Vergisi");
}

// An instalment collection prints "<n>. Taksit Ödemesi" where a collection
// prints an account's name, in every mode of the body. Its plan number is
// no accrual voucher: a meter reading of a voucher with that number is not
// its own, and it has no periods.
TEST_F(FormReceiptTest, InstalmentsAreNamedByTheirNumbers) {
    useLayout([](admin::LayoutRow&) {});
    // A type-2 reading on voucher 7, the same number as the plan; the body must not show it.
    exec("INSERT INTO ENDEKS (EKAYNO,ABONENO,TEKSICNO,TUR,THKFISNO,ILKEND,SONEND,SARF) "
         "VALUES (1,55,8001,'2',7,100,130,30)");
    // Instalments 2 and 3 of plan 7, 150,00 each, the second with a 12,35 surcharge: 312,35 in
    // all.
    pickInstalments({{7, 2, "150,00"}, {7, 3, "150,00", "12,35"}});
    struct Case {
        const char* mode;
        GroupPrintBox box;
        Lines body;
    };
    // Per row, the surcharge takes its own "Gecikme Bedeli:12,35" line. Grouped, it goes on the
    // grouped surcharge line. Per voucher, it joins instalment 3's line (150,00 + 12,35 = 162,35).
    const Case cases[] = {
        {"per row",
         {true, false},
         {{"2. Taksit Ödemesi", "      150,00"},
          {"3. Taksit Ödemesi", "      150,00"},
          {"Gecikme Bedeli:12,35", "       12,35"}}},
        {"grouped",
         {true, true},
         {{"2. Taksit Ödemesi", "      150,00"},
          {"3. Taksit Ödemesi", "      150,00"},
          {"Gecikme Bedeli", "       12,35"}}},
        {"per voucher",
         {false, false},
         {{"2. Taksit Ödemesi", "      150,00"}, {"3. Taksit Ödemesi Gec:12,35", "      162,35"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ReceiptInput in = instalmentInput("F");
        in.CBGRP = c.box;
        in.STSAT = "E";  // no water consumption to join: instalments are printed one by one
        const Receipt r = build(in);
        ASSERT_EQ(r.sheets.size(), 1u);
        const CharPage& page = r.sheets[0];
        EXPECT_EQ(cellText(page, 0, 51), "Sf:1");
        EXPECT_EQ(cellText(page, 1, 51), "42");
        EXPECT_EQ(cellText(page, 4, 10), "55");
        EXPECT_EQ(cellText(page, 6, 10), kAddress);
        expectBody(page, c.body);
        // The footer total and its words are the same in every mode.
        EXPECT_EQ(cellText(page, 17, 50), "      312,35");
        EXPECT_EQ(cellText(page, 18, 8), "ÜçyüzOnİki.TL OtuzBeş.KR");
        EXPECT_EQ(cellText(page, 19, 8), "Ayşe Yılmaz");
    }
}

}  // namespace
}  // namespace mrx::desk::test
