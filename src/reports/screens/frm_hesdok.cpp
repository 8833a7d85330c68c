/*
 * Shows one registry record's account summary in two linked grids. load() builds an AccountSummary
 * on the session's first transaction and fills the record panel, the per-type-and-year grid and
 * the three grand totals. It then calls QRTHKAfterScroll(), which fills the two per-row figures
 * and the detail grid for whichever summary row is highlighted. prepare() must run before the
 * screen is shown, because it sets the record number every read uses. summary_ is the shared
 * state: while it is null, listed() yields an empty list, current() yields null and printing does
 * nothing.
 */
#include "reports/screens/frm_hesdok.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "reports/account_statement_report.h"
#include "reports/screens/account_panel_box.h"
#include "reports/screens/statement_keys.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

// Zero and negative numbers show as an empty cell, so a line without a voucher or receipt number
// stays blank instead of showing 0.
QString number(int n) { return n > 0 ? QString::number(n) : QString(); }
// An invalid date gives an empty cell rather than formatted text.
QString dateText(const QDate& date) { return date.isValid() ? formatDate(date) : QString(); }

// Five cells in the order of DBGrid1's headers; the balance comes from the row's own BAKIYE().
QStringList summaryRow(const AccountRow& r) {
    return {accountTypeName(r.TUR), r.YIL, formatMoney(r.THKTUT), formatMoney(r.THSTUT), formatMoney(r.BAKIYE())};
}

// Eight cells matching DBGrid2's headers. The collection amount appears only when the line has a
// receipt number, so a line with MAKNO 0 shows a blank receipt number and amount, and a blank
// collection date too if that date is invalid.
QStringList detailRow(const AccountDetail& d) {
    return {number(d.THKFISNO), dateText(d.THKTAR), QString::number(d.DONEM), d.YHADI, formatMoney(d.THKTUT),
            number(d.MAKNO),    dateText(d.THSTAR), d.MAKNO > 0 ? formatMoney(d.THSTUT) : QString()};
}

// A caption with its sunken figure beside it.
QHBoxLayout* figure(const QString& caption, QLabel* value) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(value);
    return row;
}

}  // namespace

