/*
 * Lists a record's enforcement files with the surcharge worked out at the current time. prepare()
 * does one guarded read that loads the surcharge rules and the list together, then fills the grid
 * and the three totals. The constructor and prepare() both start the totals at "0", so a failed
 * read shows zeros and an empty grid.
 */
#include "reports/screens/frm_icrlst.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/code_names.h"
#include "common/datetime.h"
#include "desk/debts/collection_work.h"
#include "session/accounts.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"

namespace mrx::reports {

TFRMICRLST::TFRMICRLST(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMICRLST"));
    setWindowTitle(QStringLiteral("İCRA LİSTESİ"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Türü"), QStringLiteral("Ortak Sicil No"),
                                       QStringLiteral("Mükellef No"), QStringLiteral("İcra Tarihi"),
                                       QStringLiteral("İcra No"), QStringLiteral("Tutar"), QStringLiteral("Gecikme"),
                                       QStringLiteral("Toplam")});
    STTUT = ui::totalLabel("STTUT", 110);
    STGEC = ui::totalLabel("STGEC", 110);
    STTOP = ui::totalLabel("STTOP", 110);
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTUT, STGEC, STTOP}));
    ui::layOut(this, body, {BitBtn1});
    resize(820, 480);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMICRLST::BitBtn1Click);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    // The totals read "0" before any prepare().
    showTotals(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    applyScheme();
}

void TFRMICRLST::showTotals(const QString& tut, const QString& gec, const QString& top) {
    STTUT->setText(tut);
    STGEC->setText(gec);
    STTOP->setText(top);
}

void TFRMICRLST::prepare(int teksicno) {
    list_ = {};
    // Reset first so a second prepare() never shows the previous record's totals if this read
    // fails.
    showTotals(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    const bool read = guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        // The rules are built from the session definitions and loaded in the same transaction as
        // the list.
        const SurchargeRules rules = session::loadSurchargeRules(tr, desk::surchargeSettings(session_.definitions));
        // The surcharge is figured at programClock's current moment, so the figures hold for the
        // time the screen was prepared.
        list_ = lists::readEnforcementList(tr, rules, teksicno, DateTime::of(programClock().now()));
    });
    // A failed read empties the list, so the grid shows no rows.
    if (!read) list_ = {};
    std::vector<QStringList> rows;
    rows.reserve(list_.rows.size());
    for (const lists::EnforcementRow& r : list_.rows) {
        rows.push_back({revenueTypeName(r.TUR), QString::number(r.TEKSICNO), QString::number(r.MUKNO),
                        formatDate(r.TARIH), QString::number(r.ICRANO), formatMoney(r.TUTAR), formatMoney(r.GEC),
                        formatMoney(r.TOPLAM())});
    }
    ui::setGridRows(DBGrid1, rows);
    // Totals are formatted only after a successful read; otherwise the "0" texts stay.
    if (read) showTotals(formatMoney(list_.STTUT), formatMoney(list_.STGEC), formatMoney(list_.STTOP));
}

void TFRMICRLST::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
