/*
 * Runs the instalment collection screen on top of an InstalmentWork, which owns the offered and
 * picked instalment rows. prepare opens a new work for the hand-over and fills the record header,
 * the voucher fields and both lists. Picking, unpicking and surcharge changes go to the work, and
 * the lists are then refilled from it. The offered_ and picked_ vectors mirror the grids row for
 * row, so a highlighted grid row leads back to its KAYNO. F5 and F7 gather the voucher fields into
 * an InstalmentInput for InstalmentRecording, and F7 also prints. Every way of closing the screen
 * ends in done, which drops the work.
 */
#include "desk/screens/frm_takths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "common/clock.h"
#include "desk/debts/collection_screen_logic.h"
#include "desk/receipt/instalment_slip.h"
#include "desk/receipt/receipt.h"
#include "desk/screens/frm_gbhes.h"
#include "desk/screens/record_header_panel.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

namespace mrx::desk {

namespace {

// The eight texts follow the grid's headings from Prg to Toplam, so this order and the heading
// order in the widgets file must change together.
QStringList rowTexts(const InstalmentRow& r) {
    return {revenueTypeText(r.TUR, RevenueColumn::Picked, false),
            QString::number(r.MUKNO),
            QString::number(r.TAKFISNO),
            QString::number(r.TAKNO),
            formatDate(r.VTAR),
            formatMoney(r.TUTAR),
            formatMoney(r.GEC),
            formatMoney(r.TOPLAM())};
}

// Row i of the grid shows rows[i]. offeredKayno and pickedRow depend on this when they turn a grid
// row back into an instalment row.
void fillGrid(QTableWidget* grid, const std::vector<InstalmentRow>& rows) {
    std::vector<QStringList> texts;
    for (const InstalmentRow& r : rows) texts.push_back(rowTexts(r));
    ui::setGridRows(grid, texts, 0);
}

}  // namespace

// gbhes_ is created with this screen as its Qt parent, which frees it along with the screen. The
// widgets must exist before connectWidgets can wire them, which fixes the order of the calls.
TFRMTAKTHS::TFRMTAKTHS(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), gbhes_(new TFRMGBHES(session, this)) {
    setObjectName(QStringLiteral("FRMTAKTHS"));
    setWindowTitle(QStringLiteral("TAKSİT TAHSİLAT İŞLEMLERİ"));
    buildWidgets();
    connectWidgets();
    applyScheme();
}

TFRMTAKTHS::~TFRMTAKTHS() = default;

// The filter change goes through guarded like the other refills, so a failing refill is handled
// there and does not escape the signal. F5, F6 and F7 act as clicks on their buttons.
void TFRMTAKTHS::connectWidgets() {
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, &TFRMTAKTHS::DBGrid2DblClick);
    connect(KaytSil1, &QAction::triggered, this, &TFRMTAKTHS::KaytSil1Click);
    connect(GecikmeBedeli1, &QAction::triggered, this, &TFRMTAKTHS::GecikmeBedeli1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFRMTAKTHS::SpeedButton1Click);
    connect(CBPTUR, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { THKAC(); }); });
    connect(COTUR, &QComboBox::currentIndexChanged, this, &TFRMTAKTHS::paymentTypeChanged);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTAKTHS::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTAKTHS::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTAKTHS::BitBtn3Click);
    addFunctionKey(Qt::Key_F5, BitBtn2);
    addFunctionKey(Qt::Key_F6, BitBtn1);
    addFunctionKey(Qt::Key_F7, BitBtn3);
}

// On a normal opening the screen is shown modally and the result of that showing is returned.
int TFRMTAKTHS::showFor(const InstalmentHandOver& h, int tag) {
    prepare(h, tag);
    if (!work_) return this->tag();  // the opening closed the screen
    return showModalTag();
}

