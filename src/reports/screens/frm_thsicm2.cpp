/*
 * Shows one collection summary: per-account rows, totals, and amounts by payment type, all read by
 * readSummary for the selection that the dispatch list hands over in prepare. prepare warns when
 * the summary does not agree with the list total it was given. BASKIGERI is shared with the list:
 * printing and opening the dispatch register raise it, so the next prepare keeps the shown summary
 * instead of recomputing. Muhasebeye Aktar passes the user text, the selection and the summary to
 * another screen through the registry, and disables itself when that screen returns 1.
 */
#include "reports/screens/frm_thsicm2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/guard.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

// Shown by prepare when agreesWith rejects the list total that came in the request.
const QString kSummaryMismatch = QStringLiteral("DİKKAT! İrsaliye ile İcmal Birbirini tutmamaktadır..");

namespace {

using dispatch::SummaryRow;

// Seven cells in heading order. The current-year amount comes from YILTHS(), not a stored field.
QStringList gridRow(const SummaryRow& r) {
    return {r.YHKOD,          r.YHADI,           formatMoney(r.GECTHS), formatMoney(r.YILTHS()),
            formatMoney(r.KDV), formatMoney(r.GEC), formatMoney(r.TOPTHS)};
}

// Caption and figure side by side in a grid of figures.
void addFigure(QGridLayout* grid, int row, int column, const QString& caption, QLabel* value) {
    // Each logical column takes two grid columns, so column 3 puts its caption at 6 and its value
    // at 7.
    grid->addWidget(new QLabel(caption), row, column * 2);
    grid->addWidget(value, row, column * 2 + 1);
}

}  // namespace

TFRMTHSICM2::TFRMTHSICM2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    applyScheme();
}

