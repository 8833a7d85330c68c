#pragma once
// Turns ":NAME" parameters into the positional "?" markers of Firebird.

#include <functional>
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

// The SQL with every :NAME replaced by `to(NAME)` (NAME upper-case), by the
// same reading as above.
[[nodiscard]] std::string renameParameters(std::string_view sql,
                                           const std::function<std::string(const std::string&)>& to);

}  // namespace mrx::data::detail
