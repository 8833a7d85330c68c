// The refund list on a real database: its filters and orders, its total,
// the deletion of a refund with its audit text and what it refuses, and the
// printout as page model, PDF and spreadsheet.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "desk/desk_test_support.h"
#include "print/read_back.h"
#include "print/report_pages.h"
#include "print/report_texts.h"
#include "print/report_xlsx.h"
#include "reports/lists/refund_list.h"
#include "reports/lists/refund_list_report.h"
#include "session/rights_rules.h"
#include "support/test_db.h"

namespace mrx::reports::lists {
namespace {

using desk::test::exec;
using desk::test::m;
using dispatch::ReportType;
using dispatch::Selection;

// Cash refunds (ODEME type "1") of two records, and one of another type:
// ODENO MUKNO payment desk user date amount
//   1    11     N      1    1   13.12  25
//   2    12     M      2    2   13.12  40
//   3    13     N      1    2   12.12   5   booked with dispatch 5
//   4    10     N      2    1   14.12   7
//   5    11     N      1    1   13.12  99   type "2": never listed
void insertRefunds(data::Database& db) {
    // Two SICIL entries, a person (ADI, SOYADI) and a company (KURUM), and the IADEIRS row that
    // books refund 3 with dispatch 5.
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9001,'G','Ali','Veli')",
        "INSERT INTO SICIL (TEKSICNO,TUR,KURUM) VALUES (9002,'T','Deniz Ltd')",
        "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (3,5)",
    };
    // Each string is the VALUES list of the insert below, in its column order: TUR, TEKSICNO,
    // MUKNO, ODENO, THSFISNO, ODETUR, VEZNO, USRNO, TARIH, TUTAR.
    static constexpr const char* kRefunds[] = {
        "'1',9001,11,1,100,'N',1,1,'2026-12-13',25", "'1',9002,12,2,101,'M',2,2,'2026-12-13',40",
        "'1',9001,13,3,102,'N',1,2,'2026-12-12',5",  "'1',9002,10,4,103,'N',2,1,'2026-12-14',7",
        "'2',9001,11,5,104,'N',1,1,'2026-12-13',99",
    };
    for (const char* sql : kRows) exec(db, sql);
    for (const char* values : kRefunds) {
        exec(db, std::string("INSERT INTO ODEME (TUR,TEKSICNO,MUKNO,ODENO,THSFISNO,ODETUR,VEZNO,USRNO,TARIH,TUTAR)"
                             " VALUES (") +
                     values + ")");
    }
}

// A selection of one day of December 2026, with the report type left at its default.
Selection day(int dayOfMonth) {
    Selection s;
    s.date1 = QDate(2026, 12, dayOfMonth);
    s.year = 2026;
    return s;
}

// A date range in December 2026. A `to` of 0 leaves date2 unset, which gives the open-ended range
// of the "without its end" case.
Selection range(int from, int to) {
    Selection s = day(from);
    s.type = ReportType::DateRange;
    if (to > 0) s.date2 = QDate(2026, 12, to);
    return s;
}

class RefundListTest : public testing::Test {
protected:
    void SetUp() override { insertRefunds(db.db()); }

    // Each read commits its own transaction, so it sees what exec wrote just before it.
    RefundList read(const RefundFilter& f) {
        data::Transaction tr(db.db());
        RefundList list = readRefunds(tr, f);
        tr.commit();
        return list;
    }
    // Finds a refund by reading all of December in voucher order. If it is missing, the test
    // records a failure and gets a default row, so it can go on.
    RefundRow rowOf(int odeno) {
        for (const RefundRow& r : read({range(1, 31), RefundOrder::Voucher}).rows) {
            if (r.ODENO == odeno) return r;
        }
        ADD_FAILURE() << "no refund " << odeno;
        return {};
    }
    // Runs a query that returns one integer, such as a COUNT(*), in its own committed transaction.
    int count(const std::string& sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.one();
        const int n = st.integer(0);
        tr.commit();
        return n;
    }

    mrx::test::TempDatabase db;
};

