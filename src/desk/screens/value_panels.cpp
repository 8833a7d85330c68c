/*
 * Builds sunken, framed labels for read-only values and a titled group box that lays captioned
 * fields out in two form columns, each in the order the caller lists them.
 */
#include "desk/screens/value_panels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/form_kit.h"

namespace mrx::desk {

QLabel* sunkenValue(const char* name, int minimumWidth) {
    QLabel* label = ui::namedLabel(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    return label;
}

QGroupBox* twoColumnPanel(const QString& title, std::initializer_list<PanelRow> left,
                          std::initializer_list<PanelRow> right) {
    auto* panel = new QGroupBox(title);
    auto* layout = new QHBoxLayout(panel);
    // The left column is given stretch 2 and the right stretch 1.
    for (const auto& [rows, stretch] : {std::pair{left, 2}, std::pair{right, 1}}) {
        auto* column = new QFormLayout;
        // Captions are UTF-8 literals and are converted with fromUtf8.
        for (const PanelRow& row : rows) column->addRow(QString::fromUtf8(row.caption), row.field);
        layout->addLayout(column, stretch);
    }
    return panel;
}

}  // namespace mrx::desk
