/*
 * Drives the registry debt statement screen. prepare resets every filter while filling_ is set,
 * loads the surcharge rules, creates the DebtStatement, reads the record panel and fills the
 * subscriber list, then runs one refilter. refilter passes the chosen filter to the statement, and
 * then THKLISTE lists its rows in the chosen order and THKTOPLAM shows the totals. When the
 * current row changes, QRTHKAfterScroll shows either the single-line detail box or the voucher's
 * lines. F7 prints the rows as listed, and ESC makes the statement leave before the screen closes.
 */
#include "reports/screens/frm_borcdok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/datetime.h"
#include "desk/debts/collection_work.h"
#include "reports/debt_statement_report.h"
#include "reports/screens/statement_keys.h"
#include "session/accounts.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

// This matches the index of "Su" in ComboBox1. filter() sends that index as text, so the water
// case is the TUR "1".
constexpr int kTypeWater = 1;

QLabel* panelValue(const char* name) {
    QLabel* label = ui::namedLabel(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(160);
    return label;
}

// An invalid date becomes an empty cell instead of formatted text.
QString dateText(const QDate& date) { return date.isValid() ? formatDate(date) : QString(); }

// The twelve fields follow the order of DBGrid2's headers. Status is worked out against the one
// `now` that THKLISTE takes.
QStringList listRow(const StatementRow& r, DateTime now) {
    return {dateText(r.TARIH),      QString::number(r.MUKNO),     statementTypeName(r.TUR),
            r.ACIK,                 r.DONYIL(),                   dateText(r.VTAR),
            formatMoney(r.TUTAR),   formatMoney(r.KDV),           formatMoney(r.TOPLAM()),
            formatMoney(r.GEC),     formatMoney(r.GENTOP()),      r.DUR(now)};
}

// The five fields follow the order of DBGrid1's headers.
QStringList lineRow(const VoucherLine& l) {
    return {l.YDON, dateText(l.VTAR), l.YHADI, formatMoney(l.TUTAR), formatMoney(l.KDV)};
}

}  // namespace

TFRMBORCDOK::TFRMBORCDOK(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    connectFilters();
    applyScheme();
}

TFRMBORCDOK::~TFRMBORCDOK() = default;

// A pointer to a member lets a single list both create each sunken label and store it in its
// field.
void TFRMBORCDOK::makeValues(std::initializer_list<std::pair<QLabel* TFRMBORCDOK::*, const char*>> values) {
    for (const auto& [member, name] : values) this->*member = panelValue(name);
}

QWidget* TFRMBORCDOK::buildPanel() {
    auto* box = new QGroupBox(QStringLiteral("MÜKELLEF  BİLGİLERİ"));
    box->setObjectName(QStringLiteral("PANEL1"));
    // The second number box is STABN, the subscriber number, in place of the STTCK that the
    // account panel uses.
    makeValues({{&TFRMBORCDOK::STSIC, "STSIC"}, {&TFRMBORCDOK::STABN, "STABN"}, {&TFRMBORCDOK::STBILGI, "STBILGI"},
                {&TFRMBORCDOK::STADR, "STADR"}, {&TFRMBORCDOK::STBABA, "STBABA"}, {&TFRMBORCDOK::STMES, "STMES"},
                {&TFRMBORCDOK::STCINS, "STCINS"}, {&TFRMBORCDOK::STADR1, "STADR1"}});
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(STSIC);
    numbers->addWidget(STABN);
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral(" Mükellef No"), numbers);
    left->addRow(QStringLiteral(" Adı Soyadı"), STBILGI);
    left->addRow(QStringLiteral(" Abn. Adresi"), STADR);
    left->addRow(QStringLiteral(" Sicil Adresi"), STADR1);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral(" Baba Adı"), STBABA);
    right->addRow(QStringLiteral(" Mesleği"), STMES);
    right->addRow(QStringLiteral(" Cinsiyeti"), STCINS);
    auto* layout = new QHBoxLayout(box);
    layout->addLayout(left, 2);
    layout->addLayout(right, 1);
    return box;
}

