/*
 * Collects positioned texts in the order they are written. lines() lays them onto rows in that
 * order, so a later text overwrites an earlier one where they overlap.
 */
#include "common/char_page.h"

#include <algorithm>

namespace mrx {

void CharPage::KONUMYAZ(int column, int line, const QString& text) {
    if (column < 0 || line < 0) return;  // off the page
    texts_.push_back({column, line, text});
}

void CharPage::cutToRoom() {
    for (Text& t : texts_) {
        qsizetype end = t.column + t.text.size();
        for (const Text& other : texts_) {
            if (other.line == t.line && other.column > t.column && other.column < end) end = other.column;
        }
        // Example: "ABCDEF" at column 2 with another text at column 5 on the same line gives end
        // 5, so 5 − 2 − 1 = 2 characters ("AB") remain and column 4 stays blank.
        if (end < t.column + t.text.size()) t.text.truncate(std::max<qsizetype>(0, end - t.column - 1));
    }
}

QStringList CharPage::lines() const {
    int lastLine = -1;
    for (const Text& t : texts_) lastLine = std::max(lastLine, t.line);
    QStringList out;
    for (int i = 0; i <= lastLine; ++i) out.append(QString());
    for (const Text& t : texts_) {
        QString& row = out[t.line];
        const qsizetype end = t.column + t.text.size();
        if (row.size() < end) row = row.leftJustified(end, ' ');
        row.replace(t.column, t.text.size(), t.text);
    }
    for (QString& row : out) {
        while (row.endsWith(' ')) row.chop(1);
    }
    return out;
}

}  // namespace mrx
