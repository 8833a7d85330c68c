// The demo's first record offers every case of the accrual editing: each
// voucher or line found there meets the answer the edit gives it.

#include <gtest/gtest.h>

#include <string>

#include "desk/accrual_edit/accrual_edit.h"
#include "desk/desk_test_support.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/test_db.h"

namespace mrx::desk {
namespace {

// Must match the T.TEKSICNO=1 written into firstLine's query, since the key built from a found row
// carries kRecord as its record.
constexpr int kRecord = 1;

// One demo database serves the whole suite: it is built once before the first test and released
// after the last, so a voucher saved by one test stays changed for the tests that run after it.
class AccrualDemo : public testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = std::make_unique<mrx::test::TempDatabase>(mrx::test::TempDatabase::Options{.demo = true}); }
    static void TearDownTestSuite() { demo_.reset(); }

    // The voucher's key together with the line's HARNO, which is all a test needs to find the
    // line's index once the edit is open.
    struct Found {
        AccrualKey key;
        int HARNO = 0;
    };

    // The first line of record 1 meeting `where` (on THKTHS TH and TAHAK T).
    static std::optional<Found> firstLine(const std::string& where) {
        data::Transaction tr(demo_->db());
        // `where` is spliced into the SQL text, so it must name the aliases TH and T. FIRST 1 with
        // this ORDER BY takes the lowest voucher number and, within it, the lowest HARNO.
        data::Statement st(tr, "SELECT FIRST 1 T.TUR,T.MUKNO,T.THKFISNO,TH.HARNO FROM THKTHS TH JOIN TAHAK T ON"
                               " T.TUR=TH.TUR AND T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO"
                               " WHERE T.TEKSICNO=1 AND " + where + " ORDER BY T.THKFISNO,TH.HARNO");
        // No matching row gives nullopt, and the caller's ASSERT then reports that the demo lacks
        // that case.
        if (!st.atMostOne()) return std::nullopt;
        // TUR is trimmed of the padding a CHAR column returns; the key's fields go in the order
        // TUR, record, MUKNO, THKFISNO.
        return Found{{st.text(0).trimmed(), kRecord, st.integer(1), st.integer(2)}, st.integer(3)};
    }

