/*
 * Records the refund of a subscriber's deposit. prepare stores the inputs and runs FormActivate,
 * which builds a DepositRefundForm on the main transaction and fills the subscriber panel and the
 * refund fields. F5 takes the fields, checks and saves them, commits while keeping the
 * transaction, runs the audit and closes with 1. F7 takes the same path and also previews or
 * prints the refund report. F6 rolls back while keeping the transaction and closes with 0. The
 * popup items click these same buttons.
 */
#include "desk/screens/frm_iade.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "desk/screens/value_panels.h"
#include "print/report_painter.h"
#include "session/audit_after_commit.h"
#include "session/session.h"
#include "ui/amount_keys.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

namespace mrx::desk {

namespace {

// The right whose "add" permission enables recording, when rights are in force.
const QString kRefundRight = QStringLiteral("22");

}  // namespace

TFRMIADE::TFRMIADE(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    connectKeys();
    applyScheme();
}

TFRMIADE::~TFRMIADE() = default;

void TFRMIADE::buildWidgets() {
    setObjectName(QStringLiteral("FRMIADE"));
    setWindowTitle(QStringLiteral("İADE İŞLEMLERİ"));
    // Each pointer to member is assigned a sunken value label 150 wide, named as the field.
    for (const auto& [member, name] :
         {std::pair{&TFRMIADE::STABONE, "STABONE"}, {&TFRMIADE::STADSOY, "STADSOY"}, {&TFRMIADE::STBABA, "STBABA"},
          {&TFRMIADE::STSICNO, "STSICNO"}, {&TFRMIADE::STMAH, "STMAH"}, {&TFRMIADE::STTUR, "STTUR"},
          {&TFRMIADE::STSAYAC, "STSAYAC"}})
        this->*member = sunkenValue(name, 150);
    QGroupBox* header = twoColumnPanel(
        QStringLiteral("ABONE BİLGİLERİ"),
        {{" Abone No", STABONE}, {" Adı Soyadı", STADSOY}, {" Baba Adı", STBABA}, {" Sicil No", STSICNO}},
        {{" Mahalle", STMAH}, {" Abone Türü", STTUR}, {" Sayaç No", STSAYAC}});

    EDTARIH = new ui::TurkishDateEdit;
    EDTARIH->setObjectName(QStringLiteral("EDTARIH"));
    EDACIK = ui::namedEdit("EDACIK");
    EDACIK->setMaxLength(60);
    EDDUZ = ui::namedEdit("EDDUZ");
    EDDUZ->setMaxLength(20);
    EDTUTAR = ui::namedEdit("EDTUTAR");
    EDTUTAR->setAlignment(Qt::AlignRight);
    ui::keypadTypesComma(EDTUTAR);
    CBHESAP = new QComboBox;
    CBHESAP->setObjectName(QStringLiteral("CBHESAP"));
    CBODTUR = new QComboBox;
    CBODTUR->setObjectName(QStringLiteral("CBODTUR"));
    // The order matters: index 1, "Mahsup", is the one showRefund picks for "M", and takeFields
    // stores the first letter, "N" or "M".
    CBODTUR->addItems({QStringLiteral("Nakit"), QStringLiteral("Mahsup")});
    auto* refund = new QGroupBox(QStringLiteral("İADE BİLGİLERİ"));
    auto* fields = new QFormLayout(refund);
    fields->addRow(QStringLiteral(" Fiş Tarihi"), EDTARIH);
    fields->addRow(QStringLiteral(" Hesap Kodu"), CBHESAP);
    fields->addRow(QStringLiteral(" Açıklama"), EDACIK);
    fields->addRow(QStringLiteral(" Düzenleyen"), EDDUZ);
    fields->addRow(QStringLiteral(" Ödeme Türü"), CBODTUR);
    fields->addRow(QStringLiteral(" Tutarı"), EDTUTAR);

    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F5-Kayıt"));
    BitBtn7 = ui::namedButton("BitBtn7", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn6 = ui::namedButton("BitBtn6", QStringLiteral("F6-Vazgeç"));
    auto* body = new QVBoxLayout;
    body->addWidget(header);
    body->addWidget(refund, 1);
    ui::layOut(this, body, {BitBtn5, BitBtn7, BitBtn6});
    resize(720, 460);
}

void TFRMIADE::connectKeys() {
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMIADE::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFRMIADE::BitBtn7Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFRMIADE::BitBtn6Click);
    addFunctionKey(Qt::Key_F5, BitBtn5);
    addFunctionKey(Qt::Key_F7, BitBtn7);
    addFunctionKey(Qt::Key_F6, BitBtn6);
    // The popup's items do what their buttons do.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, QPushButton*> items[] = {{"KAYIT", BitBtn5}, {"YAZ", BitBtn7}, {"İPTAL", BitBtn6}};
    for (const auto& [text, button] : items) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QString::fromUtf8(text));
        connect(action, &QAction::triggered, button, &QPushButton::click);
        addAction(action);
    }
}

void TFRMIADE::prepare(const QString& dhkod, int teksicno, int mukno) {
    inputs_ = {dhkod, teksicno, mukno, session_.settings.VEZNO, session_.run.USRNO, session_.definitions.THK,
               programClock().today()};
    FormActivate();
}

