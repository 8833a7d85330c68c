/*
 * Runs a collection voucher for one registry record. prepare resets all state, then opens the work
 * in a guarded step: the group-print box, the record header, a CollectionWork and the filter
 * boxes. It then loads the offered and picked lists and either starts a new voucher or loads a
 * stored one for change with amount-moving controls disabled. F5 and F7 build a CollectionRequest
 * from the voucher panel and the screen state and hand it to the recorder set by setRecorder. The
 * result updates the panel, focus and messages, then closes or reloads. Every database step goes
 * through guarded, which reopens the whole screen when the connection was rebuilt meanwhile, and
 * each close ends in closeWork.
 */
#include "desk/screens/frm_tahsil.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

#include "session/session.h"
#include "common/clock.h"
#include "desk/debts/collection_work.h"
#include "desk/screens/frm_fazla.h"
#include "desk/screens/frm_gbhes.h"
#include "desk/screens/frm_thsgir.h"
#include "desk/screens/grid_new_row.h"
#include "desk/screens/record_header_panel.h"
#include "desk/debts/voucher_change.h"
#include "ui/date_edit.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"

namespace mrx::desk {

TFRMTAHSIL::TFRMTAHSIL(session::Session& session, CollectionScreenConfig config, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      config_(config),
      thsgir_(new TFRMTHSGIR(this)),
      gbhes_(new TFRMGBHES(session, this)),
      fazla_(new TFRMFAZLA(session, this)) {
    // The variant flag only changes the object name here. It is also passed on to the work, the
    // keys and the recording.
    setObjectName(config_.variant ? QStringLiteral("FRMTAHSIL1") : QStringLiteral("FRMTAHSIL"));
    setWindowTitle(QStringLiteral("TAHSİLAT İŞLEMLERİ"));
    buildWidgets();
    connectWidgets();
    applyScheme();
}

TFRMTAHSIL::~TFRMTAHSIL() = default;

void TFRMTAHSIL::connectWidgets() {
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, &TFRMTAHSIL::DBGrid2DblClick);
    connect(DBGrid3, &QTableWidget::cellDoubleClicked, this, &TFRMTAHSIL::DBGrid2DblClick);
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this](int row) { offeredRowChanged(row); });
    connect(DBGrid1, &QTableWidget::itemChanged, this, &TFRMTAHSIL::amountTyped);
    // A new row typed into the picked list opens the account list (F2), unless an account choice
    // is already pending.
    onNewRow(DBGrid1, [this] { if (!pendingAccount_) BitBtn5Click(); });  // a free line typed into the list
    // The keyboard picks as the mouse does: Enter or Space takes an offered
    // row, and gives a picked one back. Tab goes from list to list.
    onRowKey(DBGrid2, [this] { DBGrid2DblClick(); });
    onRowKey(DBGrid3, [this] { DBGrid2DblClick(); });
    onRowKey(DBGrid1, [this] { KaytSil1Click(); });
    setTabOrder(DBGrid1, DBGrid2);
    connect(mnTahsilEt1, &QAction::triggered, this, &TFRMTAHSIL::mnTahsilEt1Click);
    connect(KaytSil1, &QAction::triggered, this, &TFRMTAHSIL::KaytSil1Click);
    connect(GecikmeBedeli1, &QAction::triggered, this, &TFRMTAHSIL::GecikmeBedeli1Click);
    connect(KdvHesapla1, &QAction::triggered, this, &TFRMTAHSIL::KdvHesapla1Click);
    connect(GecikmeSfrla1, &QAction::triggered, this, &TFRMTAHSIL::GecikmeSfrla1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFRMTAHSIL::SpeedButton1Click);
    for (QComboBox* box : {CBPTUR, CBMUKNO, CBYKOD, CBDONEM}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TFRMTAHSIL::filterChanged);
    }
    // The year box, the year field and the print button may not exist in every layout. They are
    // connected only when they were built.
    if (CBYIL != nullptr) connect(CBYIL, &QComboBox::currentIndexChanged, this, &TFRMTAHSIL::filterChanged);
    if (EDYIL != nullptr) connect(EDYIL, &QLineEdit::returnPressed, this, &TFRMTAHSIL::filterChanged);
    connect(EDACK, &QLineEdit::returnPressed, this, &TFRMTAHSIL::filterChanged);
    connect(order_, &QButtonGroup::idClicked, this, [this] {
        // Changing the order reopens the offered list. This is skipped while prepare resets the
        // boxes, or when no work is open.
        if (!loading_ && work_) guarded([this] { THKAC(); });
    });
    connect(COTUR, &QComboBox::currentIndexChanged, this, &TFRMTAHSIL::paymentTypeChanged);
    for (QLineEdit* number : {EMAKNO, EBELNO}) {
        // Enter in the receipt or document number moves focus to the payment type.
        connect(number, &QLineEdit::returnPressed, COTUR, [this] { COTUR->setFocus(); });
    }
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMTAHSIL::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTAHSIL::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTAHSIL::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTAHSIL::BitBtn3Click);
    connect(BTEMANET, &QPushButton::clicked, this, &TFRMTAHSIL::EmanetClick);
    if (BTTHKYAZ != nullptr) connect(BTTHKYAZ, &QPushButton::clicked, this, &TFRMTAHSIL::TahakkukYazdirClick);
    addFunctionKey(Qt::Key_F5, BitBtn2);  // "KAYIT"
    addFunctionKey(Qt::Key_F6, BitBtn1, ui::OpenEditor::Dropped);  // "İPTAL"
    addFunctionKey(Qt::Key_F7, BitBtn3);  // "YAZ"
    addFunctionKey(Qt::Key_F2, BitBtn5);  // "HES LST"
    addFunctionKey(Qt::Key_F3, [this] { TUTARGIRClick(); });
}

