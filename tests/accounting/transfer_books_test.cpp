// What accounting holds after a transfer, line by line, for each variant:
// literal vouchers over the fixture's days, so that a fault in building the
// voucher shows here and is not built into the expectation.

#include <gtest/gtest.h>

#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;

struct VariantCase {
    Variant variant;
    QStringList lines;
    const char* TAH;
};

void expectBooked(int day, const VariantCase& c, const char* bank, int marked,
                  const std::function<void(data::Database&)>& fill = {}) {
    SCOPED_TRACE(static_cast<int>(c.variant));
    TransferDatabases d;
    if (fill) fill(d.main.db());
    const TransferOutcome out =
        transferCollections(d.main.db(), d.accounting.db(), requestFor(d.main.db(), openDay(day), c.variant));
    EXPECT_EQ(writtenLines(d.accounting.db(), out.KAYNO), c.lines);
    EXPECT_EQ(moneyOf(d.accounting.db(), "SELECT TAH FROM YEVMIYE WHERE KAYNO=:K", out.KAYNO), m(c.TAH));
    EXPECT_EQ(out.bank, m(bank));
    EXPECT_EQ(moneyOf(d.accounting.db(), "SELECT TUTAR FROM TESMUZ WHERE KAYNO=:K", out.KAYNO), m(bank));
    EXPECT_EQ(out.marked, marked);
    expectConsistent(d);
}

// The 13th: earlier-years water with VAT and surcharge, a card payment, an
// instalment without plan lines (on the type's first code), a cash refund.
TEST(TransferBooks, TheWaterDayInEachVariant) {
    const QStringList tail = {"330.99 B 20,00", "102.01.01 B 364,00", "108.02.01 B 30,00", "100 B 364,00",
                              "100 A 364,00", "108.01 B 364,00", "108.01 A 364,00"};
    const VariantCase cases[] = {
        {Variant::LineByLine,
         QStringList{"121.01.01.01 A 100,00", "600.01.01.01 A 200,00", "391.01 A 54,00", "600.05.03.04.01 A 10,00",
                     "121.01.01.01 A 50,00"} +
             tail +
             QStringList{"800.01.01.01 A 100,00", "800.01.01.01 A 200,00", "800.05.03.04.01 A 10,00",
                         "800.01.01.01 A 50,00", "805 B 360,00"},
         "414"},
        {Variant::Grouped,
         // The working year before earlier years; the instalment is of the working year; the
         // surcharge's memo on the surcharge's own account.
         QStringList{"121.01.01.01 A 50,00", "600.01.01.01 A 200,00", "121.01.01.01 A 100,00", "391.01 A 54,00",
                     "600.05.03.04.01 A 10,00"} +
             tail + QStringList{"800.01.01.01 A 250,00", "800.01.01.01 A 100,00", "800.05.03.04.01 A 10,00",
                                "805 B 360,00"},
         "414"},
        {Variant::Merged,
         QStringList{"121.01.01.01 A 150,00", "600.01.01.01 A 200,00", "391.01 A 54,00", "600.05.03.04.01 A 10,00"} +
             tail +
             QStringList{"800.01.01.01 A 150,00", "800.01.01.01 A 200,00", "800.05.03.04.01 A 10,00",
                         "805 B 360,00"},
         "364"},
    };
    for (const VariantCase& c : cases) expectBooked(13, c, "364", 4);
}

// The 16th: an instalment paid by card goes to its plan's own accounts in
// proportion (the rest to the largest), never to the type's "00"; the set-off
// deposit is a debit on its account; the general voucher with the water
// voucher's number is booked on its own account; the card money is card.
TEST(TransferBooks, TheMixedDayInEachVariant) {
    const QStringList tail = {"102.01.01 B 790,00", "108.02.01 B 100,00", "100 B 790,00", "100 A 790,00",
                              "108.01 B 790,00", "108.01 A 790,00"};
    const VariantCase cases[] = {
        {Variant::LineByLine,
         QStringList{"600.01.01.01 A 1.050,00", "330.02.01 B 300,00", "600.01.02 A 40,00", "121.01.04 A 66,67",
                     "121.01.05 A 33,33"} +
             tail +
             QStringList{"800.01.01.01 A 1.050,00", "800.01.02 A 40,00", "800.01.04 A 66,67", "800.01.05 A 33,33",
                         "805 B 1.190,00"},
         "890"},
        {Variant::Grouped,
         QStringList{"330.02.01 B 300,00", "600.01.01.01 A 1.050,00", "600.01.02 A 40,00", "121.01.04 A 66,67",
                     "121.01.05 A 33,33"} +
             tail +
             QStringList{"800.01.01.01 A 1.050,00", "800.01.02 A 40,00", "800.01.04 A 66,67", "800.01.05 A 33,33",
                         "805 B 1.190,00"},
         "890"},
        {Variant::Merged,
         QStringList{"121.01.04 A 66,67", "121.01.05 A 33,33", "330.02.01 B 300,00", "600.01.01.01 A 1.050,00",
                     "600.01.02 A 40,00"} +
             tail +
             QStringList{"800.01.04 A 66,67", "800.01.05 A 33,33", "800.01.01.01 A 1.050,00", "800.01.02 A 40,00",
                         "805 B 1.190,00"},
         "790"},
    };
    for (const VariantCase& c : cases) expectBooked(16, c, "790", 4, insertMixedDay);
}

}  // namespace
}  // namespace mrx::accounting::test
