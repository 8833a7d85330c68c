#pragma once
// What sets the seven search screens apart: title, criteria, base query,
// result columns, whether a result list is shown and what is handed back.
// One table of definitions; the search logic and the screen read it.

#include <string_view>
#include <vector>

namespace mrx::registry {

enum class SearchKind {
    SICARA,     // "SİCİL ARAMA", the long registry search
    SICARA1,    // short registry search (records with identity details)
    SICARA2,    // registry search without result list
    ABONEARA,   // "ABONE ARAMA", the long subscriber search
    ABONEARA1,  // "ABONE ARAMA(KISA)"
    ABONEARA2,  // "ABONE ARAMA(SORGUSUZ)", without result list
    MUKSEC,     // "MÜKELLEF SEÇ": registry numbers of one taxpayer number
};

// How the typed text goes into the criterion's parameter.
enum class Match {
    Number,  // a whole number; anything else is refused
    Text,    // the text as typed
    Like,    // the text + "%" as a LIKE pattern: % any text, _ any one letter
};

struct Criterion {
    std::string_view caption;
    std::string_view condition;  // with the parameter :NAME
    std::string_view parameter;  // NAME
    Match match;
    std::string_view order;           // "" when the criterion orders nothing
    std::string_view emptyCondition;  // the condition when nothing is typed
    std::string_view emptyOrder;      // the order when nothing is typed, "" = `order`
    // Width of the compared value for Text and Like: a text (for Like, its
    // letters other than %) longer than that cannot match and finds nothing
    // unasked.
    int width = 0;
};

// How a grid column shows its value.
enum class Show {
    Field,    // the column's text as read
    Bilgi,    // "Sicil Açıklama Bilgisi": ADI + " " + SOYADI, or KURUM for a body
    Gender,   // CINS: "Erkek" / "Kadın"
    Revenue,  // revenue type code as its short name
};

struct Column {
    std::string_view caption;
    std::string_view field;  // result column (alias) read; unused for Bilgi
    Show show = Show::Field;
};

struct SearchDefinition {
    SearchKind kind;
    std::string_view objectName;  // "FRMSICARA"
    std::string_view title;
    bool subscriber;  // hands back a subscriber number and its registry number
    bool hasList;     // false: Enter takes the first row found, no grid
    bool details;     // the current row's door, flat, floor, building and note below the grid
    std::string_view select;  // SELECT ... FROM ... JOIN ...
    std::vector<Criterion> criteria;
    std::string_view groupBy;  // "" when none
    std::vector<Column> columns;
    std::string_view numberField;    // number handed back (TEKSICNO or ABONENO)
    std::string_view registryField;  // its registry number
};

[[nodiscard]] const SearchDefinition& definitionOf(SearchKind kind);

}  // namespace mrx::registry