void TFRMTHSICM2::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSICM2"));
    setWindowTitle(QStringLiteral("TAHSİLAT İCMALİ"));
    head_ = summaryHead();

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Hes. Kodu"), QStringLiteral("Hesap Açıklaması"),
                                       QStringLiteral("Geçmiş Yıl Tutarı"), QStringLiteral("Mevcut Yıl Tutarı"),
                                       QStringLiteral("K.D.V. Tutarı"), QStringLiteral("Gecikme Bedeli"),
                                       QStringLiteral("Tahsilat Toplamı")});
    auto* totals = new QGridLayout;
    // Holds the address of each member pointer, so the loop creates every label and stores it in
    // its field.
    const std::pair<QLabel**, const char*> labels[] = {
        {&STGECTOP, "STGECTOP"}, {&STYILTOP, "STYILTOP"},   {&STKDV, "STKDV"},       {&STGEC, "STGEC"},
        {&STTAK, "STTAK"},       {&STTHSTOP, "STTHSTOP"},   {&STIADE, "STIADE"},     {&STNET, "STNET"},
        {&STNAKIT, "STNAKIT"},   {&STKREDI, "STKREDI"},     {&STBANKA, "STBANKA"},   {&STMAHSUP, "STMAHSUP"},
        {&STTAHSILDAR, "STTAHSILDAR"}, {&STPOSTA, "STPOSTA"}, {&STDIGER, "STDIGER"}};
    // Every label must exist before the figures table below copies the pointers.
    for (const auto& [label, name] : labels) *label = ui::totalLabel(name, 100);
    auto* kinds = new QGroupBox(QStringLiteral("Tahsil Türleri"));
    auto* kindGrid = new QGridLayout(kinds);
    struct Figure {
        QGridLayout* grid;
        QLabel* value;
        const char* caption;
    };
    const Figure figures[] = {
        {totals, STGECTOP, "Geçmiş Yıl"},     {totals, STYILTOP, "Mevcut Yıl"},    {totals, STKDV, "K.D.V."},
        {totals, STGEC, "Gecikme"},           {totals, STTAK, "Taksit Toplamı"},   {totals, STTHSTOP, "TOPLAM"},
        {totals, STIADE, "Nakit İade Tutarı"}, {totals, STNET, "Net Tutar"},       {kindGrid, STNAKIT, "Nakit"},
        {kindGrid, STKREDI, "Kredi Kartı"},   {kindGrid, STBANKA, "Banka"},        {kindGrid, STMAHSUP, "Mahsup"},
        {kindGrid, STTAHSILDAR, "Tahsildar"}, {kindGrid, STPOSTA, "Posta"},        {kindGrid, STDIGER, "Diğer"}};
    // Four figures a line in each grid.
    int placedIn[2] = {0, 0};
    // Each grid keeps its own counter. STTAK is the fifth figure in totals (at = 4), so it lands
    // at row 1, column 0; the seven payment types fill four and then three places.
    for (const Figure& f : figures) {
        int& at = placedIn[f.grid == totals ? 0 : 1];
        addFigure(f.grid, at / 4, at % 4, QString::fromUtf8(f.caption), f.value);
        ++at;
    }

    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("Muhasebeye Aktar"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("İrsaliye Listesi"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(head_.panel);
    body->addWidget(DBGrid1, 1);
    body->addLayout(totals);
    body->addWidget(kinds);
    ui::layOut(this, body, {BitBtn2, BitBtn4, BitBtn3, BitBtn1});
    resize(980, 620);

    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHSICM2::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFRMTHSICM2::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHSICM2::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHSICM2::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMTHSICM2::prepare(const SummaryRequest& request) {
    // Coming back from its own printout or from the register keeps the request and the figures as
    // they were.
    if (session_.run.BASKIGERI) return;
    request_ = request;
    head_.show(dispatch::summaryKindText(request.selection.type), dispatch::summaryPairs(request.selection), request.facts.user);
    summary_ = {};
    // Reset again after a failure, so a partly filled summary never shows; the figures are then
    // zero.
    if (!guardedDb([&] { summary_ = dispatch::readSummary(session_.IBTransaction1(), request.selection); })) {
        summary_ = {};
    }
    showFigures();
    // Compared even after a failed read, so a non-zero list total then brings up the warning.
    if (!summary_.agreesWith(request.listTotal)) ui::messages().show(this, kSummaryMismatch);
}

void TFRMTHSICM2::showFigures() {
    std::vector<QStringList> rows;
    for (const SummaryRow& r : summary_.rows) rows.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, rows);
    const dispatch::SummaryTotals& t = summary_.totals;
    const std::pair<QLabel*, Money> figures[] = {{STGECTOP, t.STGECTOP}, {STYILTOP, t.STYILTOP}, {STKDV, t.STKDV},
                                                 {STGEC, t.STGEC},       {STTAK, t.STTAK},       {STTHSTOP, t.STTHSTOP},
                                                 {STIADE, t.STIADE},     {STNET, t.STNET}};
    for (const auto& [label, amount] : figures) label->setText(formatMoney(amount));
    // The seven payment types shown; "W" has no place here.
    const std::pair<QLabel*, const char*> kinds[] = {{STNAKIT, "N"},     {STKREDI, "K"}, {STBANKA, "B"},
                                                     {STMAHSUP, "M"},    {STTAHSILDAR, "T"}, {STPOSTA, "P"},
                                                     {STDIGER, "D"}};
    for (const auto& [label, letter] : kinds) {
        // Payment types are looked up by one-letter key. A type missing from the map shows "0"
        // rather than a formatted amount.
        const auto found = summary_.payments.find(QString::fromLatin1(letter));
        label->setText(found == summary_.payments.end() ? QStringLiteral("0") : formatMoney(found->second));
    }
}

std::optional<int> TFRMTHSICM2::open(const char* name, const QVariantMap& values) {
    // Passes the session, 0 and the values to the named screen; the result is empty when openFrom
    // gives none.
    return ui::openFrom(this, screens_, QLatin1String(name), {session_, 0, values});
}

void TFRMTHSICM2::BitBtn2Click() {
    // The user is read from the head's label, i.e. what prepare showed.
    const std::optional<int> outcome =
        open("TFRMTHSMUHAKT", {{QLatin1String(dispatch::kHandedUser), head_.STKUL->text()},
                               {QLatin1String(dispatch::kHandedSelection), QVariant::fromValue(request_.selection)},
                               {QLatin1String(dispatch::kHandedSummary), QVariant::fromValue(summary_)}});
    // A transfer was started ("F5-Aktar"): one summary showing gives at most
    // one voucher; the dispatch list enables the button again.
    if (outcome.value_or(0) == 1) BitBtn2->setEnabled(false);
}

void TFRMTHSICM2::BitBtn4Click() {
    // Raised so the next prepare leaves this screen as it is.
    session_.run.BASKIGERI = true;
    (void)open("TFRMIRSLIST", {{QStringLiteral("IRTUR"), QStringLiteral("2")}});
}

void TFRMTHSICM2::BitBtn3Click() {
    // Raised for the same reason as in BitBtn4Click.
    session_.run.BASKIGERI = true;
    // The printout names a chosen user only.
    dispatch::SheetFacts facts = request_.facts;
    if (facts.user == QStringLiteral("TÜMÜ")) facts.user = QStringLiteral(" ");
    const print::Report report =
        dispatch::TQRTHSICM2(request_.selection, summary_, request_.range, facts, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

// Always closes with result 0.
void TFRMTHSICM2::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
