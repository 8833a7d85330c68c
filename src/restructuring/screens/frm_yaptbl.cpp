/*
 * Shows the instalment plan of a restructuring being prepared. prepare opens a work area in the
 * session's first transaction, fills its rows from paymentTable for the chosen instalment scheme,
 * and reads them back into rows_ and the grid. BitBtn3Click prints rows_ and sets the session's
 * BASKIGERI flag, which makes the next prepare keep everything as it stands. BitBtn1Click closes
 * the area, commits and drops it, so the first prepare after an exit always starts afresh.
 */
#include "restructuring/screens/frm_yaptbl.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "restructuring/reports/restructuring_reports.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"

namespace mrx::restructuring {

TFRMYAPTBL::TFRMYAPTBL(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMYAPTBL"));
    setWindowTitle(QStringLiteral("YAPILANDIRMA ÖDEME TABLOSU"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Taksit No"), QStringLiteral("Son Ödeme Tarihi"),
                                       QStringLiteral("Taksit Tutarı")});
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1, 1);
    ui::layOut(this, body, {BitBtn3, BitBtn1});
    resize(480, 520);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMYAPTBL::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMYAPTBL::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

TFRMYAPTBL::~TFRMYAPTBL() = default;

bool TFRMYAPTBL::prepare(const TableRequest& request) {
    // Back from the printout with an area still open: request_, rows_ and the grid stay as they
    // are, and the call counts as a success.
    if (session_.run.BASKIGERI && area_) return true;
    request_ = request;
    // The request's choice indexes the instalment schemes directly, so it must be a valid position
    // in instalmentChoices().
    const InstalmentChoice& choice = instalmentChoices().at(static_cast<std::size_t>(request.choice));
    const bool done = guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        // Assigning a new area destroys any area left from an earlier call before the new rows are
        // written and read.
        area_ = std::make_unique<desk::WorkArea>(tr);
        GECDOLDUR(tr, area_->GECNO(), paymentTable(choice, request.sumYTUTAR, request.first));
        rows_ = tableRows(tr, area_->GECNO());
    });
    // On a database failure the grid keeps what it showed before, and the caller does not run the
    // screen.
    if (!done) return false;
    std::vector<QStringList> texts;
    for (const TableRow& r : rows_) texts.push_back({QString::number(r.KAYNO), formatDate(r.THKTAR), formatMoney(r.TUTAR)});
    ui::setGridRows(DBGrid1, texts);
    return true;
}

void TFRMYAPTBL::BitBtn3Click() {
    session_.run.BASKIGERI = true;
    const VoucherFacts facts{0, request_.name, {}, request_.ETAR, request_.DUZ};
    Money total;
    // The report's total is summed from the rows read back, not taken from the request's
    // sumYTUTAR.
    for (const TableRow& r : rows_) total += r.TUTAR;
    ui::showReport(this, TQRYAPTBL(facts, request_.MUKNO, rows_, total, ui::reportFrame(session_)),
                   session_.definitions.ONIZ);
}

void TFRMYAPTBL::BitBtn1Click() {
    guardedDb([&] {
        if (area_) area_->close();
        session_.IBTransaction1().commitRetaining();
    });
    // Dropped even when the close or commit failed, so GECNO() reads 0 and the next prepare cannot
    // take the printout shortcut.
    area_.reset();
    closeWith(0);
}

}  // namespace mrx::restructuring
