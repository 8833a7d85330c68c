// A card meter and card allocated to a subscription: the opening, the
// charges, the line rules, the checks, the save with its card and the
// correction, against a real database.
#include "common/bad_date.h"
#include "water/allocation_fixture.h"

#include "support/rows_text.h"

namespace mrx::water::allocation::test {
namespace {

using Kind = Check::Kind;
using Outcome = SaveResult::Outcome;

// Runs the query in a new transaction on db and renders each row with rowsAsText, dropping each
// row's trailing separator and joining rows with newlines, so a two-row result reads as "a|b\nc|d"
// and can be compared as one string.
std::string text(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    QStringList rows;
    for (QString row : mrx::test::rowsAsText(st)) rows << row.chopped(1);  // without the last "|"
    return rows.join('\n').toStdString();
}

// Opening subscription 501 with meter 9101 fills the record's defaults, the address, the due date
// and the two template lines in order.
TEST_F(AllocationFixture, OpeningLoadsTheSubscriptionAndPricesTemplateFour) {
    const AllocationWork w = openFor(501, 9101);
    EXPECT_EQ(w.record.KAYNO, 100);
    EXPECT_EQ(w.voucher, 700);
    EXPECT_EQ(w.record.TARIH, QDate(2026, 3, 14));
    EXPECT_EQ(w.record.DUZ, "Yetkili Kisi");
    EXPECT_EQ(w.record.TESLIM, "Ali Sayac");
    EXPECT_EQ(w.record.ACIK, "SAYAÇ/KART TAHSİSİ");
    EXPECT_EQ(w.record.CKDUR, "1");
    EXPECT_EQ(w.record.KYAP, "0");
    // The street of the subscription's own quarter, not its namesake.
    EXPECT_EQ(w.subscriber.address(), "Merkez Ana K.No:7");
    // The period of revenue type 2 begun in January does not count.
    EXPECT_EQ(w.dueDate, QDate(2026, 4, 30));
    // Lines keep the template's order, code 40 before 41.
    ASSERT_EQ(w.lines.size(), 2U);
    EXPECT_EQ(w.lines[0].YHKOD, "40");
    EXPECT_EQ(w.lines[0].TUTAR, Money::fromLira(100));
    EXPECT_EQ(w.lines[1].YHKOD, "41");
    EXPECT_EQ(w.lines[1].TUTAR, Money::fromLira(25));  // the template's 0 priced by the type
    EXPECT_EQ(w.lines[1].KDV, Money());
    EXPECT_EQ(w.lines[1].DONEM, 3);
    EXPECT_EQ(w.lines[1].YIL, "2026");
    EXPECT_EQ(w.lines[1].VTAR, QDate(2026, 4, 30));
    // The total is the sum of the line amounts: 100 + 25 = 125 lira.
    EXPECT_EQ(w.total(), Money::fromLira(125));
}

// A date outside the work year comes back unchanged. Inside the year the result is whatever the
// lookup finds, which need not be later than the date: August 10 gives June 30.
TEST_F(AllocationFixture, DueDateOutsideTheWorkYearIsTheOperationDate) {
    data::Transaction tr(db.db());
    EXPECT_EQ(dueDateFor(tr, QDate(2025, 3, 14), QStringLiteral("2026")), QDate(2025, 3, 14));
    EXPECT_EQ(dueDateFor(tr, QDate(2026, 1, 10), QStringLiteral("2026")), QDate(2026, 2, 28));
    EXPECT_EQ(dueDateFor(tr, QDate(2026, 8, 10), QStringLiteral("2026")), QDate(2026, 6, 30));
}

// Each case calls openNew directly and must get no work and exactly the named message. 503 is
// closed, 504 already has an allocation, and 999 does not exist.
TEST_F(AllocationFixture, OpeningRefusals) {
    struct Case {
        int ABONENO, TEKSICNO;
        QString message;
    };
    for (const Case& c : {Case{503, 9101, kClosed}, Case{504, 9102, kAllocatedAlready},
                          Case{999, 9101, kNoSubscription}}) {
        const Opened o = openNew(db.db(), Make::Manas, c.TEKSICNO, c.ABONENO, settings(), clock);
        EXPECT_FALSE(o.work.has_value()) << c.ABONENO;
        EXPECT_EQ(o.message, c.message) << c.ABONENO;
    }
    // Pins the constant's full text, including the "\r" line break, so the table above can compare
    // against the constant.
    EXPECT_EQ(kAllocatedAlready,
              "DİKKAT! Bu Abone İçin Cihaz Tahsisi Yapılmıştır..\rCihaz veya Kart Değişimi Yapabilirsiniz.");
}

// lastAllocation refuses a closed subscription and one without a card meter. SDKOD 10 is the value
// a save writes into ABONE, so 502 is made to pass that gate but still has no KSISLEM record.
TEST_F(AllocationFixture, CorrectionGate) {
    data::Transaction tr(db.db());
    EXPECT_EQ(lastAllocation(tr, 503).message, "DİKKAT! Bu Su Abonesi Kapalıdır.");
    EXPECT_EQ(lastAllocation(tr, 501).message, "DİKKAT! Bu Su Abonesi Kartlı Sayaç Kullanmamaktadır.");
    data::executeImmediate(tr, "UPDATE ABONE SET SDKOD=10 WHERE ABONENO=502");
    EXPECT_EQ(lastAllocation(tr, 502).message, "DİKKAT! Bu Abone İçin İşlem Bulunamadı.");
    // 504 holds the one record already in KSISLEM, so its lookup finds record 1 with no message.
    const LastAllocation found = lastAllocation(tr, 504);
    EXPECT_EQ(found.KAYNO, 1);
    EXPECT_TRUE(found.message.isEmpty());
}

// A full save with a card checks every table the save writes and the one command sent to the
// device.
TEST_F(AllocationFixture, NewManasAllocationWritesEverythingAndTheCard) {
    AllocationWork w = ready();
    w.makeCard = true;
    w.remark = QStringLiteral("Tahsis fisi");
    const auto device = manas();
    const SaveResult r = save(w, device.get());
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    // The TAHAK header carries the opening's voucher 700 and the total 125 of both lines.
    EXPECT_EQ(text(db.db(), "SELECT TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,DUZ,ACIK,TUTAR,THKTUR,USRNO FROM TAHAK"),
              "1|700|9101|A|14.03.2026|501|Vezne|Tahsis fisi|125|9|3");
    // Both lines are written under the same voucher with zero THSFISNO and TAKFISNO, i.e. neither
    // collected nor split into instalments.
    EXPECT_EQ(text(db.db(),
                   "SELECT THKFISNO,TEKSICNO,MUKNO,YHKOD,TUTAR,KDV,YIL,DONEM,VTAR,THSFISNO,TAKFISNO FROM THKTHS"
                   " ORDER BY YHKOD"),
              "700|9101|501|40|100|0|2026|3|30.04.2026|0|0\n700|9101|501|41|25|0|2026|3|30.04.2026|0|0");
    // Record 100, the key given at opening, is inserted with the total, the voucher link and KYAP
    // "1" because the card was made.
    EXPECT_EQ(text(db.db(),
                   "SELECT KAYNO,ABONENO,TARIH,ISLTUR,TUTAR,THKFISNO,SDKOD,KYAP,CKDUR,SAYACNO,KARTNO,SGTAR,TESLIM"
                   " FROM KSISLEM WHERE ABONENO=501"),
              "100|501|14.03.2026|1|125|700|10|1|1|1001|1001|01.03.2026|Ali Sayac");
    // The subscription itself takes the meter and card numbers and SDKOD 10.
    EXPECT_EQ(text(db.db(), "SELECT SDKOD,SAYKOD,SAYACNO,KARTNO,SGTAR FROM ABONE WHERE ABONENO=501"),
              "10|1|1001|1001|01.03.2026");
    // The card command at the fixed clock with the allocation code pair.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0), "0000001001" "0000001001" "N" "0000000000" "3" "1403260905" "0000000000" "1234567");
    // KYAP on the in-memory record turns to "1" only once card and save both succeed. A failed
    // card leaves it at "0".
    EXPECT_EQ(w.record.KYAP, "1");
}

TEST_F(AllocationFixture, ZeroTotalAskedThenSavedWithoutAccrual) {
    AllocationWork w = ready();
    // Removing index 1 first keeps index 0 pointing at the first line.
    ASSERT_TRUE(removeLine(w, 1).isEmpty());
    ASSERT_TRUE(removeLine(w, 0).isEmpty());
    const SaveResult asked = save(w);
    EXPECT_EQ(asked.outcome, Outcome::Question);
    EXPECT_EQ(asked.message, "DİKKAT! Tahakkuk Girişi Yapmadınız\rTahakkuk Eklemeden Kaydedilsin mi");
    // The single row is 504's pre-existing record. The work's record 100 is only inserted on a
    // save, so the question wrote nothing.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM"), 1);
    // The third argument is the answer to the question. With it the record is saved with zero
    // amount and no voucher, and no TAHAK or THKTHS rows are written.
    const SaveResult r = save(w, nullptr, true);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    EXPECT_EQ(text(db.db(), "SELECT TUTAR,THKFISNO,KYAP FROM KSISLEM WHERE ABONENO=501"), "0|0|0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 0);
}

// Each case changes a fresh ready() work and runs the checks with no answer given. The step
// numbers fix their order: meter 1, card 2, zero total 3, meter taken 4, card taken 5, pay day 6,
// dates 7. A passing work reports step 0 and no message. Instalment requests read as count,
// starting month, pay day and last-day-of-month flag.
TEST_F(AllocationFixture, ChecksBeforeSavingInOrder) {
    struct Case {
        const char* what;
        std::function<void(AllocationWork&)> change;
        Kind kind;
        int step;
        QString message;
    };
    const std::vector<Case> cases = {
        {"no meter", [](AllocationWork& w) { w.record.SAYACNO.clear(); w.record.KARTNO.clear(); }, Kind::Refusal,
         1, "DİKKAT! Sayaç Numarasını Belirtmelisiniz."},
        {"card only needs no meter",
         [](AllocationWork& w) { w.record.SAYACNO.clear(); w.record.CKDUR = "3"; w.record.KARTNO = "3001"; },
         Kind::Refusal, 5, cardTakenMessage(504)},
        {"no card", [](AllocationWork& w) { w.record.KARTNO.clear(); }, Kind::Refusal, 2,
         "DİKKAT! Kart Numarasını Belirtmelisiniz."},
        {"meter only needs no card", [](AllocationWork& w) { w.record.KARTNO.clear(); w.record.CKDUR = "2"; },
         Kind::Passed, 0, {}},
        {"zero total", [](AllocationWork& w) { w.lines.clear(); }, Kind::Question, 3, kZeroTotalQuestion},
        {"meter taken", [](AllocationWork& w) { w.record.SAYACNO = "3001"; }, Kind::Refusal, 4,
         "DİKKAT! Bu Sayaç Numarası 504 nolu Aboneye Verilmiştir."},
        {"card taken", [](AllocationWork& w) { w.record.KARTNO = "3001"; }, Kind::Refusal, 5,
         "DİKKAT! Bu Kart Numarası 504 nolu Aboneye Verilmiştir."},
        {"pay day 31", [](AllocationWork& w) { w.instalments = {3, 3, 31, false}; }, Kind::Refusal, 6,
         "DİKKAT! Ödeme Günü Hatalı "},
        {"pay day missing", [](AllocationWork& w) { w.instalments = {3, 3, 0, false}; }, Kind::Refusal, 6,
         kPayDayWrong},
        {"last day of month needs no day", [](AllocationWork& w) { w.instalments = {3, 3, 0, true}; },
         Kind::Passed, 0, {}},
        // Dates the books would keep as NULL.
        {"no operation date", [](AllocationWork& w) { w.record.TARIH = QDate(); }, Kind::Refusal, 7,
         QString::fromUtf8(kBadDateText)},
        {"a line without its due date", [](AllocationWork& w) { w.lines.front().VTAR = QDate(); }, Kind::Refusal, 7,
         QString::fromUtf8(kBadDateText)},
    };
    data::Transaction tr(db.db());
    for (const Case& c : cases) {
        AllocationWork w = ready();
        c.change(w);
        // Every case shares one transaction. No case writes, so one case cannot affect the next.
        const Check got = KONTROLET(tr, w, false);
        EXPECT_EQ(got.kind, c.kind) << c.what;
        EXPECT_EQ(got.step, c.step) << c.what;
        EXPECT_EQ(got.message, c.message) << c.what;
    }
    // Answered "Evet", the zero total passes on to the next checks.
    AllocationWork w = ready(501, 9101, "3001");
    w.lines.clear();
    // With the zero-total question answered, checking goes on and stops at step 4.
    EXPECT_EQ(KONTROLET(tr, w, true).step, 4);
}

// A second record of 501 (key 2) holding meter 1001 makes the work's own meter count as taken,
// because the work's record is 100, not 2.
TEST_F(AllocationFixture, MeterOfAnotherRecordIsRefusedEvenForTheSameSubscription) {
    run(db.db(), "INSERT INTO KSISLEM (KAYNO,ABONENO,TARIH,ISLTUR,SAYACNO,KARTNO) VALUES (2,501,'2025-01-01','2','1001','9')");
    AllocationWork w = ready();
    data::Transaction tr(db.db());
    EXPECT_EQ(KONTROLET(tr, w, false).message, meterTakenMessage(501));
    // Its own card in an older record of the same subscription is no refusal.
    w.record.SAYACNO = "1002";
    w.record.KARTNO = "9";
    EXPECT_TRUE(KONTROLET(tr, w, false).passed());
    // The row was written by run outside tr, so rolling tr back does not remove it. The DELETE
    // restores the table.
    tr.rollback();
    run(db.db(), "DELETE FROM KSISLEM WHERE KAYNO=2");
}

TEST_F(AllocationFixture, LineRulesForEveryState) {
    struct State {
        const char* what;
        void (*set)(AllocationLine&);
        QString change, remove;
    };
    const std::vector<State> states = {
        {"collected", [](AllocationLine& l) { l.THSFISNO = 5; },
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız.",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz"},
        {"instalments", [](AllocationLine& l) { l.TAKFISNO = 5; },
         "DİKKAT! Bu Kayıt için Taksitlendirme yapılmıştır. Değişiklik Yapamazsınız.",
         "DİKKAT! Bu Kayıt için Taksitlendirme yapılmıştır. Silemezsiniz"},
        {"restructured", [](AllocationLine& l) { l.YFISNO = 5; },
         "DİKKAT! Bu Kayıt için Yapılandırma Uygulanmıştır. Değişiklik Yapamazsınız.",
         "DİKKAT! Bu Kayıt için Yapılandırma Uygulanmıştır. Silemezsiniz."},
        {"enforcement", [](AllocationLine& l) { l.ICRANO = 5; },
         "DİKKAT! Bu Kayıt için İcra Takibi Yapılmıştır. Değişiklik Yapamazsınız.",
         "DİKKAT! Bu Kayıt için İcra Takibi Yapılmıştır. Silemezsiniz."},
    };
    data::Transaction tr(db.db());
    for (const State& s : states) {
        AllocationWork w = ready();
        w.lines[0].HARNO = 42;
        s.set(w.lines[0]);
        // Snapshot used to prove that the refused calls touched neither amount nor code.
        const AllocationLine before = w.lines[0];
        EXPECT_EQ(setAmount(w, 0, Money::fromLira(1)), s.change) << s.what;
        EXPECT_EQ(setCode(tr, w, 0, "41"), s.change) << s.what;
        EXPECT_EQ(removeLine(w, 0), s.remove) << s.what;
        EXPECT_EQ(w.lines.size(), 2U) << s.what;
        EXPECT_EQ(w.lines[0].TUTAR, before.TUTAR) << s.what;
        EXPECT_EQ(w.lines[0].YHKOD, before.YHKOD) << s.what;
        // A refused removal must not queue the line for deletion.
        EXPECT_TRUE(w.removed.empty()) << s.what;
    }
    // The status shown for each.
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 5));
    AllocationLine l;
    l.VTAR = QDate(2026, 3, 1);
    // The fields accumulate, so this sequence shows precedence. A due date before now alone gives
    // past due, a collection overrides it, instalments override a collection, and enforcement
    // overrides everything.
    EXPECT_EQ(l.ODUR(now), "V.Geçmiş");
    l.THSFISNO = 1;
    EXPECT_EQ(l.ODUR(now), "Ödendi");
    l.TAKFISNO = 1;
    EXPECT_EQ(l.ODUR(now), "Taksit");
    l.ICRANO = 1;
    EXPECT_EQ(l.ODUR(now), "İcra");
}

// A line added blank is built up through the setters, each refusal leaving it unchanged.
TEST_F(AllocationFixture, TypedLinesAccountsAndAmounts) {
    data::Transaction tr(db.db());
    AllocationWork w = ready();
    const int i = addLine(w);
    EXPECT_EQ(storeLine(w, i), "DİKKAT! Hesap Kodu boş olamaz..");
    // A code of another revenue type and an unknown one are not taken.
    EXPECT_EQ(setCode(tr, w, i, "42"), "DİKKAT! Hesap Kodunu Hatalı Girdiniz..");
    // SQL-like text is refused as an unknown code and stays out of the line. The HESKOD count at
    // the end shows the table still has its three rows.
    EXPECT_EQ(setCode(tr, w, i, "'; DELETE FROM HESKOD"), kCodeWrong);
    EXPECT_TRUE(w.lines[static_cast<std::size_t>(i)].YHKOD.isEmpty());
    EXPECT_TRUE(setCode(tr, w, i, "40").isEmpty());
    EXPECT_EQ(storeLine(w, i), "DİKKAT! Tahakkuk tutarı boş olamaz..1");
    // A negative amount is refused with the same message as a missing one.
    EXPECT_EQ(setAmount(w, i, Money::fromLira(-5)), kAmountEmpty);
    w.lines[static_cast<std::size_t>(i)].KDV = Money::fromLira(9);
    // Setting an amount clears the KDV of 9 lira set just before.
    EXPECT_TRUE(setAmount(w, i, Money::fromKurus(1050)).isEmpty());
    EXPECT_EQ(w.lines[static_cast<std::size_t>(i)].KDV, Money());
    // Storing the line fills year, period and due date the same way the template lines got them:
    // 2026, 3 and April 30.
    EXPECT_TRUE(storeLine(w, i).isEmpty());
    const AllocationLine& l = w.lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(l.YIL, "2026");
    EXPECT_EQ(l.DONEM, 3);
    EXPECT_EQ(l.VTAR, QDate(2026, 4, 30));
    // 125 lira from the template plus 10.50 gives 135.50, i.e. 13550 kuruş.
    EXPECT_EQ(w.total(), Money::fromKurus(13550));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM HESKOD"), 3);
}

// A plain test with no database. planInstalments splits one line's amount into instalments. Each
// share is the amount divided by the count in whole lira, rounded down, and the rest goes to the
// last instalment: 100 over 3 gives 33, 33, 34, and 2 over 3 gives 0, 0, 2. The first due date is
// the later of the operation date and the planned date. Day 30 falls back to February's last day,
// 28 or 29 in a leap year.
TEST(AllocationInstalments, PlansAsATable) {
    struct Case {
        const char* what;
        Money total;
        InstalmentRequest request;
        QString YIL;
        QDate operationDate;
        QStringList expected;  // "amount dd.mm.yyyy donem/yil takno"
    };
    const auto d = [](int y, int m, int dd) { return QDate(y, m, dd); };
    const std::vector<Case> cases = {
        {"100 in 3 from MART, day 5", Money::fromLira(100), {3, 3, 5, false}, "2026", d(2026, 3, 1),
         {"33,00 05.03.2026 3/2026 1", "33,00 05.04.2026 4/2026 2", "34,00 05.05.2026 5/2026 3"}},
        {"the operation date when later", Money::fromLira(100), {3, 3, 5, false}, "2026", d(2026, 3, 14),
         {"33,00 14.03.2026 3/2026 1", "33,00 05.04.2026 4/2026 2", "34,00 05.05.2026 5/2026 3"}},
        {"kuruş go to the last", Money::fromKurus(10050), {2, 1, 10, false}, "2026", d(2026, 1, 1),
         {"50,00 10.01.2026 1/2026 1", "50,50 10.02.2026 2/2026 2"}},
        {"last day of the month", Money::fromLira(30), {3, 1, 0, true}, "2026", d(2026, 1, 1),
         {"10,00 31.01.2026 1/2026 1", "10,00 28.02.2026 2/2026 2", "10,00 31.03.2026 3/2026 3"}},
        {"day 30 across a common February", Money::fromLira(20), {2, 1, 30, false}, "2026", d(2026, 1, 1),
         {"10,00 30.01.2026 1/2026 1", "10,00 28.02.2026 2/2026 2"}},
        {"day 30 across a leap February", Money::fromLira(20), {2, 1, 30, false}, "2028", d(2028, 1, 1),
         {"10,00 30.01.2028 1/2028 1", "10,00 29.02.2028 2/2028 2"}},
        {"less than a lira each", Money::fromLira(2), {3, 1, 1, false}, "2026", d(2026, 1, 1),
         {"0,00 01.01.2026 1/2026 1", "0,00 01.02.2026 2/2026 2", "2,00 01.03.2026 3/2026 3"}},
    };
    for (const Case& c : cases) {
        AllocationLine line;
        line.YHKOD = "40";
        line.YIL = c.YIL;
        line.TUTAR = c.total;
        const InstalmentPlan plan = planInstalments(line, c.request, c.operationDate);
        EXPECT_TRUE(plan.refusal.isEmpty()) << c.what;
        QStringList got;
        Money sum;
        for (const AllocationLine& l : plan.lines) {
            got << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(formatMoney(l.TUTAR),
                            l.VTAR.toString("dd.MM.yyyy"), QString::number(l.DONEM), l.YIL,
                            QString::number(l.TAKNO));
            sum += l.TUTAR;
            EXPECT_EQ(l.YHKOD, "40");
        }
        EXPECT_EQ(got, c.expected) << c.what;
        // Whatever the rounding, the instalments must add up to the amount.
        EXPECT_EQ(sum, c.total) << c.what;
    }
    // 12 from KASIM run to October of the following year.
    AllocationLine line;
    line.YHKOD = "40";
    line.YIL = "2026";
    line.TUTAR = Money::fromLira(120);
    // Twelve instalments starting in month 11 run on into the next year. The operation date of
    // March 14 is earlier, so the first instalment keeps November 15.
    const InstalmentPlan year = planInstalments(line, {12, 11, 15, false}, QDate(2026, 3, 14));
    ASSERT_EQ(year.lines.size(), 12U);
    EXPECT_EQ(year.lines.front().VTAR, QDate(2026, 11, 15));
    EXPECT_EQ(year.lines[2].VTAR, QDate(2027, 1, 15));
    // The year moves with the date: January's line gets 2027.
    EXPECT_EQ(year.lines[2].YIL, "2027");
    EXPECT_EQ(year.lines.back().VTAR, QDate(2027, 10, 15));
    EXPECT_EQ(year.lines.back().DONEM, 10);
}

// makeInstalments either replaces the line with the whole plan or changes nothing.
TEST_F(AllocationFixture, InstalmentsReplaceTheLineOrNothing) {
    AllocationWork w = ready();
    const AllocationWork before = w;
    w.instalments = {3, 3, 31, false};
    // Pay day 31 is refused and the work must equal the copy taken before.
    EXPECT_EQ(makeInstalments(w, 0, clock.today()), "DİKKAT! Ödeme Günü Hatalı ");
    ASSERT_EQ(w.lines.size(), before.lines.size());
    EXPECT_EQ(w.lines[0].TUTAR, before.lines[0].TUTAR);
    w.instalments = {3, 4, 5, false};
    ASSERT_TRUE(makeInstalments(w, 0, clock.today()).isEmpty());
    ASSERT_EQ(w.lines.size(), 4U);
    EXPECT_EQ(w.total(), before.total());
    EXPECT_EQ(w.record.TAK, 3);
    const SaveResult r = save(w);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    // The untouched line keeps TAKNO 0 and its April 30 due date. The instalments get TAKNO 1 to
    // 3.
    EXPECT_EQ(text(db.db(), "SELECT YHKOD,TUTAR,TAKNO,VTAR FROM THKTHS ORDER BY TAKNO,YHKOD"),
              "41|25|0|30.04.2026\n40|33|1|05.04.2026\n40|33|2|05.05.2026\n40|34|3|05.06.2026");
    EXPECT_EQ(text(db.db(), "SELECT TAK,TUTAR FROM KSISLEM WHERE ABONENO=501"), "3|125");
}

// Each queued answer is the device's reply to one card command. A failed card must leave the
// database and the work as before, so a retry can reuse the same voucher.
TEST_F(AllocationFixture, ManasCardFailureKeepsNothingAndARetrySavesOnce) {
    AllocationWork w = ready();
    w.makeCard = true;
    const AllocationWork before = w;
    const auto device = manas();
    answers.push_back(QStringLiteral("Hata00011"));
    const SaveResult failed = save(w, device.get());
    EXPECT_EQ(failed.outcome, Outcome::CardFailed);
    EXPECT_EQ(failed.message, "Kart Yapma Başarısız. 11");
    // Nothing reached the tables: KSISLEM still has only 504's record, and ABONE keeps SDKOD 1.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM"), 1);
    EXPECT_EQ(rows("SELECT SDKOD FROM ABONE WHERE ABONENO=501"), 1);
    EXPECT_EQ(w.lines.size(), before.lines.size());
    EXPECT_EQ(w.record.KYAP, "0");
    EXPECT_EQ(w.voucher, before.voucher);
    // An empty answer fails as well.
    answers.push_back(QString());
    EXPECT_EQ(save(w, device.get()).message, "Bilgi Alınamadı");
    // With no answer queued, the device lets the card succeed. The counts after it show one
    // record, one header and two lines, so the failed attempts left no duplicates.
    ASSERT_TRUE(save(w, device.get()).saved());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 2);
    // A second save of the same work is refused: the meter is its own now,
    // the subscription allocated.
    AllocationWork again = before;
    again.makeCard = false;
    EXPECT_EQ(save(again).outcome, Outcome::Refused);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 1);
}

