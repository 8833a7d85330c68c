#pragma once
// The user-defined receipt layout (FORMTAN): where each item is printed on
// pre-printed stationery, in character cells. For every position pair the
// column ending in 1 is the line and the one ending in 2 the column; 0 means
// the item is not printed.

#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "common/char_page.h"
#include "data/database.h"
#include "print/page_font.h"

namespace mrx::admin {

struct LayoutRow {
    int KAYNO = 0;  // 0 until the row is stored
    std::map<QString, int> numbers;   // the SMALLINT columns
    std::map<QString, QString> texts;  // the one-letter codes and free texts

    // A number column; 0 when the row has none.
    [[nodiscard]] int number(const QString& column) const {
        const auto it = numbers.find(column);
        return it == numbers.end() ? 0 : it->second;
    }
    // A code or text column without its padding; empty when the row has none.
    [[nodiscard]] QString code(const QString& column) const {
        const auto it = texts.find(column);
        return it == texts.end() ? QString() : it->second.trimmed();
    }
};

// Items of the screen: a position pair (prefix of the two columns) or a
// single number column, with its caption.
struct LayoutItem {
    const char* column;
    const char* caption;
};
[[nodiscard]] const std::vector<LayoutItem>& headerPositions();  // "Üst Bilgileri"
[[nodiscard]] const std::vector<LayoutItem>& detailColumns();    // "Hareket Bilgileri"
[[nodiscard]] const std::vector<LayoutItem>& footerPositions();  // "Alt Bilgileri"
// The free texts ACK1 … on the screen (the table holds eight).
inline constexpr int kShownTexts = 5;

// A drop-down list that stores the first letter of the chosen text.
struct LetterList {
    const char* column;
    const char* caption;
    std::vector<const char*> texts;
};
[[nodiscard]] const std::vector<LetterList>& letterLists();
// The item whose text starts with `code`; -1 when none does.
[[nodiscard]] int letterIndex(const LetterList& list, const QString& code);

// "Makbuz Satırı": choice texts with their codes in GRPDUR.
struct GroupChoice {
    const char* code;
    const char* text;
};
[[nodiscard]] const std::vector<GroupChoice>& lineChoices();

// The layout a receipt gets when none is defined yet.
[[nodiscard]] LayoutRow defaultReceiptLayout();

// The receipt layout row (TUR "1", CTUR "1", YZTUR "N"), if there is one.
[[nodiscard]] std::optional<LayoutRow> readReceiptLayout(data::Transaction& tr);

// Printing on the stationery of a layout row.
// The text at the position pair `prefix`1 (line), `prefix`2 (column),
// `offset` lines lower (a second copy); an unset pair (0, 0) prints nothing.
void putAt(CharPage& page, const LayoutRow& row, const QString& prefix, int offset, const QString& text);
// The fixed texts ACK1 … ACK8 that are not empty, at their positions.
void putFixedTexts(CharPage& page, const LayoutRow& row, int offset);
// The font of the row: size FNTSIZE (10 when unset), FTYPE "K" bold, "E" italic.
[[nodiscard]] print::PageFont layoutFont(const LayoutRow& row);

// Updates the row, or inserts it as MAX(KAYNO)+1 when it is new; returns
// the row's KAYNO.
[[nodiscard]] int saveLayout(data::Transaction& tr, const LayoutRow& row);

}  // namespace mrx::admin