// Any earlier work is closed first, and the tag, the hand-over values and the last recording are
// reset, so one screen object can be opened again and again.
void TFRMTAKTHS::prepare(const InstalmentHandOver& h, int tag) {
    closeWork();
    setTag(0);
    handOver_ = h;
    openingTag_ = tag;
    values_ = {};
    recorded_ = {};
    {
        // The signal blocker keeps the filter reset from firing THKAC before the new work exists;
        // both lists are filled once at the end.
        const QSignalBlocker quiet(CBPTUR);
        CBPTUR->setCurrentIndex(0);
    }
    // The surcharge-computing button is hidden when the GBHES definition is "E".
    SpeedButton1->setVisible(session_.definitions.GBHES != QLatin1String("E"));
    // guarded reports whether the step ran. If it did not, or no work came of it, work_ stays
    // empty and showFor returns without showing the screen.
    const bool opened = guarded([&] {
        work_ = std::make_unique<InstalmentWork>(session_, h, tag, DateTime::of(programClock().now()));
    });
    if (!opened || !work_) return;
    if (work_->voucherMissing()) {
        ui::messages().show(this, work_->error());
        closeWith(0);
        closeWork();
        return;
    }
    // An error that is not a missing voucher is shown, and the screen still opens.
    if (!work_->error().isEmpty()) ui::messages().show(this, work_->error());
    showRecordHeader({STSICNO, STTCK, STBILGI, STBABA, STADR, STCINS, STMES}, work_->header());
    setVoucher(work_->voucher());
    // Only a new collection (tag 0) can pick or unpick. For a voucher change (tag 1) both lists,
    // the filter and the surcharge button are disabled.
    const bool lists = tag == 0;
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBGrid2),
                       static_cast<QWidget*>(CBPTUR), static_cast<QWidget*>(SpeedButton1)}) {
        w->setEnabled(lists);
    }
    // HAKVER: F5 by the K letter of right "21", "Kayıt Sil" by its S letter.
    const CollectionKeys keys =
        collectionKeys(session_.rights, session_.definitions.UDUR == QLatin1String("1"), false);
    BitBtn2->setEnabled(keys.record);
    // The menu items need both the right and open lists, while F5 needs only the right.
    KaytSil1->setEnabled(keys.unpick && lists);
    GecikmeBedeli1->setEnabled(keys.surcharge && lists);
    guarded([this] {
        THKAC();
        THSDOLDUR();
    });
}

// ------------------------------------------------------------------ lists

void TFRMTAKTHS::THKAC() {
    // Filter item 0 ("Tümü") passes an empty text, meaning no filter, and item n passes n as text.
    // For example, item 3 asks for "3".
    if (!work_) return;
    const int item = CBPTUR->currentIndex();
    offered_ = work_->offered(item > 0 ? QString::number(item) : QString());
    fillGrid(DBGrid2, offered_);
    THKTOPLAM();
}

// The totals come from the work, not from the grid rows. This is called only from THKAC, after its
// work_ check.
void TFRMTAKTHS::THKTOPLAM() {
    STTHK->setText(formatMoney(work_->offeredTotal()));
    STGECTOP->setText(formatMoney(work_->offeredSurcharge()));
}

// picked_ is replaced as a whole, so pointers from pickedRow become invalid here. Every caller
// checks work_ first.
void TFRMTAKTHS::THSDOLDUR() {
    picked_ = work_->picked();
    fillGrid(DBGrid1, picked_);
    THSTOPLAM();
}

// STGBIND shows the work's discount total next to the sums of the picked rows.
void TFRMTAKTHS::THSTOPLAM() {
    const Totals t = work_->pickedTotals();
    STTUT->setText(formatMoney(t.TUTAR));
    STGEC->setText(formatMoney(t.GEC));
    STTOP->setText(formatMoney(t.TOPLAM()));
    STGBIND->setText(formatMoney(work_->discountTotal()));
}

// 0 stands for no usable row, whether nothing is highlighted or the row is past offered_.
// DBGrid2DblClick treats 0 as nothing to pick.
int TFRMTAKTHS::offeredKayno() const {
    const int row = ui::gridRow(DBGrid2);
    return row >= 0 && row < static_cast<int>(offered_.size()) ? offered_[static_cast<std::size_t>(row)].KAYNO : 0;
}

// The pointer points into picked_ and lives only until the next THSDOLDUR. That is why callers
// copy KAYNO before any refill.
const InstalmentRow* TFRMTAKTHS::pickedRow() const {
    const int row = ui::gridRow(DBGrid1);
    return row >= 0 && row < static_cast<int>(picked_.size()) ? &picked_[static_cast<std::size_t>(row)] : nullptr;
}