QWidget* TFRMBORCDOK::buildDetails() {
    GB1 = new QGroupBox(QStringLiteral("Tahakkuk Detayı"));
    GB1->setObjectName(QStringLiteral("GB1"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Yıl/Dönem"), QStringLiteral("Vade Tarihi"),
                                       QStringLiteral("Hesap Adı"), QStringLiteral("Tutar"), QStringLiteral("Kdv")});
    (new QVBoxLayout(GB1))->addWidget(DBGrid1);

    GB2 = new QGroupBox(QStringLiteral("Tahakkuk Detayı"));
    GB2->setObjectName(QStringLiteral("GB2"));
    makeValues({{&TFRMBORCDOK::STHKOD, "STHKOD"}, {&TFRMBORCDOK::STACIK, "STACIK"},
                {&TFRMBORCDOK::STYILDON, "STYILDON"}, {&TFRMBORCDOK::STVTAR, "STVTAR"},
                {&TFRMBORCDOK::STTUTAR, "STTUTAR"}, {&TFRMBORCDOK::STKDV, "STKDV"}, {&TFRMBORCDOK::STGEC, "STGEC"}});
    auto* code = new QHBoxLayout;
    code->addWidget(STHKOD);
    code->addWidget(STACIK, 1);
    auto* form = new QFormLayout(GB2);
    form->addRow(QStringLiteral(" Hesap Kodu"), code);
    form->addRow(QStringLiteral(" Yıl / Dönem"), STYILDON);
    form->addRow(QStringLiteral(" Vade Tarihi"), STVTAR);
    form->addRow(QStringLiteral(" Tutar"), STTUTAR);
    form->addRow(QStringLiteral(" Kdv Tutarı"), STKDV);
    form->addRow(QStringLiteral(" Gec.Zammı"), STGEC);
    // The single-line box starts hidden. QRTHKAfterScroll switches between it and GB1 for each
    // row.
    GB2->hide();

    auto* details = new QWidget;
    auto* layout = new QHBoxLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GB1);
    layout->addWidget(GB2);
    return details;
}

void TFRMBORCDOK::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCDOK"));
    setWindowTitle(QStringLiteral("SİCİL BORÇ DÖKÜMÜ"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Tümü"), QStringLiteral("Su"), QStringLiteral("Emlak"), QStringLiteral("Kira"),
                         QStringLiteral("İlan&Reklam"), QStringLiteral("Ç.T.Vergisi"), QStringLiteral("Genel Thk."),
                         QStringLiteral("Sulama Suyu")});
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("Borçlar (Tümü)"), QStringLiteral("Borçlar (Vadesi Gelen)"),
                         QStringLiteral("Tahakkuklar")});
    ComboBox3 = new QComboBox;
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    Label3 = ui::namedLabel("Label3", QStringLiteral("Abone No"));
    ComboBox4 = new QComboBox;
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->addItems({QStringLiteral("Tarih"), QStringLiteral("Vade"), QStringLiteral("Yıl/Dönem")});
    EDYIL = ui::namedEdit("EDYIL");
    // Only digits are accepted, and an empty year is still allowed.
    EDYIL->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EDYIL));
    EDYIL->setMaximumWidth(70);
    CheckBox1 = new QCheckBox(QStringLiteral("Yapılandırma ve Taksit Hariç"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Program Türü:")));
    filters->addWidget(ComboBox1);
    filters->addWidget(new QLabel(QStringLiteral("Liste Durumu")));
    filters->addWidget(ComboBox2);
    filters->addWidget(Label3);
    filters->addWidget(ComboBox3);
    filters->addWidget(new QLabel(QStringLiteral("Sıralama")));
    filters->addWidget(ComboBox4);
    filters->addWidget(new QLabel(QStringLiteral("Yıl")));
    filters->addWidget(EDYIL);
    filters->addWidget(CheckBox1);
    filters->addStretch();

    DBGrid2 = ui::makeGrid("DBGrid2", {QStringLiteral("Tarih"), QStringLiteral("Abone No"), QStringLiteral("Tür"),
                                       QStringLiteral("Açıklama"), QStringLiteral("Yıl/Dön."), QStringLiteral("Vade"),
                                       QStringLiteral("Tutar"), QStringLiteral("Kdv"), QStringLiteral("Toplam"),
                                       QStringLiteral("Gec.Zammı"), QStringLiteral("Genel Toplam"),
                                       QStringLiteral("Durum")});
    auto* list = new QGroupBox(QStringLiteral("TAHAKKUK LİSTESİ"));
    list->setObjectName(QStringLiteral("PANEL2"));
    STTHK = ui::totalLabel("STTHK", 110);
    STGECTOP = ui::totalLabel("STGECTOP", 100);
    STGTOP = ui::totalLabel("STGTOP", 110);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral(" Genel Toplam")));
    for (QLabel* total : {STTHK, STGECTOP, STGTOP}) totals->addWidget(total);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(DBGrid2, 1);
    listLayout->addLayout(totals);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7-Borç Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(buildPanel());
    body->addLayout(filters);
    body->addWidget(list, 1);
    body->addWidget(buildDetails());
    ui::layOut(this, body, {BitBtn3, BitBtn1});
    resize(1100, 720);
}

