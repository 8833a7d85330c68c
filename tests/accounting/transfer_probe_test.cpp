// Edge cases of the collection transfer over real databases: instalments
// spread over their plans' accounts, amounts to four decimals and very large
// ones, negative lines with VAT and surcharge, refusals, selections by
// revenue type and receipts, a batch changed after its summary, and a
// transfer cut between its two phases meeting the next desk.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/db_trouble.h"
#include "data/distributed.h"
#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;
using reports::dispatch::ReportType;
using reports::dispatch::Selection;

// Type "5" with its restructuring account "00" and three revenue codes.
void planAccounts(data::Database& db) {
    for (const char* values : {"'5','00','Yapılandırma','600.09.05'", "'5','51','Kira A','600.05.01.01'",
                               "'5','52','Kira B','600.05.02.01'", "'5','53','Kira C','600.05.03.01'"}) {
        exec(db, std::string("INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES (") + values + ")");
    }
}

// An open line of plan `takfisno` of record 9001 (HARNO from 100 up).
void planLine(data::Database& db, int harno, int takfisno, const char* yhkod, const char* tutar, const char* kdv = "0") {
    exec(db, "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,YHKOD,TUTAR,KDV,GEC,THSFISNO,TAKFISNO)"
             " VALUES (9001," + std::to_string(harno) + "," + std::to_string(takfisno + 10) + ",'5',11,'2025','" +
                 yhkod + "'," + tutar + "," + kdv + ",0,0," + std::to_string(takfisno) + ")");
}

// Instalment `takno` of plan `takfisno`, paid by voucher `thsfisno` (0 open).
void instalment(data::Database& db, int takfisno, int takno, const char* tutar, int thsfisno) {
    exec(db, "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TUTAR,GEC,THSFISNO) VALUES ('5',9001,11," +
                 std::to_string(takfisno) + "," + std::to_string(takno) + "," + tutar + ",0," +
                 std::to_string(thsfisno) + ")");
}

// An instalment collection of type "5" on the 20th, cash.
void collectInstalment(data::Database& db, int fisno, const char* tutar, int makno) {
    collect(db, fisno, "N", tutar, makno, "T", "2026-12-20", "5");
}

// The revenue lines of a voucher: every line but the money's way to the
// bank, card, refunds, offsets and the memo.
constexpr const char* kRevenueLines =
    " FROM MUHHAR WHERE KAYNO=:K AND HKOD NOT IN ('100','108.01','330.99','330.01.01','805','102.01.01','108.02.01')"
    " AND HKOD NOT LIKE '800.%'";

// Revenue credits less debits per account of a voucher, "HKOD amount".
QStringList revenueByAccount(data::Database& acc, int kayno) {
    data::Transaction tr(acc);
    data::Statement st(tr, std::string("SELECT HKOD,SUM(ALACAK-BORC) NET") + kRevenueLines + " GROUP BY HKOD ORDER BY HKOD");
    st.bind("K", kayno);
    QStringList out;
    while (st.next()) {
        if (!st.money("NET").isZero()) out << st.text("HKOD").trimmed() + " " + formatMoney(st.money("NET"));
    }
    tr.commit();
    return out;
}

// What accounting must hold for a dispatch, to the kuruş: revenue credits
// less debits are the marked collections, the note is their cash less the
// cash refunds booked with them, and the voucher balances.
void expectBookedToTheKurus(TransferDatabases& d, const TransferOutcome& out) {
    data::Database& acc = d.accounting.db();
    data::Database& main = d.main.db();
    const Money marked = moneyOf(main, "SELECT SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:K AND THSTUR<>'İ'", out.IRSNO);
    const Money card =
        moneyOf(main, "SELECT SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:K AND THSTUR<>'İ' AND ODTUR='K'", out.IRSNO);
    const Money refunds =
        moneyOf(main, "SELECT SUM(O.TUTAR) FROM IADEIRS I JOIN ODEME O ON(O.ODENO=I.ODENO) WHERE I.IRSNO=:K", out.IRSNO);
    Money revenue;
    data::Transaction tr(acc);
    data::Statement st(tr, std::string("SELECT SUM(ALACAK-BORC) NET") + kRevenueLines);
    st.bind("K", out.KAYNO).one();
    revenue = st.money("NET");
    st.close();
    tr.commit();
    EXPECT_EQ(formatMoney(revenue), formatMoney(marked.roundedToKurus()));
    EXPECT_EQ(formatMoney(moneyOf(acc, "SELECT TUTAR FROM TESMUZ WHERE KAYNO=:K", out.KAYNO)),
              formatMoney((marked - card - refunds).roundedToKurus()));
    EXPECT_EQ(moneyOf(acc, "SELECT SUM(BORC) FROM MUHHAR WHERE KAYNO=:K", out.KAYNO),
              moneyOf(acc, "SELECT SUM(ALACAK) FROM MUHHAR WHERE KAYNO=:K", out.KAYNO));
}