TFRMHESDOK::TFRMHESDOK(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMHESDOK::~TFRMHESDOK() = default;

void TFRMHESDOK::buildWidgets() {
    setObjectName(QStringLiteral("FRMHESDOK"));
    setWindowTitle(QStringLiteral("HESAP ÖZETİ"));
    PANEL1 = new AccountPanelBox(false);
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Gelir Türü"), QStringLiteral("Hesap Yılı"),
                                       QStringLiteral("Tahakkuk Tutarı"), QStringLiteral("Tahsilat Tutarı"),
                                       QStringLiteral("Bakiye Tutarı")});
    STTHK = ui::totalLabel("STTHK", 110);
    STTHS = ui::totalLabel("STTHS", 110);
    STBAK = ui::totalLabel("STBAK", 110);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral(" Genel Toplam")));
    for (QLabel* total : {STTHK, STTHS, STBAK}) totals->addWidget(total);
    LTHS = ui::totalLabel("LTHS", 110);
    LGEC = ui::totalLabel("LGEC", 110);
    auto* beside = new QHBoxLayout;
    beside->addLayout(figure(QStringLiteral("Tahakkuksuz Tahsilat:"), LTHS));
    beside->addLayout(figure(QStringLiteral("Gecikme Tahsilatı:"), LGEC));
    beside->addStretch();

    auto* list = new QGroupBox(QStringLiteral("HESAP ÖZETİ"));
    list->setObjectName(QStringLiteral("PANEL2"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(DBGrid1, 1);
    listLayout->addLayout(totals);
    listLayout->addLayout(beside);

    DBGrid2 = ui::makeGrid("DBGrid2", {QStringLiteral("Tahakkuk No"), QStringLiteral("Tahakkuk Tarihi"),
                                       QStringLiteral("Dönem"), QStringLiteral("Hesap Adı"),
                                       QStringLiteral("Tahakkuk Tutarı"), QStringLiteral("Makbuz No"),
                                       QStringLiteral("Tahsilat Tarihi"), QStringLiteral("Tahsilat Tutarı")});
    auto* details = new QGroupBox(QStringLiteral("Detay"));
    details->setObjectName(QStringLiteral("GB1"));
    (new QVBoxLayout(details))->addWidget(DBGrid2);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7-Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(PANEL1);
    body->addWidget(list, 1);
    body->addWidget(details, 1);
    ui::layOut(this, body, {BitBtn3, BitBtn1});
    resize(900, 680);

    // The changed-cell arguments are ignored; the details always follow ui::gridRow of DBGrid1
    // through current().
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { QRTHKAfterScroll(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMHESDOK::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMHESDOK::BitBtn1Click);
    addStatementKeys(*this, BitBtn3, BitBtn1, [this] { BitBtn3Click(); });
}

// A function-local static empty vector keeps the returned reference valid when no summary is
// loaded.
const std::vector<AccountRow>& TFRMHESDOK::listed() const {
    static const std::vector<AccountRow> none;
    return summary_ ? summary_->rows() : none;
}

// Null when nothing is highlighted or the index is past the rows, e.g. index 3 of a three-row
// list.
const AccountRow* TFRMHESDOK::current() const {
    const int at = ui::gridRow(DBGrid1);
    const std::vector<AccountRow>& rows = listed();
    return at >= 0 && static_cast<std::size_t>(at) < rows.size() ? &rows[static_cast<std::size_t>(at)] : nullptr;
}

void TFRMHESDOK::prepare(int teksicno) {
    teksicno_ = teksicno;
    load();
}

void TFRMHESDOK::load() {
    // A new summary replaces the old one on every load, so rows from an earlier read never mix
    // with the new ones.
    summary_ = std::make_unique<AccountSummary>(session_.IBTransaction1(), teksicno_);
    RecordPanel panel;
    // The panel and the summary rows are read together. If either read fails, the summary is
    // dropped, and the grid and totals show empty and default values. The panel keeps whatever was
    // read before the failure, or stays default-constructed.
    if (!guardedDb([&] {
            panel = accountPanel(session_.IBTransaction1(), teksicno_);
            summary_->load();
        })) {
        summary_.reset();
    }
    PANEL1->fill(panel);
    std::vector<QStringList> texts;
    for (const AccountRow& r : listed()) texts.push_back(summaryRow(r));
    ui::setGridRows(DBGrid1, texts);
    // Without a summary the three labels show a default-constructed AccountTotals.
    const AccountTotals totals = summary_ ? summary_->totals() : AccountTotals{};
    STTHK->setText(formatMoney(totals.STTHK));
    STTHS->setText(formatMoney(totals.STTHS));
    STBAK->setText(formatMoney(totals.STBAK()));
    // Called explicitly so the per-row figures and the detail grid match the fresh summary without
    // relying on the grid's change signal.
    QRTHKAfterScroll();
}

void TFRMHESDOK::QRTHKAfterScroll() {
    // A non-null row implies that summary_ exists, because listed() is empty without it; that is
    // what lets the detail read dereference summary_.
    const AccountRow* row = current();
    LTHS->setText(formatMoney(row ? row->LTHS : Money{}));
    LGEC->setText(formatMoney(row ? row->LGEC : Money{}));
    std::vector<QStringList> texts;
    if (row) {
        std::vector<AccountDetail> lines;
        (void)guardedDb([&] { lines = summary_->details(*row); });
        for (const AccountDetail& d : lines) texts.push_back(detailRow(d));
    }
    ui::setGridRows(DBGrid2, texts);
}

void TFRMHESDOK::BitBtn3Click() {
    // Nothing is printed until a summary has been loaded.
    if (!summary_) return;
    RecordPanel panel;
    // The panel is read afresh for the printout; if that read fails, no report is shown.
    if (!guardedDb([&] { panel = accountPanel(session_.IBTransaction1(), teksicno_); })) return;
    const print::Report report = TQRHESDOK(listed(), current(), panel, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
    // The highlighted row is captured before load() refills the grid and is set again afterwards
    // only if it still lies within the new row count.
    const int at = ui::gridRow(DBGrid1);
    load();
    if (at > 0 && at < DBGrid1->rowCount()) DBGrid1->setCurrentCell(at, 0);
}

void TFRMHESDOK::BitBtn1Click() {
    (void)guardedDb([&] { session_.IBTransaction1().rollbackRetaining(); });
    closeWith(0);
}

}  // namespace mrx::reports
