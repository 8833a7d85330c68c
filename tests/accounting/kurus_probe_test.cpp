// Vouchers to the kuruş: collections of many four-decimal lines, negative
// lines with fractions, card money and refunds with fractions, VAT alone, a
// line or a whole day that rounds to nothing; and an accrual with fractions
// or a credit, booked and then collected.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "accrual_transfer_fixture.h"
#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;

bool wholeKurus(Money amount) { return amount.units() % Money::kUnitsPerKurus == 0; }

// An amount as an SQL literal with its four decimals.
std::string literal(Money amount) {
    const std::int64_t units = amount.units();
    return std::string(units < 0 ? "-" : "") + std::to_string(std::llabs(units) / Money::kUnitsPerLira) + "." +
           QString::number(std::llabs(units) % Money::kUnitsPerLira).rightJustified(4, '0').toStdString();
}

// Every line of voucher `kayno`: to the kuruş, never negative, and the
// voucher balances; with `noEmpty`, no line without an amount either.
void expectWholeLines(data::Database& acc, int kayno, bool noEmpty = false) {
    data::Transaction tr(acc);
    data::Statement st(tr, "SELECT HKOD,BORC,ALACAK FROM MUHHAR WHERE KAYNO=:K ORDER BY HARNO");
    st.bind("K", kayno);
    Money debits, credits;
    while (st.next()) {
        const QString line = st.text(0).trimmed() + " " + formatMoney(st.money(1)) + " / " + formatMoney(st.money(2));
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(wholeKurus(st.money(1)) && wholeKurus(st.money(2))) << "to the kuruş";
        EXPECT_FALSE(st.money(1).isNegative() || st.money(2).isNegative()) << "no negative amount";
        if (noEmpty) {
            EXPECT_FALSE(st.money(1).isZero() && st.money(2).isZero()) << "a line without an amount";
        }
        debits += st.money(1);
        credits += st.money(2);
    }
    st.close();
    tr.commit();
    EXPECT_EQ(debits, credits) << "balances";
}

Money sumOf(data::Database& acc, const std::string& sql, int kayno) { return moneyOf(acc, sql, kayno); }