// The commit trigger raises an exception whenever a KSISLEM row holds meter 1001. The card is
// therefore sent and only then is the save rejected.
TEST_F(AllocationFixture, ACardMadeWhoseCommitFailsIsNamed) {
    // A commit refused by the database itself, once the card is written.
    run(db.db(), "CREATE EXCEPTION KAYIT_YOK 'kayit reddedildi'");
    run(db.db(), "CREATE TRIGGER KAYIT_RED ON TRANSACTION COMMIT AS BEGIN"
                 " IF (EXISTS (SELECT 1 FROM KSISLEM WHERE SAYACNO='1001')) THEN EXCEPTION KAYIT_YOK; END");
    AllocationWork w = ready();
    w.makeCard = true;
    const auto device = manas();
    const SaveResult r = save(w, device.get());
    // The outcome names both the card and the meter, so they can be traced. Nothing is kept, and
    // KYAP stays "0".
    EXPECT_EQ(r.outcome, Outcome::CardMadeNotSaved);
    EXPECT_EQ(r.message, "DİKKAT! Kart Yapıldı Ancak Kayıt Yapılamadı.\rKart No:1001\rSayaç No:1001");
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(w.record.KYAP, "0");
    // The save can be repeated once the database takes it.
    run(db.db(), "DROP TRIGGER KAYIT_RED");
    // With the trigger gone, the same work saves, and exactly one record carries the meter with
    // KYAP "1".
    ASSERT_TRUE(save(w, device.get()).saved());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE SAYACNO='1001' AND KYAP='1'"), 1);
}

