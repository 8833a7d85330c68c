/*
 * Holds two screens for the older marked restructurings. TFRMYAPLSTX lists them per registry
 * record with debt, paid and remaining totals, and TFRMYAPDETX shows one record's lines. The list
 * reads its rows in SORGULA, keeps the selected record across rereads, and gates detail and cancel
 * with the rights HAKVER caches. Printing sets LISTEGERI so that activate() does not reread on
 * return. The detail screen is filled by prepare(TEKSICNO), which keeps the result in detail_ for
 * its printout.
 */
#include "restructuring/screens/frm_yaplstx.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/clock.h"
#include "common/datetime.h"
#include "restructuring/reports/list_reports.h"
#include "restructuring/screens/list_screen_kit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::restructuring {

namespace {

// This is the rights code HAKVER looks up for this screen; it is separate from the main list's
// code.
constexpr const char* kMarkedRight = "17";

// Zero shows as an empty cell, e.g. TSAY 0 gives "" and 12 gives "12".
QString number(int n) { return n ? QString::number(n) : QString(); }

}  // namespace

TFRMYAPLSTX::TFRMYAPLSTX(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    setObjectName(QStringLiteral("FRMYAPLSTX"));
    setWindowTitle(QStringLiteral("BORÇ  YAPILANDIRMA LİSTESİ"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Sicil No"), QStringLiteral("Adı Soyadı"),
                                       QStringLiteral("İşlem Tarihi"), QStringLiteral("Taksit Sayısı"),
                                       QStringLiteral("Borç Toplamı"), QStringLiteral("Ödeme Toplamı"),
                                       QStringLiteral("Kalan Borç")});
    LSAY = ui::namedLabel("LSAY", QStringLiteral("0"));
    STBORC = ui::totalLabel("STBORC", 110);
    STODENEN = ui::totalLabel("STODENEN", 110);
    STKALAN = ui::totalLabel("STKALAN", 110);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1, 1);
    body->addLayout(countAndTotal(LSAY, {STBORC, STODENEN, STKALAN}));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("Detay"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("Yapılandırma İptali"));
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F3-Ara"));
    BitBtn7 = ui::namedButton("BitBtn7", QStringLiteral("F7-Liste Yazdır"));
    BitBtn6 = ui::namedButton("BitBtn6", QStringLiteral("ESC-Çıkış"));
    ui::layOut(this, body, {BitBtn1, BitBtn3, BitBtn5, BitBtn7, BitBtn6});
    resize(1000, 600);
    // A double-click acts like "Detay". "Detay" and the cancel button get an empty key, so they
    // are reached only by clicking or double-clicking.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
    bindButtons(*this, {{BitBtn1, {}, [this] { BitBtn1Click(); }},
                        {BitBtn3, {}, [this] { BitBtn3Click(); }},
                        {BitBtn5, Qt::Key_F3, [this] { BitBtn5Click(); }},
                        {BitBtn7, Qt::Key_F7, [this] { BitBtn7Click(); }},
                        {BitBtn6, Qt::Key_Escape, [this] { BitBtn6Click(); }}});
    applyScheme();
}

void TFRMYAPLSTX::HAKVER() {
    const auto r = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                             QLatin1String(kMarkedRight));
    // With no applicable rights, both detail and cancel are allowed. The flags are kept because
    // the handlers test them again.
    detail_ = !r || r->mayChange();
    cancel_ = !r || r->mayDelete();
    BitBtn1->setEnabled(detail_);
    BitBtn3->setEnabled(cancel_);
}

void TFRMYAPLSTX::activate() {
    HAKVER();
    // This screen has no filters to reset, so a return from printing only skips the reread.
    if (session_.run.LISTEGERI) return;
    SORGULA();
    DBGrid1->setFocus();
}

void TFRMYAPLSTX::SORGULA() {
    const MarkedRow* was = currentRow();
    // The record number is copied before list_ is reset, because `was` points into list_.rows.
    const int teksicno = was ? was->TEKSICNO : 0;
    list_ = {};
    // A failed read leaves an empty list and zero totals, not stale rows.
    if (!guardedDb([&] { list_ = readMarkedList(session_.IBTransaction1()); })) list_ = {};
    std::vector<QStringList> rows;
    rows.reserve(list_.rows.size());
    for (const MarkedRow& r : list_.rows) {
        // The remaining amount of each row comes from KALAN(), and the footer uses the list's own
        // remaining().
        rows.push_back({QString::number(r.TEKSICNO), r.BILGI, formatDate(r.TARIH), number(r.TSAY),
                        formatMoney(r.TUTAR), formatMoney(r.ODENEN), formatMoney(r.KALAN())});
    }
    // The previously selected record is selected again; a negative row is clamped to the first
    // row.
    ui::setGridRows(DBGrid1, rows, std::max(0, rowOfRecord(list_.rows, teksicno)));
    // Unlike the main list, the count is the number of rows read.
    LSAY->setText(QString::number(list_.rows.size()));
    STBORC->setText(formatMoney(list_.debt));
    STODENEN->setText(formatMoney(list_.paid));
    STKALAN->setText(formatMoney(list_.remaining()));
}

const MarkedRow* TFRMYAPLSTX::currentRow() const {
    const int row = ui::gridRow(DBGrid1);
    return row >= 0 && row < static_cast<int>(list_.rows.size()) ? &list_.rows[static_cast<std::size_t>(row)]
                                                                 : nullptr;
}

