// The collection transfer's parts that write nothing to the accounting
// database: account codes, work lines, the three voucher variants, the
// choice lists, the remembered defaults and the proposed description.

#include <gtest/gtest.h>

#include "desk/debts/work_area.h"
#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;
using reports::dispatch::ReportType;
using reports::dispatch::Selection;

TEST(TransferAccounts, EarlierYearsAccountAndTail) {
    struct Case {
        const char* hkod;
        const char* earlier;
        const char* tail;
    };
    for (const Case c : {Case{"600.01.01.01", "121.01.01.01", "01.01.01"}, Case{"120.03.02", "121.03.02", "03.02"},
                         Case{"330.01", "330.01", "01"},  // neither "12" nor "60": stays
                         Case{"800.01.02", "800.01.02", "01.02"}, Case{"391", "391", ""}}) {
        SCOPED_TRACE(c.hkod);
        EXPECT_EQ(earlierYearsAccount(c.hkod), c.earlier);
        EXPECT_EQ(accountTail(c.hkod), c.tail);
    }
}

// "TUR HARNO DONEM YHKOD TUTAR KDV GEC kind GECSTR MHKOD | YHADI"
QStringList shownWork(const std::vector<WorkLine>& lines) {
    QStringList out;
    for (const WorkLine& l : lines) {
        out << QStringList{l.TUR,         QString::number(l.HARNO), QString::number(l.DONEM), l.YHKOD,
                           formatMoney(l.TUTAR), formatMoney(l.KDV), formatMoney(l.GEC), l.kind,
                           l.GECSTR,     l.MHKOD,                  "|",                      l.YHADI}
                   .join(' ');
    }
    return out;
}

class WaterDay : public testing::Test {
protected:
    TransferDatabases d;

    std::vector<WorkLine> workOf(const Selection& s) {
        data::Transaction tr(d.main.db());
        auto lines = workLinesOf(tr, summaryOf(d.main.db(), s));
        tr.commit();
        return lines;
    }
};

TEST_F(WaterDay, WorkLinesOfTheSummary) {
    // A property-tax instalment goes to the type's lowest code (21, not 22),
    // on the earlier-years rule; a code without VAT account takes "391".
    exec(d.main.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('2','22','Emlak Ceza','600.01.02.02')");
    exec(d.main.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('2','21','Emlak Vergisi','600.01.02.01')");
    exec(d.main.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,GECHES) VALUES ('1','02','Su Kdv','600.01.01.02','600.05.09')");
    collect(d.main.db(), 204, "N", "60", 604, "T", "2026-12-13", "2");
    collect(d.main.db(), 205, "N", "21", 605);
    paidLine(d.main.db(), 4, 205, "2026", "02", "0", "18", "3");  // VAT and surcharge without principal
    EXPECT_EQ(shownWork(workOf(openDay())),
              (QStringList{
                  // the VAT and surcharge ride on the earlier-years line
                  "1 1 0 01 100,00 54,00 10,00 N 121.01.01.01 600.01.01.01 | Su Satis",
                  "1 2 1 01 200,00 0,00 0,00 N 600.01.01.01 600.01.01.01 | Su Satis",
                  "1 3 1 01 54,00 0,00 0,00 K 391.01 600.01.01.01 | Hesaplanan Kdv Tutarı",
                  "1 4 1 01 10,00 0,00 0,00 G 600.05.03.04.01 600.01.01.01 | Gecikme Zammı",
                  "1 5 1 02 18,00 0,00 0,00 K 391 600.01.01.02 | Hesaplanan Kdv Tutarı",
                  "1 6 1 02 3,00 0,00 0,00 G 600.05.09 600.01.01.02 | Gecikme Zammı",
                  "1 7 1 01 50,00 0,00 0,00 N 121.01.01.01 600.01.01.01 | Su Satis",
                  "2 8 1 21 60,00 0,00 0,00 N 121.01.02.01 600.01.02.01 | Emlak Vergisi",
              }));
}

TEST_F(WaterDay, WorkLinesAreKeptUnderAnOwnedNumberAndRemoved) {
    const auto count = [this](int gecno) {
        return countOf(d.main.db(), "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:K", gecno);
    };
    const auto summary = summaryOf(d.main.db(), openDay());
    WorkLines work = WorkLines::write(d.main.db(), summary);
    EXPECT_EQ(count(work.number()), 5);
    EXPECT_EQ(moneyOf(d.main.db(), "SELECT SUM(TUTAR) FROM GECTHS WHERE USRNO=:K", work.number()), m("414"));
    const int gecno = work.number();
    work.remove(d.main.db());
    EXPECT_EQ(count(gecno), 0);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM GECSAHIP WHERE GECNO=:K", gecno), 0);

    // A screen whose connection died leaves its lines to the stale-work clean-up.
    int orphan = 0;
    {
        data::Database desk = d.main.attachAgain();
        orphan = WorkLines::write(desk, summary).number();
    }
    EXPECT_EQ(count(orphan), 5);
    data::Transaction tr(d.main.db());
    EXPECT_EQ(desk::removeStaleWork(tr), 5);
    tr.commit();
    EXPECT_EQ(count(orphan), 0);
}

TEST_F(WaterDay, WorkLinesOfARevenueWithoutAccountsAreRefused) {
    // An instalment of a type that has no revenue code at all.
    collect(d.main.db(), 204, "N", "60", 604, "T", "2026-12-13", "3");
    const auto summary = summaryOf(d.main.db(), openDay());
    try {
        (void)WorkLines::write(d.main.db(), summary);
        FAIL() << "written";
    } catch (const TransferRefused& e) {
        EXPECT_STREQ(e.what(), kWorkLinesFailed);
    }
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM GECTHS"), 0);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM GECSAHIP"), 0);
}

