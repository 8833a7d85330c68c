#pragma once
// Names the program saves (of persons, bodies, users, occupations) are
// shown on screens and printed in fixed columns: a tab, a line break or
// another control character in one is saved unseen and breaks every list
// and receipt that prints it, so it is refused.

#include <QString>

namespace mrx {

inline constexpr const char* kControlInName = "DİKKAT! Adlarda Kontrol Karakteri Kaydedilemez..";

// Whether `text` holds a control character of C0 (U+0000 to U+001F, and
// DEL) or C1 (U+0080 to U+009F).
[[nodiscard]] bool hasControlCharacter(const QString& text);

}  // namespace mrx