// A day written by `fill`, transferred in each variant on fresh databases:
// the revenue per account as expected and the books to the kuruş; with
// `exact`, also every invariant of the books to the ten-thousandth.
struct BookedCase {
    const char* why;
    std::function<void(data::Database&)> fill;
    int day;
    QStringList revenue;
    bool exact = true;
};

void expectEachVariantBooks(const BookedCase& c) {
    SCOPED_TRACE(c.why);
    transferInEachVariant(c.fill, c.day, [&](TransferDatabases& d, const TransferOutcome& out) {
        EXPECT_EQ(revenueByAccount(d.accounting.db(), out.KAYNO), c.revenue);
        expectBookedToTheKurus(d, out);
        if (c.exact) expectConsistent(d);
    });
}

// Instalments over the accounts of their plans' lines.
TEST(TransferProbe, InstalmentsAreSpreadOverTheirPlansLines) {
    const BookedCase cases[] = {
        {"uneven over three codes, one with VAT",
         [](data::Database& db) {
             planAccounts(db);
             planLine(db, 100, 801, "51", "100", "18");
             planLine(db, 101, 801, "52", "101");
             planLine(db, 102, 801, "53", "99");
             instalment(db, 801, 1, "106", 240);
             instalment(db, 801, 2, "106", 0);
             instalment(db, 801, 3, "106", 0);
             collectInstalment(db, 240, "106", 640);
         },
         20,
         {"121.05.01.01 39,33", "121.05.02.01 33,67", "121.05.03.01 33,00"}},
        {"lines summing to zero: the type's lowest code",
         [](data::Database& db) {
             planAccounts(db);
             planLine(db, 100, 801, "52", "100");
             planLine(db, 101, 801, "53", "-100");
             instalment(db, 801, 1, "50", 240);
             collectInstalment(db, 240, "50", 640);
         },
         20,
         {"121.05.01.01 50,00"}},
        {"a credit line in the plan is a debit in proportion",
         [](data::Database& db) {
             planAccounts(db);
             planLine(db, 100, 801, "51", "200");
             planLine(db, 101, 801, "52", "-50");
             instalment(db, 801, 1, "50", 240);
             instalment(db, 801, 2, "50", 0);
             instalment(db, 801, 3, "50", 0);
             collectInstalment(db, 240, "50", 640);
         },
         20,
         {"121.05.01.01 66,67", "121.05.02.01 -16,67"}},
        {"very large amounts",
         [](data::Database& db) {
             planAccounts(db);
             planLine(db, 100, 801, "51", "2");
             planLine(db, 101, 801, "52", "1");
             planLine(db, 102, 801, "53", "1");
             instalment(db, 801, 1, "1000000000.04", 240);
             collectInstalment(db, 240, "1000000000.04", 640);
             collect(db, 241, "N", "11654320987.94", 641, "N", "2026-12-20");
             paidLine(db, 110, 241, "2026", "01", "9876543210.12", "1777777777.82");
         },
         20,
         {"121.05.01.01 500.000.000,02", "121.05.02.01 250.000.000,01", "121.05.03.01 250.000.000,01",
          "391.01 1.777.777.777,82", "600.01.01.01 9.876.543.210,12"}},
    };
    for (const BookedCase& c : cases) expectEachVariantBooks(c);
}

// A negative code carrying VAT and surcharge, in earlier years and the
// working year, set off against water in one voucher.
TEST(TransferProbe, NegativeLinesWithVatAndSurchargeAreDebits) {
    expectEachVariantBooks(
        {"water less a deposit with VAT and surcharge",
         [](data::Database& db) {
             insertMixedDay(db);
             collect(db, 250, "N", "600", 650, "N", "2026-12-21");
             paidLine(db, 120, 250, "2026", "01", "1000", "180", "20");
             paidLine(db, 121, 250, "2025", "03", "-100", "-18", "-2");
             paidLine(db, 122, 250, "2026", "03", "-400", "-72", "-8");
         },
         21,
         {"330.02.01 -500,00", "391 -90,00", "391.01 180,00", "600.01.01.01 1.000,00", "600.05.03.04.01 10,00"}});
}

