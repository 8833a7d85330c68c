// Rules of the collection screen's small dialogs that need no widget.

#include "dialog_fixture.h"

#include "support/amount_texts.h"
#include "support/qt_print.h"

namespace mrx::desk {
namespace {

using test::lira;

// The cases show that lira counts hundredths and fromUnits ten-thousandths: lira(15050) is 150,50
// and prints as 150,5, and fromUnits(1) prints as 0,0001; the sign is kept and zero prints as
// plain 0.
TEST(CollectionDialogs, PlainAmountDropsTrailingZeros) {
    const std::pair<Money, const char*> cases[] = {
        {Money{}, "0"},
        {lira(15050), "150,5"},
        {lira(1200), "12"},
        {lira(123456), "1234,56"},  // never grouped
        {Money::fromUnits(1), "0,0001"},
        {lira(-320), "-3,2"},
    };
    // Streaming the expected text into the failure message names the case that broke.
    for (const auto& [amount, text] : cases) EXPECT_EQ(plainAmount(amount), QString::fromUtf8(text)) << text;
}

// Each text of the shared amount table gets its expected result from its own fields: a blank text
// gives zero, a non-negative unit count gives that amount, and an unreadable or negative text
// leaves expected empty, so amountToCollect must refuse it with nullopt.
TEST(CollectionDialogs, AmountToCollectRefusesWhatIsNoAmount) {
    for (const mrx::test::AmountText& t : mrx::test::amountTexts()) {
        std::optional<Money> expected;
        if (mrx::test::isBlankText(t.text)) {
            expected = Money{};  // a cleared box collects everything picked
        } else if (t.units && *t.units >= 0) {  // nothing is collected below zero
            expected = Money::fromUnits(*t.units);
        }
        EXPECT_EQ(amountToCollect(QString::fromUtf8(t.text)), expected) << '"' << t.text << "\": " << t.why;
    }
}

// Only the amount box looks at what it already holds; the surcharge and deposit boxes judge the
// key alone, so the same key can be taken by one box and refused by another, as the comma is.
TEST(CollectionDialogs, BoxesTakeTheirKeys) {
    struct Case {
        const char* box;
        char key;
        bool amount, surcharge, deposit;
    };
    const Case cases[] = {
        {"", '5', true, true, true},
        {"0", '5', true, true, true},
        {"", ',', false, true, false},
        {"0", ',', false, true, false},
        {"1", ',', true, true, false},   // after the first digit anything goes
        {"1", 'a', true, false, false},
        {"", 'a', false, false, false},
        {"0", '\b', false, true, true},
        {"10", '\b', true, true, true},
        {"00", '-', true, false, false},  // only a lone "0" counts as blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " + " + c.key);
        const QChar key = QLatin1Char(c.key);
        EXPECT_EQ(amountBoxTakes(QString::fromLatin1(c.box), key), c.amount);
        EXPECT_EQ(surchargeBoxTakes(key), c.surcharge);
        EXPECT_EQ(depositBoxTakes(key), c.deposit);
    }
}

// A positive amount is shown grouped and with two decimals, unlike plainAmount; zero and a
// negative amount hide the label and leave its text at "0".
TEST(CollectionDialogs, AmountToCollectLabelShowsOnlyAPositiveAmount) {
    const AmountToCollectLabel set = amountToCollectLabel(lira(123450));
    EXPECT_TRUE(set.visible);
    EXPECT_EQ(set.text, "1.234,50");
    for (const Money none : {Money{}, lira(-1)}) {
        const AmountToCollectLabel hidden = amountToCollectLabel(none);
        EXPECT_FALSE(hidden.visible);
        EXPECT_EQ(hidden.text, "0");
    }
}

TEST(CollectionDialogs, DepositOfferedOnlyWhenChangingWithALaterPaymentType) {
    struct Case {
        bool changing;
        int paymentType;
        bool offered;
    };
    const Case cases[] = {
        {true, 3, true},  // "Mahsup"
        {true, 7, true},
        {true, 2, false},  // "Banka"
        {false, 3, false},
        {false, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(depositOffered(c.changing, c.paymentType), c.offered) << c.changing << " " << c.paymentType;
    }
}

// The deposit is kept when it reaches the grand total and refused with nullopt otherwise: 99,99
// against 100,00 falls short.
TEST(CollectionDialogs, DepositMustCoverTheVoucher) {
    struct Case {
        Money grandTotal, deposit;
        std::optional<Money> kept;
    };
    const Case cases[] = {
        {lira(10000), lira(10000), lira(10000)},
        {lira(10000), lira(15000), lira(15000)},
        {lira(10000), lira(9999), std::nullopt},
        {lira(-500), Money{}, Money{}},  // a negative voucher is covered by nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(acceptedDeposit(c.grandTotal, c.deposit), c.kept) << formatMoney(c.deposit).toStdString();
    }
}

class DepositQueryTest : public test::DialogTest {};

// The expected sums come from rows that the DialogTest fixture's session holds; an argument with
// no such rows yields zero Money rather than an error.
TEST_F(DepositQueryTest, PreviousDepositsAreOpenMinusClosed) {
    data::Transaction& tr = session.IBTransaction1();
    EXPECT_EQ(previousDeposits(tr, 7), lira(12000));
    EXPECT_EQ(previousDeposits(tr, 8), lira(50000));
    EXPECT_EQ(previousDeposits(tr, 0), Money{});  // none at all
}

}  // namespace
}  // namespace mrx::desk
