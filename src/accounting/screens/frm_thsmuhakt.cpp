/*
 * Builds the collection transfer screen on TransferScreen, adding a bank account, a card account
 * and print and grouping options to the shared fields. prepare resets the exit state, attaches
 * accounting, writes the work lines from the collection summary and then fills the choices from
 * the saved defaults. F5 builds a TransferRequest, runs transferCollections and may preview the
 * delivery note; F7 previews the work lines; F6 leaves. Printing sets session_.run.BASKIGERI and
 * cancelling clears it. Every exit uses exitTag, which becomes 1 once an open-only transfer has
 * started.
 */
#include "accounting/screens/frm_thsmuhakt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/reports/transfer_reports.h"
#include "common/clock.h"
#include "common/datetime.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

namespace mrx::accounting {

namespace {

const QString kWarning = QStringLiteral(
    "DİKKAT! Mükerrer Tahsilat kaydını önlemek için İlgili Tahsilat işleminin daha önceden aktarılmadığından "
    "emin olmalısınız.");

QStringList gridRow(const WorkLine& l) {
    return {l.GECSTR,           l.YHADI,  formatMoney(l.TUTAR), l.YHKOD, QString::number(l.DONEM),
            formatMoney(l.KDV), formatMoney(l.GEC)};
}

}  // namespace

TFRMTHSMUHAKT::TFRMTHSMUHAKT(session::Session& session, QWidget* parent) : TransferScreen(session, parent) {
    buildWidgets();
    applyScheme();
}

void TFRMTHSMUHAKT::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSMUHAKT"));
    setWindowTitle(QStringLiteral("TAHSİLAT AKTARMA İŞLEMLERİ"));
    makeCommonFields({QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Açıklaması"), QStringLiteral("Alacak"),
                      QStringLiteral("YHKOD"), QStringLiteral("DONEM"), QStringLiteral("KDV"), QStringLiteral("GEC")});
    // Column widths need the grid that makeCommonFields has just made.
    DBGrid1->setColumnWidth(0, 130);
    DBGrid1->setColumnWidth(1, 230);
    ComboBox2 = ui::namedCombo("ComboBox2");
    EDKREDI = ui::namedEdit("EDKREDI");
    SpeedButton1 = ui::namedButton("SpeedButton1", QStringLiteral("Bilgileri Kaydet"));
    CheckBox1 = ui::namedCheck("CheckBox1", QStringLiteral("Teslimat Yazdır /Aktar"), true);
    CheckBox2 = ui::namedCheck("CheckBox2", QStringLiteral("İki Sayfa Yazdır"), false);
    CBGrup = ui::namedCheck("CBGrup", QStringLiteral("Hesapları Gurpla"), true);
    CBBirles = ui::namedCheck("CBBirles", QStringLiteral("Kdv,Gecikme Birleştir"), true);
    CheckBox3 = ui::namedCheck("CheckBox3", QStringLiteral("Hazırlık Fişlerine Ekle"), false);
    // Shown only: its state comes from the saved defaults and goes back through chosenDefaults,
    // but the user cannot change it.
    CheckBox3->setEnabled(false);

    QGridLayout* inputs = captionedFields({{"Yevmiye Tarihi :", ME1},   {"Harcama Birim :", ComboBox1},
                                           {"Banka Hesabı :", ComboBox2}, {"Kredi Kartı Hes:", EDKREDI},
                                           {"Cari Hesap:", ComboBox3},   {"Fiş Açıklaması :", ED1}});
    auto* checks = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, CheckBox1, CheckBox2, CBGrup, CBBirles, CheckBox3}) {
        checks->addWidget(w);
    }
    checks->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    top->addLayout(checks);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    ui::layOut(this, body(QStringLiteral("MUHASEBE TAHSİLAT FİŞİ AKTARMA İŞLEMİ"), top, "Label9", kWarning),
               {BitBtn4, BitBtn3, BitBtn5});
    resize(900, 600);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFRMTHSMUHAKT::SpeedButton1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFRMTHSMUHAKT::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHSMUHAKT::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMTHSMUHAKT::BitBtn5Click);
    addFunctionKey(Qt::Key_F5, BitBtn4);
    addFunctionKey(Qt::Key_F6, BitBtn5);
    addFunctionKey(Qt::Key_F7, BitBtn3);
}

bool TFRMTHSMUHAKT::prepare(const TransferInput& input) {
    release();
    input_ = input;
    // Reset so that a kept screen reopened from the summary starts with exit tag 0.
    transferStarted_ = false;
    if (!attach()) {
        release();
        return false;
    }
    try {
        // Only TransferRefused and DbError are caught here. Either one leaves work_ empty, because
        // the release above cleared it, and the check below then shuts the screen.
        work_ = WorkLines::write(session_.IBDATABASE(), input_.summary);
    } catch (const TransferRefused& e) {
        ui::messages().show(this, QString::fromUtf8(e.what()));
    } catch (const data::DbError&) {
        ui::messages().show(this, QString::fromUtf8(kWorkLinesFailed));
    }
    if (!work_) {
        release();
        return false;
    }
    showWorkLines(gridRow);
    fillChoices();
    ME1->setDate(programClock().today());
    ED1->setText(proposedDescription(input_.selection));
    // Unlike the accrual screen, the enabled state comes from the choices_ kept by fillChoices.
    BitBtn4->setEnabled(choices_.transferAllowed);
    return true;
}

