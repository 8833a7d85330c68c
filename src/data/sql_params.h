#pragma once
// Turns ":NAME" parameters into the positional "?" markers of Firebird.

#include <string>
#include <string_view>
#include <vector>

namespace mrx::data::detail {

struct ParsedSql {
    std::string sql;                 // with "?" in place of every :NAME
    std::vector<std::string> names;  // upper-case name of each "?", in order
};

// Quoted texts, quoted identifiers and comments are left alone; a name may
// occur more than once. A plain "?" in the text is refused, so that every
// parameter has a name.
[[nodiscard]] ParsedSql parseNamedParameters(std::string_view sql);

}  // namespace mrx::data::detail
