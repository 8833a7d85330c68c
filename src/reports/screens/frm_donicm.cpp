/*
 * Reads the period summary of open debts into summary_ on each activation, fills the grid and
 * total from it, and prints that same summary_ without reading again.
 */
#include "reports/screens/frm_donicm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reports/dispatch/dispatch_reports.h"
#include "reports/screens/statement_keys.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"

namespace mrx::reports {

TFRMDONICM::TFRMDONICM(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMDONICM"));
    setWindowTitle(QStringLiteral("DÖNEM İCMALİ"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Ortak Sicil No"), QStringLiteral("Mükellef Adı ve Soyadı"),
                                       QStringLiteral("Gelir Programı"), QStringLiteral("Borç Yılı"),
                                       QStringLiteral("Toplam Borç")});
    STTOPTUT = ui::totalLabel("STTOPTUT", 120);
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("BORÇ DÖNEM İCMALİ")));
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTUT}));
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    resize(820, 600);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMDONICM::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMDONICM::BitBtn1Click);
    addStatementKeys(*this, BitBtn2, BitBtn1, [this] { BitBtn2Click(); });
    applyScheme();
}

void TFRMDONICM::activate() {
    // BitBtn2Click sets this before the preview, so coming back from the printout keeps the grid
    // as it was read.
    if (session_.run.LISTEGERI) return;
    summary_ = {};
    // Reset again on failure so no partly assigned summary is shown; the grid then stays empty.
    if (!guardedDb([&] { summary_ = dispatch::readPeriodSummary(session_.IBTransaction1()); })) summary_ = {};
    std::vector<QStringList> rows;
    rows.reserve(summary_.rows.size());
    for (const dispatch::PeriodRow& r : summary_.rows) {
        // The five values follow the grid's five headers; TUR is shown as text through
        // periodTypeText.
        rows.push_back({QString::number(r.TEKSICNO), r.BILGI(), dispatch::periodTypeText(r.TUR), r.YIL,
                        formatMoney(r.BORC)});
    }
    ui::setGridRows(DBGrid1, rows);
    STTOPTUT->setText(formatMoney(summary_.STTOPTUT));
}

void TFRMDONICM::BitBtn2Click() {
    // activate reads this to skip the re-read when the preview closes.
    session_.run.LISTEGERI = true;
    ui::showReport(this, dispatch::TQRDONICM(summary_, ui::reportFrame(session_)), session_.definitions.ONIZ);
}

void TFRMDONICM::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