// A collection voucher against the batch it closed: revenue (every credit
// but the cash passage and the memo, less the revenue debits) is the marked
// collections to the kuruş; the bank takes what the credits leave after the
// refunds and the card; the memo 805 is the 800 lines.
void expectCollectionBooked(TransferDatabases& d, const TransferOutcome& out, bool noEmpty = false) {
    data::Database& acc = d.accounting.db();
    data::Database& main = d.main.db();
    expectWholeLines(acc, out.KAYNO, noEmpty);
    const Money marked = moneyOf(main, "SELECT SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:K AND THSTUR<>'İ'", out.IRSNO);
    const std::string notRevenue =
        " AND HKOD NOT IN ('100','108.01','330.99','330.01.01','805',"
        "'" + std::string(kBank) + "','" + kCard + "') AND HKOD NOT LIKE '800.%'";
    const Money revenue = sumOf(acc, "SELECT SUM(ALACAK-BORC) FROM MUHHAR WHERE KAYNO=:K" + notRevenue, out.KAYNO);
    EXPECT_EQ(revenue, marked.roundedToKurus()) << "revenue is the collections to the kuruş";
    const Money refunds = sumOf(acc, "SELECT SUM(BORC) FROM MUHHAR WHERE KAYNO=:K AND HKOD='330.99'", out.KAYNO);
    const Money card =
        sumOf(acc, "SELECT SUM(BORC) FROM MUHHAR WHERE KAYNO=:K AND HKOD='" + std::string(kCard) + "'", out.KAYNO);
    const Money bank =
        sumOf(acc, "SELECT SUM(BORC-ALACAK) FROM MUHHAR WHERE KAYNO=:K AND HKOD='" + std::string(kBank) + "'", out.KAYNO);
    EXPECT_EQ(bank, revenue - refunds - card) << "the bank takes what the credits leave";
    EXPECT_EQ(bank, out.bank);
    EXPECT_EQ(sumOf(acc, "SELECT SUM(BORC-ALACAK) FROM MUHHAR WHERE KAYNO=:K AND HKOD='805'", out.KAYNO),
              sumOf(acc, "SELECT SUM(ALACAK-BORC) FROM MUHHAR WHERE KAYNO=:K AND HKOD LIKE '800.%'", out.KAYNO))
        << "805 mirrors the 800 lines";
    EXPECT_EQ(moneyOf(main, "SELECT TUTAR FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO), marked)
        << "the dispatch keeps the collections as they are";
    if (countOf(acc, "SELECT COUNT(*) FROM TESMUZ WHERE KAYNO=:K", out.KAYNO) > 0) {
        EXPECT_EQ(moneyOf(acc, "SELECT TUTAR FROM TESMUZ WHERE KAYNO=:K", out.KAYNO), bank) << "the note is the bank line";
    }
}

struct DayCase {
    const char* why;
    std::function<void(data::Database&)> fill;
    int day;
};

void expectEachVariant(const DayCase& c, bool noEmpty = false) {
    SCOPED_TRACE(c.why);
    transferInEachVariant(c.fill, c.day, [&](TransferDatabases& d, const TransferOutcome& out) {
        expectCollectionBooked(d, out, noEmpty);
    });
}

void secondWaterCode(data::Database& db) {
    exec(db, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDVHES,GECHES) VALUES "
             "('1','02','Su Bakim','600.01.01.02','391.02','600.05.03.09')");
    exec(db, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('1','03','Su Depozitosu','330.02.01')");
}

// Collections whose lines carry ten-thousandths, with card money, refunds and
// credit lines.
const DayCase kFractionDays[] = {
    {"twelve four-decimal lines over two codes and two years, VAT and surcharge",
     [](data::Database& db) {
         secondWaterCode(db);
         Money sum;
         for (int i = 0; i < 12; ++i) {
             const Money tutar = m("10,0037") + Money::fromUnits(i * 1111);
             const Money kdv = m("1,8007") + Money::fromUnits(i * 13);
             const Money gec = Money::fromUnits(49 + i);
             paidLine(db, 300 + i, 280, i % 3 == 0 ? "2025" : "2026", i % 2 == 0 ? "01" : "02",
                      literal(tutar).c_str(), literal(kdv).c_str(), literal(gec).c_str());
             sum += tutar + kdv + gec;
         }
         collect(db, 280, "N", literal(sum).c_str(), 680, "N", "2026-12-21");
     },
     21},
    {"credit lines with fractions set off against water",
     [](data::Database& db) {
         secondWaterCode(db);
         paidLine(db, 320, 281, "2026", "01", "100.0049", "18.0009", "1.0051");
         paidLine(db, 321, 281, "2025", "03", "-40.0025", "-7.2005", "-0.0049");
         paidLine(db, 322, 281, "2026", "02", "-0.0051", "0", "0");
         collect(db, 281, "N", "71.7979", 681, "N", "2026-12-21");
     },
     21},
    {"card money and a refund with fractions",
     [](data::Database& db) {
         paidLine(db, 330, 282, "2026", "01", "10.005");
         collect(db, 282, "N", "10.005", 682, "N", "2026-12-21");
         paidLine(db, 331, 283, "2026", "01", "20.0049");
         collect(db, 283, "K", "20.0049", 683, "N", "2026-12-21");
         paidLine(db, 332, 284, "2026", "01", "0.0051");
         collect(db, 284, "K", "0.0051", 684, "N", "2026-12-21");
         refund(db, 5, "3.335", "2026-12-21");
     },
     21},
    {"VAT alone, with fractions",
     [](data::Database& db) {
         paidLine(db, 340, 285, "2026", "01", "0", "1.8009");
         paidLine(db, 341, 285, "2025", "01", "0", "0.0046");
         collect(db, 285, "N", "1.8055", 685, "N", "2026-12-21");
     },
     21},
    {"0,004 beside 10",
     [](data::Database& db) {
         secondWaterCode(db);
         paidLine(db, 350, 286, "2026", "01", "10");
         paidLine(db, 351, 286, "2026", "02", "0.004");
         collect(db, 286, "N", "10.004", 686, "N", "2026-12-21");
     },
     21},
};

// Each variant books whole kuruş lines that balance, its revenue the
// collections to the kuruş, the bank what the credits leave.
TEST(KurusProbe, FractionDaysBookWholeKurusLines) {
    for (const DayCase& c : kFractionDays) expectEachVariant(c);
}

// The same days: no line of a voucher is without an amount.
//
// DISABLED: fault. A part that rounds to nothing by itself is written as it
// rounds, a line with neither a debit nor a credit (only a line evened to
// zero by the rounding difference is dropped). Seen: "0,004 beside 10"
// writes "600.01.01.02 0,00 / 0,00" and its memo "800.01.01.02 0,00 / 0,00"
// in all three variants; the credit line's surcharge of −0,0049 writes
// "600.05.03.04.01 0,00 / 0,00" and "800.05.03.04.01 0,00 / 0,00" line by
// line and grouped; "VAT alone" writes "805 0,00 / 0,00" (no memo to
// mirror) in all three. Expected: no such line.
TEST(KurusProbe, NoLineWithoutAnAmount) {
    for (const DayCase& c : kFractionDays) expectEachVariant(c, true);
}

// A day whose only collection is 0,004: nothing to book to the kuruş.
//
// DISABLED: fault. The transfer goes through and writes a voucher of nothing
// but lines without an amount ("600.01.01.01", "102.01.01", "100",
// "108.01", the memo and "805", all 0,00 / 0,00). Expected: the day refused
// with nothing written, or booked without empty lines.
TEST(KurusProbe, ADayThatRoundsToNothing) {
    for (Variant variant : kVariants) {
        SCOPED_TRACE(static_cast<int>(variant));
        TransferDatabases d;
        paidLine(d.main.db(), 360, 287, "2026", "01", "0.004");
        collect(d.main.db(), 287, "N", "0.004", 687, "N", "2026-12-21");
        const std::string before = booked(d);
        try {
            const TransferOutcome out =
                transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(21), variant));
            expectCollectionBooked(d, out, true);
            EXPECT_TRUE(out.bank.isZero());
        } catch (const TransferRefused&) {
            EXPECT_EQ(booked(d), before);
        }
    }
}