// ------------------------------------------------------------------ opening

int TFRMTAHSIL::showFor(const HandOver& handOver, int tag) {
    prepare(handOver, tag);
    // Both failure paths call closeWith(0), which ends in done and closeWork, so a null work_
    // means the screen is already closed. The tag set then is returned without showing the screen.
    if (!work_) return this->tag();  // the opening closed the screen
    return showModalTag();
}

void TFRMTAHSIL::prepare(const HandOver& handOver, int tag) {
    // Any earlier work, from a previous opening or from a reload, is closed before a new one
    // opens.
    closeWork();
    setTag(0);
    handOver_ = handOver;
    // A hand-over without a valid date collects on the program clock's day.
    if (!handOver_.THSTARIH.isValid()) handOver_.THSTARIH = programClock().today();
    openingTag_ = tag;
    values_ = {};
    picked_ = {};
    deposit_ = Money();
    voucherMakno_ = 0;
    pendingAccount_.reset();
    // loading_ silences the order buttons, and the blockers below silence filterChanged, while the
    // boxes return to their first entries.
    loading_ = true;
    {
        const QSignalBlocker quietType(CBPTUR), quietMukno(CBMUKNO);
        CBPTUR->setCurrentIndex(0);
        CBMUKNO->setCurrentIndex(0);
    }
    EDACK->clear();
    EACIK->setMaxLength(config_.descriptionWidth);
    // These controls are enabled again because changeVoucher disables them, and the same screen
    // can be prepared again.
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, BitBtn5, SpeedButton1}) w->setEnabled(true);
    // The account-list button is hidden when the GBHES definition is "E".
    SpeedButton1->setVisible(session_.definitions.GBHES != QLatin1String("E"));
    const bool opened = guarded([this] { openWork(); });
    loading_ = false;
    if (!opened) {
        closeWith(0);
        return;
    }
    guarded([this] {
        THKAC();
        THKTOPLAM();
    });
    THSTOPLAM();
    showAmountToCollect();
    // Tag 1 loads the stored voucher named by the hand-over for change. Any other tag starts a new
    // voucher.
    if (tag == 1) {
        if (!changeVoucher()) return;
    } else {
        newVoucher();
    }
    HAKVER();
}