TEST_F(RefundListTest, FiltersAndOrders) {
    // Copies a selection, applies one change to it and returns it, so a case can tweak a single
    // field inline.
    const auto with = [](Selection s, auto change) {
        change(s);
        return s;
    };
    // The Subscriber order sorts by MUKNO, so the range 12 to 14 gives 4 (10), 1 (11), 2 (12), 3
    // (13). The Voucher order follows ODENO.
    struct Case {
        const char* why;
        Selection selection;
        RefundOrder order;
        std::vector<int> odenos;
    } cases[] = {
        {"a day", day(13), RefundOrder::Subscriber, {1, 2}},
        {"a day and the later ones", with(day(13), [](Selection& s) { s.laterToo = true; }), RefundOrder::Subscriber,
         {4, 1, 2}},
        {"a range by subscriber", range(12, 14), RefundOrder::Subscriber, {4, 1, 2, 3}},
        {"a range by voucher", range(12, 14), RefundOrder::Voucher, {1, 2, 3, 4}},
        {"a range without its end", range(13, 0), RefundOrder::Voucher, {1, 2, 4}},
        {"offsets only", with(range(12, 14), [](Selection& s) { s.paymentType = "M"; }), RefundOrder::Voucher, {2}},
        {"one desk, whatever the desk mode", with(range(12, 14), [](Selection& s) { s.desk = 1; }),
         RefundOrder::Voucher, {1, 3}},
        {"one user", with(range(12, 14), [](Selection& s) { s.user = 2; }), RefundOrder::Voucher, {2, 3}},
        {"nothing on the day", day(11), RefundOrder::Voucher, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const RefundList list = read({c.selection, c.order});
        std::vector<int> odenos;
        Money sum;
        for (const RefundRow& r : list.rows) {
            odenos.push_back(r.ODENO);
            sum += r.TUTAR;
        }
        EXPECT_EQ(odenos, c.odenos);
        EXPECT_EQ(list.STTOPTHS, sum);
    }
    // 25 + 40 + 5 + 7 = 77; refund 5 of type "2", worth 99, is never counted.
    EXPECT_EQ(read({range(12, 14), RefundOrder::Voucher}).STTOPTHS, m("77"));
}

TEST_F(RefundListTest, RowsCarryNameAndPayment) {
    const RefundRow person = rowOf(1);
    // BILGI gives "ADI SOYADI" for a person and KURUM for a company.
    EXPECT_EQ(person.BILGI(), QStringLiteral("Ali Veli"));
    EXPECT_EQ(person.THSFISNO, 100);
    EXPECT_EQ(person.STUR, QStringLiteral("G"));
    const RefundRow company = rowOf(2);
    EXPECT_EQ(company.BILGI(), QStringLiteral("Deniz Ltd"));
    EXPECT_EQ(company.ODETUR, QStringLiteral("M"));
    EXPECT_EQ(company.VEZNO, 2);
}

TEST_F(RefundListTest, DeletionAndItsAuditText) {
    const RefundRow row = rowOf(1);
    data::Transaction tr(db.db());
    const RefundDeletion done = deleteRefund(tr, row, true);
    tr.commit();
    EXPECT_TRUE(done.deleted);
    EXPECT_EQ(done.message, QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ODEME WHERE ODENO=1"), 0);
    // The claim on the booking is gone with it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IADEIRS"), 1);
    // The audit text is built from the row alone. "Fiş No" is ODENO 1, not voucher 100, and
    // IZLKAYNO1 and IZLKAYNO2 are MUKNO 11 and ODENO 1.
    const session::AuditEntry audit = refundAudit(row);
    EXPECT_EQ(audit.IZLACIK, QStringLiteral("Mük No:11 Fiş No:1 Tarih:13.12.2026 Tutar:25,00"));
    EXPECT_EQ(audit.IZLBOLUM, QStringLiteral("İADE"));
    EXPECT_EQ(audit.IZLTUR, QStringLiteral("S"));
    EXPECT_EQ(audit.IZLKAYNO1, 11);
    EXPECT_EQ(audit.IZLKAYNO2, 1);
}

TEST_F(RefundListTest, RefusalsChangeNothing) {
    struct Case {
        const char* why;
        int odeno;
        bool mayDelete;
        const char* meanwhile;  // another desk's work first
        const char* message;
    } cases[] = {
        {"booked with a dispatch", 3, true, nullptr, kBookedRefund},
        {"booked by a transfer since it was listed", 2, true, "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (2,6)",
         kBookedRefund},
        {"deleted at another desk", 1, true, "DELETE FROM ODEME WHERE ODENO=1", kRefundGone},
        {"no right 22 S", 4, false, nullptr, session::kNoPermissionMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The row is read before the other desk's change, so deleteRefund receives a row that no
        // longer matches the database.
        const RefundRow row = rowOf(c.odeno);
        if (c.meanwhile) exec(db.db(), c.meanwhile);
        // The counts are taken after the change, so any deletion or booking by the refused call
        // would show as a difference.
        const int refunds = count("SELECT COUNT(*) FROM ODEME");
        const int booked = count("SELECT COUNT(*) FROM IADEIRS");
        data::Transaction tr(db.db());
        const RefundDeletion done = deleteRefund(tr, row, c.mayDelete);
        tr.commit();
        EXPECT_FALSE(done.deleted);
        EXPECT_EQ(done.message, QString::fromUtf8(c.message));
        EXPECT_EQ(count("SELECT COUNT(*) FROM ODEME"), refunds);
        EXPECT_EQ(count("SELECT COUNT(*) FROM IADEIRS"), booked);
    }
}

// A transfer booking the refund while it is being deleted: whichever commits
// first, the refund is never both deleted and booked.
TEST_F(RefundListTest, ADeletionAndABookingAtOnce) {
    const RefundRow row = rowOf(1);
    // A second connection books refund 1 in a transaction that is still open. The deletion runs
    // with a lock timeout of 0, and the test expects it to give up: after both commit, the refund
    // remains and is booked once.
    data::Database other = db.attachAgain();
    data::Transaction booking(other);
    data::executeImmediate(booking, "INSERT INTO IADEIRS (ODENO,IRSNO) SELECT ODENO,7 FROM ODEME WHERE ODENO=1");
    data::Transaction tr(db.db(), {.readOnly = false, .lockTimeoutSeconds = 0});
    const RefundDeletion done = deleteRefund(tr, row, true);
    tr.commit();
    booking.commit();
    EXPECT_FALSE(done.deleted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ODEME WHERE ODENO=1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IADEIRS WHERE ODENO=1 AND IRSNO=7"), 1);
}

// The frame's first text reappears as report.institution in the printout test.
const print::ReportFrame kFrame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("veznedar"),
                                QDateTime(QDate(2026, 12, 13), QTime(17, 0))};

TEST_F(RefundListTest, PrintoutRowsTotalAndHead) {
    const RefundList list = read({range(12, 14), RefundOrder::Voucher});
    const print::Report report =
        TQRIADLIST(list, {QStringLiteral("Merkez Vezne"), QStringLiteral("12.12.2026"), QStringLiteral("14.12.2026")},
                   kFrame);
    EXPECT_EQ(report.title, QStringLiteral("İADE LİSTESİ"));
    EXPECT_EQ(report.institution, QStringLiteral("Örnek Belediyesi"));
    ASSERT_EQ(report.header.size(), 3u);
    EXPECT_EQ(report.header[0].value, QStringLiteral("Merkez Vezne"));
    EXPECT_EQ(report.header[1].value, QStringLiteral("12.12.2026"));
    EXPECT_EQ(report.header[2].value, QStringLiteral("14.12.2026"));
    ASSERT_EQ(report.rows.size(), 4u);
    // Row 1 is refund 2 in voucher order, and its payment type "M" is printed as "Mahsup".
    EXPECT_EQ(print::testing::shownRow(report, 1), "9002|12|Deniz Ltd|2|101|Mahsup|2|13.12.2026|40,00");
    // The last column's sum over all rows must print as the list total STTOPTHS.
    const auto sums = print::columnSums(report.columns, report.rows, 0, report.rows.size());
    EXPECT_EQ(print::formatValue(sums.back()), formatMoney(list.STTOPTHS));
    EXPECT_EQ(report.totalCaption, QStringLiteral("TOPLAM"));
}

TEST_F(RefundListTest, PrintoutPagesPdfAndXlsx) {
    // 90 refunds of 1 each on 13.12 (ODENO 100 to 189, taxpayer 20) make 92 rows with refunds 1
    // and 2, and a total of 25 + 40 + 90 = 155.
    for (int i = 0; i < 90; ++i) {
        exec(db.db(), "INSERT INTO ODEME (TUR,TEKSICNO,MUKNO,ODENO,ODETUR,VEZNO,USRNO,TARIH,TUTAR) VALUES"
                      " ('1',9001,20," + std::to_string(100 + i) + ",'N',1,1,'2026-12-13',1)");
    }
    const RefundList list = read({day(13), RefundOrder::Voucher});
    ASSERT_EQ(list.rows.size(), 92u);
    EXPECT_EQ(list.STTOPTHS, m("155"));
    const print::Report report = TQRIADLIST(list, {QStringLiteral("TÜMÜ"), QStringLiteral("13.12.2026"), {}}, kFrame);
    const print::ReportPages pages(report);
    // More than one page is needed, so the page footer and summary are looked for on the last page
    // only.
    ASSERT_GT(pages.pageCount(), 1);
    const int last = pages.pageCount() - 1;
    const auto footers = pages.bandsOn(last, print::BandKind::PageFooter);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_TRUE(print::ReportPages::textsOf(*footers.front())
                    .contains(print::pageNumberText(pages.pageCount(), pages.pageCount())));
    const auto totals = pages.bandsOn(last, print::BandKind::Summary);
    ASSERT_FALSE(totals.empty());
    EXPECT_TRUE(print::ReportPages::textsOf(*totals.front()).contains(QStringLiteral("155,00")));

    QTemporaryDir dir;
    // pdfTexts strips white space, so the title is looked for as "İADELİSTESİ".
    const QStringList texts = print::testing::pdfTexts(report, dir.filePath(QStringLiteral("iade.pdf")));
    ASSERT_EQ(texts.size(), pages.pageCount());
    EXPECT_TRUE(texts.front().contains(QStringLiteral("İADELİSTESİ")));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("155,00")));
    const QString xlsx = dir.filePath(QStringLiteral("iade.xlsx"));
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    // The spreadsheet is checked for a row's company name and for the title.
    EXPECT_TRUE(print::testing::sheetHas(xlsx, QStringLiteral("Deniz Ltd")));
    EXPECT_TRUE(print::testing::sheetHas(xlsx, QStringLiteral("İADE LİSTESİ")));
}

}  // namespace
}  // namespace mrx::reports::lists
