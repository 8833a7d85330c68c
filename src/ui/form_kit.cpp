/*
 * Builds the widgets and layouts that screens share. Each widget gets its name through
 * setObjectName so it can be found by that name, and each is returned without a parent for the
 * caller to place.
 */
#include "ui/form_kit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace mrx::ui {

QLineEdit* namedEdit(const char* name, QLineEdit::EchoMode echo) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(echo);
    // Never squeezed below the height of its text: a crowded panel would
    // otherwise cut the dots off capitals such as "Ö" and "İ".
    edit->setMinimumHeight(edit->sizeHint().height() + 4);
    return edit;
}

QPushButton* namedButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* namedLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

QCheckBox* namedCheck(const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

QHBoxLayout* totalRow(std::initializer_list<QLabel*> figures) {
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the caption and the figures to the right edge.
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("TOPLAM")));
    for (QLabel* figure : figures) row->addWidget(figure);
    return row;
}

QLabel* totalLabel(const char* name, int minimumWidth) {
    // Starts at "0,00", so the total shows a value before the first sum.
    QLabel* label = namedLabel(name, QStringLiteral("0,00"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    return label;
}

void layOut(QWidget* screen, QLayout* body, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    // Constructing the layout with `screen` installs it as the screen's layout, with `body` above
    // the button row.
    auto* layout = new QVBoxLayout(screen);
    layout->addLayout(body);
    layout->addLayout(row);
}

}  // namespace mrx::ui
