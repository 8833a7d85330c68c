/*
 * Builds the receipt layout screen from spin boxes, one-letter combo boxes, text edits, a checkbox
 * and a radio group, each stored in a map under its column name. prepare fills the choice lists
 * and loads the stored layout into row_, or the default layout when none is stored, and display
 * copies row_ into the controls. collect reads the controls back onto a copy of row_. F5 refuses
 * texts outside Windows-1254, saves in a transaction of its own and closes with 1; F6 closes with
 * 0. Right "55" decides whether saving is enabled.
 */
#include "admin/frm_formtan.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "admin/column_text.h"
#include "ui/form_kit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "common/win1254.h"
#include "ui/messages.h"

namespace mrx::admin {

namespace {

// The upper limit of every spin box, which is the largest SMALLINT value.
constexpr int kSmallintMax = 32767;
constexpr int kTextLength = 50;

// ack(3) gives "ACK3", which is the name of a text column and the stem of its position columns
// ACK3_1 and ACK3_2.
QString ack(int n) { return QStringLiteral("ACK") + QString::number(n); }

}  // namespace

TFRMFORMTAN::TFRMFORMTAN(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      DONDUR(new QCheckBox(QStringLiteral("Her Dönem Ayrı Fişe"))),
      GRPDUR(new QButtonGroup(this)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMFORMTAN"));
    setWindowTitle(QStringLiteral("MAKBUZ TANIMLARI"));
    DONDUR->setObjectName(QStringLiteral("DONDUR"));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(pageRow());
    left->addWidget(positionGroup("GroupBox1", headerPositions(), false));
    left->addWidget(detailGroup());
    auto* right = new QVBoxLayout;
    right->addWidget(positionGroup("GroupBox3", footerPositions(), true));
    right->addWidget(choiceGroup());
    right->addWidget(lineGroup());
    columns->addLayout(left);
    columns->addLayout(right);
    ui::layOut(this, columns, {BitBtn1, BitBtn2});

    connect(BitBtn1, &QPushButton::clicked, this, &TFRMFORMTAN::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMFORMTAN::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

// Every spin box is registered in numbers_ under its column, and display and collect reach it only
// through that map; a repeated column name replaces the earlier entry.
QSpinBox* TFRMFORMTAN::number(const QString& column) {
    auto* spin = new QSpinBox;
    spin->setObjectName(column);
    spin->setRange(0, kSmallintMax);
    numbers_[column] = spin;
    return spin;
}

QLayout* TFRMFORMTAN::pageRow() {
    auto* form = new QFormLayout;
    // The first letter list is the page type, which is filled once here; choiceGroup makes the
    // boxes for the other lists, and prepare fills them.
    const LetterList& type = letterLists().front();
    auto* ftype = new QComboBox;
    ftype->setObjectName(QLatin1String(type.column));
    for (const char* text : type.texts) ftype->addItem(QString::fromUtf8(text));
    letters_[QLatin1String(type.column)] = ftype;
    form->addRow(QString::fromUtf8(type.caption), ftype);
    form->addRow(QStringLiteral("Yazı Boyutu"), number(QStringLiteral("FNTSIZE")));
    auto* yazsek = ui::namedEdit("YAZSEK");
    yazsek->setMaxLength(1);
    texts_[QStringLiteral("YAZSEK")] = yazsek;
    form->addRow(QStringLiteral("Sayfa S:"), yazsek);
    form->addRow(QStringLiteral("Aralık"), number(QStringLiteral("ARALIK")));
    return form;
}

QGroupBox* TFRMFORMTAN::positionGroup(const char* name, const std::vector<LayoutItem>& items, bool texts) {
    auto* group = new QGroupBox;
    group->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Satır")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sütun")), 0, 2);
    int row = 1;
    for (const LayoutItem& item : items) {
        grid->addWidget(new QLabel(QString::fromUtf8(item.caption)), row, 0);
        // Each item gets two spin boxes, with column suffix 1 in the Satır column and suffix 2 in
        // the Sütun column.
        grid->addWidget(number(QLatin1String(item.column) + '1'), row, 1);
        grid->addWidget(number(QLatin1String(item.column) + '2'), row, 2);
        ++row;
    }
    if (texts) addTexts(grid, row);
    return group;
}

void TFRMFORMTAN::addTexts(QGridLayout* grid, int firstRow) {
    for (int n = 1; n <= kShownTexts; ++n) {
        // Each text takes two grid rows: the caption first, then the edit with its two positions.
        // With firstRow 4, text 1 uses rows 4–5 and text 2 uses rows 6–7.
        const int row = firstRow + 2 * (n - 1);
        grid->addWidget(new QLabel(QStringLiteral("Açıklama ") + QString::number(n)), row, 0);
        auto* text = new QLineEdit;
        text->setObjectName(ack(n));
        text->setMaxLength(kTextLength);
        texts_[ack(n)] = text;
        grid->addWidget(text, row + 1, 0);
        grid->addWidget(number(ack(n) + "_1"), row + 1, 1);
        grid->addWidget(number(ack(n) + "_2"), row + 1, 2);
    }
}

QGroupBox* TFRMFORMTAN::detailGroup() {
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* form = new QFormLayout(group);
    for (const LayoutItem& item : detailColumns()) {
        form->addRow(QString::fromUtf8(item.caption), number(QLatin1String(item.column)));
    }
    return group;
}

QGroupBox* TFRMFORMTAN::choiceGroup() {
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox4"));
    auto* form = new QFormLayout(group);
    // Starts at 1 because index 0 is the page type placed by pageRow. These boxes are left empty
    // until prepare fills them.
    for (std::size_t i = 1; i < letterLists().size(); ++i) {
        const LetterList& list = letterLists()[i];
        auto* box = new QComboBox;
        box->setObjectName(QLatin1String(list.column));
        letters_[QLatin1String(list.column)] = box;
        form->addRow(QString::fromUtf8(list.caption), box);
    }
    form->addRow(DONDUR);
    return group;
}

QGroupBox* TFRMFORMTAN::lineGroup() {
    auto* group = new QGroupBox(QStringLiteral("Makbuz Satırı"));
    group->setObjectName(QStringLiteral("GRPDUR"));
    auto* layout = new QVBoxLayout(group);
    int id = 0;
    for (const GroupChoice& choice : lineChoices()) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.text));
        button->setObjectName(QStringLiteral("GRPDUR") + QString::number(id));
        // The button ids are indexes into lineChoices, which display and collect use to map
        // between buttons and codes.
        GRPDUR->addButton(button, id++);
        layout->addWidget(button);
    }
    return group;
}

