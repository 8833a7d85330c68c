/*
 * Shows the accrual summary the accrual list hands over. prepare stores the request, shows its
 * header, reads the summary rows for the selection, fills the grid and three totals, and warns
 * when the summary doesn't agree with the list's total. Printing and the dispatch register both
 * set the session's BASKIGERI flag, so a later prepare returns at once and the shown rows stay.
 * The transfer opens the registered transfer screen with the user, selection and summary, and only
 * for an open-only selection.
 */
#include "reports/screens/frm_thkicm2.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reports/dispatch/accrual_reports.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

// Shown instead of the transfer when the selection isn't limited to open dispatches.
const QString kOpenDispatchOnly = QStringLiteral("Aktarım için Açık İrsaliye Seçimi Yapınız.");

namespace {

using dispatch::AccrualSummaryRow;

// One grid line per row: the type text, account code and name, amount, VAT and the row's TOPTHK.
QStringList gridRow(const AccrualSummaryRow& r) {
    return {dispatch::summaryTypeText(r.TUR), r.YHKOD, r.YHADI, formatMoney(r.TUTAR), formatMoney(r.KDV),
            formatMoney(r.TOPTHK())};
}

}  // namespace

TFRMTHKICM2::TFRMTHKICM2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    applyScheme();
}

void TFRMTHKICM2::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHKICM2"));
    setWindowTitle(QStringLiteral("TAHAKKUK İCMALİ"));
    head_ = summaryHead();

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Tür"), QStringLiteral("Hes. Kodu"),
                                       QStringLiteral("Hesap Açıklaması"), QStringLiteral("Tahakkuk Tutarı"),
                                       QStringLiteral("K.D.V. Tutarı"), QStringLiteral("Toplam Tahakkuk")});
    STTUTAR = ui::totalLabel("STTUTAR", 110);
    STKDV = ui::totalLabel("STKDV", 110);
    STTHKTOP = ui::totalLabel("STTHKTOP", 110);

    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("Muhasebeye Aktar"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("İrsaliye Listesi"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(head_.panel);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTUTAR, STKDV, STTHKTOP}));
    ui::layOut(this, body, {BitBtn2, BitBtn4, BitBtn3, BitBtn1});
    resize(860, 560);

    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHKICM2::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFRMTHKICM2::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHKICM2::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHKICM2::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMTHKICM2::prepare(const AccrualSummaryRequest& request) {
    // Returns before request_ is replaced, so after the printout or the register the earlier
    // request and rows stay in use.
    if (session_.run.BASKIGERI) return;
    request_ = request;
    head_.show(dispatch::accrualKindText(request.selection.type), dispatch::accrualPairs(request.selection), request.user);
    summary_ = {};
    // On a failed read, summary_ is reset to its default. The grid and totals then show that
    // default, and the mismatch check compares it with the list total.
    if (!guardedDb([&] { summary_ = dispatch::readAccrualSummary(session_.IBTransaction1(), request.selection); })) {
        summary_ = {};
    }
    std::vector<QStringList> rows;
    for (const AccrualSummaryRow& r : summary_.rows) rows.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, rows);
    STTUTAR->setText(formatMoney(summary_.STTUTAR));
    STKDV->setText(formatMoney(summary_.STKDV));
    STTHKTOP->setText(formatMoney(summary_.STTHKTOP));
    // Checked only after the grid is filled, so the message appears over the shown rows.
    if (!summary_.agreesWith(request.listTotal)) ui::messages().show(this, dispatch::kAccrualMismatch);
}

// Opens a screen registered under name with the session, 0 and the values. An empty result never
// equals 1 in BitBtn2Click.
std::optional<int> TFRMTHKICM2::open(const char* name, const QVariantMap& values) {
    return ui::openFrom(this, screens_, QLatin1String(name), {session_, 0, values});
}

void TFRMTHKICM2::BitBtn2Click() {
    if (!request_.selection.openOnly) {
        ui::messages().show(this, kOpenDispatchOnly);
        return;
    }
    // The user is read back from the header label that prepare filled from request.user.
    const std::optional<int> outcome =
        open("TFRMTHKMUHAKT", {{QStringLiteral("USER"), head_.STKUL->text()},
                               {QStringLiteral("SELECTION"), QVariant::fromValue(request_.selection)},
                               {QStringLiteral("SUMMARY"), QVariant::fromValue(summary_)}});
    // Only a committed transfer closes the way until the list is opened again.
    if (outcome == 1) BitBtn2->setEnabled(false);
}

void TFRMTHKICM2::BitBtn4Click() {
    // Set before opening so a prepare call after the register returns without re-reading.
    session_.run.BASKIGERI = true;
    (void)open("TFRMIRSLIST", {{QStringLiteral("IRTUR"), QStringLiteral("1")}});
}

void TFRMTHKICM2::BitBtn3Click() {
    session_.run.BASKIGERI = true;
    // Prints the stored selection and summary_ exactly as shown on screen.
    const print::Report report = dispatch::TQRTHKICM2(request_.selection, summary_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMTHKICM2::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
