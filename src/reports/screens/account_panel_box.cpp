/*
 * Builds the registry panel that the account screens share: a group box of sunken value labels,
 * each named after its field, with the numbers, name and address on the left and the father's name
 * and occupation on the right. The sex row is added only when the constructor is asked for it.
 * fill copies a RecordPanel into whichever labels exist.
 */
#include "reports/screens/account_panel_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/form_kit.h"

namespace mrx::reports {

namespace {

// A sunken, framed label at least 160 pixels wide, so that empty values still show as boxes.
QLabel* panelValue(const char* name) {
    QLabel* label = ui::namedLabel(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(160);
    return label;
}

}  // namespace

AccountPanelBox::AccountPanelBox(bool withSex, QWidget* parent)
    : QGroupBox(QStringLiteral("MÜKELLEF  BİLGİLERİ"), parent),
      STSIC(panelValue("STSIC")),
      STTCK(panelValue("STTCK")),
      STBILGI(panelValue("STBILGI")),
      STADR(panelValue("STADR")),
      STBABA(panelValue("STBABA")),
      STMES(panelValue("STMES")) {
    setObjectName(QStringLiteral("PANEL1"));
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(STSIC);
    numbers->addWidget(STTCK);
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral(" Mükellef No"), numbers);
    left->addRow(QStringLiteral(" Adı Soyadı"), STBILGI);
    left->addRow(QStringLiteral(" Adresi"), STADR);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral(" Baba Adı"), STBABA);
    right->addRow(QStringLiteral(" Mesleği"), STMES);
    // STCINS is created only here, so it stays null on screens built without the sex row.
    if (withSex) {
        STCINS = panelValue("STCINS");
        right->addRow(QStringLiteral(" Cinsiyeti"), STCINS);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 1);
}

void AccountPanelBox::fill(const RecordPanel& panel) {
    STSIC->setText(panel.STSIC);
    STTCK->setText(panel.STTCK);
    STBILGI->setText(panel.STBILGI);
    STADR->setText(panel.STADR);
    STBABA->setText(panel.STBABA);
    // The occupation label is cleared on each fill, not given a value from the panel.
    STMES->clear();
    // The null check covers panels built with withSex false, which have no sex label.
    if (STCINS) STCINS->setText(panel.STCINS);
}

}  // namespace mrx::reports