int TFRMFORMTAN::showScreen() {
    prepare();
    return showModalTag();
}

void TFRMFORMTAN::prepare() {
    // The receipt captions and choices; the notice layout has no opener.
    findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->setTitle(QStringLiteral("Makbuz Üst Bilgileri"));
    findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->setTitle(QStringLiteral("Makbuz Hareket Bilgileri"));
    findChild<QGroupBox*>(QStringLiteral("GroupBox3"))->setTitle(QStringLiteral("Makbuz Alt Bilgileri"));
    findChild<QGroupBox*>(QStringLiteral("GroupBox4"))->setTitle(QStringLiteral(" Kdv,Gecikme"));
    for (std::size_t i = 1; i < letterLists().size(); ++i) {
        const LetterList& list = letterLists()[i];
        QComboBox* box = letters_.at(QLatin1String(list.column));
        // Cleared before it is refilled, so calling prepare again does not duplicate the items.
        box->clear();
        for (const char* text : list.texts) box->addItem(QString::fromUtf8(text));
    }
    setTag(0);
    row_ = defaultReceiptLayout();
    // row_ keeps the default layout unless readReceiptLayout returns a stored one.
    guardedDb([this] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        if (auto stored = readReceiptLayout(tr)) row_ = std::move(*stored);
        tr.commit();
    });
    display(row_);
    applyRights();
}