VoucherFigures dayFigures() { return {m("20"), m("30"), {}, kBank, kCard}; }

struct VariantCase {
    Variant variant;
    QStringList lines;
    const char* TAH;
};

const QStringList kPassThrough = {"100 B 364,00", "100 A 364,00", "108.01 B 364,00", "108.01 A 364,00"};

TEST_F(WaterDay, TheThreeVariantsOfTheDay) {
    const VariantCase cases[] = {
        {Variant::LineByLine,
         QStringList{"121.01.01.01 A 100,00", "600.01.01.01 A 200,00", "391.01 A 54,00", "600.05.03.04.01 A 10,00",
                     "121.01.01.01 A 50,00", "330.99 B 20,00", "102.01.01 B 364,00", "108.02.01 B 30,00"} +
             kPassThrough +
             QStringList{"800.01.01.01 A 100,00", "800.01.01.01 A 200,00", "800.05.03.04.01 A 10,00",
                         "800.01.01.01 A 50,00", "805 B 360,00"},
         "414,00"},
        // Current year first within the revenue account; VAT and surcharge
        // after the group that carries them; memo on the revenue's account,
        // the surcharge's on its own.
        {Variant::Grouped,
         QStringList{"121.01.01.01 A 50,00", "600.01.01.01 A 200,00", "121.01.01.01 A 100,00", "391.01 A 54,00",
                     "600.05.03.04.01 A 10,00", "330.99 B 20,00", "102.01.01 B 364,00", "108.02.01 B 30,00"} +
             kPassThrough +
             QStringList{"800.01.01.01 A 250,00", "800.01.01.01 A 100,00", "800.05.03.04.01 A 10,00", "805 B 360,00"},
         "414,00"},
        {Variant::Merged,
         QStringList{"121.01.01.01 A 150,00", "600.01.01.01 A 200,00", "391.01 A 54,00", "600.05.03.04.01 A 10,00",
                     "330.99 B 20,00", "102.01.01 B 364,00", "108.02.01 B 30,00"} +
             kPassThrough +
             QStringList{"800.01.01.01 A 150,00", "800.01.01.01 A 200,00", "800.05.03.04.01 A 10,00", "805 B 360,00"},
         "364,00"},
    };
    const auto work = workOf(openDay());
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        const Voucher v = buildVoucher(c.variant, work, dayFigures());
        EXPECT_EQ(shownLines(v), c.lines);
        EXPECT_EQ(v.debits(), m("1.502"));
        EXPECT_EQ(v.credits(), m("1.502"));
        EXPECT_EQ(v.bank, m("364"));
        EXPECT_EQ(formatMoney(v.TAH), c.TAH);
    }
}

