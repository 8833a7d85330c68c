/*
 * Shows the accrued-against-collected summary per account. prepare takes the list's filter and
 * texts and writes them into the panel. It then reads rows through accruedCollectedAccounts with a
 * progress, shows them in a ListModel grid, and derives the four totals from those rows in memory.
 * AccruedCollectedLabels carries the four total labels and fills them from a totals value.
 * Printing sets BASKIGERI before previewing TQRBORCICM2, so a later prepare keeps what is shown
 * until the caller clears the flag.
 */
#include "reports/screens/frm_borcicm2.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "reports/debts/accrued_collected_reports.h"
#include "reports/screens/list_model.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

using debts::AccruedCollectedAccount;

// Column 6, "Kalan", falls to the default and shows KALAN(); the other columns follow the header
// order in buildWidgets.
QString cellOf(const AccruedCollectedAccount& r, int column) {
    switch (column) {
    case 0: return debts::debtTypeText(r.TUR);
    case 1: return r.YHKOD;
    case 2: return r.ACIK;
    case 3: return formatMoney(r.TOPTHK);
    case 4: return formatMoney(r.TOPTHS);
    case 5: return formatMoney(r.GEC);
    default: break;
    }
    return formatMoney(r.KALAN());
}

}  // namespace

// Writes each label through formatMoney, the fourth from the totals' STKALAN(); all four labels
// must already exist, as none is checked for null.
void AccruedCollectedLabels::show(const debts::AccruedCollectedTotals& totals) const {
    accrued->setText(formatMoney(totals.STTAHAK));
    collected->setText(formatMoney(totals.STTAHSIL));
    surcharge->setText(formatMoney(totals.STGEC));
    remaining->setText(formatMoney(totals.STKALAN()));
}

TFRMBORCICM2::TFRMBORCICM2(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMBORCICM2::~TFRMBORCICM2() = default;

void TFRMBORCICM2::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCICM2"));
    setWindowTitle(QStringLiteral("TAHAKKUK TAHSİLAT İCMALİ"));
    LBLTUR = ui::namedLabel("LBLTUR");
    LBLTAR = ui::namedLabel("LBLTAR");
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelRows = new QVBoxLayout(panel);
    panelRows->addWidget(LBLTUR);
    panelRows->addWidget(LBLTAR);
    model_ = new ListModel({QStringLiteral("Prg"), QStringLiteral("Hes. Kodu"), QStringLiteral("Hesap Açıklaması"),
                            QStringLiteral("Tahakkuk"), QStringLiteral("Tahsilat"), QStringLiteral("Gecikme"),
                            QStringLiteral("Kalan")},
                           {3, 4, 5, 6}, this);
    DBGrid1 = listView("DBGrid1", model_);
    totals_ = {ui::totalLabel("STTOPTHK", 110), ui::totalLabel("STTOPTHS", 110), ui::totalLabel("STGEC", 90),
               ui::totalLabel("STKALAN", 110)};
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(panel);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({totals_.accrued, totals_.collected, totals_.surcharge, totals_.remaining}));
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMBORCICM2::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCICM2::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    resize(900, 560);
}

void TFRMBORCICM2::prepare(const debts::AccruedCollectedFilter& filter, const debts::AccruedCollectedTexts& texts) {
    // On return from its own printout the panel, rows and totals stay as they were.
    if (session_.run.BASKIGERI) return;
    filter_ = filter;
    texts_ = texts;
    LBLTUR->setText(texts.programType + QStringLiteral(" / ") + texts.account);
    LBLTAR->setText(debts::AccruedCollectedTexts::window(filter.accrual1, filter.accrual2) + QStringLiteral(" / ") +
                    debts::AccruedCollectedTexts::window(filter.collection1, filter.collection2));
    // Cleared before the read, so a failed or stopped read shows an empty grid and the totals of
    // no rows.
    rows_.clear();
    (void)guardedDb([&] {
        const print::Progress progress = ui::reportOutput().progress(this, QStringLiteral("İcmal hazırlanıyor..."));
        auto read = debts::accruedCollectedAccounts(session_.IBTransaction1(), filter, progress);
        if (read) rows_ = std::move(*read);
    });
    model_->reset(static_cast<int>(rows_.size()), [this](int row, int column) {
        return cellOf(rows_[static_cast<std::size_t>(row)], column);
    });
    // The totals are summed from the rows held, so they match the grid just shown.
    totals_.show(debts::totalsOf(rows_));
}

void TFRMBORCICM2::BitBtn2Click() {
    // Set before the preview so that the prepare of a later opening skips its set-up; filter_ goes
    // to the report so the printout carries the same choices.
    session_.run.BASKIGERI = true;
    const print::Report report = debts::TQRBORCICM2(rows_, filter_, texts_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMBORCICM2::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