// This slot is public and can be called directly, so it checks that the list is enabled itself,
// which is false for tag 1. Both lists are refilled because picking moves a row from offered to
// picked.
void TFRMTAKTHS::DBGrid2DblClick() {
    const int kayno = offeredKayno();
    if (!work_ || kayno == 0 || !DBGrid2->isEnabled()) return;
    guarded([&] {
        const Verdict v = work_->pick(kayno);
        if (!v.message.isEmpty()) ui::messages().show(this, v.message);
        THKAC();
        THSDOLDUR();
    });
}

// Unpicking returns the row to the offered list, so both lists are refilled. The result of unpick
// is not used.
void TFRMTAKTHS::KaytSil1Click() {
    const InstalmentRow* row = pickedRow();
    if (!work_ || row == nullptr || !KaytSil1->isEnabled()) return;
    const int kayno = row->KAYNO;
    guarded([&] {
        (void)work_->unpick(kayno);
        THKAC();
        THSDOLDUR();
    });
}

// Surcharges are computed as of the voucher date in ETAR, and only the picked list changes.
void TFRMTAKTHS::SpeedButton1Click() {
    if (!work_ || !SpeedButton1->isEnabled()) return;
    guarded([this] {
        (void)work_->computeSurcharges(ETAR->date());
        THSDOLDUR();
    });
}

// The dialog starts from the row's type, the fixed "01", the amount, the due date as text and the
// current surcharge. Only a result of 1 goes on, and the surcharge is then set from line.GEC as it
// stands after the dialog.
void TFRMTAKTHS::GecikmeBedeli1Click() {
    const InstalmentRow* row = pickedRow();
    if (!work_ || row == nullptr || !GecikmeBedeli1->isEnabled()) return;
    const int kayno = row->KAYNO;
    SurchargeLine line{row->TUR, QStringLiteral("01"), row->TUTAR, formatDate(row->VTAR), row->GEC};
    if (gbhes_->showFor(line, values_, work_->rules()) != 1) return;
    guarded([&] {
        (void)work_->setSurcharge(kayno, line.GEC);
        THSDOLDUR();
    });
}

// ----------------------------------------------------------- voucher panel

InstalmentVoucher TFRMTAKTHS::voucher() const {
    InstalmentVoucher v;
    v.EFISNO = EFISNO->text().toInt();
    v.ETAR = ETAR->date();
    v.ODTUR = instalmentPaymentLetter(COTUR->currentIndex());
    v.ENUMBER = EMAKNO->text().trimmed();
    v.EDUZ = EDUZ->text();
    v.EACIK = EACIK->text();
    v.ESERI = ESERI->text();
    v.EVNO = EVNO->text().toInt();
    return v;
}

void TFRMTAKTHS::setVoucher(const InstalmentVoucher& v) {
    EFISNO->setText(QString::number(v.EFISNO));
    ETAR->setDate(v.ETAR);
    // The box by letter: a letter this screen does not offer shows "Nakit".
    COTUR->setCurrentIndex(std::max(0, instalmentPaymentIndex(v.ODTUR)));
    // setCurrentIndex emits no change when the index stays the same, so the caption is updated
    // here directly.
    paymentTypeChanged(COTUR->currentIndex());
    EMAKNO->setText(v.ENUMBER);
    EDUZ->setText(v.EDUZ);
    EACIK->setText(v.EACIK);
    ESERI->setText(v.ESERI);
    EVNO->setText(QString::number(v.EVNO));
}

// The caption follows the payment letter: " Makbuz No" for a type that takes a receipt number, "
// Belge No" for any other.
void TFRMTAKTHS::paymentTypeChanged(int index) {
    LNUMBER->setText(takesReceiptNumber(instalmentPaymentLetter(index)) ? QStringLiteral(" Makbuz No")
                                                                        : QStringLiteral(" Belge No"));
}

// ------------------------------------------------------------- recording

void TFRMTAKTHS::BitBtn2Click() { KAYITISLEMI(false); }

// F5 and F7 share KAYITISLEMI and differ only in printing.
void TFRMTAKTHS::BitBtn3Click() { KAYITISLEMI(true); }