TEST_F(AllocationFixture, HostileTextsAreStoredAsTextAndCutToTheirColumns) {
    // Quotes and SQL text go in as meter, card, receiver and remark.
    AllocationWork w = ready(501, 9101, "1001' OR '1'='1");
    w.record.KARTNO = QStringLiteral("3001' --");
    w.record.TESLIM = QStringLiteral("O'Brien\"; DROP TABLE ABONE; -- çok uzun bir ad");
    w.remark = QStringLiteral("'); DELETE FROM TAHAK; --");
    {
        // Neither number matches the record holding 3001.
        data::Transaction tr(db.db());
        EXPECT_TRUE(KONTROLET(tr, w, false).passed());
    }
    ASSERT_TRUE(save(w).saved());
    data::Transaction tr(db.db());
    // The join compares the two voucher numbers as integers.
    data::Statement st(tr, "SELECT K.SAYACNO,K.KARTNO,K.TESLIM,T.ACIK FROM KSISLEM K JOIN TAHAK T"
                           " ON T.THKFISNO=CAST(K.THKFISNO AS INTEGER) WHERE K.ABONENO=501");
    st.one();
    // Each value reads back exactly as given.
    EXPECT_EQ(st.text("SAYACNO"), "1001' OR '1'='1");
    EXPECT_EQ(st.text("KARTNO"), "3001' --");
    EXPECT_EQ(st.text("TESLIM"), QStringLiteral("O'Brien\"; DROP TABLE ABONE; --"));  // 30 characters
    EXPECT_EQ(st.text("ACIK"), "'); DELETE FROM TAHAK; --");
    st.close();
    // ABONE still has its 4 rows.
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM ABONE"), 4);
}

