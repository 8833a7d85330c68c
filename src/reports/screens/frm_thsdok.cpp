/*
 * Lists the collections of one registry record (TFRMTHSDOK) or of one subscriber (TFRMTHSDOK1),
 * both built on a shared base. The base lays out a record panel, a filter row the subclass
 * supplies, a grid with its total, and print and exit buttons. Each subclass supplies readList and
 * printout. prepare sets the filters with signals blocked, loads the panel and calls refresh once;
 * after that, every connected filter change calls refresh. readList keeps rows_ for the printout,
 * and a failed read leaves an empty grid with a zero total.
 */
#include "reports/screens/frm_thsdok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/code_names.h"
#include "common/datetime.h"
#include "reports/screens/account_panel_box.h"
#include "reports/screens/statement_keys.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

// Revenue type captions. TFRMTHSDOK sends the chosen index as text, so "Tümü" is "0".
const char* const kRevenueTypes[] = {"Tümü", "Su", "Emlak", "Kira", "İlan", "Ç.T.V", "Genel", "Sulama"};

// Zero and negative numbers show as an empty cell, so a row whose MAKNO is 0 has a blank receipt
// cell.
QString number(int n) { return n > 0 ? QString::number(n) : QString(); }

QComboBox* namedBox(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

// Only names and titles the screen. The subclass must build its filter widgets and then call
// buildWidgets.
CollectionStatementScreen::CollectionStatementScreen(session::Session& session, const char* name, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("TAHSİLAT DÖKÜMÜ"));
}

// applyScheme comes last, so the subclass's filter widgets are styled too. addStatementKeys gets
// the print action as a callback.
void CollectionStatementScreen::buildWidgets(QLayout* filters, const QStringList& headings) {
    PANEL1 = new AccountPanelBox(false);
    DBGrid1 = ui::makeGrid("DBGrid1", headings);
    STGTOP = ui::totalLabel("STGTOP", 120);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Genel Toplam")));
    totalRow->addWidget(STGTOP);
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(PANEL1);
    body->addLayout(filters);
    body->addWidget(DBGrid1, 1);
    body->addLayout(totalRow);
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    resize(900, 640);
    connect(BitBtn2, &QPushButton::clicked, this, &CollectionStatementScreen::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &CollectionStatementScreen::BitBtn1Click);
    addStatementKeys(*this, BitBtn2, BitBtn1, [this] { BitBtn2Click(); });
    applyScheme();
}

void CollectionStatementScreen::show(const std::vector<QStringList>& rows, Money total) {
    ui::setGridRows(DBGrid1, rows);
    STGTOP->setText(formatMoney(total));
}

void CollectionStatementScreen::refresh() {
    // A failed read has already emptied rows_, so the printout is empty as well.
    if (!readList()) show({}, {});
}

void CollectionStatementScreen::fillYears(QComboBox* box) {
    // Blocked so that clearing and refilling the box does not fire refresh in the middle of
    // prepare. Entry 0 is "TÜMÜ" and entry 1 is the settings year, which becomes the default.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems({QStringLiteral("TÜMÜ"), session_.settings.YIL});
    box->setCurrentIndex(1);
}

std::optional<int> CollectionStatementScreen::chosenYear(const QComboBox* box) const {
    // Index 0 ("TÜMÜ") or no current item means no year filter. Otherwise the shown text is parsed
    // as the year.
    if (box->currentIndex() <= 0) return std::nullopt;
    return box->currentText().toInt();
}

void CollectionStatementScreen::BitBtn2Click() {
    // Raised before the preview is shown, just as the dispatch lists do.
    session_.run.LISTEGERI = true;
    ui::showReport(this, printout(), session_.definitions.ONIZ);
}

void CollectionStatementScreen::BitBtn1Click() {
    (void)guardedDb([&] { session_.IBTransaction1().rollbackRetaining(); });
    closeWith(0);
}

TFRMTHSDOK::TFRMTHSDOK(session::Session& session, QWidget* parent)
    : CollectionStatementScreen(session, "FRMTHSDOK", parent) {
    ComboBox1 = namedBox("ComboBox1");
    // The items are added before any connection exists, so filling the box fires no refresh while
    // teksicno_ is still 0.
    for (const char* type : kRevenueTypes) ComboBox1->addItem(QString::fromUtf8(type));
    ComboBox2 = namedBox("ComboBox2");
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Program Türü")));
    filters->addWidget(ComboBox1);
    filters->addWidget(new QLabel(QStringLiteral("Yıl")));
    filters->addWidget(ComboBox2);
    filters->addStretch();
    buildWidgets(filters, {QStringLiteral("Prg Türü"), QStringLiteral("Fiş No"), QStringLiteral("Makbuz No"),
                           QStringLiteral("Belge No"), QStringLiteral("Tahsil Türü"), QStringLiteral("Tarih"),
                           QStringLiteral("Açıklama"), QStringLiteral("Tahsilat Tutarı")});
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    }
}

