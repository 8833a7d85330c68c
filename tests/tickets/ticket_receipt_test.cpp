// The ticket receipt and the detail's reprint, compared as page text.

#include <gtest/gtest.h>

#include <set>

#include "tickets/ticket_fixture.h"

namespace mrx::tickets::test {
namespace {

using TicketReceiptTest = TicketTest;

// For HARNO 101-106 and 201-202, the grouped page totals 6 × 50,00 + 2 × 20,00 = 340,00. Each
// kind's ranges run on as text and wrap at 60 characters: five "(1000-1099)"-wide ranges take 55,
// and "(1500" fills the line to 60, so "-1599)" starts the next one.
constexpr const char* kGrouped = R"(
                                        1234
                                        14.03.2026
  31        Ayşe Biletçi

  Havuz Bileti                                                    40,00
  (500-549)(550-599)

  Otobüs Bileti                                                  300,00
  (1000-1099)(1100-1199)(1200-1299)(1300-1399)(1400-1499)(1500
  -1599)

  Veznedar Bir                                                   340,00
  ÜçyüzKırk.TL
  Bilet bedeli tahsil edilmiştir.


                                        1234
                                        14.03.2026
  31        Ayşe Biletçi

  Havuz Bileti                                                    40,00
  (500-549)(550-599)

  Otobüs Bileti                                                  300,00
  (1000-1099)(1100-1199)(1200-1299)(1300-1399)(1400-1499)(1500
  -1599)

  Veznedar Bir                                                   340,00
  ÜçyüzKırk.TL
  Bilet bedeli tahsil edilmiştir.
)";

constexpr const char* kUngrouped = R"(
                                        1234
                                        14.03.2026
  31        Ayşe Biletçi

  500/549 Havuz Bileti                                            20,00
  1000/1099 Otobüs Bileti                                         50,00
  1100/1199 Otobüs Bileti                                         50,00




  Veznedar Bir                                                   120,00
  YüzYirmi.TL
  Bilet bedeli tahsil edilmiştir.


                                        1234
                                        14.03.2026
  31        Ayşe Biletçi

  500/549 Havuz Bileti                                            20,00
  1000/1099 Otobüs Bileti                                         50,00
  1100/1199 Otobüs Bileti                                         50,00




  Veznedar Bir                                                   120,00
  YüzYirmi.TL
  Bilet bedeli tahsil edilmiştir.
)";

// Voucher 901 grouped, both copies.
constexpr const char* kReprint = R"(
                                        77
                                        11.02.2026
  32        Mehmet Satıcı

  Müze Bileti                                                     15,00
  (200-209)





  Veznedar Bir                                                    15,00
  OnBeş.TL
  Bilet bedeli tahsil edilmiştir.


                                        77
                                        11.02.2026
  32        Mehmet Satıcı

  Müze Bileti                                                     15,00
  (200-209)





  Veznedar Bir                                                    15,00
  OnBeş.TL
  Bilet bedeli tahsil edilmiştir.
)";

// Expects exactly one sheet. With none, it returns an empty string so the page comparison fails
// rather than calling front() on an empty list.
QString pageOf(const TicketReceipt& r) {
    EXPECT_EQ(r.sheets.size(), 1U);
    return r.sheets.empty() ? QString() : r.sheets.front().toText();
}

struct ReceiptCase {
    const char* name;
    // The HARNO values to select on payer 31's work rows.
    std::set<int> chosen;
    bool grouped;
    const char* page;
};

// Lets gtest print a failing case by its name instead of raw bytes.
void PrintTo(const ReceiptCase& c, std::ostream* os) { *os << c.name; }

class ReceiptPages : public TicketTest, public testing::WithParamInterface<ReceiptCase> {};

TEST_P(ReceiptPages, BothCopiesAsText) {
    const ReceiptCase& c = GetParam();
    CollectionWork work(session, 7001, 31);
    // toggle takes BKOD and BASNO, so the row's HARNO decides whether it is chosen and its code
    // and first ticket select it.
    for (const WorkRow& r : work.rows()) {
        if (c.chosen.count(r.HARNO) > 0) work.toggle(r.BKOD, r.BASNO);
    }
    // The receipt number 1234 and the date 14.03.2026 passed here are what the first two lines of
    // each expected copy show.
    const TicketReceipt receipt = collectionReceipt(
        session.IBTransaction1(), work.KAYNO(), c.grouped,
        {QStringLiteral("1234"), QDate(2026, 3, 14), 31, work.payerName(), QStringLiteral("Veznedar Bir")});
    EXPECT_EQ(pageOf(receipt), QString::fromUtf8(c.page));
    // The size 9 comes from FNTSIZE in the fixture layout.
    EXPECT_EQ(receipt.font, (print::PageFont{9, true, false}));
}

// The lambda names each instance after its case, for example ReceiptPages/Cases/Ungrouped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptPages,
    testing::Values(
        ReceiptCase{"Ungrouped", {101, 102, 201}, false, kUngrouped},
        ReceiptCase{"GroupedWithRangesOverSixtyCharacters", {101, 102, 103, 104, 105, 106, 201, 202}, true, kGrouped}),
    [](const testing::TestParamInfo<ReceiptCase>& p) { return std::string(p.param.name); });

// Voucher 901 shares receipt number 77 with voucher 900: its reprint shows
// its own range only.
TEST_F(TicketReceiptTest, TheReprintReadsThisVouchersLinesOnly) {
    // Voucher 901 was recorded with receipt 77 and USRNO 1, which is where the receipt number and
    // the issuer name "Veznedar Bir" come from.
    const VoucherDetail d = readDetail(session.IBTransaction1(), 901);
    EXPECT_EQ(d.MAKNO, 77);
    EXPECT_EQ(d.ADSOY, QStringLiteral("Mehmet Satıcı"));
    EXPECT_EQ(d.Tahsildar, QStringLiteral("Veznedar Bir"));
    // 1500 kuruş is 15,00, the single museum range of HARNO 302.
    EXPECT_EQ(d.TUTAR, Money::fromKurus(1500));
    ASSERT_EQ(d.ranges.size(), 1U);
    // HARNO 302 holds tickets 200-209; voucher 900's range 100-109 must not appear, even though it
    // shares receipt 77.
    EXPECT_EQ(d.ranges[0].BLTNO, QStringLiteral("200-209"));
    EXPECT_EQ(pageOf(reprint(session.IBTransaction1(), d)), QString::fromUtf8(kReprint));
}

}  // namespace
}  // namespace mrx::tickets::test