void TFRMBORCDOK::connectFilters() {
    // Changes to the type, state or subscriber filters, as well as the checkbox and Enter in the
    // year box, all reload the statement.
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refilter(); });
    }
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { refilter(); });
    connect(EDYIL, &QLineEdit::returnPressed, this, [this] { refilter(); });
    // A change of sort order only lists again, without reloading the statement or recomputing
    // totals. filling_ keeps prepare's reset from listing early.
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) THKLISTE();
    });
    // Each move of the current cell brings the detail boxes up to date.
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this] { QRTHKAfterScroll(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMBORCDOK::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCDOK::BitBtn1Click);
    // The shared statement keys are bound to the two buttons, with BitBtn3Click as the print
    // action.
    addStatementKeys(*this, BitBtn3, BitBtn1, [this] { BitBtn3Click(); });
}

// Each filter value is taken straight from a widget index, so the order of items in ComboBox2 must
// match ListState. With ComboBox3 holding "TÜMÜ" and 42, index 1 gives MUKNO 42, while index 0 or
// no items gives 0, meaning every subscriber.
StatementFilter TFRMBORCDOK::filter() const {
    StatementFilter f;
    f.TUR = QString::number(ComboBox1->currentIndex());
    f.state = static_cast<ListState>(ComboBox2->currentIndex());
    f.MUKNO = ComboBox3->currentIndex() > 0 ? ComboBox3->currentText().toInt() : 0;
    f.year = EDYIL->text();
    f.withoutPlans = CheckBox1->isChecked();
    return f;
}

// filling_ stops the index changes and clear below from each starting a reload. A single refilter
// runs at the end, once every box is set.
void TFRMBORCDOK::prepare(int teksicno, int mukno) {
    filling_ = true;
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
    EDYIL->clear();
    CheckBox1->setChecked(false);
    ComboBox3->clear();
    // The old statement and its rows are dropped before anything is read. If the read fails, the
    // screen is left empty rather than showing the previous record.
    statement_.reset();
    clearLists();
    guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        // rules_ is replaced only after statement_ has been reset, so a statement built over the
        // old rules never sits alongside the new ones.
        rules_.emplace(session::loadSurchargeRules(tr, desk::surchargeSettings(session_.definitions)));
        // The opening time is fixed here once and passed to the statement together with the run's
        // THKTHSPK and TAHAKPK.
        const StatementContext context{teksicno, mukno, DateTime::of(programClock().now()), session_.run.THKTHSPK,
                                       session_.run.TAHAKPK};
        statement_ = std::make_unique<DebtStatement>(tr, context, *rules_);
        panel_ = SICOKUYAZ(tr, teksicno, mukno);
        COMBODOLDUR(teksicno, mukno);
    });
    // The panel is shown outside the guarded block, so a failed read still writes out whatever
    // panel_ holds.
    showPanel();
    filling_ = false;
    refilter();
}

void TFRMBORCDOK::COMBODOLDUR(int teksicno, int mukno) {
    ComboBox3->addItem(QStringLiteral("TÜMÜ"));
    // Numbers of zero or less are skipped, and "TÜMÜ" always stays at index 0.
    for (const int number : reports::COMBODOLDUR(session_.IBTransaction1(), teksicno, mukno)) {
        if (number > 0) ComboBox3->addItem(QString::number(number));
    }
    // The opener's subscriber comes first; an opener without one sees every subscriber.
    ComboBox3->setCurrentIndex(mukno > 0 ? 1 : 0);
}

// STABN and STADR may later be replaced by refilter for a water subscriber. The occupation is
// cleared, not filled.
void TFRMBORCDOK::showPanel() {
    STSIC->setText(panel_.STSIC);
    STABN->setText(panel_.STABN);
    STBILGI->setText(panel_.STBILGI);
    STADR->setText(panel_.STADR);
    STBABA->setText(panel_.STBABA);
    STMES->clear();
    STCINS->setText(panel_.STCINS);
    STADR1->setText(panel_.STADR1);
}