// Plans of two collections paid by one voucher: each instalment goes to the
// lines of its own plan.
TEST(TransferProbe, OneCollectionPayingInstalmentsOfTwoPlans) {
    expectEachVariantBooks({"instalment 1 of plan 801 (100) and of plan 802 (450)",
                            [](data::Database& db) {
                                planAccounts(db);
                                planLine(db, 100, 801, "51", "200");
                                planLine(db, 101, 801, "52", "100");
                                planLine(db, 102, 802, "53", "900");
                                for (int takno = 1; takno <= 3; ++takno) instalment(db, 801, takno, "100", takno == 1 ? 240 : 0);
                                for (int takno = 1; takno <= 2; ++takno) instalment(db, 802, takno, "450", takno == 1 ? 240 : 0);
                                collectInstalment(db, 240, "550", 640);
                            },
                            20,
                            {"121.05.01.01 66,67", "121.05.02.01 33,33", "121.05.03.01 450,00"}});
}

// Amounts held to four decimals (an instalment of 1.100 over twelve, a VAT
// product): accounting takes them to the kuruş in every variant, the
// kuruş the shares lose riding on the largest.
TEST(TransferProbe, FourDecimalAmountsAreBookedToTheKurus) {
    const BookedCase cases[] = {
        {"an instalment of 91,6667",
         [](data::Database& db) {
             planAccounts(db);
             planLine(db, 100, 801, "51", "700");
             planLine(db, 101, 801, "52", "400");
             instalment(db, 801, 1, "91.6667", 240);
             collectInstalment(db, 240, "91.6667", 640);
         },
         20,
         {"121.05.01.01 58,34", "121.05.02.01 33,33"},
         false},
        {"VAT of 1,8018 on a water line",
         [](data::Database& db) {
             collect(db, 260, "N", "11.8118", 660, "N", "2026-12-23");
             paidLine(db, 130, 260, "2026", "01", "10.01", "1.8018");
         },
         23,
         {"391.01 1,80", "600.01.01.01 10,01"},
         false},
        {"one collection of 0,01 on two lines of half a kuruş",
         [](data::Database& db) {
             exec(db, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD) VALUES ('1','02','Su Bakim','600.01.01.02')");
             collect(db, 213, "N", "0.01", 613, "N", "2026-12-15");
             paidLine(db, 12, 213, "2026", "01", "0.005");
             paidLine(db, 13, 213, "2026", "02", "0.005");
         },
         15,
         {"600.01.01.02 0,01"},
         false},
    };
    for (const BookedCase& c : cases) expectEachVariantBooks(c);
}

// Refusals before anything is written: both databases stay as they were.
TEST(TransferProbe, RefusalsWriteNothing) {
    struct Case {
        const char* why;
        std::function<void(data::Database&)> fill;
        std::function<void(TransferRequest&)> change;
        int day;
        const char* message;
    };
    const Case cases[] = {
        {"card money, card account of spaces", {}, [](TransferRequest& r) { r.choices.cardAccount = "   "; }, 13,
         kBadCardAccount},
        {"bank account of spaces", {}, [](TransferRequest& r) { r.choices.bankAccount = "   "; }, 13,
         kBadBankAccount},
        {"bank account unknown", {}, [](TransferRequest& r) { r.choices.bankAccount = "102.99.99"; }, 13,
         kBadBankAccount},
        {"refunds a kuruş above the cash",
         [](data::Database& db) {
             collect(db, 270, "N", "20", 670, "N", "2026-12-22");
             paidLine(db, 140, 270, "2026", "01", "20");
             refund(db, 2, "20.01", "2026-12-22");
         },
         {}, 22, kRefundsAboveCollections},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TransferDatabases d;
        if (c.fill) c.fill(d.main.db());
        TransferRequest r = requestFor(d.main.db(), openDay(c.day));
        if (c.change) c.change(r);
        const std::string before = booked(d);
        EXPECT_EQ(refusalOf([&] { (void)transferCollections(d.main.db(), d.accounting.db(), r); }),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(booked(d), before);
    }
}

// The bank account as the choice list gives it, with a space around it:
// the transfer books the bank's code or refuses it, never fails on it.
TEST(TransferProbe, ABankAccountWithSpacesAroundIt) {
    for (const char* bank : {" 102.01.01", "102.01.01 "}) {
        SCOPED_TRACE(bank);
        TransferDatabases d;
        TransferRequest r = requestFor(d.main.db(), openDay());
        r.choices.bankAccount = QString::fromLatin1(bank);
        const std::string before = booked(d);
        QString refused;
        try {
            refused = refusalOf([&] { (void)transferCollections(d.main.db(), d.accounting.db(), r); });
        } catch (const data::DbError& e) {
            ADD_FAILURE() << "failed: " << e.what();
            continue;
        }
        if (!refused.isEmpty()) {
            EXPECT_EQ(refused, QString::fromUtf8(kBadBankAccount));
            EXPECT_EQ(booked(d), before);
        } else {
            expectConsistent(d);
            EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM MUHHAR WHERE HKOD='102.01.01'"), 1);
        }
    }
}

// Refunds as large as the cash: the bank gets nothing, the card its money,
// and the books still hold.
TEST(TransferProbe, RefundsEqualToTheCashLeaveTheBankNothing) {
    for (Variant variant : kVariants) {
        SCOPED_TRACE(static_cast<int>(variant));
        TransferDatabases d;
        collect(d.main.db(), 270, "N", "20", 670, "N", "2026-12-22");
        paidLine(d.main.db(), 140, 270, "2026", "01", "20");
        collect(d.main.db(), 271, "K", "50", 671, "N", "2026-12-22");
        paidLine(d.main.db(), 141, 271, "2026", "01", "50");
        refund(d.main.db(), 2, "20", "2026-12-22");
        const TransferOutcome out =
            transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(22), variant));
        EXPECT_TRUE(out.bank.isZero());
        EXPECT_EQ(moneyOf(d.accounting.db(), "SELECT SUM(BORC) FROM MUHHAR WHERE KAYNO=:K AND HKOD='108.02.01'",
                          out.KAYNO),
                  m("50"));
        expectBookedToTheKurus(d, out);
        expectConsistent(d);
    }
}

