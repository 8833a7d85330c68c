// The deposit refund against a real database: the deposit line it finds,
// the amounts it takes, the row it writes, and two desks refunding the
// same deposit at once.

#include <gtest/gtest.h>

#include "common/bad_date.h"
#include "data/statement.h"
#include "desk/refund/deposit_refund.h"
#include "desk/voucher_fixture.h"
#include "print/report_pages.h"
#include "support/qt_print.h"

namespace mrx::desk {
namespace {

using namespace test;

// Fixture for the deposit refund tests. SetUp writes the desk and the voucher rows before the base
// SetUp runs. Each test then opens its own transactions on db.
class RefundTest : public mrx::test::SessionTest {
protected:
    void SetUp() override {
        mrx::test::addDesk(db.db());
        insertVoucherRows(db.db());
        mrx::test::SessionTest::SetUp();
    }
    // Builds the refund inputs for one subscriber: account code "09", record kRecord, desk 1, user
    // 3, the clerk "Tahakkuk Memuru" and the day 15.03.2026. The saved-row test reads these back
    // as YHKOD, VEZNO, USRNO, DUZ and TARIH.
    static RefundInputs inputs(int mukno) {
        return {"09", kRecord, mukno, 1, 3, "Tahakkuk Memuru", QDate(2026, 3, 15)};
    }
    // Counts every ODEME row of one subscriber. Comparing the count before and after a save tells
    // whether that save wrote a row.
    std::int64_t refundsOf(int mukno) {
        return count(db.db(), "SELECT COUNT(*) FROM ODEME WHERE MUKNO=" + std::to_string(mukno));
    }
};

// For a paid deposit the form fills its header from the subscriber and offers the whole 250,00 as
// the row's amount. It takes ODETUR "N", the fixed text and the clerk and date from inputs, and
// leaves the opening message empty.
TEST_F(RefundTest, TheOpeningOffersThePaidDepositLineNoRefundNames) {
    data::Transaction tr(db.db());
    const DepositRefundForm form(tr, inputs(kDepositPaid));
    EXPECT_EQ(form.header().ABONENO, kDepositPaid);
    EXPECT_EQ(form.header().TEKSICNO, kRecord);
    EXPECT_EQ(form.header().ADSOY, "Ayşe Yılmaz");
    EXPECT_EQ(form.header().MAHALLE, "Yeni Mahalle");
    EXPECT_EQ(form.header().TURADI, "Mesken");
    EXPECT_EQ(form.header().SAYACNO, "S-123");
    ASSERT_TRUE(form.account().has_value());
    EXPECT_EQ(form.account()->YHADI, "Sayaç Depozitosu");
    ASSERT_TRUE(form.deposit().has_value());
    EXPECT_EQ(formatMoney(*form.deposit()), "250,00");
    EXPECT_TRUE(form.openingMessage().isEmpty());
    EXPECT_EQ(form.row.THSFISNO, kDepositVoucher);
    EXPECT_EQ(formatMoney(form.row.TUTAR), "250,00");
    EXPECT_EQ(form.row.ODETUR, "N");
    EXPECT_EQ(form.row.ACIK, "Depozito İadesi");
    EXPECT_EQ(form.row.DUZ, "Tahakkuk Memuru");
    EXPECT_EQ(form.row.TARIH, QDate(2026, 3, 15));
}

// A deposit refunded already and a deposit still owed offer nothing.
TEST_F(RefundTest, NoLineIsOfferedForARefundedOrUnpaidDeposit) {
    // Both a refunded and an owed deposit open with kNoDepositLine. The row is left with voucher 0
    // and a zero amount.
    for (const int mukno : {kDepositRefunded, kDepositOwed}) {
        SCOPED_TRACE(mukno);
        data::Transaction tr(db.db());
        const DepositRefundForm form(tr, inputs(mukno));
        EXPECT_FALSE(form.deposit().has_value());
        EXPECT_EQ(form.openingMessage(), DepositRefundForm::kNoDepositLine);
        EXPECT_EQ(form.row.THSFISNO, 0);
        EXPECT_TRUE(form.row.TUTAR.isZero());
    }
}

// Each case expects check() and save() to give the same refusal text. An empty refusal means the
// row was saved and numbered.
TEST_F(RefundTest, AmountsAreCheckedBeforeAnythingIsWritten) {
    const struct {
        const char* what;
        int mukno;
        Money amount;
        QString refusal;  // empty: saved
        bool noDate = false;  // the day handed over is no date
    } cases[] = {
        {"nothing typed", kDepositPaid, Money(), DepositRefundForm::kNoAmount},
        {"negative", kDepositPaid, -Money::fromLira(5), DepositRefundForm::kNoAmount},
        {"a kuruş above the deposit", kDepositPaid, Money::fromKurus(25001), DepositRefundForm::kAboveDeposit},
        {"part of the deposit", kDepositPaid, Money::fromLira(100), {}},
        {"the whole deposit", kDepositPaid, Money::fromLira(250), {}},
        // Without a paid deposit no refund names yet there is nothing to pay
        // back, whatever amount is typed.
        {"no deposit line, nothing typed", kDepositOwed, Money(), DepositRefundForm::kNoDepositLine},
        {"no deposit line, an amount", kDepositOwed, Money::fromLira(5000), DepositRefundForm::kNoDepositLine},
        {"deposit refunded already, an amount", kDepositRefunded, Money::fromLira(100),
         DepositRefundForm::kNoDepositLine},
        // The refund is dated by the day it is made: none, no row.
        {"no date", kDepositPaid, Money::fromLira(100), QString::fromUtf8(kBadDateText), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the transaction so the count after the commit shows whether this case wrote
        // a row.
        const std::int64_t before = refundsOf(c.mukno);
        {
            // Each case uses its own transaction and commits it even on a refusal, so a refused
            // save that wrote anyway would show up in refundsOf.
            data::Transaction tr(db.db());
            DepositRefundForm form(tr, inputs(c.mukno));
            form.row.TUTAR = c.amount;
            // An invalid QDate stands for no date, and save refuses it with the bad-date text.
            if (c.noDate) form.row.TARIH = QDate();
            EXPECT_EQ(form.check(), c.refusal);
            EXPECT_EQ(form.save(tr), c.refusal);
            // The seeded refund holds number 1, so a saved row gets a number above it. A refused
            // form leaves ODENO at 0.
            if (c.refusal.isEmpty()) {
                EXPECT_GT(form.row.ODENO, 1);
            } else {
                EXPECT_EQ(form.row.ODENO, 0);
            }
            tr.commit();
        }
        EXPECT_EQ(refundsOf(c.mukno), before + (c.refusal.isEmpty() ? 1 : 0));
        // Every refund of the whole deposit (or part) takes the line out of the offer.
        if (c.refusal.isEmpty()) mrx::test::execute(db.db(), "DELETE FROM ODEME WHERE ODENO>1");
        expectLedgerKept(db.db());
    }
}

// Edits longer than their columns are cut on save. ACIK goes from 70 characters to 60, DUZ from 25
// to 20, and ODETUR "Mahsup" becomes "M". 12345 kuruş is stored as 123,45.
TEST_F(RefundTest, TheSavedRowCarriesTheEditedValuesCutToTheirColumns) {
    int odeno = 0;
    {
        data::Transaction tr(db.db());
        DepositRefundForm form(tr, inputs(kDepositPaid));
        form.row.TUTAR = Money::fromKurus(12345);
        form.row.ACIK = QString("İ").repeated(70);
        form.row.DUZ = QString("Ş").repeated(25);
        form.row.ODETUR = "Mahsup";
        form.row.TARIH = QDate(2026, 3, 14);
        ASSERT_EQ(form.save(tr), QString());
        odeno = form.row.ODENO;
        // The audit entry is read after save, so its text carries the new ODENO. It also holds the
        // date as dd.MM.yyyy, ACIK already cut to 60 characters, and the amount at the end after
        // "Tut:".
        const session::AuditEntry audit = form.audit();
        EXPECT_EQ(audit.IZLBOLUM, "İADE");
        EXPECT_EQ(audit.IZLTUR, "Y");
        EXPECT_EQ(audit.IZLKAYNO1, kDepositPaid);
        EXPECT_EQ(audit.IZLKAYNO2, kRecord);
        EXPECT_TRUE(audit.IZLACIK.startsWith("Ad:Ayşe Yılmaz A.TürüMesken Mah:Yeni Mahalle Fiş No:" +
                                             QString::number(odeno) + " Tar:14.03.2026 Açık:İİİ"));
        EXPECT_TRUE(audit.IZLACIK.endsWith(QString("İ").repeated(60) + " Tut:123,45")) << audit.IZLACIK;
        tr.commit();
    }
    // The seeded refund left the number source at 1, so this save is given 2.
    EXPECT_EQ(odeno, 2);  // the generator stood at the last refund, 1
    // Reads the row back in a separate read-only transaction once the saving one has committed.
    data::Transaction tr(db.db(), {.readOnly = true});
    data::Statement st(tr, "SELECT * FROM ODEME WHERE ODENO=:N");
    st.bind("N", odeno).one();
    EXPECT_EQ(st.text("TUR"), "1");
    EXPECT_EQ(st.integer("TEKSICNO"), kRecord);
    EXPECT_EQ(st.integer("MUKNO"), kDepositPaid);
    EXPECT_EQ(st.integer("THSFISNO"), kDepositVoucher);
    EXPECT_EQ(st.text("ODETUR"), "M");
    EXPECT_EQ(st.integer("VEZNO"), 1);
    EXPECT_EQ(st.integer("USRNO"), 3);
    EXPECT_EQ(st.date("TARIH"), QDate(2026, 3, 14));
    EXPECT_EQ(st.text("YHKOD"), "09");
    EXPECT_EQ(formatMoney(st.money("TUTAR")), "123,45");
    EXPECT_EQ(st.text("ACIK"), QString("İ").repeated(60));
    EXPECT_EQ(st.text("DUZ"), QString("Ş").repeated(20));
    st.close();
    tr.commit();
    expectLedgerKept(db.db());
}

// The voucher is built from a saved form with 200,50. The receipt number on it is the ODENO the
// save gave, 2.
TEST_F(RefundTest, TheRefundVoucherHasItsCaptionsAndValuesAtTheirPlaces) {
    data::Transaction tr(db.db());
    DepositRefundForm form(tr, inputs(kDepositPaid));
    form.row.TUTAR = Money::fromKurus(20050);
    ASSERT_EQ(form.save(tr), QString());
    tr.commit();
    const print::Report report = TQRIADYAZ(
        form, {"Deneme Belediyesi", {}, "Işıl Çelik", QDateTime(QDate(2026, 3, 15), QTime(10, 0))});
    // The form prints as a single page with a single band of height 750. It has no detail lines.
    const print::ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    ASSERT_EQ(pages.page(0).bands.size(), 1u);  // one band, no lines
    const print::Band& band = pages.page(0).bands[0];
    EXPECT_EQ(band.height, 750);
    EXPECT_EQ(band.logo, QRect(237, 31, 205, 150));
    // Tenths of a millimetre from the sheet's corner: the 10 mm margin plus the place.
    const struct {
        const char* text;
        int left, top, width;
        bool bold, italic;
        print::Align align;
    } items[] = {{"Deneme Belediyesi", 759, 31, 578, true, false, print::Align::Center},
                 {"VEZNE İADE FİŞİ", 539, 86, 1021, true, false, print::Align::Center},
                 {"Abone No........:", 146, 227, 319, true, false, print::Align::Left},
                 {"7001", 470, 227, 784, false, true, print::Align::Left},
                 {"Ayşe Yılmaz", 470, 276, 784, false, true, print::Align::Left},
                 {"Mesken", 470, 326, 539, false, true, print::Align::Left},
                 {"Yeni Mahalle", 470, 375, 784, false, true, print::Align::Left},
                 {"15.03.2026", 1648, 191, 197, false, true, print::Align::Left},
                 {"2", 1648, 240, 200, false, true, print::Align::Left},
                 {"S-123", 1648, 292, 200, false, true, print::Align::Left},
                 {"İade Türü", 512, 448, 430, true, false, print::Align::Center},
                 {"Sayaç Depozitosu", 424, 518, 684, false, true, print::Align::Left},
                 {"200,50", 1141, 518, 302, false, true, print::Align::Right},
                 {"Tahakkuk Memuru", 583, 642, 331, false, true, print::Align::Left}};
    // Each expected text is looked up in the band; if a text appears more than once, the last
    // match is the one checked. A missing text stops that item.
    for (const auto& i : items) {
        SCOPED_TRACE(i.text);
        const print::BandText* found = nullptr;
        for (const print::BandText& t : band.texts)
            if (t.text == QString::fromUtf8(i.text)) found = &t;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->box.left(), i.left);
        EXPECT_EQ(found->box.top(), i.top);
        EXPECT_EQ(found->box.width(), i.width);
        EXPECT_EQ(found->bold, i.bold);
        EXPECT_EQ(found->italic, i.italic);
        EXPECT_EQ(found->align, i.align);
    }
}

// Two desks open the same deposit. The first to save holds the line: the
// second fails on it while the first is open and, after it committed,
// finds its refund. Either way the second writes nothing.
TEST_F(RefundTest, TwoDesksRefundingOneDepositOneWinsTheOtherWritesNothing) {
    data::Transaction first(db.db());
    // A lock timeout of 0 makes the second and third desks fail at once on a line another
    // transaction holds, instead of waiting.
    data::Transaction second(db.db(), {.readOnly = false, .lockTimeoutSeconds = 0});
    data::Transaction third(db.db(), {.readOnly = false, .lockTimeoutSeconds = 0});
    DepositRefundForm atFirst(first, inputs(kDepositPaid));
    DepositRefundForm atSecond(second, inputs(kDepositPaid));
    DepositRefundForm atThird(third, inputs(kDepositPaid));
    // The first save leaves the deposit line held by the uncommitted first transaction.
    ASSERT_EQ(atFirst.save(first), QString());
    // While the first is still open, the second desk's save meets the held line and is refused. It
    // is then rolled back.
    EXPECT_EQ(atSecond.save(second), DepositRefundForm::kRefundedElsewhere);
    second.rollback();
    first.commit();
    // The third form was opened before the first commit. Its save now finds the committed refund
    // and is refused the same way.
    EXPECT_EQ(atThird.save(third), DepositRefundForm::kRefundedElsewhere);
    third.commit();
    // Exactly one refund of voucher 600 survives from the three desks.
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM ODEME WHERE THSFISNO=600"), 1);
    expectLedgerKept(db.db());
}

}  // namespace
}  // namespace mrx::desk
