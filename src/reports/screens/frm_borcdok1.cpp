/*
 * Drives the account extract screen of a single registry record. prepare stores the record number
 * and load reads the panel and the extract in one guarded step, dropping the extract if that step
 * fails so the grids and totals stay empty. F7 reads the panel again, previews the accruals and
 * then the collections, and loads again afterwards. ESC rolls back the transaction while retaining
 * it and closes the screen. closeEvent sends any other close through ESC, using leaving_ to let
 * that one close pass.
 */
#include "reports/screens/frm_borcdok1.h"

#include <QCloseEvent>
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

// An invalid date becomes an empty cell.
QString dateText(const QDate& date) { return date.isValid() ? formatDate(date) : QString(); }

// The fields follow DBGrid1's headers, from the voucher number through to the amount.
QStringList accrualRow(const ExtractAccrual& a) {
    return {QString::number(a.THKFISNO), accountTypeName(a.TUR), a.YIL, QString::number(a.DONEM), dateText(a.TARIH),
            formatMoney(a.TUTAR)};
}

// The fields follow DBGrid2's headers, with the receipt number before the date.
QStringList collectionRow(const ExtractCollection& c) {
    return {accountTypeName(c.TUR), c.YIL, QString::number(c.DONEM), QString::number(c.MAKNO), dateText(c.TARIH),
            formatMoney(c.TUTAR)};
}

// A list in its box with its total under it.
QGroupBox* listBox(const QString& title, const char* name, QTableWidget* grid, QLabel* total) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QString::fromLatin1(name));
    auto* sum = new QHBoxLayout;
    sum->addStretch();
    sum->addWidget(new QLabel(QStringLiteral(" Toplam")));
    sum->addWidget(total);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(grid, 1);
    layout->addLayout(sum);
    return box;
}

}  // namespace

TFRMBORCDOK1::TFRMBORCDOK1(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMBORCDOK1::~TFRMBORCDOK1() = default;

void TFRMBORCDOK1::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCDOK1"));
    setWindowTitle(QStringLiteral("HESAP EXTRESİ"));
    // The extract's panel includes the sex row.
    PANEL1 = new AccountPanelBox(true);
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Fiş No"), QStringLiteral("Program"), QStringLiteral("Yılı"),
                                       QStringLiteral("Dönemi"), QStringLiteral("Tarihi"), QStringLiteral("Tutarı")});
    DBGrid2 = ui::makeGrid("DBGrid2", {QStringLiteral("Program"), QStringLiteral("Yılı"), QStringLiteral("Dönemi"),
                                       QStringLiteral("Makbuz No"), QStringLiteral("Tarihi"), QStringLiteral("Tutarı")});
    STTHK = ui::totalLabel("STTHK", 110);
    STTHS = ui::totalLabel("STTHS", 110);
    auto* lists = new QHBoxLayout;
    lists->addWidget(listBox(QStringLiteral("TAHAKKUKLAR"), "PANEL2", DBGrid1, STTHK));
    lists->addWidget(listBox(QStringLiteral("TAHSİLATLAR"), "PANEL3", DBGrid2, STTHS));

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(PANEL1);
    body->addLayout(lists, 1);
    ui::layOut(this, body, {BitBtn3, BitBtn1});
    resize(1000, 640);

    connect(BitBtn3, &QPushButton::clicked, this, &TFRMBORCDOK1::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCDOK1::BitBtn1Click);
    addStatementKeys(*this, BitBtn3, BitBtn1, [this] { BitBtn3Click(); });
}

// The record number is kept so that the reload after printing reads the same record.
void TFRMBORCDOK1::prepare(int teksicno) {
    teksicno_ = teksicno;
    load();
}

void TFRMBORCDOK1::load() {
    extract_ = std::make_unique<AccountExtract>(session_.IBTransaction1(), teksicno_);
    RecordPanel panel;
    // When the panel or extract read fails, extract_ is dropped, which turns F7 into a no-op and
    // makes the totals fall back to zero.
    if (!guardedDb([&] {
            panel = accountPanel(session_.IBTransaction1(), teksicno_);
            extract_->load();
        })) {
        extract_.reset();
    }
    // The panel is filled even after a failure, from a default RecordPanel.
    PANEL1->fill(panel);
    std::vector<QStringList> accruals;
    std::vector<QStringList> collections;
    if (extract_) {
        for (const ExtractAccrual& a : extract_->accruals()) accruals.push_back(accrualRow(a));
        for (const ExtractCollection& c : extract_->collections()) collections.push_back(collectionRow(c));
    }
    ui::setGridRows(DBGrid1, accruals);
    ui::setGridRows(DBGrid2, collections);
    // A default Money is shown when there is no extract.
    STTHK->setText(formatMoney(extract_ ? extract_->STTHK() : Money{}));
    STTHS->setText(formatMoney(extract_ ? extract_->STTHS() : Money{}));
}

void TFRMBORCDOK1::BitBtn3Click() {
    if (!extract_) return;
    RecordPanel panel;
    // The panel is read fresh for printing, and if that read fails nothing is previewed.
    if (!guardedDb([&] { panel = accountPanel(session_.IBTransaction1(), teksicno_); })) return;
    const ReportFrame frame = ui::reportFrame(session_);
    // Both listings are always previewed, the collections after the accruals.
    const print::Report accruals = TQRHESEXT(extract_->accruals(), panel, frame);
    // Both previews use the fixed mode "E" and not the definitions' ONIZ.
    ui::showReport(this, accruals, QStringLiteral("E"));
    const print::Report collections = TQRHESEXT1(extract_->collections(), panel, frame);
    ui::showReport(this, collections, QStringLiteral("E"));
    // Loading again after the previews refreshes the lists and totals from the retained
    // transaction.
    load();
}

void TFRMBORCDOK1::BitBtn1Click() {
    (void)guardedDb([&] { session_.IBTransaction1().rollbackRetaining(); });
    // leaving_ is set only around closeWith, so the close started here is let through by
    // closeEvent.
    leaving_ = true;
    closeWith(0);
    leaving_ = false;
}

// A close that BitBtn1Click did not start, such as the window's close button, is ignored and
// repeated through BitBtn1Click, so that path rolls back as well.
void TFRMBORCDOK1::closeEvent(QCloseEvent* event) {
    if (leaving_) {
        ui::ModalScreen::closeEvent(event);
        return;
    }
    event->ignore();
    BitBtn1Click();
}

}  // namespace mrx::reports
