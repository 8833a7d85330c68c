// The restructuring lists without screens: the filters and orders of the
// list of restructurings with its count and total, and the older marked
// restructurings with their sums, detail and cancellation.

#include <gtest/gtest.h>

#include <vector>

#include "restructuring/lists/marked_restructurings.h"
#include "restructuring/lists/restructuring_list.h"
#include "support/data_checks.h"
#include "list_fixture.h"

namespace mrx::restructuring {
namespace {

using test::amountOf;

// Works on the list functions directly, against a temporary database filled with the
// restructurings and the marked records.
class RestructuringListTest : public testing::Test {
protected:
    void SetUp() override {
        test::insertRestructurings(db.db());
        test::insertMarked(db.db());
    }
    mrx::test::TempDatabase db;
};

// The YFISNO values in list order, so a whole result can be compared in one check.
std::vector<int> numbers(const RestructuringList& list) {
    std::vector<int> n;
    for (const ListRow& r : list.rows) n.push_back(r.YFISNO);
    return n;
}

struct FilterCase {
    const char* why;
    ListFilter filter;
    std::vector<int> expected;  // YFISNO in the list's order
};

// Restructurings 13 (dated 1 January 2014 itself) and 15 (2013) never show;
// "Peşin" is the highest instalment 1, so 11 (instalments 1..6) is not one.
TEST_F(RestructuringListTest, FiltersAndOrdersAsTheBoxesSay) {
    // Each filter gives type, instalment count and order. Type "0" and instalment 0 mean "all", as
    // the first case shows.
    const FilterCase cases[] = {
        {"everything after 1 January 2014", {QStringLiteral("0"), 0, ListOrder::YFISNO}, {11, 12, 14}},
        {"general accruals", {QStringLiteral("6"), 0, ListOrder::YFISNO}, {11}},
        {"water", {QStringLiteral("1"), 0, ListOrder::YFISNO}, {12, 14}},
        {"property tax: only one of 2013", {QStringLiteral("2"), 0, ListOrder::YFISNO}, {}},
        {"Peşin: highest instalment 1", {QStringLiteral("0"), 1, ListOrder::YFISNO}, {12}},
        {"6 instalments", {QStringLiteral("0"), 6, ListOrder::YFISNO}, {11}},
        {"12 instalments", {QStringLiteral("0"), 12, ListOrder::YFISNO}, {14}},
        {"9 instalments: none", {QStringLiteral("0"), 9, ListOrder::YFISNO}, {}},
        {"water and 12 instalments", {QStringLiteral("1"), 12, ListOrder::YFISNO}, {14}},
        {"water and Peşin", {QStringLiteral("1"), 1, ListOrder::YFISNO}, {12}},
        {"taxpayer order: 60, 77, 501", {QStringLiteral("0"), 0, ListOrder::MUKNO}, {14, 12, 11}},
    };
    // One transaction serves every case. The queries only read, so the cases see the same data.
    data::Transaction tr(db.db());
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.why);
        const RestructuringList list = SORGULA(tr, c.filter);
        EXPECT_EQ(numbers(list), c.expected);
        // LSAY and STTOPLAM are the rows' count and amounts.
        EXPECT_EQ(list.LSAY, static_cast<int>(c.expected.size()));
        // The expected total is built from the fixture's amounts. For example, water is 12 and 14:
        // 250,50 + 300,00 = 550,50.
        Money sum;
        for (int n : c.expected) sum += amountOf(n);
        EXPECT_EQ(list.STTOPLAM, sum);
    }
}

TEST_F(RestructuringListTest, RowsCarryTheirFiguresAndNamesFromOneQuery) {
    data::Transaction tr(db.db());
    // The statement counter before and after SORGULA shows the names come from the same query as
    // the rows, not one query per row.
    const data::StatementCount before = data::statementCount();
    // A default filter gives the same three rows as "everything", in restructuring-number order.
    const RestructuringList list = SORGULA(tr, {});
    const data::StatementCount after = data::statementCount();
    EXPECT_EQ(after.executed - before.executed, 1) << "one query for the rows and their names";
    ASSERT_EQ(list.rows.size(), 3u);
    const ListRow& eleven = list.rows[0];
    EXPECT_EQ(eleven.TUR, "6");
    EXPECT_EQ(eleven.TEKSICNO, 501);
    EXPECT_EQ(eleven.MUKNO, 501);
    EXPECT_EQ(eleven.TARIH, QDate(2015, 3, 1));
    EXPECT_EQ(eleven.TSAY, 6);
    EXPECT_EQ(eleven.BILGI, "Ali Veli");
    EXPECT_EQ(list.rows[1].BILGI, "Deniz Ltd") << "a body shows its institution name";
    EXPECT_EQ(list.rows[1].TSAY, 1);
    EXPECT_EQ(list.rows[2].TSAY, 12);
    // 1.000,00 + 250,50 + 300,00.
    EXPECT_EQ(formatMoney(list.STTOPLAM), "1.550,50");
}