    // Every case is opened with the same settings: work year 2026 and all four entries of `right`
    // set to E.
    static AccrualEdit open(const AccrualKey& key) {
        AccrualEditSettings s;
        s.YIL = QStringLiteral("2026");
        s.vat = {QStringLiteral("H"), 20, Money()};
        s.right = {QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E")};
        data::Transaction tr(demo_->db());
        return AccrualEdit(tr, key, s);
    }

    // Returns -1 when no line carries that HARNO; the callers' ASSERT_GE stops there before any
    // out-of-range index is used.
    static int indexOf(const AccrualEdit& e, int harno) {
        for (std::size_t i = 0; i < e.lines().size(); ++i) {
            if (e.lines()[i].HARNO == harno) return static_cast<int>(i);
        }
        return -1;
    }

    static std::unique_ptr<mrx::test::TempDatabase> demo_;
};

std::unique_ptr<mrx::test::TempDatabase> AccrualDemo::demo_;

// For each case, an amount of 1,00 is typed first and the line is then deleted; an empty answer
// means the edit accepted. The edit is never saved, so the demo stays as it was for the next case.
TEST_F(AccrualDemo, RecordOneHasEveryCaseAndTheEditAnswersEach) {
    struct Case {
        const char* what;
        std::string where;
        const char* removeAnswer;  // what "Kayıt Sil" says to the line
        const char* editAnswer;    // what a typed amount says
    };
    // Only the dispatch case accepts the typed amount but refuses the delete. The paid, instalment
    // and declaration cases refuse both.
    const Case cases[] = {
        {"an open line of a line voucher", "T.THSDUR='A' AND TH.THSFISNO=0 AND COALESCE(TH.TAKFISNO,0)=0 AND "
                                           "COALESCE(TH.ILGNO,0)=0 AND COALESCE(T.IRSNO,0)=0 AND TH.KDV>0",
         "", ""},
        {"an open line of a whole voucher", "T.THSDUR='T' AND TH.THSFISNO=0 AND COALESCE(T.IRSNO,0)=0 AND "
                                            "COALESCE(TH.ILGNO,0)=0 AND COALESCE(TH.TAKFISNO,0)=0",
         "", ""},
        {"a paid line with its receipt", "TH.THSFISNO>0 AND TH.MAKNO>0",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız."},
        {"a paid line without a receipt number", "TH.THSFISNO>0 AND TH.MAKNO=0",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz",
         "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız."},
        {"an instalment line", "TH.THSFISNO=0 AND TH.TAKFISNO>0",
         "DİKKAT! Bu Fiş için Taksit Yapılmıştır Silemezsiniz",
         "DİKKAT! Bu Fiş için Taksit Yapılmıştır Değiştiremezsiniz"},
        {"a declaration line", "TH.THSFISNO=0 AND TH.ILGNO>0",
         "DİKKAT! Bu Fiş Beyan İşlemiyle Oluşturulmuştur Silemezsiniz",
         "DİKKAT! Bu Fiş Beyan İşlemiyle Oluşturulmuştur Değiştiremezsiniz"},
        {"a line of a voucher in an accrual dispatch",
         "TH.THSFISNO=0 AND EXISTS (SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=T.IRSNO AND I.IRTUR='1')",
         "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Kaydını Silemezsiniz.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Found> found = firstLine(c.where);
        ASSERT_TRUE(found.has_value());
        AccrualEdit e = open(found->key);
        const int i = indexOf(e, found->HARNO);
        ASSERT_GE(i, 0);
        EXPECT_EQ(e.setAmount(i, test::m("1,00")), QString::fromUtf8(c.editAnswer));
        EXPECT_EQ(e.remove(i), QString::fromUtf8(c.removeAnswer));
    }
}

// The open line with VAT splits into a new voucher and back into the books
// without losing a kuruş, and the work year's rules still hold.
TEST_F(AccrualDemo, ASplitOfTheShowcaseKeepsTheBooks) {
    // The same condition as the first case above: an open line with VAT on a line voucher, free of
    // any receipt, instalment, declaration or dispatch.
    const std::optional<Found> found =
        firstLine("T.THSDUR='A' AND TH.THSFISNO=0 AND COALESCE(TH.TAKFISNO,0)=0 AND COALESCE(TH.ILGNO,0)=0 AND "
                  "COALESCE(T.IRSNO,0)=0 AND TH.KDV>0");
    ASSERT_TRUE(found.has_value());
    AccrualEdit e = open(found->key);
    const int i = indexOf(e, found->HARNO);
    // The line's total before the split, compared further down with the TUTAR+KDV read back from
    // the stored line.
    const Money gross = e.lines()[static_cast<std::size_t>(i)].total();
    // Mode T is set before the split, so the part taken off goes into a new voucher rather than
    // staying in this one.
    ASSERT_EQ(e.setMode(QStringLiteral("T")), QString());
    ASSERT_EQ(e.split(i, test::m("50,00")), QString());
    ASSERT_EQ(e.save(), QString());
    data::Transaction tr(demo_->db());
    data::Statement st(tr, "SELECT TUTAR+KDV FROM THKTHS WHERE HARNO=:H");
    st.bind("H", found->HARNO).one();
    // The line keeps exactly its old gross amount less the 50,00 split off.
    EXPECT_EQ(st.money(0), gross - test::m("50,00"));
    // The statement is closed before the rule checks run their own queries in the same
    // transaction.
    st.close();
    mrx::test::expectNoRowBreaks(tr, mrx::test::workYearRules());
    mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
    mrx::test::expectControlFindsNothing(tr);
}

}  // namespace
}  // namespace mrx::desk
