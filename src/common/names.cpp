/*
 * Reports whether any character of a text falls in Unicode's control category (Cc).
 */
#include "common/names.h"

#include <algorithm>

namespace mrx {

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace mrx