TEST(RestructuringListTexts, TypesTitlesAndSearch) {
    const std::pair<const char*, const char*> grid[] = {
        {"1", "Su Hizmetleri Geliri"}, {"2", "Emlak Vergisi"}, {"3", "Kira Gelirleri"},
        {"4", "İlan / Reklam"},        {"5", "Ç.T.Vergisi"},   {"6", "Genel Tahakkuk"}, {"9", "9"}};
    // A type with no text of its own, such as "9", shows as its code.
    for (const auto& [tur, text] : grid) EXPECT_EQ(programTypeText(tur), QString::fromUtf8(text)) << tur;
    const std::pair<const char*, const char*> titles[] = {
        {"0", "6552 S.K. GENEL BORÇLAR  YAPILANDIRMA LİSTESİ"},
        {"6", "6552 S.K. GENEL BORÇLAR  YAPILANDIRMA LİSTESİ"},
        {"1", "6552 S.K. SU BORÇLARI  YAPILANDIRMA LİSTESİ"},
        {"2", "6552 S.K. EMLAK BORÇLARI  YAPILANDIRMA LİSTESİ"},
        {"3", "6552 S.K. KİRA BORÇLARI  YAPILANDIRMA LİSTESİ"},
        {"4", "6552 S.K. İlan/Reklam BORÇLARI  YAPILANDIRMA LİSTESİ"},
        {"5", "6552 S.K. Ç.T.V BORÇLARI  YAPILANDIRMA LİSTESİ"}};
    for (const auto& [tur, title] : titles) EXPECT_EQ(listTitle(tur), QString::fromUtf8(title)) << tur;

    const std::vector<ListRow> rows = {{"6", 501, 11, {}, 501, {}, 6, {}}, {"1", 502, 12, {}, 77, {}, 1, {}}};
    // The third argument picks the column: true searches taxpayer numbers, false searches registry
    // numbers. A miss gives -1.
    EXPECT_EQ(rowOfSearch(rows, 502, false), 1);
    EXPECT_EQ(rowOfSearch(rows, 77, true), 1);
    EXPECT_EQ(rowOfSearch(rows, 77, false), -1) << "a registry search looks at registry numbers";
    // Finds a row by restructuring number, giving -1 when none matches.
    EXPECT_EQ(rowOfRestructuring(rows, 11), 0);
    EXPECT_EQ(rowOfRestructuring(rows, 99), -1);
}

// --- the marked restructurings ------------------------------------------------

TEST_F(RestructuringListTest, MarkedListSumsWhatIsPaidAndLeft) {
    data::Transaction tr(db.db());
    // Counts the statements run while the marked list is read.
    const data::StatementCount before = data::statementCount();
    const MarkedList list = readMarkedList(tr);
    EXPECT_EQ(data::statementCount().executed - before.executed, 1) << "one grouped query for the whole list";
    ASSERT_EQ(list.rows.size(), 2u);
    struct Expected {
        int TEKSICNO;
        QDate TARIH;
        const char *name, *debt, *paid, *left;
        int TSAY;
    };
    const Expected expected[] = {{601, QDate(2014, 9, 1), "Ayşe Kaya", "400,00", "200,00", "200,00", 4},
                                 {602, QDate(2014, 10, 1), "Kuzey A.Ş.", "150,00", "150,00", "0,00", 3}};
    for (std::size_t i = 0; i < 2; ++i) {
        const MarkedRow& r = list.rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.TEKSICNO, e.TEKSICNO);
        EXPECT_EQ(r.TARIH, e.TARIH);
        EXPECT_EQ(r.BILGI, QString::fromUtf8(e.name));
        EXPECT_EQ(formatMoney(r.TUTAR), e.debt);
        EXPECT_EQ(formatMoney(r.ODENEN), e.paid);
        // KALAN is debt minus paid: 400,00 - 200,00 = 200,00 for 601.
        EXPECT_EQ(formatMoney(r.KALAN()), e.left);
        EXPECT_EQ(r.TSAY, e.TSAY);
    }
    EXPECT_EQ(formatMoney(list.debt), "550,00");
    EXPECT_EQ(formatMoney(list.paid), "350,00");
    // The list's remaining total is debt minus paid: 550 - 350 = 200.
    EXPECT_EQ(formatMoney(list.remaining()), "200,00");
    // Finds a row by registry number, giving -1 for a record with no row.
    EXPECT_EQ(rowOfRecord(list.rows, 602), 1);
    EXPECT_EQ(rowOfRecord(list.rows, 603), -1);
}

