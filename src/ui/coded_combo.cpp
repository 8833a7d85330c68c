/*
 * Builds drop-down lists whose items carry a code as item data beside the shown text, and reads
 * the chosen code back.
 */
#include "ui/coded_combo.h"

#include <QComboBox>

namespace mrx::ui {

QComboBox* namedCombo(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    return box;
}

void fillCoded(QComboBox* box, const std::vector<CodedItem>& items, const QString& chosen) {
    box->clear();
    int selected = 0;
    for (const CodedItem& item : items) {
        // A later match overwrites an earlier one; with no match, the first item stays chosen.
        if (item.code == chosen) selected = box->count();
        box->addItem(item.text, item.code);
    }
    if (box->count() > 0) box->setCurrentIndex(selected);
}

QString codeOf(const QComboBox* box) { return box->currentData().toString(); }

}  // namespace mrx::ui
