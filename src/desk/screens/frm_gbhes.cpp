/*
 * Computes the late-payment surcharge of one picked line. prepare copies the line and keeps a
 * pointer to the rules. When the line has no surcharge yet, prepare computes one from its amount
 * and due date. Leaving the amount or due-date box recomputes, and the surcharge box may be typed
 * over. A refusal shows a message and returns the focus, with refusing_ stopping the leave
 * handlers that this focus move triggers. showFor writes the surcharge and the last discount back
 * only when the dialog is confirmed.
 */
#include "desk/screens/frm_gbhes.h"

#include <QFormLayout>
#include <QPushButton>

#include "ui/form_kit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "common/clock.h"
#include "desk/screens/box_keys.h"
#include "ui/date_edit.h"
#include "ui/messages.h"

namespace mrx::desk {

TFRMGBHES::TFRMGBHES(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      MaskEdit1(new ui::TurkishDateEdit),
      Edit1(ui::namedEdit("Edit1")),
      Edit2(ui::namedEdit("Edit2")),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMGBHES"));
    setWindowTitle(QStringLiteral("GECİKME HESABI"));
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setCheckedOnLeave(false);  // the due date is refused in the dialog's own words

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral(" Vade Tarihi"), MaskEdit1);
    form->addRow(QStringLiteral(" Hesap Tutarı"), Edit1);
    form->addRow(QStringLiteral(" Gecikme Tutarı"), Edit2);
    ui::layOut(this, form, {BitBtn1, BitBtn2});

    watchBox(MaskEdit1, {.takes = {}, .enter = {}, .leave = [this] { recompute(); }});
    // Enter on either amount box sends the cashier back to the amount box while it reads as blank.
    watchBox(Edit1, {.takes = amountBoxTakes,
                     .enter = [this] { if (isBlankAmount(Edit1->text())) Edit1->setFocus(); },
                     .leave = [this] { recompute(); }});
    watchBox(Edit2, {.takes = [](const QString&, QChar key) { return surchargeBoxTakes(key); },
                     .enter = [this] { if (isBlankAmount(Edit1->text())) Edit1->setFocus(); },
                     .leave = [this] { Edit2Exit(); }});
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMGBHES::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMGBHES::BitBtn2Click);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

int TFRMGBHES::showFor(SurchargeLine& line, CollectionHandover& values, const SurchargeRules& rules) {
    prepare(line, rules);
    const int tag = showModalTag();
    if (tag == 1) {
        // Text that no longer reads as an amount leaves line.GEC as it was. The discount is
        // written only if a computation ran after prepare reset it.
        line.GEC = surcharge().value_or(line.GEC);
        if (discount_) values.GBINDTUT = *discount_;
    }
    return tag;
}

void TFRMGBHES::prepare(const SurchargeLine& line, const SurchargeRules& rules) {
    setTag(0);
    line_ = line;
    rules_ = &rules;
    // The reset keeps a discount computed for an earlier line from being written onto this one.
    discount_.reset();
    applyRights();
    MaskEdit1->setText(line.VTAR);
    Edit1->setText(plainAmount(line.TUTAR));
    Edit2->setText(plainAmount(line.GEC));
    // The computed fee replaces the zero only when it is above zero. Otherwise the box keeps the
    // line's zero surcharge.
    if (line.GEC.isZero()) {
        // A line already carrying a surcharge keeps it until the cashier
        // changes the amount or the due date.
        const QDate due = MaskEdit1->date();
        const Money fee = due.isValid() ? computed(line.TUTAR, due) : Money{};
        if (fee > Money{}) Edit2->setText(formatMoney(fee));
    }
    MaskEdit1->setFocus();
}

void TFRMGBHES::applyRights() {
    // No applicable rights leaves "F5-Kayıt" enabled. Otherwise the button is enabled only when
    // the rights under "42" allow a change.
    const auto letters = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                               QStringLiteral("42"));
    BitBtn1->setEnabled(!letters || letters->mayChange());
}

// Every call overwrites discount_, so the discount written on confirm is the one from the last
// computation. The time used is the program clock's current time.
Money TFRMGBHES::computed(Money amount, const QDate& dueDate) {
    const Surcharge result = lineSurcharge(*rules_, line_, amount, dueDate, DateTime::of(programClock().now()));
    discount_ = result.discount;
    return result.fee;
}

void TFRMGBHES::recompute() {
    // Skipped while a refusal is moving the focus, so one bad box does not raise a second message.
    if (refusing_) return;
    if (Edit1->text().isEmpty()) {
        // This leave computes nothing; the box now reads 0 for the next leave.
        Edit1->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<Money> amount = boxAmount(Edit1->text());
    if (!amount) return refuse(kAmountUnreadable, Edit1);
    const QDate due = MaskEdit1->date();
    if (!due.isValid()) return refuse(kDueDateUnreadable, MaskEdit1);
    Edit2->setText(plainAmount(computed(*amount, due)));
}

void TFRMGBHES::Edit2Exit() {
    if (refusing_) return;
    // An emptied box becomes 0 before it is checked, so a blank surcharge confirms as zero rather
    // than being refused.
    if (Edit2->text().isEmpty()) Edit2->setText(QStringLiteral("0"));
    if (!surcharge()) refuse(kAmountUnreadable, Edit2);
}

void TFRMGBHES::refuse(const char* message, QLineEdit* box) {
    // Taking the focus back makes the box the cashier went to lose it: that
    // is no leaving of theirs.
    refusing_ = true;
    ui::messages().show(this, QString::fromUtf8(message));
    box->setFocus();
    refusing_ = false;
}

std::optional<Money> TFRMGBHES::surcharge() const { return boxAmount(Edit2->text()); }

void TFRMGBHES::BitBtn1Click() {
    // A disabled button confirms nothing, however this method is reached.
    if (!BitBtn1->isEnabled()) return;
    if (!surcharge()) return refuse(kAmountUnreadable, Edit2);
    closeWith(1);
}

void TFRMGBHES::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::desk
