/*
 * Tests buildSearch and runSearch on the SearchTest registry, case by case for each search kind
 * and criterion index. Results are compared as lists of record or subscriber numbers, sorted first
 * where the screen's query has no order. The cases cover starting-text matches, % and _ wildcards,
 * texts at and past column widths, and typed quotes and SQL words, which must match nothing and
 * leave the tables intact. Further tests cover Turkish case folding under two connection settings,
 * numeric criteria throwing BadEntry, the typed text going in only as a parameter, the cells of
 * each row kind, and the taxpayer choice.
 */
#include "search_fixture.h"

#include <algorithm>

#include "registry/record_search.h"

namespace mrx::registry {
namespace {

using test::SearchTest;

// Criterion indexes of the registry and subscriber screens.
enum Registry { SicilNo, Soyadi, Adi, TcKimlik, KamuTuzel };
// SayacNo is 4 and Apartman is 6. These are the ARAABN values that the screen tests store and
// read.
enum Subscriber { AboneNo, ASoyadi, AAdi, ASicilNo, SayacNo, TckNo, Apartman };

// Quotes and SQL words, long and short enough to fit the narrowest column.
constexpr const char* kInjection = "x' OR '1'='1'; DELETE FROM SICIL; -- \" SELECT * FROM ABONE /*";
// Short enough to fit the narrowest searched column, so a length check alone cannot refuse it.
constexpr const char* kShortInjection = "'OR''=''--";

// One search case. `numbers` are the TEKSICNO or ABONENO values expected in the result order,
// unless `ordered` is false.
struct Case {
    const char* why;
    SearchKind kind;
    int criterion;
    QString text;
    std::vector<int> numbers;  // registry or subscriber numbers found
    bool ordered = true;       // false: the screen's query has no order
};

std::vector<int> numbersOf(const std::vector<SearchRow>& rows) {
    std::vector<int> numbers;
    for (const SearchRow& row : rows) numbers.push_back(row.number);
    return numbers;
}

// Worked examples: "YIL" under Soyadi gives YILDIZ (2) before YILMAZ (1). "%MAZ" gives record 3
// (KAYA YILMAZ) and record 1 (YILMAZ AHMET), in surname order. "_-100" matches M-1001 and M-1002
// but not B-2001. "%" followed by six "_" matches every six-letter meter number, in meter order:
// B-2001, M-1001, M-1002, while 103 has none. MUKSEC "500" gives record 1 twice (water and rent)
// and record 2 once.
TEST_F(SearchTest, CriteriaFindTheirRows) {
    using K = SearchKind;
    const std::vector<Case> cases{
        {"no text lists every record in number order", K::SICARA, SicilNo, "", {1, 2, 3, 4, 5, 6}},
        {"one registry number", K::SICARA, SicilNo, "2", {2}},
        {"blanks around a number", K::SICARA, SicilNo, " 3 ", {3}},
        {"surname and name start with the text, by surname then name", K::SICARA, Soyadi, "YIL", {2, 1}},
        {"surname, a blank, then the name", K::SICARA, Soyadi, "YILMAZ AH", {1}},
        {"name search finds the first name only", K::SICARA, Adi, "YIL", {3}},
        {"identity number is matched whole", K::SICARA, TcKimlik, "11111111110", {1}},
        {"part of an identity number finds nothing", K::SICARA, TcKimlik, "1111", {}},
        {"Kamu/Tüzel without text lists the bodies by name", K::SICARA, KamuTuzel, "", {6, 5, 4}},
        {"Kamu/Tüzel with text", K::SICARA, KamuTuzel, "BEL", {5}},
        {"% stands for any text: a surname anywhere in surname and name", K::SICARA, Soyadi, "%MAZ", {3, 1}},
        {"% alone lists every person, by surname then name", K::SICARA, Soyadi, "%", {3, 2, 1}},
        {"_ stands for one letter", K::SICARA, Soyadi, "_ILMAZ", {1}},
        {"_ is exactly one letter, never none", K::SICARA, Soyadi, "_YILMAZ", {}},
        {"% inside the text", K::SICARA, Adi, "A%T", {1}},
        {"% within a body's name; the body with a percent sign matches itself", K::SICARA, KamuTuzel, "%1", {6}},
        {"% under Kamu/Tüzel finds a word inside", K::SICARA, KamuTuzel, "%SPOR", {5}},
        {"wildcards under the meter number", K::ABONEARA, SayacNo, "_-100", {100, 101}},
        {"wildcards under the building", K::ABONEARA1, Apartman, "%APT", {100, 101}, false},
        {"a backslash is a backslash", K::SICARA, Soyadi, "\\", {}},
        {"quotes and SQL words under a name", K::SICARA, Soyadi, kInjection, {}},
        {"short quotes and SQL words under a name", K::SICARA, Adi, kShortInjection, {}},
        {"quotes and SQL words under the identity number", K::SICARA, TcKimlik, kInjection, {}},
        {"short quotes and SQL words under the identity number", K::SICARA, TcKimlik, kShortInjection, {}},
        {"quotes and SQL words under Kamu/Tüzel", K::SICARA, KamuTuzel, kInjection, {}},
        {"a name as wide as surname, blank and name", K::SICARA, Soyadi, QString(51, 'Y'), {}},
        {"one letter wider", K::SICARA, Soyadi, QString(52, 'Y'), {}},
        {"letters wider than any value among wildcards", K::SICARA, Soyadi, "%" + QString(52, 'Y') + "%", {}},
        {"a long run of % is still any text", K::SICARA, Soyadi, QString(500, '%'), {3, 2, 1}},
        {"wildcards wider than the column around a few letters", K::SICARA, Soyadi,
         "%Y" + QString(120, '%') + "Z%_%A", {2, 1}},
        {"a meter number longer than the column", K::ABONEARA, SayacNo, QString(16, '_'), {}},
        {"a meter number as long as the column, in meter order", K::ABONEARA, SayacNo, "%" + QString(6, '_'),
         {102, 100, 101}},
        {"short form: only records with identity details", K::SICARA1, SicilNo, "", {1, 2, 4}},
        {"short form surname search", K::SICARA1, Soyadi, "Y", {2, 1}},
        {"form without list, common registry number", K::SICARA2, SicilNo, "5", {5}},
        {"form without list, unknown number", K::SICARA2, SicilNo, "77", {}},
        {"empty subscriber number lists every subscription", K::ABONEARA, AboneNo, "", {100, 101, 102, 103}, false},
        {"short form lists them by number", K::ABONEARA1, AboneNo, "", {100, 101, 102, 103}},
        {"one subscription", K::ABONEARA, AboneNo, "101", {101}},
        {"subscriber surname", K::ABONEARA, ASoyadi, "YILD", {102}},
        {"subscriber first name", K::ABONEARA1, AAdi, "AHMET", {100, 101}, false},
        {"subscriptions of one registry number", K::ABONEARA, ASicilNo, "1", {100, 101}, false},
        {"meter number from its start, in meter order", K::ABONEARA, SayacNo, "M-", {100, 101}},
        {"identity number from its start", K::ABONEARA, TckNo, "2222", {102}},
        {"building name", K::ABONEARA1, Apartman, "GÜL", {100}},
        {"quotes and SQL words under the meter number", K::ABONEARA, SayacNo, kInjection, {}},
        {"short quotes and SQL words under the meter number", K::ABONEARA, SayacNo, kShortInjection, {}},
        {"short quotes and SQL words under the identity number", K::ABONEARA1, TckNo, kShortInjection, {}},
        {"quotes and SQL words under the building", K::ABONEARA, Apartman, kInjection, {}},
        {"subscriber form without list", K::ABONEARA2, AboneNo, "103", {103}},
        {"subscriber form without list, no match", K::ABONEARA2, TckNo, "9", {}},
        {"one taxpayer number under two records", K::MUKSEC, 0, "500", {1, 1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<int> found = numbersOf(runSearch(session.IBTransaction1(), c.kind, c.criterion, c.text));
        std::vector<int> expected = c.numbers;
        // Only unordered queries are compared as sorted lists. Ordered ones must match position by
        // position.
        if (!c.ordered) {
            std::ranges::sort(found);
            std::ranges::sort(expected);
        }
        EXPECT_EQ(found, expected);
    }
    // Nothing typed did any harm.
    EXPECT_EQ(runSearch(session.IBTransaction1(), SearchKind::SICARA, SicilNo, "").size(), 6u);
    EXPECT_EQ(runSearch(session.IBTransaction1(), SearchKind::ABONEARA, AboneNo, "").size(), 4u);
}

// Names are found whatever the case they are typed or stored in, with the
// Turkish pairs of i: i with İ and ı with I, never i with I.
TEST_F(SearchTest, NamesAreFoundInEitherCaseTheTurkishWay) {
    // Adds persons 7 to 10 in mixed or capital letters with Ö, Ş, I/ı and İ/i, so that folding can
    // be checked in both directions.
    for (const char* sql : {
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (7,'G','Ali','Öztürk')",
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8,'G','ŞÜKRÜ','ÖZTÜRK')",
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9,'G','EMRE','IŞIK')",
             "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (10,'G','DENİZ','İNCE')",
         }) {
        mrx::test::execute(db.db(), sql);
    }
    using K = SearchKind;
    const std::vector<Case> cases{
        {"small letters", K::SICARA, Soyadi, "öztürk", {7, 8}, false},
        {"capitals", K::SICARA, Soyadi, "ÖZTÜRK", {7, 8}, false},
        {"a capital first", K::SICARA, Soyadi, "Öztürk", {7, 8}, false},
        {"mixed", K::SICARA, Soyadi, "öZtÜrK", {7, 8}, false},
        {"with the name, where i is the capital İ", K::SICARA, Soyadi, "öztürk ali", {7}},
        {"ı is the small I", K::SICARA, Soyadi, "ışık", {9}},
        {"I is the capital ı", K::SICARA, Soyadi, "Işık", {9}},
        {"i is no small I", K::SICARA, Soyadi, "işık", {}},
        {"i is the small İ", K::SICARA, Soyadi, "ince", {10}},
        {"İ is the capital i", K::SICARA, Soyadi, "İnce", {10}},
        {"I is no capital i", K::SICARA, Soyadi, "Ince", {}},
        {"the first name", K::SICARA, Adi, "şükrü", {8}},
        {"the first name with a wildcard", K::SICARA, Adi, "d%z", {10}},
        {"a body's name", K::SICARA, KamuTuzel, "belediye", {5}},
        {"the short form", K::SICARA2, Soyadi, "öztürk ş", {8}},
        {"a subscriber's surname", K::ABONEARA, ASoyadi, "yıld", {102}},
        {"a building", K::ABONEARA1, Apartman, "gül", {100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.text.toStdString());
        // Each case runs twice, on the same database attached again with the two settings labelled
        // WIN1254 and NONE, each in a read-only transaction. Both must give the same rows.
        for (const bool win1254 : {true, false}) {
            data::Database other = db.attachAgain(win1254);
            data::Transaction tr(other, {.readOnly = true});
            std::vector<int> found = numbersOf(runSearch(tr, c.kind, c.criterion, c.text));
            std::vector<int> expected = c.numbers;
            if (!c.ordered) {
                std::ranges::sort(found);
                std::ranges::sort(expected);
            }
            EXPECT_EQ(found, expected) << (win1254 ? "WIN1254" : "NONE");
        }
    }
}

// With no registry number, the rows come in registry order: subscribers 100 and 101 under record
// 1, then 102 under 2 and 103 under 4.
TEST_F(SearchTest, EmptyRegistryNumberUnderSubscribersOrdersByRegistry) {
    const auto rows = runSearch(session.IBTransaction1(), SearchKind::ABONEARA, ASicilNo, "");
    std::vector<int> registries;
    for (const SearchRow& row : rows) registries.push_back(row.registry);
    EXPECT_EQ(registries, (std::vector<int>{1, 1, 2, 4}));
}

TEST_F(SearchTest, NumberCriteriaRefuseOtherText) {
    // Each text is tried under the three number criteria. buildSearch must throw BadEntry with the
    // invalid-number message, so no query is run.
    for (const QString& text : {QString("12a"), QString("99999999999"), QString("1.5"), QString(kInjection)}) {
        SCOPED_TRACE(text.toStdString());
        for (const auto& [kind, criterion] : {std::pair{SearchKind::SICARA, int{SicilNo}},
                                              std::pair{SearchKind::ABONEARA, int{AboneNo}},
                                              std::pair{SearchKind::ABONEARA1, int{ASicilNo}}}) {
            try {
                (void)buildSearch(kind, criterion, text);
                // Reached only when buildSearch returned instead of throwing.
                ADD_FAILURE() << "accepted";
            } catch (const BadEntry& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8("DİKKAT! Geçersiz Sayı.."));
            }
        }
    }
}

TEST_F(SearchTest, TypedTextIsAParameterNeverPartOfTheQuery) {
    // The quote stays in the text, and the text is bound as the single parameter ADS with "%"
    // appended for a starting-text match. The query text never contains it.
    const SearchQuery q = buildSearch(SearchKind::ABONEARA, ASoyadi, "O'NEIL");
    EXPECT_EQ(q.sql.find("NEIL"), std::string::npos);
    ASSERT_EQ(q.parameters.size(), 1u);
    EXPECT_EQ(q.parameters[0].first, "ADS");
    EXPECT_EQ(std::get<QString>(q.parameters[0].second), "O'NEIL%");
}

TEST_F(SearchTest, RowsShowTheirColumns) {
    struct Expect {
        SearchKind kind;
        int criterion;
        QString text;
        QStringList cells;
    };
    // Body record 4 shows its KURUM where a person shows surname and name, with the other cells
    // empty. The long subscriber row joins district and street as "MERKEZ/ATATÜRK CAD.".
    const std::vector<Expect> expected{
        {SearchKind::SICARA, SicilNo, "1", {"1", "AHMET YILMAZ", "ALİ", "Erkek", "MEMUR", "11111111110"}},
        {SearchKind::SICARA, SicilNo, "2", {"2", "AYŞE YILDIZ", "VELİ", "Kadın", "", "22222222220"}},
        {SearchKind::SICARA, SicilNo, "4", {"4", "ÖRNEK İNŞAAT LTD", "", "", "", ""}},
        {SearchKind::SICARA1, SicilNo, "2", {"2", "AYŞE YILDIZ", "VELİ", "22222222220"}},
        {SearchKind::ABONEARA, AboneNo, "100", {"100", "1", "AHMET YILMAZ", "ALİ", "MESKEN", "MERKEZ/ATATÜRK CAD."}},
        {SearchKind::ABONEARA, AboneNo, "103", {"103", "4", "ÖRNEK İNŞAAT LTD", "", "", ""}},
        {SearchKind::ABONEARA1, AboneNo, "100",
         {"100", "1", "AHMET YILMAZ", "ALİ", "11111111110", "M-1001", "GÜL APT", "12", "3"}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.cells.join('|').toStdString());
        const auto rows = runSearch(session.IBTransaction1(), e.kind, e.criterion, e.text);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].cells, e.cells);
    }
    const auto subscriber = runSearch(session.IBTransaction1(), SearchKind::ABONEARA, AboneNo, "100");
    // The detail line is built from subscriber 100's door, flat, floor, building and contact
    // fields, and the note comes from ACIK.
    EXPECT_EQ(subscriber[0].detail, " Dış Kapı No:12 D.No:3 Kat:2 Apt:GÜL APT İlgili :KİRACI");
    EXPECT_EQ(subscriber[0].note, "Sayaç bodrumda");
    EXPECT_EQ(subscriber[0].registry, 1);
}

TEST_F(SearchTest, TaxpayerChoiceNamesEachRevenueType) {
    QStringList kinds;
    // Cell 0 repeats the taxpayer number, and cell 2 names the revenue type. Record 1's two water
    // accruals give one "Su" row, and taxpayer 501 is left out.
    for (const SearchRow& row : runSearch(session.IBTransaction1(), SearchKind::MUKSEC, 0, "500")) {
        kinds.append(QString::number(row.registry) + ":" + row.cells[2]);
        EXPECT_EQ(row.cells[0], "500");
    }
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"1:Kira", "1:Su", "2:Genel"}));
}

}  // namespace
}  // namespace mrx::registry
