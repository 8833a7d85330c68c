/*
 * Shows per-account totals for the filter of the per-taxpayer accrual list. prepare writes the
 * filter texts into three labels, reads the account totals, and fills the grid and the amount, VAT
 * and grand total labels. "F7- Yazdır" sets BASKIGERI, so a prepare call after the printout
 * returns early and leaves the shown texts and totals alone. The list screen clears that flag
 * before each prepare, so each "F8" recomputes.
 */
#include "reports/screens/frm_thkicmal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

// Grid line: account code and name, TOPTHK, TOPKDV and the row's TOPLAM().
QStringList gridRow(const dispatch::AccountTotalRow& r) {
    return {r.YHKOD, r.YHADI, formatMoney(r.TOPTHK), formatMoney(r.TOPKDV), formatMoney(r.TOPLAM())};
}

}  // namespace

TFRMTHKICMAL::TFRMTHKICMAL(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

void TFRMTHKICMAL::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHKICMAL"));
    setWindowTitle(QStringLiteral("TAHAKKUK İCMALİ"));
    STPTUR = ui::namedLabel("STPTUR");
    STDON = ui::namedLabel("STDON");
    STYIL = ui::namedLabel("STYIL");
    auto* filters = new QGridLayout;
    // Each pair fills two columns of row 0, caption then label: Program at 0 and 1, period at 2
    // and 3, year at 4 and 5.
    const std::pair<const char*, QLabel*> shown[] = {{"Program", STPTUR}, {"Tahakkuk Dönemi", STDON},
                                                     {"Tahakkuk Yılı", STYIL}};
    int column = 0;
    for (const auto& [caption, label] : shown) {
        filters->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column++);
        filters->addWidget(label, 0, column++);
    }
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),
                                       QStringLiteral("Tahakkuk Tutarı"), QStringLiteral("K.D.V. Tutarı"),
                                       QStringLiteral("Toplam Tahakkuk")});
    STTOPTUT = ui::totalLabel("STTOPTUT", 110);
    STTOPKDV = ui::totalLabel("STTOPKDV", 110);
    STGTOP = ui::totalLabel("STGTOP", 110);

    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("Muhasebeye Aktar"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(filters);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTUT, STTOPKDV, STGTOP}));
    ui::layOut(this, body, {BitBtn2, BitBtn3, BitBtn1});
    resize(820, 520);
    // "Muhasebeye Aktar" does nothing here.
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHKICMAL::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHKICMAL::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMTHKICMAL::prepare(const dispatch::TaxpayerFilter& filter, const dispatch::TaxpayerFilterTexts& texts) {
    if (session_.run.BASKIGERI) return;
    // Only the texts are kept for the printout. The filter itself is used for this read and then
    // dropped.
    texts_ = texts;
    STPTUR->setText(texts.programType);
    STDON->setText(texts.period);
    STYIL->setText(texts.year);
    totals_ = {};
    // A failed read leaves default totals, so the grid shows no rows.
    if (!guardedDb([&] { totals_ = dispatch::accountTotals(session_.IBTransaction1(), filter); })) totals_ = {};
    std::vector<QStringList> rows;
    for (const dispatch::AccountTotalRow& r : totals_.rows) rows.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, rows);
    STTOPTUT->setText(formatMoney(totals_.STTOPTUT));
    STTOPKDV->setText(formatMoney(totals_.STTOPKDV));
    // The grand total comes from STGTOP(), computed by the totals object, while the other two are
    // stored fields.
    STGTOP->setText(formatMoney(totals_.STGTOP()));
}

void TFRMTHKICMAL::BitBtn3Click() {
    // Set before the report is shown so the prepare that follows is skipped.
    session_.run.BASKIGERI = true;
    const print::Report report = dispatch::TQRTHKICMAL(totals_, texts_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMTHKICMAL::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
