/*
 * Shows the debt summary per revenue type and account. prepare takes the debt list's filter and
 * display texts and puts the texts in the four labels. SORGULA reads the rows and totals through
 * DebtSummaryList and shows the rows in a ListModel grid with three total figures. Ticking
 * "Gecikme Hesapla" reads again with the surcharge computed and a progress shown. Printing sets
 * the session flag BASKIGERI before previewing TQRBORCICM, so a prepare that follows keeps what is
 * shown until the caller clears the flag.
 */
#include "reports/screens/frm_borcicm.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/clock.h"
#include "desk/debts/collection_work.h"
#include "reports/screens/debt_list_kit.h"
#include "reports/screens/list_model.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

// Column 7, "Toplam", falls to the default and shows the row's TOPLAM(); columns 0 to 6 follow the
// header order set in buildWidgets.
QString cell(const debts::DebtSummaryRow& r, int column) {
    switch (column) {
    case 0: return debts::programTypeItem(r.TUR);
    case 1: return r.YHKOD;
    case 2: return r.YHADI;
    case 3: return QString::number(r.MSAY);
    case 4: return formatMoney(r.TOPBORC);
    case 5: return formatMoney(r.TOPKDV);
    case 6: return formatMoney(r.GEC);
    default: break;
    }
    return formatMoney(r.TOPLAM());
}

}  // namespace

TFRMBORCICM::TFRMBORCICM(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

void TFRMBORCICM::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCICM"));
    setWindowTitle(QStringLiteral("BORÇ İCMALİ"));
    STPTUR = ui::namedLabel("STPTUR");
    STHES = ui::namedLabel("STHES");
    STDON = ui::namedLabel("STDON");
    STYIL = ui::namedLabel("STYIL");
    auto* filters = new QGridLayout;
    const std::pair<const char*, QLabel*> shown[] = {
        {"Program Türü", STPTUR}, {"Gelir Türü", STHES}, {"Dönem", STDON}, {"Tahakkuk Yılı", STYIL}};
    int column = 0;
    // Each pair takes two grid columns, caption then value, so the four pairs fill columns 0 to 7
    // of row 0, and the check box below spans the first two.
    for (const auto& [caption, label] : shown) {
        filters->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column++);
        filters->addWidget(label, 0, column++);
    }
    CheckBox1 = ui::namedCheck("CheckBox1", QStringLiteral("Gecikme Hesapla"));
    filters->addWidget(CheckBox1, 1, 0, 1, 2);

    model_ = new ListModel({QStringLiteral("Prg."), QStringLiteral("Hes. Kodu"), QStringLiteral("Hesap Adı"),
                            QStringLiteral("Mük. Sayısı"), QStringLiteral("Borç Tutarı"), QStringLiteral("K.D.V."),
                            QStringLiteral("Gecikme"), QStringLiteral("Toplam")},
                           {3, 4, 5, 6, 7}, this);
    DBGrid1 = listView("DBGrid1", model_);
    LSURE = ui::namedLabel("LSURE");
    STTOPTUT = ui::totalLabel("STTOPTUT", 110);
    STTOPKDV = ui::totalLabel("STTOPKDV", 110);
    STGTOP = ui::totalLabel("STGTOP", 110);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(filters);
    body->addWidget(DBGrid1, 1);
    body->addWidget(LSURE);
    body->addLayout(ui::totalRow({STTOPTUT, STTOPKDV, STGTOP}));
    ui::layOut(this, body, {BitBtn3, BitBtn1});
    resize(900, 560);
    // Toggling the surcharge reads the list again at once, with the filter_ last given to prepare.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { SORGULA(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMBORCICM::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCICM::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMBORCICM::prepare(const debts::DebtFilter& filter, const debts::DebtFilterTexts& texts) {
    // BitBtn3Click sets BASKIGERI before its preview, so a prepare that follows the printout keeps
    // the filter, texts and rows already shown; TFRMBORCLIST1 clears the flag before asking for a
    // fresh summary.
    if (session_.run.BASKIGERI) return;
    filter_ = filter;
    texts_ = texts;
    STPTUR->setText(texts.programType);
    STHES->setText(texts.account);
    STDON->setText(texts.period);
    STYIL->setText(texts.years);
    SORGULA();
}

void TFRMBORCICM::SORGULA() {
    // The rows and the grid are emptied first, so a failed or stopped read leaves an empty list
    // and totals stays default-constructed.
    rows_.clear();
    model_->reset(0, {});
    debts::DebtSummaryTotals totals;
    std::optional<std::vector<debts::DebtSummaryRow>> read;
    QElapsedTimer took;
    took.start();
    const bool surcharge = CheckBox1->isChecked();
    (void)guardedDb([&] {
        debts::DebtSummaryList list(session_.IBTransaction1(), desk::surchargeSettings(session_.definitions),
                                    DateTime::of(programClock().now()));
        // A progress is passed only when the surcharge is computed; the totals are read only when
        // the rows came back.
        read = list.rows(filter_, surcharge, surcharge ? listProgress(this) : print::Progress());
        if (read) totals = list.totals(filter_);
    });
    // The elapsed time is shown even when the read failed.
    LSURE->setText(elapsedText(took.elapsed()));
    if (read) rows_ = std::move(*read);
    model_->reset(static_cast<int>(rows_.size()),
                 [this](int row, int column) { return cell(rows_[static_cast<std::size_t>(row)], column); });
    STTOPTUT->setText(formatMoney(totals.STTOPTUT));
    STTOPKDV->setText(formatMoney(totals.STTOPKDV));
    STGTOP->setText(formatMoney(totals.STGTOP()));
}

void TFRMBORCICM::BitBtn3Click() {
    // Set before the preview and left set, so the prepare of the next opening skips its set-up.
    session_.run.BASKIGERI = true;
    const print::Report report = debts::TQRBORCICM(rows_, texts_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMBORCICM::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
