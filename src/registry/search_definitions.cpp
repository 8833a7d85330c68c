/*
 * Builds the table of the seven search definitions once and hands out its entries by kind. Two
 * helpers make the criteria lists, so the screens of one family share captions, conditions and
 * widths. They differ only in the number criterion's caption and order and, for subscribers, in
 * whether "Apartman" is added. definitionOf indexes the array by the enum's value, so the entry
 * order in makeDefinitions must follow SearchKind's declaration order. A value outside it makes
 * at() throw std::out_of_range.
 */
#include "registry/search_definitions.h"

#include <array>
#include <utility>

namespace mrx::registry {

namespace {

// A typed text is a LIKE pattern: the value starts with it, and a % or _
// typed by the user stands for any text or any one letter. Small and capital
// letters match each other the Turkish way (record_search.cpp).
constexpr std::string_view kSurname = "S.SOYADI||' '||S.ADI LIKE :ADS";
// Same pattern with the first name first: typed "ALI Y" becomes "ALI Y%" and matches ADI 'ALI'
// with SOYADI 'YILMAZ'.
constexpr std::string_view kName = "S.ADI||' '||S.SOYADI LIKE :ADS";
// Widths of the compared values (SICIL, ABONE).
constexpr int kFullName = 25 + 1 + 25;
constexpr int kKurum = 50;
constexpr int kTckno = 11;
constexpr int kSayacno = 15;
constexpr int kApt = 30;
// Orders for the name criteria, matching the text each one compares: surname then name, or name
// then surname.
constexpr std::string_view kBySurname = "ORDER BY S.SOYADI,S.ADI";
constexpr std::string_view kByName = "ORDER BY S.ADI,S.SOYADI";

// Registry search: SICIL with identity details; the screens differ in two
// captions and in the order of the first criterion.
constexpr std::string_view kRegistryLong =
    "SELECT S.TEKSICNO,S.ADI,S.SOYADI,S.TUR,S.KURUM,K.CINS,S.MESKOD,M.MESLEK,S.TCKNO,S.BABA FROM SICIL S\n"
    "LEFT JOIN KIMLIK K ON(S.TEKSICNO=K.TEKSICNO)\n"
    "LEFT JOIN MESLEK M ON(S.MESKOD=M.MESKOD)\n"
    "LEFT JOIN ADRES A ON(S.TEKSICNO=A.TEKSICNO)";
// Inner join to KIMLIK, so only registry records that have a KIMLIK row are found; the long and
// plain forms keep records without one.
constexpr std::string_view kRegistryShort =
    "SELECT S.TEKSICNO,S.ADI,S.SOYADI,S.TUR,S.KURUM,S.BABA,S.TCKNO FROM SICIL S\n"
    "JOIN KIMLIK K ON(S.TEKSICNO=K.TEKSICNO)";
// Same columns as the short form, but with no grid nothing shows them; the screen takes the first
// row found.
constexpr std::string_view kRegistryPlain =
    "SELECT S.TEKSICNO,S.ADI,S.SOYADI,S.TUR,S.KURUM,S.BABA,S.TCKNO FROM SICIL S\n"
    "LEFT JOIN KIMLIK K ON(S.TEKSICNO=K.TEKSICNO)";

// The order of this list matters. The screen stores the chosen index in ARASIC, and the offscreen
// picture picks index 1 as the surname, so reordering it changes what a remembered index means.
std::vector<Criterion> registryCriteria(std::string_view numberCaption, std::string_view numberOrder,
                                        std::string_view identityCaption) {
    return {
        {numberCaption, "S.TEKSICNO=:SCNO", "SCNO", Match::Number, numberOrder, "", ""},
        {"Soyadı", kSurname, "ADS", Match::Like, kBySurname, "", "", kFullName},
        {"Adı", kName, "ADS", Match::Like, kByName, "", "", kFullName},
        {identityCaption, "S.TCKNO=:TCKNO", "TCKNO", Match::Text, "ORDER BY S.TCKNO", "", "", kTckno},
        // Chosen without a text it lists the bodies only.
        {"Kamu/Tüzel", "S.KURUM LIKE :KUR", "KUR", Match::Like, "ORDER BY S.KURUM", "S.TUR<>'G'", "",
         kKurum},
    };
}

// ADR joins neighbourhood and street with '/' for the "Abone Adresi" column. The door, flat, floor
// and building fields are also selected, and only this form has details set.
constexpr std::string_view kSubscriberLong =
    "SELECT A.ABONENO,S.TUR,A.TEKSICNO,S.ADI,S.SOYADI,S.KURUM,S.BABA,T.TURADI,M.MAHALLE||'/'||C.CADDE ADR,"
    "S.TCKNO,A.APT,A.KAT,A.DNO,A.DAIRE,A.KAPI,A.ACIK,A.ILGILI,A.SAYACNO  FROM ABONE A\n"
    "LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO)\n"
    "LEFT JOIN ATUR T ON(A.TKOD=T.TKOD)\n"
    "LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD)\n"
    "LEFT JOIN CADDE C ON(C.TUR='1' AND A.CKOD=C.CKOD) AND A.MKOD=C.MKOD";
constexpr std::string_view kSubscriberShort =
    "SELECT A.ABONENO,S.TUR,A.TEKSICNO,S.ADI,S.SOYADI,S.KURUM,S.BABA,S.TCKNO,A.APT,A.KAT,A.DAIRE,A.DNO,"
    "A.KAPI,A.ACIK,A.ILGILI,A.SAYACNO FROM ABONE A\n"
    "LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO)";
constexpr std::string_view kSubscriberPlain =
    "SELECT A.ABONENO,A.TEKSICNO,S.KURUM,S.ADI,S.SOYADI,S.TCKNO FROM ABONE A\n"
    "LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO)";

// An empty numberOrder leaves "Abone No" without an order (long and plain forms). "Sicil No"
// orders by S.TEKSICNO when nothing is typed. ARAABN is shared by the three subscriber forms, so
// an index remembered by one is read by the others.
std::vector<Criterion> subscriberCriteria(std::string_view numberOrder, bool withBuilding) {
    std::vector<Criterion> criteria{
        {"Abone No", "A.ABONENO=:ABNO", "ABNO", Match::Number, numberOrder, "", ""},
        {"Soyadı", kSurname, "ADS", Match::Like, kBySurname, "", "", kFullName},
        {"Adı", kName, "ADS", Match::Like, kByName, "", "", kFullName},
        {"Sicil No", "A.TEKSICNO=:TSNO", "TSNO", Match::Number, "ORDER BY A.TEKSICNO", "", "ORDER BY S.TEKSICNO"},
        {"Sayaç No", "A.SAYACNO LIKE :KUR", "KUR", Match::Like, "ORDER BY A.SAYACNO", "", "", kSayacno},
        {"TCK.No", "S.TCKNO LIKE :TCK", "TCK", Match::Like, "ORDER BY S.TCKNO", "", "", kTckno},
    };
    if (withBuilding) {
        // Appended last as index 6, so the plain form, built without it, has indexes 0 to 5.
        criteria.push_back({"Apartman", "A.APT LIKE :APT", "APT", Match::Like, "", "", "", kApt});
    }
    return criteria;
}

// Columns shared by several definitions; field names the result column read for each grid cell.
constexpr Column kRegistryNo{"Ortak Sicil No", "TEKSICNO"};
constexpr Column kBilgi{"Sicil Açıklama Bilgisi", "", Show::Bilgi};
constexpr Column kFather{"Baba Adı", "BABA"};
constexpr Column kIdentity{"T.C.Kimlik No", "TCKNO"};
constexpr Column kSubscriberNo{"Abone No", "ABONENO"};
constexpr Column kSubscriberRegistry{"Sicil No", "TEKSICNO"};

// Positional initialisation, in SearchKind order; within an entry the values follow
// SearchDefinition's field order. The two forms without a list have no columns. MUKSEC groups by
// every selected column, so one taxpayer number gives one row per revenue type and registry
// number.
std::array<SearchDefinition, 7> makeDefinitions() {
    return {{
        {SearchKind::SICARA, "FRMSICARA", "SİCİL ARAMA", false, true, false, kRegistryLong,
         registryCriteria("Sicil No", "ORDER BY S.TEKSICNO", "T.C.Kimlik No"), "",
         {kRegistryNo, kBilgi, kFather, {"Cinsiyeti", "CINS", Show::Gender}, {"Faaliyet", "MESLEK"}, kIdentity},
         "TEKSICNO", "TEKSICNO"},
        {SearchKind::SICARA1, "FRMSICARA1", "ORTAK SİCİL ARAMA", false, true, false, kRegistryShort,
         registryCriteria("Sicil No", "ORDER BY K.TEKSICNO", "T.C.K.No"), "",
         {kRegistryNo, kBilgi, kFather, kIdentity}, "TEKSICNO", "TEKSICNO"},
        {SearchKind::SICARA2, "FRMSICARA2", "ORTAK SİCİL ARAMA", false, false, false, kRegistryPlain,
         registryCriteria("Ortak Sicil ", "ORDER BY S.TEKSICNO", "T.C.K.No"), "", {}, "TEKSICNO", "TEKSICNO"},
        {SearchKind::ABONEARA, "FRMABONEARA", "ABONE ARAMA", true, true, true, kSubscriberLong,
         subscriberCriteria("", true), "",
         {kSubscriberNo, kSubscriberRegistry, kBilgi, kFather, {"Abone Türü", "TURADI"}, {"Abone Adresi", "ADR"}},
         "ABONENO", "TEKSICNO"},
        {SearchKind::ABONEARA1, "FRMABONEARA1", "ABONE ARAMA(KISA)", true, true, false, kSubscriberShort,
         subscriberCriteria("ORDER BY A.ABONENO", true), "",
         {kSubscriberNo, kSubscriberRegistry, kBilgi, kFather, kIdentity, {"Sayaç No", "SAYACNO"}, {"Apt", "APT"},
          {"Kapı", "KAPI"}, {"D.No", "DNO"}},
         "ABONENO", "TEKSICNO"},
        {SearchKind::ABONEARA2, "FRMABONEARA2", "ABONE ARAMA(SORGUSUZ)", true, false, false, kSubscriberPlain,
         subscriberCriteria("", false), "", {}, "ABONENO", "TEKSICNO"},
        {SearchKind::MUKSEC, "FRMMUKSEC", "MÜKELLEF SEÇ", false, true, false,
         "SELECT T.TUR PRG,T.MUKNO,T.TEKSICNO,S.TUR,S.ADI,S.SOYADI, S.KURUM,S.BABA,S.TCKNO FROM TAHAK T\n"
         "LEFT JOIN SICIL S ON S.TEKSICNO=T.TEKSICNO",
         {{"Mükellef No", "T.MUKNO=:MK", "MK", Match::Number, "", "", ""}},
         "GROUP BY T.TUR,T.MUKNO,T.TEKSICNO,S.TUR,S.ADI,S.SOYADI, S.KURUM,S.BABA,S.TCKNO",
         {{"Mükellef No", "MUKNO"}, kRegistryNo, {"Türü", "PRG", Show::Revenue}, kBilgi, kFather, kIdentity},
         "TEKSICNO", "TEKSICNO"},
    }};
}

}  // namespace

// The function-local static is initialised once, on the first call, and the language guarantees a
// single initialisation even across threads. The returned reference lives until the program ends,
// which SearchScreen relies on when it keeps def_ as a reference.
const SearchDefinition& definitionOf(SearchKind kind) {
    static const std::array<SearchDefinition, 7> definitions = makeDefinitions();
    return definitions.at(static_cast<std::size_t>(kind));
}

}  // namespace mrx::registry
