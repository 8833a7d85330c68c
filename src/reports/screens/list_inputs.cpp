#include "reports/screens/list_inputs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace mrx::reports {

QGroupBox* radioBox(const QString& title, const char* const* captions, int count, QButtonGroup* group) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[i]));
        group->addButton(button, i);
        row->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return box;
}

QComboBox* namedCombo(const char* name, const char* const* items, int count) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (int i = 0; i < count; ++i) box->addItem(QString::fromUtf8(items[i]));
    return box;
}

}  // namespace mrx::reports