void TFRMTAHSIL::openWork() {
    GroupPrintBox group;
    // The group-print box is read only for the form-defined layout (BFORM "F"). Otherwise it takes
    // GroupPrintBox's defaults.
    if (session_.definitions.BFORM == QLatin1String("F")) group = groupPrintBox(session_.IBTransaction1());
    CBGRP->setVisible(group.visible);
    CBGRP->setChecked(group.checked);
    const CollectionHeader h =
        SICOKUYAZ(session_.IBTransaction1(), handOver_.THSTEKSICNO, handOver_.TEKMUK, handOver_.THSADRES);
    showRecordHeader({STSICNO, STTCK, STBILGI, STBABA, STADR, STCINS, STMES}, h);
    work_ = std::make_unique<CollectionWork>(session_, handOver_, DateTime::of(programClock().now()), config_.variant);
    // The next receipt number is shown as the run's MAKNO plus one: a MAKNO of 41 shows 42.
    LMAKNO->setText(QString::number(session_.run.MAKNO + 1));
    // A load error is reported, but the screen stays open with what was loaded.
    if (!work_->load().error.isEmpty()) {
        ui::messages().show(this, loadErrorText(work_->load().error, config_.variant));
    }
    fillFilterBoxes();
}

void TFRMTAHSIL::fillFilterBoxes() {
    const FilterChoices choices = filterChoices(session_.IBTransaction1(), work_->GECNO());
    // With a single subscriber, the subscriber box holds only "TÜMÜ" and is disabled, so the list
    // cannot be narrowed away from that subscriber.
    const bool oneSubscriber = handOver_.TEKMUK && handOver_.THSMUKNO != 0;
    const QSignalBlocker quietMukno(CBMUKNO), quietYkod(CBYKOD);
    CBMUKNO->clear();
    CBMUKNO->addItems(oneSubscriber ? QStringList{QStringLiteral("TÜMÜ")} : choices.MUKNO);
    CBMUKNO->setEnabled(!oneSubscriber);
    CBYKOD->clear();
    CBYKOD->addItems(choices.YHKOD);
    if (CBYIL != nullptr) {
        const QSignalBlocker quietYear(CBYIL);
        CBYIL->clear();
        CBYIL->addItems(voucherYears(session_.IBTransaction1(), handOver_.THSTEKSICNO, handOver_.THSMUKNO));
    }
}

void TFRMTAHSIL::newVoucher() {
    // A new voucher has number 0, the hand-over date, empty receipt and document numbers, payment
    // type 0, the cashier's VEZNO, the run's series, no description, and the THS definition as
    // issuer.
    setVoucher({0, handOver_.THSTARIH, QString(), QString(), 0, session_.settings.VEZNO, session_.run.SERI,
                QString(), session_.definitions.THS});
    focusPickedRows();
}

bool TFRMTAHSIL::changeVoucher() {
    VoucherRead read;
    ChangeLoad change;
    // THSDOLDUR runs only when the voucher was found. Both steps share one guarded step, so a
    // reconnection during either reloads the screen.
    const bool ran = guarded([&] {
        read = readVoucherForChange(session_.IBTransaction1(), handOver_.THSFISNO, handOver_.THSTEKSICNO);
        if (read.fields) change = THSDOLDUR(session_.IBTransaction1(), work_->GECNO(), handOver_.THSTEKSICNO,
                                            read.fields->THSFISNO);
    });
    if (!ran || !read.fields) {
        // When the step did not run, guarded has already reported the error. Only a missing
        // voucher shows read.message.
        if (ran) ui::messages().show(this, read.message);
        closeWith(0);
        return false;
    }
    const VoucherFields& v = *read.fields;
    // The stored receipt number is kept so that the request can pass it as rememberedMAKNO.
    voucherMakno_ = v.MAKNO;
    setVoucher({v.THSFISNO, v.TARIH, QString::number(v.MAKNO), QString::number(v.BELGENO), v.COTUR(), v.VEZNO,
                v.SERI, v.ACIK, v.DUZ});
    for (const QString& error : change.errors) ui::messages().show(this, loadErrorText(error, config_.variant));
    THSTOPLAM();
    // Only the voucher's fields change: nothing that moves an amount.
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, BitBtn5, SpeedButton1}) w->setEnabled(false);
    return true;
}

void TFRMTAHSIL::HAKVER() {
    const CollectionKeys keys =
        collectionKeys(session_.rights, session_.definitions.UDUR == QLatin1String("1"), config_.variant);
    BitBtn2->setEnabled(keys.record);
    KaytSil1->setEnabled(keys.unpick);
    GecikmeBedeli1->setEnabled(keys.surcharge);
    GecikmeSfrla1->setEnabled(keys.surcharge);
}

