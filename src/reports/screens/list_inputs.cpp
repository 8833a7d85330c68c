/*
 * Builds the input widgets the list screens share and moves data between them and a
 * dispatch::Selection. radioBox gives button ids 0 to count-1 in caption order, which callers cast
 * to their enums. showRangeFields and readRange must agree on the report type: the first sets a
 * date mask or a digit filter, and the second reads dates or numbers. fillChoices and
 * refillDesksAndUsers put "TÜMÜ" with number -1 first in each desk and user box. summaryHead
 * builds the label panel that the summaries fill through show.
 */
#include "reports/screens/list_inputs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "common/datetime.h"
#include "ui/form_kit.h"

namespace mrx::reports {

QGroupBox* radioBox(const QString& title, const char* const* captions, int count, QButtonGroup* group) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[i]));
        // The id is the caption's index, so checkedId() maps straight back to the caller's array.
        group->addButton(button, i);
        row->addWidget(button);
    }
    // count must be at least 1, since button 0 is checked.
    group->button(0)->setChecked(true);
    return box;
}

QComboBox* namedCombo(const char* name, const char* const* items, int count) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (int i = 0; i < count; ++i) box->addItem(QString::fromUtf8(items[i]));
    return box;
}

RangeInputs rangeInputs(QObject* owner, const char* const* reportTypes, int count) {
    // Only the group gets an owner here; the other widgets are parented when a layout takes them.
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QStringLiteral("RG2"));
    QGroupBox* box = radioBox(QStringLiteral("Rapor Türü"), reportTypes, count, group);
    return {group,
            box,
            ui::namedLabel("Label3"),
            ui::namedLabel("Label4"),
            ui::namedEdit("MaskEdit1"),
            ui::namedEdit("MaskEdit2"),
            ui::namedCheck("CheckBox1", QStringLiteral("Sonrakiler Dahil"))};
}

void showRangeFields(QLineEdit* first, QLineEdit* second, QLabel* secondCaption, bool daily, bool dates) {
    static const QString dateMask = QStringLiteral("99.99.9999;_");
    second->setVisible(!daily);
    secondCaption->setVisible(!daily);
    // The number fields take digits only (backspace and Enter as always).
    static const QRegularExpression digits(QStringLiteral("\\d*"));
    for (QLineEdit* edit : {first, second}) {
        // Each call sets both the mask and the validator, so switching between dates and numbers
        // fully resets both fields.
        edit->setInputMask(dates ? dateMask : QString());
        edit->setValidator(dates ? nullptr : new QRegularExpressionValidator(digits, edit));
    }
}

void readRange(dispatch::Selection& s, const QLineEdit* first, const QLineEdit* second) {
    // Text that is not a number, such as an empty field, reads as 0.
    if (s.numberRange()) {
        s.number1 = first->text().trimmed().toInt();
        s.number2 = second->text().trimmed().toInt();
        return;
    }
    s.date1 = parseDate(first->text());
    // A day reads only its first field and leaves date2 as it was in `s`.
    if (s.type == dispatch::ReportType::DateRange) s.date2 = parseDate(second->text());
}

void fillChoices(QComboBox* box, const std::vector<dispatch::Choice>& choices) {
    box->clear();
    box->addItem(QStringLiteral("TÜMÜ"), -1);
    for (const dispatch::Choice& c : choices) box->addItem(c.name, c.number);
    box->setCurrentIndex(0);
}

void refillDesksAndUsers(ui::ModalScreen& screen, data::Transaction& tr, QComboBox* desks, QComboBox* users) {
    std::vector<dispatch::Choice> deskNames;
    std::vector<dispatch::Choice> userNames;
    (void)screen.guardedDb([&] {
        // Committing an open transaction before starting again lets the new one see what was
        // committed elsewhere.
        if (tr.active()) tr.commit();
        tr.start();
        if (desks) deskNames = dispatch::deskChoices(tr);
        userNames = dispatch::userChoices(tr);
    });
    // When the read fails the vectors stay empty, so the boxes get only "TÜMÜ".
    if (desks) fillChoices(desks, deskNames);
    fillChoices(users, userNames);
}

SummaryHead summaryHead() {
    SummaryHead h;
    h.LBLTUR = ui::namedLabel("LBLTUR");
    h.LBLACK1 = ui::namedLabel("LBLACK1");
    h.LBLDEG1 = ui::namedLabel("LBLDEG1");
    h.LBLACK2 = ui::namedLabel("LBLACK2");
    h.LBLDEG2 = ui::namedLabel("LBLDEG2");
    h.STKUL = ui::namedLabel("STKUL");
    h.panel = new QGroupBox;
    h.panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(h.panel);
    for (QLabel* l : {h.LBLTUR, h.LBLACK1, h.LBLDEG1, h.LBLACK2, h.LBLDEG2}) row->addWidget(l);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Kullanıcı:")));
    row->addWidget(h.STKUL);
    return h;
}

void SummaryHead::show(const QString& kind, const std::vector<dispatch::CaptionPair>& pairs,
                       const QString& user) const {
    LBLTUR->setText(kind);
    // pairs must hold at least two entries; only the first two are shown.
    LBLACK1->setText(pairs[0].caption);
    LBLDEG1->setText(pairs[0].value);
    LBLACK2->setText(pairs[1].caption);
    LBLDEG2->setText(pairs[1].value);
    STKUL->setText(user);
}

}  // namespace mrx::reports
