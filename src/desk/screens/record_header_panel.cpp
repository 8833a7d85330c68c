/*
 * Builds screen pieces shared by more than one screen: a framed header panel of seven record
 * labels laid out as a one-column caption grid, a set of voucher edit fields, a digits-only
 * validator, and a helper that fills the header labels from a CollectionHeader. recordHeaderPanel
 * creates the labels and writes them through the caller's pointers. showRecordHeader later sets
 * their texts by position, so the order of kNames and the order of the header texts must stay
 * aligned.
 */
#include "desk/screens/record_header_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSizePolicy>

#include "ui/date_edit.h"
#include "ui/form_kit.h"

namespace mrx::desk {

QLabel* datumLabel(const char* name) {
    QLabel* label = ui::namedLabel(name);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Each entry takes two grid columns. For example, with columns 2, entry 3 goes to row 1, with its
// caption in column 2 and its field in column 3.
QGridLayout* captionedFields(const std::vector<std::pair<QString, QWidget*>>& fields, int columns) {
    auto* layout = new QGridLayout;
    int at = 0;
    for (const auto& [caption, field] : fields) {
        layout->addWidget(new QLabel(caption), at / columns, 2 * (at % columns));
        layout->addWidget(field, at / columns, 2 * (at % columns) + 1);
        ++at;
    }
    return layout;
}

std::tuple<QLineEdit*, ui::TurkishDateEdit*, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*> voucherFields() {
    QLineEdit* EFISNO = ui::namedEdit("EFISNO");
    EFISNO->setReadOnly(true);
    auto* ETAR = new ui::TurkishDateEdit;
    ETAR->setObjectName(QStringLiteral("ETAR"));
    QLineEdit* EVNO = ui::namedEdit("EVNO");
    EVNO->setReadOnly(true);
    QLineEdit* EDUZ = ui::namedEdit("EDUZ");
    EDUZ->setReadOnly(true);
    return {EFISNO, ETAR, EVNO, ui::namedEdit("ESERI"), ui::namedEdit("EACIK"), EDUZ};
}

void digitsOnly(QLineEdit* box) {
    // The pattern \d* also accepts an empty box. The validator is parented to the box, so it is
    // deleted along with it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
}

QFrame* recordHeaderPanel(const std::array<QLabel**, 7>& labels) {
    static constexpr const char* kNames[] = {"STSICNO", "STTCK", "STBILGI", "STBABA", "STADR", "STCINS", "STMES"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        *labels[i] = i == 0 ? ui::namedLabel(kNames[i]) : datumLabel(kNames[i]);
    }
    auto [STSICNO, STTCK, STBILGI, STBABA, STADR, STCINS, STMES] = labels;
    (*STADR)->setWordWrap(true);
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* registry = new QHBoxLayout;
    registry->addWidget(*STSICNO);
    registry->addWidget(*STTCK, 1);
    auto* registryBox = new QWidget;
    registryBox->setLayout(registry);
    QGridLayout* fields = captionedFields({{QStringLiteral(" Ortak Sicil"), registryBox},
                                           {QStringLiteral(" Adı Soyadı"), *STBILGI},
                                           {QStringLiteral(" Baba Adı"), *STBABA},
                                           {QStringLiteral(" Adresi"), *STADR},
                                           {QStringLiteral(" Cinsiyeti"), *STCINS},
                                           {QStringLiteral(" Mesleği"), *STMES}},
                                          1);
    // The value column takes all spare width, while captions keep their own width.
    fields->setColumnStretch(1, 1);
    fields->setVerticalSpacing(2);
    panel->setLayout(fields);
    return panel;
}

void showRecordHeader(const RecordHeaderLabels& labels, const CollectionHeader& h) {
    // The texts follow the order of RecordHeaderLabels, and every label must already exist, made
    // by recordHeaderPanel.
    const QString texts[] = {h.STSICNO, h.STTCK, h.STBILGI, h.STBABA, h.STADR, h.STCINS, h.STMES};
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setText(texts[i]);
}

}  // namespace mrx::desk