// ---------------------------------------------------------------------------
// An accrual booked and then collected.

// The balance (debit less credit) of `account` over the vouchers.
Money balanceOf(data::Database& acc, const QString& account, int accrualKayno, int collectionKayno) {
    data::Transaction tr(acc);
    data::Statement st(tr, "SELECT SUM(BORC-ALACAK) FROM (SELECT HKOD,BORC,ALACAK,KAYNO FROM MUHHAR UNION ALL "
                           "SELECT HKOD,BORC,ALACAK,KAYNO FROM HMUHHAR) WHERE KAYNO IN (:A,:C) AND HKOD=:H");
    st.bind("A", accrualKayno).bind("C", collectionKayno).bind("H", account).one();
    const Money sum = st.money(0);
    st.close();
    tr.commit();
    return sum;
}

// A water bill of 10,0050 + VAT 1,8009 on the 16th, accrued and handed to
// accounting, then paid in cash (11,8059) and that handed over too.
// Both vouchers are whole kuruş, the receivable clears exactly, the revenue
// agrees with its memo, and the dispatch keeps the total with VAT.
TEST(KurusProbe, AFourDecimalBillAccruedThenCollectedClears) {
    AccrualDatabases d;
    exec(d.main.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO)"
                      " VALUES ('1',9001,310,'2026-12-16',11,'Su',11.8059,'1',1)");
    exec(d.main.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,YIL,DONEM,GEC,THSFISNO)"
                      " VALUES (9001,40,310,'1',11,'01',10.005,1.8009,'2026',12,0,0)");
    const AccrualTransferOutcome accrued =
        transferAccruals(d.main.db(), d.accounting.db(), accrualRequestFor(d.main.db(), openAccrualDay(16)));
    expectWholeLines(d.accounting.db(), accrued.KAYNO, true);
    exec(d.main.db(), "UPDATE THKTHS SET THSFISNO=510 WHERE HARNO=40");
    collect(d.main.db(), 510, "N", "11.8059", 710, "N", "2026-12-16");
    const TransferOutcome collected =
        transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(16)));
    expectWholeLines(d.accounting.db(), collected.KAYNO);
    EXPECT_EQ(balanceOf(d.accounting.db(), "120.01.01", accrued.KAYNO, collected.KAYNO), Money())
        << "the receivable clears";
    EXPECT_EQ(-balanceOf(d.accounting.db(), "600.01.01", accrued.KAYNO, collected.KAYNO),
              -balanceOf(d.accounting.db(), "800.01.01", accrued.KAYNO, collected.KAYNO))
        << "revenue and its memo agree";
    EXPECT_EQ(accrued.TUTAR, m("11,8059")) << "the dispatch keeps the total with VAT";
}

// Accruals whose rows net below zero or carry only VAT.
//
// DISABLED: fault. The accrual voucher writes each row's principal on the
// debit of 120 and the credit of 600 whatever its sign: a row netting
// −30,005 is written "120.01.01" debit −30,01 and "600.01.01" credit −30,01
// (negative amounts), and a VAT-only row "120.01.01 0,00 / 0,00" and
// "600.01.01 0,00 / 0,00" (lines without an amount). Expected: a negative
// row the other way round (600 debit, 120 credit), and no empty line (or the
// transfer refused as having no accrual to book).
TEST(KurusProbe, AccrualRowsBelowZeroOrVatOnly) {
    struct Case {
        const char* why;
        std::vector<const char*> lines;  // TUTAR, KDV pairs
    };
    const Case cases[] = {
        {"50 and a credit of −80,005", {"50", "0", "-80.005", "0"}},
        {"VAT alone", {"0", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AccrualDatabases d;
        exec(d.main.db(), "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO)"
                          " VALUES ('1',9001,311,'2026-12-17',11,'Su',0,'1',1)");
        for (std::size_t i = 0; i + 1 < c.lines.size(); i += 2) {
            exec(d.main.db(), "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YHKOD,TUTAR,KDV,YIL,DONEM,GEC,"
                              "THSFISNO) VALUES (9001," + std::to_string(50 + i) + ",311,'1',11,'01'," + c.lines[i] +
                                  "," + c.lines[i + 1] + ",'2026',12,0,0)");
        }
        exec(d.main.db(), "UPDATE TAHAK SET TUTAR=(SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE THKFISNO=311 AND TUR='1')"
                          " WHERE THKFISNO=311 AND TUR='1'");
        try {
            const AccrualTransferOutcome out =
                transferAccruals(d.main.db(), d.accounting.db(), accrualRequestFor(d.main.db(), openAccrualDay(17)));
            expectWholeLines(d.accounting.db(), out.KAYNO, true);
        } catch (const TransferRefused& e) {
            EXPECT_STREQ(e.what(), kNoAccrualToBook);
        }
    }
}

}  // namespace
}  // namespace mrx::accounting::test