// ---------------------------------------------------------- voucher fields

VoucherPanel TFRMTAHSIL::voucher() const {
    return {EFISNO->text().toInt(), ETAR->date(), EMAKNO->text().trimmed(), EBELNO->text().trimmed(),
            COTUR->currentIndex(),  EVNO->text().toInt(), ESERI->text(), EACIK->text(), EDUZ->text()};
}

void TFRMTAHSIL::setVoucher(const VoucherPanel& v) {
    EFISNO->setText(QString::number(v.EFISNO));
    ETAR->setDate(v.ETAR);
    EMAKNO->setText(v.EMAKNO);
    EBELNO->setText(v.EBELNO);
    // A negative stored type selects the first payment type.
    COTUR->setCurrentIndex(v.COTUR < 0 ? 0 : v.COTUR);
    // Called directly because the combo box emits no signal when the index is unchanged. The
    // caption, the deposit reset and the deposit button must follow in every case.
    paymentTypeChanged(COTUR->currentIndex());
    EVNO->setText(QString::number(v.EVNO));
    ESERI->setText(v.ESERI);
    EACIK->setText(v.EACIK);
    EDUZ->setText(v.EDUZ);
}

void TFRMTAHSIL::paymentTypeChanged(int index) {
    LNUMBER->setText(numberCaption(index));
    // A deposit belongs to the payment type it was given for.
    deposit_ = Money();
    // Whether a deposit is offered depends on the payment type and on whether the voucher is being
    // changed (tag 1).
    BTEMANET->setVisible(depositOffered(openingTag_ == 1, index));
}

int TFRMTAHSIL::GECNO() const { return work_ ? work_->GECNO() : 0; }

Money TFRMTAHSIL::discountTotal() const { return work_ ? work_->picker().discountTotal() : Money(); }

const SurchargeRules& TFRMTAHSIL::rules() const { return work_->rules(); }

// ----------------------------------------------------------------- leaving

CollectionRequest TFRMTAHSIL::request(bool print) const {
    const VoucherPanel v = voucher();
    CollectionRequest rq;
    rq.print = print;
    RecordingInput& in = rq.recording;
    in.GECNO = GECNO();
    in.handOver = handOver_;
    in.Tag = openingTag_;
    in.rememberedMAKNO = voucherMakno_;
    // Numbers are allocated only when printing (F7). F5 sends allocate as false.
    in.allocate = print;
    in.ETAR = v.ETAR;
    in.COTUR = v.COTUR;
    in.EMAKNO = v.EMAKNO;
    in.EBELNO = v.EBELNO;
    in.EACIK = v.EACIK;
    in.ESERI = v.ESERI;
    in.EVNO = v.EVNO;
    in.EDUZ = v.EDUZ;
    in.THSTUTAR = values_.THSTUTAR;
    // Only the form-defined layout prints the debt left.
    in.readRemainingDebt = print && session_.definitions.BFORM == QLatin1String("F");
    in.variant = config_.variant;
    rq.STBILGI = STBILGI->text();
    rq.STSICNO = STSICNO->text();
    rq.STADR = STADR->text();
    // The group choice travels as visible and checked, the same pair openWork set.
    rq.CBGRP = {!CBGRP->isHidden(), CBGRP->isChecked()};
    rq.printOnForm = CB1->isChecked();
    rq.choosePrinter = CheckBox1->isChecked();
    return rq;
}

void TFRMTAHSIL::setRecorder(CollectionRecorder record) { recorder_ = std::move(record); }

void TFRMTAHSIL::record(bool print) {
    if (!work_) return;
    // F5 and F7 act from any field: an unreadable date is mended where it is typed.
    if (ETAR->isEnabled() && !ETAR->checkDate()) return;
    if (!recorder_) {
        (void)ui::screens().open(QStringLiteral("KAYITISLEMI"), this, {session_});  // nothing records here
        return;
    }
    // The recorder gets the screen and the request. Its result is applied inside the guarded step,
    // so a reconnection during recording also reloads.
    guarded([&] { applyRecording(recorder_(*this, request(print))); });
}

