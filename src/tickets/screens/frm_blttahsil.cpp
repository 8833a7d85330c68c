/*
 * Runs the ticket collection screen for one payer. prepare opens a CollectionWork holding work
 * rows copied from the payer's open ranges. Each choice goes to that work object, then showRows
 * rereads rows and total from it. Recording asks it to save, and printing saves then builds and
 * sends the receipt. Every way out goes through leave, which closes the work with or without
 * discard and drops it. The destructor discards any work still open.
 */
#include "tickets/screens/frm_blttahsil.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "tickets/screens/ticket_print.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/grid_keys.h"
#include "ui/messages.h"

namespace mrx::tickets {

TFRMBLTTAHSIL::TFRMBLTTAHSIL(session::Session& session, desk::ReceiptRoute route, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), route_(std::move(route)) {
    buildWidgets();
    connectKeys();
    applyScheme();
}

TFRMBLTTAHSIL::~TFRMBLTTAHSIL() {
    // A screen that goes without its exits leaves no work rows behind.
    if (work_) {
        // A destructor must not throw, so a failed close is swallowed here.
        try {
            work_->close(true);
        } catch (const std::exception&) {
        }
    }
}

void TFRMBLTTAHSIL::buildWidgets() {
    setObjectName(QStringLiteral("FRMBLTTAHSIL"));
    setWindowTitle(QStringLiteral("BİLET TAHSİLAT İŞLEMLERİ"));
    STADSOY = ui::namedLabel("STADSOY");
    STADSOY->setFrameShape(QFrame::Panel);
    STADSOY->setFrameShadow(QFrame::Sunken);
    STADSOY->setMinimumWidth(300);
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Seç"), QStringLiteral("Bilet Cinsi"),
                                       QStringLiteral("Başlangıç No"), QStringLiteral("Bitiş No"),
                                       QStringLiteral("Tutar"), QStringLiteral("Tahakkuk No")});
    DBGrid1->setColumnWidth(0, 40);
    DBGrid1->setColumnWidth(1, 220);
    STTOPLAM = ui::totalLabel("STTOPLAM", 120);
    CBGRP = new QCheckBox(QStringLiteral("Grup Yazdır."));
    CBGRP->setObjectName(QStringLiteral("CBGRP"));
    CBGRP->setChecked(true);
    EDTARIH = ui::namedEdit("EDTARIH");
    EDTARIH->setInputMask(QStringLiteral("99.99.9999;_"));
    EDMAKNO = ui::namedEdit("EDMAKNO");
    EDMAKNO->setMaxLength(10);
    EDUSR = ui::namedEdit("EDUSR");
    EDUSR->setMaxLength(40);

    auto* payer = new QHBoxLayout;
    payer->addWidget(new QLabel(QStringLiteral("Bilet Mükellefi")));
    payer->addWidget(STADSOY, 1);
    auto* sum = new QHBoxLayout;
    sum->addWidget(CBGRP);
    sum->addStretch(1);
    sum->addWidget(new QLabel(QStringLiteral("Toplam")));
    sum->addWidget(STTOPLAM);
    auto* voucher = new QGroupBox;
    auto* fields = new QFormLayout(voucher);
    fields->addRow(QStringLiteral("Tarih"), EDTARIH);
    fields->addRow(QStringLiteral("Makbuz No"), EDMAKNO);
    fields->addRow(QStringLiteral("Tahsildar"), EDUSR);

    auto* body = new QVBoxLayout;
    body->addLayout(payer);
    body->addWidget(DBGrid1, 1);
    body->addLayout(sum);
    body->addWidget(voucher);
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F5-Kayıt"));
    BitBtn7 = ui::namedButton("BitBtn7", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn6 = ui::namedButton("BitBtn6", QStringLiteral("F6-Vazgeç"));
    ui::layOut(this, body, {BitBtn5, BitBtn7, BitBtn6});
    resize(760, 560);
}