void TFRMFORMTAN::applyRights() {
    // When applicableRights returns no rights, the save button stays enabled; otherwise mayChange
    // decides.
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == "1", "55");
    BitBtn1->setEnabled(!rights || rights->mayChange());
}

void TFRMFORMTAN::display(const LayoutRow& row) {
    // A column that is missing from the row shows as 0 or as empty text.
    for (auto& [column, spin] : numbers_) spin->setValue(row.numbers.count(column) ? row.numbers.at(column) : 0);
    for (auto& [column, edit] : texts_) edit->setText(row.texts.count(column) ? row.texts.at(column) : QString());
    for (const LetterList& list : letterLists()) {
        const QString column = QLatin1String(list.column);
        // row.texts must hold every letter column, DONDUR and GRPDUR, because at() throws
        // std::out_of_range for a missing key.
        letters_.at(column)->setCurrentIndex(letterIndex(list, row.texts.at(column)));
    }
    DONDUR->setChecked(row.texts.at("DONDUR") == "1");
    // A checked auto-exclusive radio button cannot be unchecked directly, so exclusivity is turned
    // off to clear them all and then turned back on. A code that matches no choice leaves no
    // button checked.
    for (QAbstractButton* button : GRPDUR->buttons()) button->setAutoExclusive(false);
    for (QAbstractButton* button : GRPDUR->buttons()) button->setChecked(false);
    for (QAbstractButton* button : GRPDUR->buttons()) button->setAutoExclusive(true);
    const auto& choices = lineChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (row.texts.at("GRPDUR") == QLatin1String(choices[i].code)) GRPDUR->button(static_cast<int>(i))->setChecked(true);
    }
}

LayoutRow TFRMFORMTAN::collect() const {
    LayoutRow row = row_;  // keeps the columns the screen does not show
    for (const auto& [column, spin] : numbers_) row.numbers[column] = spin->value();
    for (const auto& [column, edit] : texts_) row.texts[column] = edit->text();
    // The one-letter columns keep the first letter of the chosen text.
    for (const auto& [column, box] : letters_) {
        // An empty box (index -1) leaves the value from row_ unchanged.
        if (box->currentIndex() >= 0) row.texts[column] = box->currentText().left(1);
    }
    row.texts["DONDUR"] = DONDUR->isChecked() ? "1" : "0";
    // When no button is checked (id -1), GRPDUR keeps the value from row_.
    if (const int id = GRPDUR->checkedId(); id >= 0) {
        row.texts["GRPDUR"] = QLatin1String(lineChoices()[static_cast<std::size_t>(id)].code);
    }
    return row;
}

void TFRMFORMTAN::BitBtn1Click() {
    // Stops the save when the rights have disabled the button, whatever way the click arrived.
    if (!BitBtn1->isEnabled()) return;
    for (const auto& [column, edit] : texts_) {
        // texts_ is checked in column-name order; the first text with a character outside
        // Windows-1254 stops the save and receives the focus.
        if (inWin1254(edit->text())) continue;
        ui::messages().show(this, QString::fromUtf8(kForeignLetters));
        edit->setFocus();
        return;
    }
    const LayoutRow row = collect();
    const bool saved = guardedDb([&] {
        // A transaction of the screen's own: the layout alone is committed.
        data::Transaction tr(session_.IBDATABASE());
        const int kayno = saveLayout(tr, row);
        tr.commit();
        // row_ is updated only after the commit succeeds; if saveLayout or commit throws, the
        // screen keeps its earlier row_.
        row_ = row;
        row_.KAYNO = kayno;
    });
    if (saved) closeWith(1);
}

// Cancelling stores nothing; the next prepare reloads the controls from the database.
void TFRMFORMTAN::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::admin