void TFRMTHSMUHAKT::fillChoices() {
    const Setup setup = readSetup();
    choices_ = setup.choices;
    EDKREDI->setText(setup.defaults.KREDI);
    CheckBox1->setChecked(setup.defaults.TESYAZ);
    CheckBox3->setChecked(setup.defaults.preparatory);
    fillUnitsAndAccounts(setup);
    // Banks show as code, colon, name: code "12" with name "Merkez" gives "12:Merkez". The saved
    // BANKOD picks the current entry.
    ui::fillCoded(ComboBox2, codedItems(choices_.banks, [](const NamedCode& c) { return c.code + ':' + c.name; }),
                  setup.defaults.BANKOD);
}

TransferDefaults TFRMTHSMUHAKT::chosenDefaults() const {
    TransferDefaults d;
    d.BRMKOD = ui::codeOf(ComboBox1);
    d.BANKOD = ui::codeOf(ComboBox2);
    // toInt gives 0 when the selected code is not a number.
    d.CKOD = ui::codeOf(ComboBox3).toInt();
    d.KREDI = EDKREDI->text().trimmed();
    d.TESYAZ = CheckBox1->isChecked();
    d.preparatory = CheckBox3->isChecked();
    return d;
}

void TFRMTHSMUHAKT::SpeedButton1Click() {
    (void)guardedDb([&] { saveDefaults(session_.IBDATABASE(), chosenDefaults()); });
}

TransferRequest TFRMTHSMUHAKT::request() const {
    const TransferDefaults d = chosenDefaults();
    TransferRequest r;
    static_cast<TransferContext&>(r) = context(input_.selection);
    r.summary = input_.summary;
    static_cast<VoucherChoices&>(r.choices) = voucherChoices();
    r.choices.bankAccount = d.BANKOD;
    r.choices.cardAccount = d.KREDI;
    r.choices.writeNote = d.TESYAZ;
    r.choices.variant = variantOf(CBGrup->isChecked(), CBBirles->isChecked());
    return r;
}

void TFRMTHSMUHAKT::BitBtn4Click() {
    if (!BitBtn4->isEnabled() || !accounting_ || !work_) return;
    // Past the open-dispatch check the summary's "Muhasebeye Aktar" is spent.
    if (input_.selection.openOnly) transferStarted_ = true;
    const TransferRequest r = request();
    TransferOutcome done;
    const auto transfer = [&] { done = transferCollections(session_.IBDATABASE(), *accounting_, r); };
    // The "\nDbError" note is added only to a database error's message.
    if (!transferred(transfer, exitTag(), QStringLiteral("\nDbError"))) return;
    ui::messages().show(this, QString::fromUtf8(kTransferDone));
    // The note is read while the accounting database is still attached, before leave releases it.
    // Without a positive TESNO there is nothing to show.
    if (r.choices.writeNote && done.TESNO > 0) showNote(done);
    // Success leaves with 1 for an open-only selection and 0 otherwise.
    leave(exitTag());
}

void TFRMTHSMUHAKT::showNote(const TransferOutcome& done) {
    try {
        // Uses its own accounting transaction, committed before the report is built.
        data::Transaction tr(*accounting_);
        const std::optional<DeliveryNote> note = readDeliveryNote(tr, session_.settings.YIL.toInt(), done.TESNO, preparatory());
        tr.commit();
        // A missing note is raised as a DbError, so the catch below reports it with
        // kNotePrintFailed like any other failure.
        if (!note) throw data::DbError("teslimat müzekkeresi okunamadı", "TESNO " + std::to_string(done.TESNO));
        session_.run.BASKIGERI = true;
        const print::Report report = TQRTESMUZ(*note, CheckBox2->isChecked(), ui::reportFrame(session_));
        // The note is always previewed, whatever ONIZ says.
        ui::showReport(this, report, QStringLiteral("E"));
    } catch (const std::exception& e) {
        ui::messages().show(this, withReason(kNotePrintFailed, e));
    }
}

void TFRMTHSMUHAKT::BitBtn3Click() {
    // Nothing to print until work lines exist.
    if (!work_) return;
    session_.run.BASKIGERI = true;
    // The report shows a single space for the user "TÜMÜ" and for an empty user; "TÜMÜ" becomes "
    // ".
    const QString user = input_.user == QLatin1String("TÜMÜ") ? QStringLiteral(" ") : input_.user;
    const print::Report report =
        TQRTHSMUH(work_->lines(), {ME1->text(), ED1->text(), user.isEmpty() ? QStringLiteral(" ") : user},
                  ui::reportFrame(session_));
    // Preview or print follows the ONIZ setting, unlike the delivery note.
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMTHSMUHAKT::BitBtn5Click() {
    // Clears the print-back flag that F7 or the note may have set, before leaving.
    session_.run.BASKIGERI = false;
    leave(exitTag());
}

}  // namespace mrx::accounting