TEST_F(WaterDay, OffsetsLeaveTheBankOnlyInTheMergedVariant) {
    const auto work = workOf(openDay());
    VoucherFigures f = dayFigures();
    f.offsets = m("14");
    EXPECT_EQ(buildVoucher(Variant::LineByLine, work, f).bank, m("364"));
    EXPECT_EQ(buildVoucher(Variant::Grouped, work, f).bank, m("364"));
    const Voucher merged = buildVoucher(Variant::Merged, work, f);
    EXPECT_EQ(merged.bank, m("350"));
    EXPECT_TRUE(shownLines(merged).contains("330.01.01 B 14,00"));
    EXPECT_EQ(merged.debits(), merged.credits());
}

// Every amount is whole kuruş, the revenue lines together the rounded
// whole (line by line, the kuruş the two lines lose rides on the larger);
// refunds larger than the collections turn the bank line negative, and the
// voucher still balances.
TEST(TransferVoucher, KurusAndNegativeBank) {
    const std::vector<WorkLine> work = {
        {"1", 1, 1, "01", m("10,0049"), {}, {}, kRevenue, "600.01.01.01", "600.01.01.01", "Su"},
        {"1", 2, 1, "01", m("5,0002"), {}, {}, kRevenue, "600.01.01.01", "600.01.01.01", "Su"},
    };
    const VoucherFigures f{m("40"), {}, {}, kBank, kCard};
    for (auto [v, first] : {std::pair{Variant::Grouped, "600.01.01.01 A 15,01"}, {Variant::Merged, "600.01.01.01 A 15,01"},
                            {Variant::LineByLine, "600.01.01.01 A 10,01"}}) {
        SCOPED_TRACE(first);
        const Voucher voucher = buildVoucher(v, work, f);
        EXPECT_EQ(shownLines(voucher).first(), first);
        EXPECT_EQ(voucher.revenue, m("15,01"));
        EXPECT_EQ(voucher.bank, m("-24,99"));
        EXPECT_EQ(voucher.debits(), voucher.credits());
    }
}

TEST_F(WaterDay, AVatOnlyRowIsCreditedInEveryVariant) {
    exec(d.main.db(), "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('1','02','Su Kdv','600.01.01.02')");
    collect(d.main.db(), 205, "N", "18", 605, "N", "2026-12-14");
    paidLine(d.main.db(), 4, 205, "2026", "02", "0", "18");
    const auto work = workOf(openDay(14));
    const VoucherFigures f{{}, {}, {}, kBank, kCard};
    const QStringList bank = {"102.01.01 B 18,00", "100 B 18,00", "100 A 18,00", "108.01 B 18,00", "108.01 A 18,00"};
    for (Variant v : {Variant::LineByLine, Variant::Grouped, Variant::Merged}) {
        SCOPED_TRACE(static_cast<int>(v));
        // VAT has no budget memo, so there is no reflection (a line of 0,00 is written nowhere).
        EXPECT_EQ(shownLines(buildVoucher(v, work, f)), QStringList{"391 A 18,00"} + bank);
    }
    // Beside a row that carries VAT of its own, the grouped variant credits
    // both: the carried VAT after its group, the other from its own line.
    const auto both = workOf(openDay());
    std::vector<WorkLine> all = both;
    for (WorkLine l : work) all.push_back(l);
    const Voucher grouped = buildVoucher(Variant::Grouped, all, dayFigures());
    EXPECT_TRUE(shownLines(grouped).contains("391.01 A 54,00"));
    EXPECT_TRUE(shownLines(grouped).contains("391 A 18,00"));
    EXPECT_EQ(grouped.bank, m("382"));
    EXPECT_EQ(grouped.debits(), grouped.credits());
}