// With UDUR on, maySave depends on right5. One "H" refuses the save and writes nothing.
TEST_F(AllocationFixture, RightFiveGuardsTheSave) {
    AllocationWork w = ready();
    AllocationSettings s = settings();
    s.UDUR = true;
    s.right5 = {"E", "E", "H", "E"};
    EXPECT_FALSE(s.maySave());
    const SaveResult r = save(w, nullptr, false, s);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, kNoRight);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM"), 1);
    // Setting D to "E" is enough to allow the save.
    s.right5.D = "E";
    EXPECT_TRUE(save(w, nullptr, false, s).saved());
    s.UDUR = false;
    s.right5 = {};
    // With UDUR off, empty rights still allow saving.
    EXPECT_TRUE(s.maySave());
}

// The next card number is the highest numeric KARTNO plus one, compared as numbers. "10" beats
// "9", and "A77" is skipped without an error.
TEST_F(AllocationFixture, NextBaylanCardNumberIsNumeric) {
    run(db.db(), "INSERT INTO KSISLEM (KAYNO,ABONENO,ISLTUR,KARTNO) VALUES (2,9001,'2','9')");
    run(db.db(), "INSERT INTO KSISLEM (KAYNO,ABONENO,ISLTUR,KARTNO) VALUES (3,9002,'2','10')");
    run(db.db(), "INSERT INTO KSISLEM (KAYNO,ABONENO,ISLTUR,KARTNO) VALUES (4,9003,'2','A77')");
    data::Transaction tr(db.db());
    // 504's record holds card 3001, so the next number is 3002.
    EXPECT_EQ(nextBaylanCardNo(tr), "3002");
    data::executeImmediate(tr, "DELETE FROM KSISLEM WHERE KAYNO=1");
    // Without record 1 the highest card is 10, giving 11.
    EXPECT_EQ(nextBaylanCardNo(tr), "11");
    EXPECT_EQ(lowestFreeStockMeter(tr), "1001");
    // The rollback brings record 1 back. The rows inserted through run are removed separately.
    tr.rollback();
    run(db.db(), "DELETE FROM KSISLEM WHERE KAYNO>1");
}

}  // namespace
}  // namespace mrx::water::allocation::test