void TFRMYAPLSTX::BitBtn1Click() {
    const MarkedRow* r = currentRow();
    if (!detail_ || !r) return;
    // The detail screen receives only the record number, and this list is not read again
    // afterwards.
    session_.run.LISTEGERI = false;
    (void)ui::openFrom(this, screens_, QStringLiteral("TFRMYAPDETX"),
                       {session_, 0, {{QStringLiteral("TEKSICNO"), r->TEKSICNO}}});
}

void TFRMYAPLSTX::BitBtn3Click() {
    const MarkedRow* r = currentRow();
    if (!cancel_ || !r) return;
    // The record number is copied before the question, so it stays fixed whatever the dialog does.
    // cancelMarked's text is shown only when the database step succeeded. The list is read again
    // either way.
    const int teksicno = r->TEKSICNO;
    if (!ui::messages().ask(this, QString::fromUtf8(kMarkedCancelQuestion))) return;
    QString said;
    if (guardedDb([&] { said = cancelMarked(session_.IBTransaction1(), teksicno); })) ui::messages().show(this, said);
    SORGULA();
}

void TFRMYAPLSTX::BitBtn5Click() {
    QVariantMap answer;
    const std::optional<int> tag = ui::openFrom(this, screens_, QStringLiteral("TFRMSICARA"),
                                                {.session = session_, .tag = 0, .values = {}, .screens = nullptr,
                                                 .answer = &answer});
    const int teksicno = answer.value(QStringLiteral("TEKSICNO")).toInt();
    // Only a tag of 1 with a positive TEKSICNO is used. The match is always by record number,
    // whatever ARATUR says.
    if (tag.value_or(0) != 1 || teksicno <= 0) return;
    const int row = rowOfRecord(list_.rows, teksicno);
    if (row < 0) {
        ui::messages().show(this, QString::fromUtf8(kMarkedNotFound));
        return;
    }
    DBGrid1->setCurrentCell(row, 0);
}

void TFRMYAPLSTX::BitBtn7Click() {
    // Set so that activate() skips the reread when the report closes.
    session_.run.LISTEGERI = true;
    ui::showReport(this, TQRYAPLSTX(list_, ui::reportFrame(session_)), session_.definitions.ONIZ);
}

void TFRMYAPLSTX::BitBtn6Click() { closeWith(0); }

TFRMYAPDETX::TFRMYAPDETX(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMYAPDETX"));
    setWindowTitle(QStringLiteral("YAPILANDIRMA DETAYI"));
    STSICNO = ui::namedLabel("STSICNO");
    STBILGI = ui::namedLabel("STBILGI");
    STBABA = ui::namedLabel("STBABA");
    STTCK = ui::namedLabel("STTCK");
    auto* panel = new QGroupBox(QStringLiteral("MÜKELLEF  BİLGİLERİ"));
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Sicil No"), STSICNO);
    form->addRow(QStringLiteral("Adı Soyadı"), STBILGI);
    form->addRow(QStringLiteral("Baba Adı"), STBABA);
    form->addRow(QStringLiteral("T.C.K. No"), STTCK);
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Fiş No"), QStringLiteral("Taksit No"),
                                       QStringLiteral("Vade Tarihi"), QStringLiteral("Hesap Kodu"),
                                       QStringLiteral("Hesap Adı"), QStringLiteral("Borç Toplamı"),
                                       QStringLiteral("Durumu")});
    STTOPLAM = ui::totalLabel("STTOPLAM", 110);
    auto* body = new QVBoxLayout;
    body->addWidget(panel);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPLAM}));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("Yazdır"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("ESC-Çıkış"));
    ui::layOut(this, body, {BitBtn1, BitBtn2});
    resize(860, 560);
    // F7 prints and Esc closes.
    bindButtons(*this, {{BitBtn1, Qt::Key_F7, [this] { BitBtn1Click(); }},
                        {BitBtn2, Qt::Key_Escape, [this] { BitBtn2Click(); }}});
    applyScheme();
}

void TFRMYAPDETX::prepare(int TEKSICNO) {
    // detail_ is reset first, so a failed read shows an empty panel and grid, not the previous
    // record. number() then leaves the record number blank.
    detail_ = {};
    // Today's date from programClock is passed to readMarkedDetail along with the record number.
    if (!guardedDb([&] { detail_ = readMarkedDetail(session_.IBTransaction1(), TEKSICNO, programClock().today()); }))
        detail_ = {};
    STSICNO->setText(number(detail_.panel.TEKSICNO));
    STBILGI->setText(detail_.panel.BILGI);
    STBABA->setText(detail_.panel.BABA);
    STTCK->setText(detail_.panel.TCKNO);
    std::vector<QStringList> rows;
    rows.reserve(detail_.lines.size());
    for (const MarkedLine& l : detail_.lines) {
        rows.push_back({number(l.THKFISNO), number(l.DONEM), formatDate(l.VTAR), l.YHKOD, l.YHADI,
                        formatMoney(l.TUTAR), l.status});
    }
    ui::setGridRows(DBGrid1, rows);
    STTOPLAM->setText(formatMoney(detail_.total));
}

void TFRMYAPDETX::BitBtn1Click() {
    // The report is built from detail_ as the last prepare() left it, with no new read.
    ui::showReport(this, TQRYAPDETX(detail_, ui::reportFrame(session_)), session_.definitions.ONIZ);
}

// Exit closes the detail screen with tag 0.
void TFRMYAPDETX::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::restructuring