TEST(TransferVoucher, VariantOfTheTwoBoxes) {
    EXPECT_EQ(variantOf(false, false), Variant::LineByLine);
    EXPECT_EQ(variantOf(false, true), Variant::LineByLine);
    EXPECT_EQ(variantOf(true, false), Variant::Grouped);
    EXPECT_EQ(variantOf(true, true), Variant::Merged);
}

TEST_F(WaterDay, DefaultsAreSavedAsCodes) {
    TransferDefaults saved{"03", "102.01.02", 4, "108.09", true, true};
    saveDefaults(d.main.db(), saved);
    data::Transaction tr(d.main.db());
    const TransferDefaults read = readDefaults(tr);
    EXPECT_EQ(QStringList({read.BRMKOD, read.BANKOD, QString::number(read.CKOD), read.KREDI}),
              QStringList({"03", "102.01.02", "4", "108.09"}));
    EXPECT_TRUE(read.TESYAZ);
    EXPECT_TRUE(read.preparatory);
    data::Statement raw(tr, "SELECT TESYAZ || MUHFIS FROM TANIM");
    raw.one();
    EXPECT_EQ(raw.text(0), "EH");
    tr.commit();
    saveDefaults(d.main.db(), TransferDefaults{"01", "102.01.01", 1, "", false, false});
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TANIM WHERE TESYAZ='H' AND MUHFIS='Y' AND CKOD=1"), 1);
}

TEST_F(WaterDay, ChoicesOfTheWorkingYearAndTheGate) {
    exec(d.accounting.db(), "INSERT INTO BANKA (YIL,HESKOD,BANKA,BANKOD) VALUES ('2025','102.01.00','Eski Banka','09')");
    {
        data::Transaction tr(d.accounting.db());
        const AccountingChoices c = readChoices(tr, kYear);
        const auto codes = [](const std::vector<NamedCode>& list) {
            QStringList out;
            for (const NamedCode& n : list) out << n.code + ":" + n.name;
            return out;
        };
        EXPECT_EQ(codes(c.units), QStringList({"03:Emlak ve İstimlak Müdürlüğü", "01:Mali Hizmetler Müdürlüğü",
                                               "02:Su ve Kanalizasyon Müdürlüğü"}));
        EXPECT_EQ(codes(c.banks), QStringList({"102.01.01:Ziraat Bankası", "102.01.02:Halk Bankası",
                                               "102.01.03:Vakıflar Bankası"}));
        EXPECT_EQ(codes(c.accounts).first(), "3:Banka Tahsilatları");
        EXPECT_TRUE(c.transferAllowed);
        tr.commit();
    }
    for (const char* tmdur : {"H", "E", ""}) {
        exec(d.accounting.db(), std::string("UPDATE TANIM SET TMDUR='") + tmdur + "'");
        data::Transaction tr(d.accounting.db());
        EXPECT_EQ(readChoices(tr, kYear).transferAllowed, std::string(tmdur) != "H") << tmdur;
        tr.commit();
    }
}

TEST(TransferDescription, ByRevenueTypeAndSelection) {
    struct Case {
        const char* type;
        ReportType report;
        const char* expected;
    };
    for (const Case c : {Case{"0", ReportType::Daily, "GELİR TAHSİLATI (13.12.2026)"},
                         Case{"1", ReportType::DateRange, "SU TAHSİLATI (13.12.2026/20.12.2026)"},
                         Case{"5", ReportType::ReceiptRange, "Ç.T.V. TAHSİLATI (Mak:100/250)"},
                         Case{"7", ReportType::DocumentRange, "SULAMA SUYU TAHSİLATI (Fiş:100/250)"},
                         Case{"4", ReportType::Daily, "İLAN REKLAM TAHSİLATI (13.12.2026)"},
                         Case{"6", ReportType::Daily, "GTT TAHSİLATI (13.12.2026)"}}) {
        Selection s = openDay();
        s.revenueType = c.type;
        s.type = c.report;
        s.date2 = QDate(2026, 12, 20);
        s.number1 = 100;
        s.number2 = 250;
        EXPECT_EQ(proposedDescription(s), c.expected);
    }
}

}  // namespace
}  // namespace mrx::accounting::test