void TFRMBLTTAHSIL::connectKeys() {
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMBLTTAHSIL::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFRMBLTTAHSIL::BitBtn7Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFRMBLTTAHSIL::BitBtn6Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    ui::onRowKey(DBGrid1, [this] { DBGrid1DblClick(); });  // Enter or Space chooses, as a double-click
    addFunctionKey(Qt::Key_F5, BitBtn5);
    addFunctionKey(Qt::Key_F7, BitBtn7);
    addFunctionKey(Qt::Key_F6, BitBtn6);
    auto* all = new QAction(QStringLiteral("Tümünü Seç"), DBGrid1);
    all->setObjectName(QStringLiteral("TumunuSec"));
    connect(all, &QAction::triggered, this, &TFRMBLTTAHSIL::TumunuSecClick);
    DBGrid1->addAction(all);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFRMBLTTAHSIL::prepare(int teksicno, int mukno) {
    // Reopening while a previous payer's work is still open discards that work first. leave does
    // not close a screen that is not yet shown.
    if (work_) leave(true, 0);
    rows_.clear();
    // If the database call fails, work_ stays empty and every button handler below returns at
    // once.
    guardedDb([&] { work_ = std::make_unique<CollectionWork>(session_, teksicno, mukno); });
    STADSOY->setText(work_ ? work_->payerName() : QString());
    // The date defaults to today; entry() turns the untouched mask into an empty date.
    EDTARIH->setText(programClock().today().toString(QStringLiteral("dd.MM.yyyy")));
    EDMAKNO->clear();
    EDUSR->setText(session_.run.user.USRACIK);
    CBGRP->setChecked(true);
    showRows();
    DBGrid1->setFocus();
}

void TFRMBLTTAHSIL::showRows() {
    Money total;
    // If the reread fails, the grid is emptied and the total stays zero, so the screen never shows
    // rows the work no longer matches.
    if (work_ && !guardedDb([&] {
            rows_ = work_->rows();
            total = work_->total();
        }))
        rows_.clear();
    // The highlighted row is kept across the redraw, so a double-click does not move the cursor.
    const int current = ui::gridRow(DBGrid1);
    std::vector<QStringList> cells;
    cells.reserve(rows_.size());
    for (const WorkRow& r : rows_) {
        cells.push_back({r.SEC ? QStringLiteral("X") : QString(), r.ACIK, QString::number(r.BASNO),
                         QString::number(r.SONNO), formatMoney(r.TUTAR), QString::number(r.THKNO)});
    }
    ui::setGridRows(DBGrid1, cells, current);
    STTOPLAM->setText(formatMoney(total));
}

void TFRMBLTTAHSIL::DBGrid1DblClick() {
    const int row = ui::gridRow(DBGrid1);
    // Indexes rows_, so a highlighted row past the last work row does nothing.
    if (!work_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
    const WorkRow& r = rows_[static_cast<std::size_t>(row)];
    // Rows are named by ticket kind and starting number; the work flips the choice, and showRows
    // shows the new state.
    guardedDb([&] { work_->toggle(r.BKOD, r.BASNO); });
    showRows();
}

void TFRMBLTTAHSIL::TumunuSecClick() {
    if (!work_) return;
    guardedDb([&] { work_->chooseAll(); });
    showRows();
}

CollectionEntry TFRMBLTTAHSIL::entry() const {
    CollectionEntry e;
    e.MAKNO = EDMAKNO->text().trimmed();
    // An untouched mask reads as dots only: no date typed.
    const QString date = EDTARIH->text();
    // Returns the masked text with its dots, e.g. "05.03.2024", or an empty string when nothing
    // was typed.
    e.TARIH = QString(date).remove(QLatin1Char('.')).trimmed().isEmpty() ? QString() : date;
    e.grouped = CBGRP->isChecked();
    e.YET = EDUSR->text();
    return e;
}

bool TFRMBLTTAHSIL::recorded(const RecordResult& r) {
    // The receipt number the work used is shown even when the recording failed, so the operator
    // sees which one was tried.
    if (r.MAKNO > 0) EDMAKNO->setText(QString::number(r.MAKNO));
    if (r.done) return true;
    if (!r.message.isEmpty()) ui::messages().show(this, r.message);
    showRows();  // the chosen rows stay for another try
    return false;
}

void TFRMBLTTAHSIL::BitBtn5Click() {
    if (!work_) return;
    RecordResult r;
    // Leaves only after a save that both ran and was recorded; on any failure the screen stays
    // open with its work.
    if (!guardedDb([&] { r = work_->save(entry()); }) || !recorded(r)) return;
    // Tag 1 tells the caller that a collection was recorded.
    leave(false, 1);
}

void TFRMBLTTAHSIL::BitBtn7Click() {
    if (!work_) return;
    const CollectionEntry e = entry();
    QString refusal;
    // The refusal is asked for before the printer dialog, so a collection that cannot be printed
    // is never saved.
    if (!guardedDb([&] { refusal = work_->printRefusal(e); })) return;
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return;
    }
    // The printer is chosen before saving, so cancelling the dialog records nothing.
    const std::optional<QPrinterInfo> printer = chooseTicketPrinter(*this, route_);
    if (!printer) return;  // no printer chosen: nothing recorded
    RecordResult r;
    if (!guardedDb([&] { r = work_->saveForPrint(e); }) || !recorded(r)) return;
    // Recorded and committed: whatever happens to the paper, the collection
    // stands and its receipt is printed again from the detail.
    TicketReceipt receipt;
    const ReceiptHeader header{QString::number(r.MAKNO), r.TARIH, work_->MUKNO(), work_->payerName(), e.YET};
    QStringList said;
    // The receipt is read under the work's record number. If that read fails, nothing is printed,
    // but the screen still leaves with tag 1 because the collection is saved.
    if (guardedDb([&] { receipt = collectionReceipt(session_.IBTransaction1(), work_->KAYNO(), e.grouped, header); }))
        said = sendTicketReceipt(session_, receipt, *printer, route_, r.MAKNO);
    for (const QString& text : said) ui::messages().show(this, text);
    leave(false, 1);
}

void TFRMBLTTAHSIL::BitBtn6Click() { leave(true, 0); }

void TFRMBLTTAHSIL::leave(bool discard, int tag) {
    if (work_) {
        // A failed close is reported by guardedDb, yet the work is dropped anyway, so a screen
        // never keeps a half-closed work.
        guardedDb([&] { work_->close(discard); });
        work_.reset();
    }
    rows_.clear();
    // The visibility check lets prepare call this on a hidden screen without closing it.
    if (isVisible()) closeWith(tag);
}

}  // namespace mrx::tickets
