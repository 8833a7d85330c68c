/*
 * Scans SQL text one character at a time and hands each :NAME found outside quotes and comments to
 * a callback, copying everything else through unchanged. parseNamedParameters uses that callback
 * to record each name in order and put a positional "?" in its place, so names[k] belongs to the
 * k-th "?".
 */
#include "data/sql_params.h"

#include <cctype>

#include "data/database.h"

namespace mrx::data::detail {

namespace {
bool nameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool namePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}
}  // namespace

// copyUntil copies through the end mark and leaves i just past it, or copies to the end of the
// text when the mark is missing, so an unclosed quote or comment takes the rest. A name runs to
// the first character namePart rejects: ":a_1+2" gives "A_1" and scanning resumes at '+'. A ':'
// before a digit, as in "12:30", is copied as text.
std::string renameParameters(std::string_view sql, const std::function<std::string(const std::string&)>& to) {
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto copyUntil = [&](std::string_view end) {
        const std::size_t stop = sql.find(end, i);
        const std::size_t last = stop == std::string_view::npos ? n : stop + end.size();
        out.append(sql.substr(i, last - i));
        i = last;
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside is two quoted pieces back to back.
            out.push_back(c);
            ++i;
            // The search starts just after the opening quote and looks for that same quote
            // character, so 'it''s' is copied as 'it' followed by 's'.
            copyUntil(std::string_view(&c, 1));
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            copyUntil("\n");
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            copyUntil("*/");
        } else if (c == ':' && i + 1 < n && nameStart(sql[i + 1])) {
            std::size_t j = i + 1;
            while (j < n && namePart(sql[j])) ++j;
            std::string name(sql.substr(i + 1, j - i - 1));
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            out += to(name);
            i = j;
        } else if (c == '?') {
            throw DbError("SQL hazırlanamadı", "adsız parametre (?) kullanılamaz: " + std::string(sql));
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

ParsedSql parseNamedParameters(std::string_view sql) {
    ParsedSql out;
    out.sql = renameParameters(sql, [&out](const std::string& name) {
        out.names.push_back(name);
        return std::string("?");
    });
    return out;
}

}  // namespace mrx::data::detail
