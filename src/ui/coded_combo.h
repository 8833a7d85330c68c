#pragma once
// A choice list whose items keep the code they stand for beside the text
// shown (a spending unit by name, its BKOD kept): the screen reads back the
// chosen code, never looks a name up again.

#include <QString>

#include <vector>

class QComboBox;

namespace mrx::ui {

struct CodedItem {
    QString code;
    QString text;
};

// A combo box with its control name, a drop-down list only.
[[nodiscard]] QComboBox* namedCombo(const char* name);
// Fills `box` with `items` in their order; the item whose code is `chosen`
// is selected (the last such), else the first.
void fillCoded(QComboBox* box, const std::vector<CodedItem>& items, const QString& chosen);
// The code of the chosen item; empty when the list is empty.
[[nodiscard]] QString codeOf(const QComboBox* box);

}  // namespace mrx::ui