void TFRMIADE::FormActivate() {
    // While LISTEGERI is set, as the print path sets it, the form is neither rebuilt nor refilled.
    if (session_.run.LISTEGERI) return;
    refund_.reset();
    // The old form is dropped first. If the build fails, refund_ stays empty, F5 is disabled and
    // the fields show blanks.
    guardedDb([&] { refund_ = std::make_unique<DepositRefundForm>(session_.IBTransaction1(), inputs_); });
    const bool rightsInForce = session_.definitions.UDUR == QLatin1String("1");
    // F7 checks this same button, so both recording and printing need a built form and, when
    // rights are in force, the right to add.
    BitBtn5->setEnabled(refund_ && (!rightsInForce || session_.rights.HAKBUL(kRefundRight).mayAdd()));
    showRefund();
    if (refund_ && !refund_->openingMessage().isEmpty()) ui::messages().show(this, refund_->openingMessage());
    EDTUTAR->setFocus();
}

void TFRMIADE::showRefund() {
    // Without a form the default header is shown. Numbers of 0 show as blank, not as "0".
    const RefundHeader h = refund_ ? refund_->header() : RefundHeader{};
    STABONE->setText(h.ABONENO ? QString::number(h.ABONENO) : QString());
    STADSOY->setText(h.ADSOY);
    STBABA->setText(h.BABA);
    STSICNO->setText(h.TEKSICNO ? QString::number(h.TEKSICNO) : QString());
    STMAH->setText(h.MAHALLE);
    STTUR->setText(h.TURADI);
    STSAYAC->setText(h.SAYACNO);
    CBHESAP->clear();
    if (refund_ && refund_->account()) CBHESAP->addItem(refund_->account()->YHKOD + " - " + refund_->account()->YHADI);
    const RefundRow row = refund_ ? refund_->row : RefundRow{};
    EDTARIH->setDate(row.TARIH);
    EDACIK->setText(row.ACIK);
    EDDUZ->setText(row.DUZ);
    EDTUTAR->setText(formatMoney(row.TUTAR));
    // "M" selects "Mahsup"; any other payment type shows "Nakit".
    CBODTUR->setCurrentIndex(row.ODETUR == QLatin1String("M") ? 1 : 0);
}

bool TFRMIADE::takeFields() {
    if (!refund_) return false;
    // The date is checked first, so a bad date stops before any field is written into the row.
    if (!EDTARIH->checkDate()) return false;
    RefundRow& row = refund_->row;
    row.TARIH = EDTARIH->date();
    row.ACIK = EDACIK->text();
    row.DUZ = EDDUZ->text();
    row.ODETUR = CBODTUR->currentText().left(1);
    // An amount that does not parse goes to check() as zero.
    row.TUTAR = parseMoney(EDTUTAR->text()).value_or(Money());
    const QString refusal = refund_->check();
    if (refusal.isEmpty()) return true;
    ui::messages().show(this, refusal);
    EDTUTAR->setFocus();
    return false;
}

bool TFRMIADE::save() {
    QString refusal;
    data::Transaction* tr = nullptr;
    // The transaction is fetched inside the guard, so a failure there is caught as well. A refusal
    // from save rolls back the pending writes but keeps the transaction open. A DbError is also
    // rolled back, then rethrown for the guard to report.
    const bool ran = guardedDb([&] {
        tr = &session_.IBTransaction1();
        try {
            refusal = refund_->save(*tr);
            if (refusal.isEmpty()) {
                tr->commitRetaining();
            } else {
                tr->rollbackRetaining();  // lets the deposit line go
            }
        } catch (const data::DbError&) {
            tr->rollbackRetaining();
            throw;
        }
    });
    // The guard has already dealt with the failure; the dialog stays open.
    if (!ran) return false;
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return false;
    }
    return true;
}

void TFRMIADE::BitBtn5Click() {
    if (!BitBtn5->isEnabled() || !takeFields() || !save()) return;
    auditAndClose();
}

void TFRMIADE::auditAndClose() {
    // The audit runs only after the commit. Its trouble is shown, but the dialog still closes with
    // 1 because the refund is recorded.
    const QString trouble = session::auditAfterCommit(session_, refund_->audit());
    if (!trouble.isEmpty()) ui::messages().show(this, trouble);
    closeWith(1);
}

void TFRMIADE::BitBtn7Click() {
    // Printing records the refund as F5 does: with the same right and checks.
    if (!BitBtn5->isEnabled() || !takeFields()) return;
    // Any ONIZ value other than "H" previews the report; "H" prints it directly.
    const bool preview = session_.definitions.ONIZ != QLatin1String("H");
    QPrinter printer(QPrinter::HighResolution);
    if (!preview && !ui::reportOutput().setUpPrinter(this, printer)) return;  // no printer chosen: nothing saved
    if (!save()) return;
    const print::Report report = TQRIADYAZ(*refund_, ui::reportFrame(session_));
    // Set before showing the report, so the FormActivate check skips rebuilding while it is set.
    session_.run.LISTEGERI = true;
    if (preview) {
        ui::showReport(this, report, session_.definitions.ONIZ);
    } else {
        // A4 portrait with zero margins, leaving the page layout to the report's own painting.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // A failed print is reported, but the refund is already committed, so the audit and
        // closing still follow.
        if (!print::paintReport(print::ReportPages(report), report.logo, printer))
            ui::messages().show(this, ui::kReportNotPrinted);
    }
    auditAndClose();
}

void TFRMIADE::BitBtn6Click() {
    // Discards whatever is still uncommitted on the main transaction before closing with 0.
    guardedDb([&] { session_.IBTransaction1().rollbackRetaining(); });
    closeWith(0);
}

}  // namespace mrx::desk
