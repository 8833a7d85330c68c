/*
 * Records the closing of one enforcement file. prepare() shows the file's data with its stored
 * closing date, or today. The save button checks the right, asks for confirmation, then hands the
 * number, description and date text to EnforcementClosing; last_ keeps the outcome, and the tag
 * becomes 1 only after a successful closing.
 */
#include "reports/screens/frm_icrkap.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::reports {

TFRMICRKAP::TFRMICRKAP(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMICRKAP"));
    setWindowTitle(QStringLiteral("İcra Dosya Kapatma"));
    LADSOY = ui::namedLabel("LADSOY");
    LTUR = ui::namedLabel("LTUR");
    LICRANO = ui::namedLabel("LICRANO");
    EKTARIH = new ui::TurkishDateEdit;
    EKTARIH->setObjectName(QStringLiteral("EKTARIH"));
    // The closing checks the date with its own words.
    EKTARIH->setCheckedOnLeave(false);
    EACIK = ui::namedEdit("EACIK");
    // Caps the description at the width the closing stores.
    EACIK->setMaxLength(lists::kClosingTextWidth);
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Adı Soyadı"), LADSOY);
    form->addRow(QStringLiteral("İcra No"), LICRANO);
    form->addRow(QStringLiteral("Gelir Türü"), LTUR);
    form->addRow(QStringLiteral("Kapatma Tarihi"), EKTARIH);
    form->addRow(QStringLiteral("Açıklama"), EACIK);
    ui::layOut(this, form, {BitBtn1, BitBtn2});
    resize(460, 230);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMICRKAP::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMICRKAP::BitBtn2Click);
    // The pop-up's "KAYIT" and "İPTAL" are the keys.
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

void TFRMICRKAP::prepare(int icrano, const QString& adsoy) {
    // Resets the tag so that leaving without a closing returns 0, even if the screen was used
    // before.
    setTag(0);
    icrano_ = icrano;
    // Cleared so lastClosing() never reports an earlier file's result.
    last_ = {};
    LADSOY->setText(adsoy);
    LICRANO->setText(QString::number(icrano));
    std::optional<lists::EnforcementFile> file;
    // A failed read behaves like a missing file: an empty revenue type, today's date and no
    // description.
    if (!guardedDb([&] { file = lists::readEnforcementFile(session_.IBTransaction1(), icrano); })) file.reset();
    LTUR->setText(file ? lists::incomeText(file->TUR) : QString());
    EKTARIH->setDate(file && file->KTARIH.isValid() ? file->KTARIH : programClock().today());
    EACIK->setText(file ? file->KACIK : QString());
    EKTARIH->setFocus();
}

void TFRMICRKAP::BitBtn1Click() {
    lists::EnforcementClosing closing(session_);
    // A non-empty refusal text stops the save before anything is asked or written.
    const QString refused = closing.rightRefusal();
    if (!refused.isEmpty()) {
        ui::messages().show(this, refused);
        return;
    }
    if (!ui::messages().ask(this, lists::EnforcementClosing::kQuestion)) return;
    // The date goes as the typed text, so its check happens in close() rather than in the date
    // edit.
    last_ = closing.close({icrano_, EACIK->text(), EKTARIH->text()});
    if (!last_.done) {
        ui::messages().show(this, last_.message);
        // Only the bad-date message moves focus back to the date so the operator can correct it.
        if (last_.message == lists::EnforcementClosing::kBadDate) EKTARIH->setFocus();
        return;
    }
    // A closing can succeed with a follow-up notice, which is shown before the screen closes with
    // 1.
    if (!last_.afterwards.isEmpty()) ui::messages().show(this, last_.afterwards);
    closeWith(1);
}

void TFRMICRKAP::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::reports