TEST_F(RestructuringListTest, CancellingTakesTheMarkOffUnpaidLinesOnly) {
    // Each call opens its own transaction, so it reads what has been committed by then, not what
    // the test's transaction holds.
    const auto marks = [&] {
        data::Transaction read(db.db());
        // COALESCE turns a null mark into "-". That keeps a null apart from the blank TAK the
        // cancellation leaves behind.
        data::Statement st(read,
                           "SELECT HARNO,THSFISNO,COALESCE(TAK,'-') TAK,COALESCE(ETAK,'-') ETAK FROM THKTHS"
                           " WHERE TEKSICNO IN (601,602) ORDER BY HARNO");
        QStringList rows;
        while (st.next()) {
            rows << QString::number(st.integer("HARNO")) + '|' + QString::number(st.integer("THSFISNO")) + '|' +
                        st.text("TAK").trimmed() + '|' + st.text("ETAK").trimmed();
        }
        return rows;
    };
    const QStringList before = marks();
    data::Transaction tr(db.db());
    // cancelMarked returns the message to show rather than showing it itself.
    EXPECT_EQ(cancelMarked(tr, 601), QString::fromUtf8(kMarkedCancelled));
    const QStringList after = marks();
    const QStringList expected = {
        "90011|7001|14Tk|-", "90012|7002|14Tk|-",  // paid: untouched
        "90013|0||14Tk",     "90014|0||14Tk",      // unpaid: TAK moved to ETAK
        "90015|0|X|-",       "90016|0|13Tk|-",     // not of the family
        "90021|7003|14Tk|-", "90022|7004|14Tk|-", "90023|7005|14Tk|-"};
    EXPECT_EQ(after, expected) << before.join(' ').toStdString();
    // Committed: another connection sees it.
    data::Database other = db.attachAgain();
    data::Transaction otherTr(other);
    EXPECT_EQ(mrx::test::scalar(otherTr, "SELECT COUNT(*) FROM THKTHS WHERE ETAK='14Tk'"), 2);

    // Nothing unpaid is left to cancel: said so, nothing changed.
    for (const int teksicno : {601, 602}) {
        // 601 now has only paid lines and 602 had nothing unpaid from the start, so both answer
        // kMarkedNothingUnpaid.
        EXPECT_EQ(cancelMarked(tr, teksicno), QString::fromUtf8(kMarkedNothingUnpaid)) << teksicno;
        EXPECT_EQ(marks(), expected);
    }
    // The list keeps only the paid lines of 601.
    const MarkedList list = readMarkedList(tr);
    ASSERT_EQ(list.rows.size(), 2u);
    // Only 601's two paid lines of 100,00 remain, so its debt is 200,00 and nothing is left.
    EXPECT_EQ(formatMoney(list.rows[0].TUTAR), "200,00");
    EXPECT_EQ(formatMoney(list.rows[0].KALAN()), "0,00");
}

TEST(MarkedLineStatus, PaidOrOverdue) {
    // A fixed today keeps every case independent of the clock.
    const QDate today(2026, 12, 13);
    struct Case {
        int THSFISNO;
        QDate VTAR;
        const char* status;
    } cases[] = {{7001, QDate(2014, 11, 20), "Ödendi"},   {7001, QDate(2030, 1, 1), "Ödendi"},
                 {0, QDate(2015, 1, 20), "V.Geçmiş"},     {0, QDate(2026, 12, 12), "V.Geçmiş"},
                 {0, today, ""} /* due today: not yet past */, {0, QDate(2030, 1, 20), ""},
                 {0, QDate(), ""}};
    for (const Case& c : cases)
        EXPECT_EQ(lineStatus(c.THSFISNO, c.VTAR, today), QString::fromUtf8(c.status)) << c.VTAR.toString().toStdString();
}

TEST_F(RestructuringListTest, DetailShowsARecordsMarkedLinesWithTheirState) {
    data::Transaction tr(db.db());
    // The date passed in serves as today for each line's state, as in lineStatus.
    const MarkedDetail d = readMarkedDetail(tr, 601, QDate(2026, 12, 13));
    EXPECT_EQ(d.panel.TEKSICNO, 601);
    EXPECT_EQ(d.panel.BILGI, "Ayşe Kaya");
    EXPECT_EQ(d.panel.BABA, "Hasan");
    EXPECT_EQ(d.panel.TCKNO, "12345678901");
    QStringList lines;
    for (const MarkedLine& l : d.lines) {
        lines << QStringList{QString::number(l.THKFISNO), QString::number(l.DONEM), l.VTAR.toString("dd.MM.yyyy"),
                             l.YHKOD, l.YHADI, formatMoney(l.TUTAR), l.status}
                     .join('|');
    }
    EXPECT_EQ(lines, (QStringList{"9001|1|20.11.2014|01|Genel Tahakkuk Geliri|100,00|Ödendi",
                                  "9001|2|20.12.2014|01|Genel Tahakkuk Geliri|100,00|Ödendi",
                                  "9001|3|20.01.2015|01|Genel Tahakkuk Geliri|100,00|V.Geçmiş",
                                  "9001|4|20.01.2030|01|Genel Tahakkuk Geliri|100,00|"}));
    // The total counts every line listed, paid or not: 4 × 100,00.
    EXPECT_EQ(formatMoney(d.total), "400,00");
}

}  // namespace
}  // namespace mrx::restructuring