// Nothing happens while prepare is setting up or before any statement exists. A load failure comes
// back as text and is shown only after the guarded block, but the list and totals are refreshed
// anyway.
void TFRMBORCDOK::refilter() {
    if (filling_ || !statement_) return;
    const StatementFilter f = filter();
    QString failure;
    guardedDb([&] {
        failure = statement_->load(f);
        // For water with a single subscriber chosen, the panel shows that subscriber's number and
        // address instead of the record's.
        if (f.MUKNO > 0 && f.TUR == QString::number(kTypeWater)) {
            STADR->setText(subscriberAddress(session_.IBTransaction1(), f.MUKNO));
            STABN->setText(QString::number(f.MUKNO));
        }
    });
    if (!failure.isEmpty()) ui::messages().show(this, failure);
    THKLISTE();
    THKTOPLAM();
}

// rows_ is emptied first so that a failed read leaves an empty grid. ComboBox4's index is cast to
// SortOrder, so its items ("Tarih", "Vade", "Yıl/Dönem") must follow the enum's order.
void TFRMBORCDOK::THKLISTE() {
    if (!statement_) return;
    rows_.clear();
    guardedDb([&] { rows_ = statement_->rows(static_cast<SortOrder>(ComboBox4->currentIndex())); });
    // A single `now` for all rows means every status in one listing is computed against the same
    // moment.
    const DateTime now = DateTime::of(programClock().now());
    std::vector<QStringList> texts;
    texts.reserve(rows_.size());
    for (const StatementRow& r : rows_) texts.push_back(listRow(r, now));
    ui::setGridRows(DBGrid2, texts);
    // The grid's rows have been replaced, so the detail boxes are rebuilt for whatever row is
    // current now.
    QRTHKAfterScroll();
}

// Without a statement, or if reading fails, the default-constructed totals are shown.
void TFRMBORCDOK::THKTOPLAM() {
    StatementTotals t;
    if (statement_) guardedDb([&] { t = statement_->totals(); });
    STTHK->setText(formatMoney(t.STTHK()));
    STGECTOP->setText(formatMoney(t.STGECTOP()));
    STGTOP->setText(formatMoney(t.STGTOP()));
}

void TFRMBORCDOK::clearLists() {
    rows_.clear();
    ui::setGridRows(DBGrid2, {});
    ui::setGridRows(DBGrid1, {});
    THKTOPLAM();
}

// With no current row, or an index past rows_, only the voucher grid is emptied and the boxes keep
// their visibility.
void TFRMBORCDOK::QRTHKAfterScroll() {
    const int at = ui::gridRow(DBGrid2);
    if (at < 0 || static_cast<std::size_t>(at) >= rows_.size()) {
        ui::setGridRows(DBGrid1, {});
        return;
    }
    const StatementRow& r = rows_[static_cast<std::size_t>(at)];
    // A single accrual line fills the GB2 labels from the row itself. Any other row is a voucher,
    // whose lines the statement reads into DBGrid1.
    GB2->setVisible(r.isLine());
    GB1->setVisible(!r.isLine());
    if (r.isLine()) {
        STHKOD->setText(r.YHKOD);
        STACIK->setText(r.ACIK);
        STYILDON->setText(r.DONYIL());
        STVTAR->setText(dateText(r.VTAR));
        STTUTAR->setText(formatMoney(r.TUTAR));
        STKDV->setText(formatMoney(r.KDV));
        STGEC->setText(formatMoney(r.GEC));
        return;
    }
    std::vector<VoucherLine> lines;
    guardedDb([&] { lines = statement_->voucherLines(r); });
    std::vector<QStringList> texts;
    texts.reserve(lines.size());
    for (const VoucherLine& l : lines) texts.push_back(lineRow(l));
    ui::setGridRows(DBGrid1, texts);
}

// guardedDb returns false on failure, and then nothing is printed. The number and address are
// copied from the labels, so the printout matches any water-subscriber override that refilter
// applied.
std::optional<print::Report> TFRMBORCDOK::printout() {
    if (!statement_) return std::nullopt;
    QString note;
    if (!guardedDb([&] { note = statement_->zeroDebtNote(programClock().today()); })) return std::nullopt;
    RecordPanel shown = panel_;
    shown.STABN = STABN->text();
    shown.STADR = STADR->text();
    return TQRBORCDOK(rows_, shown, note, ui::reportFrame(session_));
}

void TFRMBORCDOK::BitBtn3Click() {
    // The definitions' ONIZ setting is passed on to the report preview.
    if (const std::optional<print::Report> report = printout()) ui::showReport(this, *report, session_.definitions.ONIZ);
}

// The statement is reset even if leave fails. The lists and totals are cleared before the screen
// closes with tag 0.
void TFRMBORCDOK::BitBtn1Click() {
    if (statement_) {
        (void)guardedDb([&] { statement_->leave(); });
        statement_.reset();
    }
    clearLists();
    closeWith(0);
}

}  // namespace mrx::reports
