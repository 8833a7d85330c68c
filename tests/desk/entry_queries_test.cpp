/*
 * Exercises EntryQueries, which is built for each case from a transaction, an EntryConfig (APTUR,
 * BORCGEC and the two primary-key index names read through the fixture) and surcharge rules loaded
 * once per test. The tests cover quick search, open vouchers and their due states, subscribers,
 * debt totals with and without surcharges, forced index plans, instalment and enforcement debt,
 * collections, hand-over values and details. Every expectation is worked from the fixture rows on
 * its fixed clock. Money::fromUnits counts ten-thousandths of a lira.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "desk/entry/entry_queries.h"
#include "entry_fixture.h"

namespace mrx::desk::test {
namespace {

using namespace std::string_literals;

class EntryQueriesTest : public EntryFixture {};

// One row of the quick-search table; field picks bySubscriber, byRegistry or byIdentity.
struct SearchCase {
    const char* name;
    const char* aptur;
    int field;  // 1 subscriber number, 2 registry number, 3 identity number
    const char* value;
    int movesTo;  // 0: the list stays
    // Expected MUKNO, set only for subscriber searches in water mode.
    int mukno;
    const char* message;
    std::vector<int> candidates;
};

TEST_F(EntryQueriesTest, QuickSearchTable) {
    // In mode "1", field 1 looks up a subscriber and moves to its record even when it gives the
    // no-debt message (7002, 7003); in other modes it looks up voucher MUKNO, and 777, found under
    // two records, returns candidates and no move.
    const std::vector<SearchCase> cases = {
        {"subscriber with debt", "1", 1, "7001", kWaterRecord, 7001, "", {}},
        {"subscriber without open lines", "1", 1, "7002", kWaterRecord, 7002, "Abonenin Borcu Bulunmamaktadır.", {}},
        {"subscriber without any accrual", "1", 1, "7003", kWaterRecord, 7003, "Abonenin Borcu Bulunmamaktadır.", {}},
        {"unknown subscriber", "1", 1, "7999", 0, 0, "Abone Bulunamadı", {}},
        {"number under no record", "0", 1, "12345", 0, 0, "", {}},
        // Several vouchers of one record still make one record.
        {"number under one record", "0", 1, "55", kRecord, 0, "", {}},
        {"number under two records", "0", 1, "777", 0, 0, "", {kRecord, kOther}},
        {"property mode searches the registry too", "2", 1, "56", kRecord, 0, "", {}},
        {"registry number", "0", 2, "9002", kOther, 0, "", {}},
        {"unknown registry number", "0", 2, "9555", 0, 0, "", {}},
        {"identity number", "0", 3, "33333333330", kWaterRecord, 0, "", {}},
        {"unknown identity number", "0", 3, "44444444440", 0, 0, "", {}},
    };
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case because APTUR changes from case to case.
        EntryQueries q(tr, config(tr, c.aptur), r);
        const QString value = QString::fromLatin1(c.value);
        const QuickSearchResult res = c.field == 1   ? q.bySubscriber(value.toInt())
                                      : c.field == 2 ? q.byRegistry(value.toInt())
                                                     : q.byIdentity(value);
        EXPECT_EQ(res.TEKSICNO.value_or(0), c.movesTo);
        EXPECT_EQ(res.MUKNO, c.mukno);
        EXPECT_EQ(res.message, QString::fromUtf8(c.message));
        std::vector<int> numbers;
        for (const Candidate& cand : res.candidates) numbers.push_back(cand.TEKSICNO);
        EXPECT_EQ(numbers, c.candidates);
    }
}

// Candidates come in record order, so the second is 9002 with its names.
TEST_F(EntryQueriesTest, CandidatesCarryTheirNames) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries q(tr, config(tr, "0"), r);
    const QuickSearchResult res = q.bySubscriber(777);
    ASSERT_EQ(res.candidates.size(), 2U);
    EXPECT_EQ(res.candidates[1].ADI, "Mehmet");
    EXPECT_EQ(res.candidates[1].SOYADI, "Kaya");
}

// Only the fields compared for the list; the defaulted == and PrintTo make a whole list comparable
// and readable on failure.
struct VoucherView {
    QString TUR;
    int MUKNO;
    int THKFISNO;
    Money TUT;
    QString vadeDur;
    friend bool operator==(const VoucherView&, const VoucherView&) = default;
};

void PrintTo(const VoucherView& v, std::ostream* os) {
    *os << v.TUR.toStdString() << "/" << v.MUKNO << "/" << v.THKFISNO << " " << formatMoney(v.TUT).toStdString()
        << " '" << v.vadeDur.toStdString() << "'";
}

std::vector<VoucherView> view(const std::vector<OpenVoucher>& list) {
    std::vector<VoucherView> out;
    for (const OpenVoucher& v : list) out.push_back({v.TUR, v.MUKNO, v.THKFISNO, v.TUT, v.vadeDur});
    return out;
}

TEST_F(EntryQueriesTest, OpenVouchersWithTheirDueStateFromTheFirstLineByReceiptNumber) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries q(tr, config(tr, "0"), r);
    // The state comes from each voucher's first line by receipt number: 102 carries TAKFISNO, 101
    // ICRANO, and 105's line a MAKNO although THSFISNO is 0. Voucher 108 is left out as fully
    // paid, and 9002's voucher under 777 is not listed.
    const std::vector<VoucherView> expected = {
        {"2", 56, 102, Money::fromLira(40), "Taksit"},
        {"6", 55, 100, Money::fromLira(168), "V.Geçmiş"},
        {"6", 55, 101, Money::fromLira(30), "İcra"},
        {"6", 55, 104, Money::fromLira(10), ""},
        {"6", 55, 105, Money::fromLira(20), "Ödendi"},
        {"6", 55, 107, Money::fromLira(-5), "V.Geçmiş"},  // listed although nothing is owed
        {"6", 55, 109, Money::fromLira(60), ""},          // no due date of its own
        {"6", 777, 106, Money::fromLira(15), ""},         // the paid line comes later by receipt number
    };
    EXPECT_EQ(view(q.openVouchers(kRecord, 0, now())), expected);
    const std::vector<OpenVoucher> vouchers = q.openVouchers(kRecord, 0, now());
    // vouchers[2] is voucher 101, whose IRSNO comes from its TAHAK row.
    EXPECT_EQ(vouchers[2].IRSNO, 4);
    EXPECT_EQ(vouchers[1].TARIH, QDate(2026, 1, 1));
    EXPECT_EQ(vouchers[1].ACIK, "Temizlik 2026");
}

TEST_F(EntryQueriesTest, WaterModeShowsTheChosenSubscribersWaterVouchersOnly) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries q(tr, config(tr, "1"), r);
    // 295000 is the line's 25 plus 4,5 VAT; the record's type '6' voucher 302 is not listed in
    // water mode.
    const std::vector<VoucherView> expected = {{"1", 7001, 300, Money::fromUnits(295000), "V.Geçmiş"}};
    EXPECT_EQ(view(q.openVouchers(kWaterRecord, 7001, now())), expected);
    // 7002 has only paid lines, so nothing is open.
    EXPECT_TRUE(q.openVouchers(kWaterRecord, 7002, now()).empty());
}

TEST_F(EntryQueriesTest, SubscribersOfTheRecord) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    using Row = std::tuple<QString, int, QString>;
    const auto list = [&](const char* aptur, int record) {
        EntryQueries q(tr, config(tr, aptur), r);
        std::vector<Row> out;
        for (const Subscriber& s : q.subscribers(record)) out.emplace_back(s.TUR, s.MUKNO, s.ACIKLAMA);
        return out;
    };
    // In registry mode each distinct TUR and MUKNO of the record's vouchers appears once, with an
    // empty ACIKLAMA.
    const std::vector<Row> registry = {{"2", 56, ""}, {"6", 55, ""}, {"6", 777, ""}};
    EXPECT_EQ(list("0", kRecord), registry);
    // Each subscription once, with the revenue type of its own accruals; the
    // record's cleaning-tax accrual does not add rows.
    const std::vector<Row> water = {{"1", 7001, "(A) Normal"}, {"1", 7002, "(K) "}, {"", 7003, "() "}};
    EXPECT_EQ(list("1", kWaterRecord), water);
}

// The surcharges of record 9001 on the fixture's clock (15.03.2026 10:00),
// all on the fixed-rate account (0,75 % a whole average month), worked by
// hand: 118,00 due 14.01. (60 days: 1 month) 0,885 -> 0,89; 30,00 due Sunday
// 01.02. (Monday 02.02., 41 days: 1 month) 0,225 -> 0,23; 60,00 due from its
// voucher date 10.02. (33 days: 1 month) 0,45. The overdue property line's
// account bears none.
const Money kSurcharges = Money::fromKurus(89 + 23 + 45);

TEST_F(EntryQueriesTest, DebtTotalsWithAndWithoutSurchargesAndPlans) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    // Open positive lines: 118 + 50 + 30 + 40 + 10 + 20 + 15 + 60.
    const Money debt = Money::fromLira(343);
    // 343 + 1,57 gives 344,57.
    const Money withSurcharge = debt + kSurcharges;
    struct Case {
        const char* name;
        EntryConfig cfg;
        bool onDemand;
        Money stgec;
    };
    // BORCGEC "E" always adds surcharges, while "H" adds them only on demand; missing index names
    // leave the totals unchanged.
    const std::vector<Case> cases = {
        {"BORCGEC E", config(tr, "0", "E"), false, withSurcharge},
        {"BORCGEC H", config(tr, "0", "H"), false, debt},
        {"BORCGEC H, on demand", config(tr, "0", "H"), true, withSurcharge},
        {"no index names: plans left out", {"0", "E", "", ""}, false, withSurcharge},
        {"one index name missing", {"0", "E", config(tr, "0").THKTHSPK, ""}, false, withSurcharge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryQueries q(tr, c.cfg, r);
        // STTHK is the plain debt in every case; only STGEC follows the setting.
        const DebtTotals totals = q.debtTotals(kRecord, 0, now(), c.onDemand);
        EXPECT_EQ(totals.STTHK, debt);
        EXPECT_EQ(totals.STGEC, c.stgec);
        // The voucher list keeps all 8 rows whatever the configuration.
        EXPECT_EQ(q.openVouchers(kRecord, 0, now()).size(), 8U);
    }
}

// An index name the database does not know fails every query that forces
// a plan: the plans are really there.
TEST_F(EntryQueriesTest, ForcedPlansNameTheIndexesGiven) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    const EntryConfig good = config(tr, "0", "E");
    // Each config names one unknown index, and both queries must throw DbError for either one.
    for (const EntryConfig& cfg : {EntryConfig{"0", "E", "NO_SUCH_INDEX", good.TAHAKPK},
                                   EntryConfig{"0", "E", good.THKTHSPK, "NO_SUCH_INDEX"}}) {
        EntryQueries q(tr, cfg, r);
        EXPECT_THROW((void)q.openVouchers(kRecord, 0, now()), data::DbError);
        EXPECT_THROW((void)q.debtTotals(kRecord, 0, now()), data::DbError);
    }
    // Only the THKTHS index name is unknown here, and that is enough to make both of these queries
    // fail.
    EntryQueries q(tr, {"0", "E", "NO_SUCH_INDEX", good.TAHAKPK}, r);
    EXPECT_THROW((void)q.instalmentDebt(kRecord), data::DbError);
    EXPECT_THROW((void)q.enforcementDebt(kRecord), data::DbError);
}

TEST_F(EntryQueriesTest, WaterDebtTotalsOfTheChosenSubscriber) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries q(tr, config(tr, "1", "E"), r);
    // 7001's single line totals 29,50; its account has GEC 'H', so no surcharge is added.
    const DebtTotals first = q.debtTotals(kWaterRecord, 7001, now());
    EXPECT_EQ(first.STTHK, Money::fromUnits(295000));
    EXPECT_EQ(first.STGEC, Money::fromUnits(295000));  // the water account bears no surcharge
    EXPECT_EQ(q.debtTotals(kWaterRecord, 7002, now()).STTHK, Money());
}

TEST_F(EntryQueriesTest, InstalmentEnforcementAndTodaysCollections) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    // The same sums come out with and without index names.
    for (const EntryConfig& cfg : {config(tr, "0"), EntryConfig{"0", "H", "", ""}}) {
        EntryQueries q(tr, cfg, r);
        // 40 is instalment voucher 102 and 30 is enforcement voucher 101.
        EXPECT_EQ(q.instalmentDebt(kRecord), Money::fromLira(40));
        EXPECT_EQ(q.enforcementDebt(kRecord), Money::fromLira(30));
    }
    EntryQueries q(tr, config(tr, "0"), r);
    // Every collection of the day counts, the internet one too.
    EXPECT_EQ(q.collectedOn(kRecord, QDate(2026, 3, 15)), Money::fromLira(23));
    // On the fixture's day 502 (20) and the internet row 504 (3) make the 23 above; the day before
    // has none.
    EXPECT_EQ(q.collectedOn(kRecord, QDate(2026, 3, 14)), Money());
    EXPECT_EQ(q.instalmentDebt(kWaterRecord), Money());
}

TEST_F(EntryQueriesTest, CollectionsInTheirThreeOrdersAndByYear) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries q(tr, config(tr, "0"), r);
    const auto numbers = [](const Collections& c) {
        std::vector<int> out;
        for (const CollectionRow& row : c.rows) out.push_back(row.THSFISNO);
        return out;
    };
    struct Case {
        CollectionOrder order;
        std::optional<int> year;
        std::vector<int> vouchers;
        Money total;
    };
    // 501 merges its two revenue rows (10 + 5), and 504 is left out; the total is 15 + 20 + 7,5 =
    // 42,5. Tarih and FisNo sort descending, Makno sorts 42, 41, 0, and the 2026 filter drops 501,
    // leaving 27,5.
    const std::vector<Case> cases = {
        {CollectionOrder::Tarih, {}, {502, 503, 501}, Money::fromUnits(425000)},
        {CollectionOrder::FisNo, {}, {503, 502, 501}, Money::fromUnits(425000)},
        {CollectionOrder::Makno, {}, {503, 501, 502}, Money::fromUnits(425000)},
        {CollectionOrder::Tarih, 2026, {502, 503}, Money::fromUnits(275000)},
        {CollectionOrder::Tarih, 2024, {}, Money()},
    };
    for (const Case& c : cases) {
        const Collections got = q.collections(kRecord, 0, c.year, c.order);
        EXPECT_EQ(numbers(got), c.vouchers);
        EXPECT_EQ(got.STTHS, c.total);
    }
    const Collections all = q.collections(kRecord, 0, {}, CollectionOrder::Tarih);
    // A bank row shows its BELGENO (88); the others show MAKNO, such as 41 for 501.
    EXPECT_EQ(all.rows[0].shownNumber(), 88);  // by bank: its document number
    EXPECT_EQ(all.rows[2].shownNumber(), 41);
    EXPECT_EQ(all.rows[2].TUTAR, Money::fromLira(15));  // both revenue rows of the voucher
    EXPECT_EQ(all.rows[1].THSTUR, "T");
}

TEST_F(EntryQueriesTest, WaterCollectionsAreTheChosenSubscribers) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries q(tr, config(tr, "1"), r);
    // Adds a collection for 7002 only, so 7001 must get none.
    data::executeImmediate(tr, "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,TUTAR,MAKNO,THSTUR,VEZ)"
                               " VALUES ('1',9003,601,'2026-03-01',7002,'N',12,50,'N','E')");
    EXPECT_EQ(q.collections(kWaterRecord, 7002, 2026, CollectionOrder::Tarih).rows.size(), 1U);
    EXPECT_TRUE(q.collections(kWaterRecord, 7001, 2026, CollectionOrder::Tarih).rows.empty());
}

TEST_F(EntryQueriesTest, HandOverValues) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    struct Case {
        const char* name;
        const char* aptur;
        int record, mukno;
        bool all;
        bool tekmuk;
        const char* address;
    };
    // The registry address joins MAH, CAD, K.No:KAPI, APT and D.No:DAIRE; the water form adds
    // B:BNO and skips the empty APT. With all subscribers TEKMUK is false and the address stays
    // empty.
    const std::vector<Case> cases = {
        {"registry, single subscriber", "2", kRecord, 56, false, true,
         "Cumhuriyet Mah. Ataturk Cad. K.No:12 Gul Apt. D.No:3"},
        {"registry, all subscribers", "0", kRecord, 55, true, false, ""},
        {"water, the subscription's address", "1", kWaterRecord, 7001, false, true,
         "Yeni Mah. Okul Sok. K.No:4 B:B2 D.No:7"},
        {"water, subscription without address", "1", kWaterRecord, 7002, false, true, ""},
        {"record without address", "0", kOther, 777, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryQueries q(tr, config(tr, c.aptur), r);
        const HandOver h = q.handOver(c.record, c.mukno, c.all);
        EXPECT_EQ(h.THSTEKSICNO, c.record);
        EXPECT_EQ(h.THSMUKNO, c.mukno);
        EXPECT_EQ(h.TEKMUK, c.tekmuk);
        EXPECT_EQ(h.THSADRES, QString::fromLatin1(c.address));
    }
}

TEST_F(EntryQueriesTest, DetailsOfTheRecordOrTheSubscription) {
    data::Transaction tr(db.db());
    const SurchargeRules r = rules(tr);
    EntryQueries registry(tr, config(tr, "0"), r);
    // DYTAR joins the birth place and date as "place - dd.MM.yyyy"; without an identity row, or
    // with a place but no date, it is empty.
    const RecordDetails record = registry.details(kRecord, 55);
    EXPECT_EQ(record.BABA, "Ali");
    EXPECT_EQ(record.DYTAR, "Ankara - 04.05.1980");
    EXPECT_EQ(record.MESLEK, "Esnaf");
    EXPECT_EQ(record.TUR, "G");
    EXPECT_EQ(record.address.CAD, "Ataturk Cad.");
    EXPECT_EQ(registry.details(kOther, 0).DYTAR, "");  // no identity row

    EntryQueries water(tr, config(tr, "1"), r);
    const RecordDetails sub = water.details(kWaterRecord, 7001);
    EXPECT_EQ(sub.DYTAR, "");  // a birth place without a date
    EXPECT_EQ(sub.TURADI, "Mesken");
    EXPECT_EQ(sub.SAYACNO, "S-123");
    EXPECT_EQ(sub.DNO, 3);
    EXPECT_EQ(sub.KAT, "2");
    EXPECT_EQ(sub.ILGILI, "Fatma");
    EXPECT_EQ(sub.address.MAH, "Yeni Mah.");
    // An unknown subscription gives empty fields instead of throwing.
    EXPECT_EQ(water.details(kWaterRecord, 7999).SAYACNO, "");
}

}  // namespace
}  // namespace mrx::desk::test