void TFRMTHSDOK::prepare(int teksicno) {
    teksicno_ = teksicno;
    {
        // Blocked so that resetting to "Tümü" does not read with the previous record's number; the
        // refresh at the end reads once.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    fillYears(ComboBox2);
    // If reading the panel fails, the panel shows empty but the list is still read.
    if (!guardedDb([&] { panel_ = accountPanel(session_.IBTransaction1(), teksicno_); })) panel_ = {};
    PANEL1->fill(panel_);
    refresh();
}

bool TFRMTHSDOK::readList() {
    // The revenue type goes as its index text and the year as an optional.
    const dispatch::RecordStatementFilter filter{QString::number(ComboBox1->currentIndex()), chosenYear(ComboBox2)};
    rows_.clear();
    // Returns false so refresh can show the empty state.
    if (!guardedDb([&] { rows_ = dispatch::recordCollections(session_.IBTransaction1(), teksicno_, filter); })) {
        return false;
    }
    std::vector<QStringList> texts;
    for (const dispatch::RecordCollection& r : rows_) {
        texts.push_back({revenueTypeName(r.TUR), number(r.THSFISNO), number(r.MAKNO), number(r.BELGENO),
                         paymentTypeName(r.ODTUR), formatDate(r.TARIH), r.ACIK, formatMoney(r.TUTAR)});
    }
    // The total is computed from the rows just read, so it always matches the grid.
    show(texts, dispatch::statementTotal(rows_));
    return true;
}

print::Report TFRMTHSDOK::printout() const {
    // The printout header takes the panel's texts, so a failed panel read prints an empty header.
    return dispatch::TQRTHSDOK(rows_, {panel_.STSIC, panel_.STBILGI, panel_.STADR}, ui::reportFrame(session_));
}

TFRMTHSDOK1::TFRMTHSDOK1(session::Session& session, QWidget* parent)
    : CollectionStatementScreen(session, "FRMTHSDOK1", parent) {
    STABN = ui::totalLabel("STABN", 80);
    CheckBox1 = new QCheckBox(QStringLiteral("Tüm Siciller"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Tüm Aboneler"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    ComboBox1 = namedBox("ComboBox1");
    // Filled like TFRMTHSDOK's box but never connected, and readList does not read it.
    for (const char* type : kRevenueTypes) ComboBox1->addItem(QString::fromUtf8(type));
    ComboBox2 = namedBox("ComboBox2");
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Abone No")));
    filters->addWidget(STABN);
    filters->addWidget(CheckBox1);
    filters->addWidget(CheckBox2);
    filters->addWidget(ComboBox1);
    filters->addWidget(new QLabel(QStringLiteral("Tahsil Yılı")));
    filters->addWidget(ComboBox2);
    filters->addStretch();
    buildWidgets(filters, {QStringLiteral("Sicil No"), QStringLiteral("Abone No"), QStringLiteral("Fiş No"),
                           QStringLiteral("Makbuz No"), QStringLiteral("Tahsil Türü"), QStringLiteral("Tarih"),
                           QStringLiteral("Dönemler"), QStringLiteral("V.No"), QStringLiteral("Vezne Adı"),
                           QStringLiteral("Tahsilat Tutarı")});
    // Ticking one of the two boxes unticks the other.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box fires its toggled(false), which also calls refresh.
        if (on) CheckBox2->setChecked(false);
        refresh();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CheckBox1->setChecked(false);
        refresh();
    });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
}

void TFRMTHSDOK1::prepare(int teksicno, int abn) {
    // filter_ keeps the record and subscriber between reads; readList refreshes only its check and
    // year parts.
    filter_.teksicno = teksicno;
    filter_.subscriber = abn;
    for (QCheckBox* box : {CheckBox1, CheckBox2}) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    // No signal needs blocking here, since ComboBox1 has no connection.
    ComboBox1->setCurrentIndex(1);  // "Su"
    fillYears(ComboBox2);
    // SICOKUYAZ fills the panel from both the record and the subscriber number.
    if (!guardedDb([&] { panel_ = SICOKUYAZ(session_.IBTransaction1(), teksicno, abn); })) panel_ = {};
    PANEL1->fill(panel_);
    STABN->setText(QString::number(abn));
    refresh();
}

bool TFRMTHSDOK1::readList() {
    // Copied from the widgets on every read, so filter_ always matches what is shown.
    filter_.allRecords = CheckBox1->isChecked();
    filter_.allSubscribers = CheckBox2->isChecked();
    filter_.year = chosenYear(ComboBox2);
    rows_.clear();
    if (!guardedDb([&] { rows_ = dispatch::subscriberCollections(session_.IBTransaction1(), filter_); })) return false;
    std::vector<QStringList> texts;
    for (const dispatch::SubscriberCollection& r : rows_) {
        texts.push_back({number(r.TEKSICNO), number(r.MUKNO), number(r.THSFISNO), number(r.MAKNO),
                         paymentTypeName(r.ODTUR), formatDate(r.TARIH), r.THKACIK, number(r.VEZNO), r.VEZNE,
                         formatMoney(r.TUTAR)});
    }
    show(texts, dispatch::statementTotal(rows_));
    return true;
}

print::Report TFRMTHSDOK1::printout() const {
    // The first header line puts the subscriber number ahead of the registry text, as "<abn> /
    // <STSIC>".
    return dispatch::TQRTHSDOK1(rows_, {STABN->text() + QStringLiteral(" / ") + panel_.STSIC, panel_.STBILGI,
                                        panel_.STADR},
                                ui::reportFrame(session_));
}

}  // namespace mrx::reports