// The picked list is checked first, so an empty collection is refused before a printer is asked
// for.
void TFRMTAKTHS::KAYITISLEMI(bool print) {
    if (!work_) return;
    if (picked_.empty()) {
        ui::messages().show(this, CollectionRecording::kNothingPicked);
        return;
    }
    QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // With printing on and a chooser set, an empty choice stops everything before anything is
    // recorded.
    if (print && route_.choosePrinter) {
        const std::optional<QPrinterInfo> chosen = route_.choosePrinter(*this, printer);
        if (!chosen) return;
        printer = *chosen;
    }
    InstalmentInput in;
    in.GECNO = work_->GECNO();
    in.handOver = handOver_;
    in.Tag = openingTag_;
    in.openedMAKNO = work_->openedMAKNO();
    in.voucher = voucher();
    in.now = DateTime::of(programClock().now());
    // The recording can stop to ask yes/no questions, and each question becomes a dialog on this
    // screen.
    in.confirm = [this](const QString& question) { return ui::messages().ask(this, question); };
    const RecordingResult r = InstalmentRecording(session_).KAYITISLEMI(in);
    // If the recording did not go through, its message, if any, is shown, the picked list is
    // refilled and the screen stays open.
    if (!r.done) {
        if (!r.message.isEmpty()) ui::messages().show(this, r.message);
        guarded([this] { THSDOLDUR(); });
        return;
    }
    recorded_ = r;
    // The number drawn goes into the box, as the receipt and the audit show it.
    EFISNO->setText(QString::number(r.THSFISNO));
    // The number box gets the receipt number or the document number, whichever the payment type
    // takes.
    EMAKNO->setText(QString::number(takesReceiptNumber(in.voucher.ODTUR) ? r.MAKNO : r.BELGENO));
    if (!r.afterwards.isEmpty()) ui::messages().show(this, r.afterwards);
    if (print) printInstalmentReceipt(r, CB1->isChecked(), printer);
    closeWith(1);
}

// The voucher is read again from the fields, which by now hold the voucher number drawn by the
// recording. Without "Matbu" a slip report of the paid sums is shown under the ONIZ setting, and
// with it the receipt is printed through printReceipt.
void TFRMTAKTHS::printInstalmentReceipt(const RecordingResult& recorded, bool onForm, const QPrinterInfo& printer) {
    const InstalmentVoucher v = voucher();
    if (!onForm) {
        const InstalmentSlip slip{STSICNO->text(), STBILGI->text(), STADR->text(), v.ETAR, recorded.THSFISNO,
                                  recorded.paid.TUTAR, recorded.paid.GEC, recorded.paid.TOPLAM()};
        ui::showReport(this, TQRTHSYAZ(slip, ui::reportFrame(session_)), session_.definitions.ONIZ);
        return;
    }
    ReceiptInput in;
    in.GECNO = work_->GECNO();
    in.instalments = true;
    in.BFORM = session_.definitions.BFORM;
    in.STSAT = session_.settings.STSAT;
    in.EMAKNO = EMAKNO->text();
    in.ETAR = v.ETAR;
    in.ESERI = v.ESERI;
    in.EVNO = v.EVNO;
    in.EDUZ = v.EDUZ;
    // The description the recording returned takes precedence, and the typed one is used only when
    // it is empty.
    in.EACIK = recorded.EACIK.isEmpty() ? v.EACIK : recorded.EACIK;
    in.STBILGI = STBILGI->text();
    in.STSICNO = STSICNO->text();
    in.STADR = STADR->text();
    in.THSMUKNO = handOver_.MUKNO;
    // Each message printReceipt returns is shown in turn.
    for (const QString& said : printReceipt(session_, in, printer, route_)) ui::messages().show(this, said);
}

void TFRMTAKTHS::BitBtn1Click() {
    try {
        session_.IBTransaction1().rollbackRetaining();
    } catch (const data::DbError&) {
        // Leaving goes on: the work rows are deleted all the same.
    }
    closeWith(0);
}

// Every way of closing passes through here, so the work is closed after the base class has
// finished the dialog.
void TFRMTAKTHS::done(int result) {
    ui::ModalScreen::done(result);
    closeWork();
}

// The work's close runs inside guarded, and the pointer is reset even when the close fails.
void TFRMTAKTHS::closeWork() {
    if (!work_) return;
    guarded([this] { work_->work().close(); });
    work_.reset();
}

// Routes each step through ui::guarded with this screen as the owner and returns whether the step
// ran.
bool TFRMTAKTHS::guarded(const std::function<void()>& step) { return ui::guarded(this, step); }

}  // namespace mrx::desk