void TFRMTAHSIL::applyRecording(const CollectionResult& r) {
    if (r.voucher) {
        VoucherPanel v = voucher();
        v.EFISNO = r.voucher->THSFISNO;
        // Zero or negative receipt and document numbers are shown as empty fields.
        v.EMAKNO = r.voucher->MAKNO > 0 ? QString::number(r.voucher->MAKNO) : QString();
        v.EBELNO = r.voucher->BELGENO > 0 ? QString::number(r.voucher->BELGENO) : QString();
        v.EACIK = r.voucher->EACIK;
        setVoucher(v);
        // The hand-over keeps the assigned voucher number, so later requests and a reload carry
        // it.
        handOver_.THSFISNO = r.voucher->THSFISNO;
        THSTOPLAM();
    }
    for (const QString& message : r.messages) ui::messages().show(this, message);
    if (r.focus == RecordingFocus::PickedRows) focusPickedRows();
    if (r.focus == RecordingFocus::EMAKNO) focusReceiptNumber();
    if (r.refresh) THSTOPLAM();
    // Close ends with tag 1. Reload reopens the screen through prepare, with its usual message.
    if (r.then == CollectionResult::Then::Close) closeWith(1);
    if (r.then == CollectionResult::Then::Reload) reloadAfterReconnection();
}

void TFRMTAHSIL::BitBtn2Click() {
    // The enabled check also covers F5, which follows the button's collection right. F7 has no
    // such check.
    if (BitBtn2->isEnabled()) record(false);
}

void TFRMTAHSIL::BitBtn3Click() { record(true); }

void TFRMTAHSIL::BitBtn1Click() {
    try {
        // Pending changes on the shared transaction are rolled back before leaving.
        session_.IBTransaction1().rollbackRetaining();
    } catch (const data::DbError&) {
        // Leaving goes on: the work rows are deleted all the same.
    }
    closeWith(0);
}

void TFRMTAHSIL::done(int result) {
    // Each way of closing passes through done, so the work rows are closed whether the screen was
    // saved, cancelled or closed by a failed opening.
    ui::ModalScreen::done(result);
    closeWork();
}

void TFRMTAHSIL::closeWork() {
    if (!work_) return;
    // A failure to close is reported by guarded, and the work is dropped all the same.
    guarded([this] { work_->work().close(); });
    work_.reset();
}

// The debt statement of the rows offered, as narrowed and ordered, under the
// screen's header: the subscriber's number, or "TÜMÜ" with every subscriber.
void TFRMTAHSIL::TahakkukYazdirClick() {
    const QVariantMap values{
        {QStringLiteral("STSICNO"), STSICNO->text()},
        {QStringLiteral("STABN"),
         handOver_.TEKMUK ? QString::number(handOver_.THSMUKNO) : QStringLiteral("TÜMÜ")},
        {QStringLiteral("STBILGI"), STBILGI->text()},
        {QStringLiteral("STADR"), STADR->text()},
        {QStringLiteral("ROWS"), QVariant::fromValue(offered_)},
    };
    (void)ui::screens().open(QStringLiteral("TQRBORCDOK1"), this, {session_, 0, values});
}

bool TFRMTAHSIL::guarded(const std::function<void()>& step) {
    // The connection counter is compared before and after the step. Any rise means the step ran on
    // a rebuilt connection, and the screen is reopened.
    const int connections = ui::reconnections();
    const bool ran = ui::guarded(this, step);
    if (ui::reconnections() != connections) reloadAfterReconnection();
    return ran;
}

const QString TFRMTAHSIL::kReloadedAfterReconnection = QStringLiteral(
    "DİKKAT! Bağlantı yeniden kuruldu; borçlar yeniden yüklendi. Tahsil edilecekleri yeniden seçiniz..");

void TFRMTAHSIL::reloadAfterReconnection() {
    // reloading_ stops recursion, since prepare's own guarded steps may see a reconnection again.
    // Without open work, there is nothing to reload.
    if (reloading_ || !work_) return;
    reloading_ = true;
    prepare(handOver_, openingTag_);
    reloading_ = false;
    // The warning appears only when reopening succeeded. A failed reopen has already closed the
    // screen.
    if (work_) ui::messages().show(this, kReloadedAfterReconnection);
}

}  // namespace mrx::desk