// One day split by revenue type, and by receipts: every collection is booked
// once, the refund with the type that counts it.
TEST(TransferProbe, ADaySplitByTypeOrReceiptsIsBookedOnce) {
    struct Case {
        const char* why;
        std::vector<std::function<void(Selection&)>> parts;
    };
    const auto type = [](const char* t) { return [t](Selection& s) { s.revenueType = t; }; };
    const auto receipts = [](int from, int to) {
        return [from, to](Selection& s) {
            s.type = ReportType::ReceiptRange;
            s.number1 = from;
            s.number2 = to;
        };
    };
    const Case cases[] = {
        {"by type", {type("2"), type("6"), type("1")}},
        {"by receipts", {receipts(620, 621), receipts(622, 623)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TransferDatabases d;
        insertMixedDay(d.main.db());
        refund(d.main.db(), 2, "15", "2026-12-16");
        for (const auto& part : c.parts) {
            Selection s = openDay(16);
            part(s);
            const TransferOutcome out = transferCollections(d.main.db(), d.accounting.db(),
                                                            requestFor(d.main.db(), s, Variant::Merged));
            expectBookedToTheKurus(d, out);
        }
        EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE TARIH='2026-12-16' AND IRSNO IS NULL"), 0);
        EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IADEIRS WHERE ODENO=2"), 1);
        EXPECT_EQ(moneyOf(d.main.db(), "SELECT SUM(TUTAR) FROM IRSALIYE"), m("890"));
        expectConsistent(d);
    }
}

// The instalment collection of the mixed day changed at another desk after
// the summary was shown: the transfer refuses and writes nothing; a summary
// taken again transfers.
TEST(TransferProbe, AnInstalmentChangedAfterTheSummaryIsRefused) {
    struct Case {
        const char* why;
        std::vector<std::string> change;
    };
    const Case cases[] = {
        {"another instalment recorded",
         {"UPDATE TAKSIT SET THSFISNO=224 WHERE TAKFISNO=700 AND TAKNO=2",
          "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ)"
          " VALUES ('2',9001,224,'2026-12-16',11,'N',1,'A',1,100,624,'T',624,'E')"}},
        {"the instalment cancelled",
         {"UPDATE TAKSIT SET THSFISNO=0 WHERE THSFISNO=220",
          "UPDATE TAHSIL SET THSTUR='İ',ACIK='İPTAL',TUTAR=0 WHERE THSFISNO=220"}},
        {"its amount changed", {"UPDATE TAHSIL SET TUTAR=120 WHERE THSFISNO=220"}},
        {"paid in cash instead of card", {"UPDATE TAHSIL SET ODTUR='N' WHERE THSFISNO=220"}},
        {"its plan's lines changed", {"UPDATE THKTHS SET TUTAR=150 WHERE HARNO=21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TransferDatabases d;
        insertMixedDay(d.main.db());
        const TransferRequest shown = requestFor(d.main.db(), openDay(16));
        {
            data::Database otherDesk = d.main.attachAgain();
            for (const std::string& sql : c.change) exec(otherDesk, sql);
        }
        const std::string before = booked(d);
        EXPECT_EQ(refusalOf([&] { (void)transferCollections(d.main.db(), d.accounting.db(), shown); }),
                  QString::fromUtf8(kSummaryChanged));
        EXPECT_EQ(booked(d), before);
        const TransferOutcome out =
            transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(16)));
        expectBookedToTheKurus(d, out);
        expectConsistent(d);
    }
}

// ---------------------------------------------------------------------------
// A transfer cut between its two phases: it marked the 13th, locked the
// bank for its note and wrote its voucher, then its program was gone.

void cutTransferOfThe13th(TransferDatabases& d) {
    data::Database mainDesk = d.main.attachAgain();
    data::Database accDesk = d.accounting.attachAgain();
    data::DistributedTransaction cut(accDesk, mainDesk);
    for (const char* sql :
         {"INSERT INTO YEVMIYE (KAYNO,YEVNO,FISTUR,MTUR,TAH,YIL) VALUES (900,900,'M','T',414,'2026')",
          "UPDATE BANKA SET BANKOD=BANKOD WHERE YIL='2026' AND HESKOD='102.01.01'",
          "INSERT INTO TESMUZ (TESNO,KAYNO,TUTAR,BANKOD,SIRNO,YIL) VALUES (900,900,364,'01',1,'2026')"}) {
        data::executeImmediate(cut.side(0), sql);
    }
    for (const char* sql : {"UPDATE TAHSIL SET IRSNO=900 WHERE TARIH='2026-12-13'",
                            "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (1,900)",
                            "INSERT INTO IRSALIYE (IRSNO,YIL,IRTUR,TUTAR,YEVKAYNO) VALUES (900,'2026','2',414,900)"}) {
        data::executeImmediate(cut.side(1), sql);
    }
    cut.prepare();
}

// What a transfer met: "" when it went through, the refusal, or the
// trouble's words of a database error.
QString outcomeOf(TransferDatabases& d, const TransferRequest& r) {
    try {
        return refusalOf([&] { (void)transferCollections(d.main.db(), d.accounting.db(), r); });
    } catch (const data::DbError& e) {
        return data::troubleWords(data::troubleOf(e));
    }
}

TEST(TransferProbe, ATransferInLimboMeetsTheNextDesk) {
    TransferDatabases d;
    insertMixedDay(d.main.db());
    const TransferRequest the13th = requestFor(d.main.db(), openDay(13));
    const TransferRequest the16th = requestFor(d.main.db(), openDay(16));
    cutTransferOfThe13th(d);
    ASSERT_EQ(data::limboTransactions(d.main.db()).size(), 1u);
    const std::string before = booked(d);
    // The same collections: a write to the rows in limbo, in the cashier's words.
    EXPECT_EQ(outcomeOf(d, the13th), QString::fromUtf8(data::kInLimboMessage));
    EXPECT_EQ(booked(d), before);
    // Other collections to the same bank: through, or stopped the same way.
    const QString other = outcomeOf(d, the16th);
    EXPECT_TRUE(other.isEmpty() || other == QString::fromUtf8(data::kInLimboMessage)) << other.toStdString();
    if (!other.isEmpty()) {
        EXPECT_EQ(booked(d), before);
    }
    const data::LimboOutcome settled = data::resolveLimbo(d.accounting.db(), d.main.db());
    EXPECT_EQ(settled.unresolved, 0);
    EXPECT_TRUE(data::limboTransactions(d.main.db()).empty());
    EXPECT_TRUE(data::limboTransactions(d.accounting.db()).empty());
    // Settled: the 13th is booked once, the 16th goes through now.
    EXPECT_EQ(outcomeOf(d, requestFor(d.main.db(), openDay(13))), QString::fromUtf8(kNothingOpen));
    if (!other.isEmpty()) {
        EXPECT_EQ(outcomeOf(d, requestFor(d.main.db(), openDay(16))), QString());
    }
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM TESMUZ WHERE BANKOD='01'"),
              countOf(d.accounting.db(), "SELECT COUNT(DISTINCT SIRNO) FROM TESMUZ WHERE BANKOD='01'"));
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO IS NULL OR IRSNO=0"), 0);
}

}  // namespace
}  // namespace mrx::accounting::test
