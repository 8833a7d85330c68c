/*
 * Runs the general-taxpayer accrual list. Four choice boxes (program type, revenue account, period
 * and year) and a sort choice form the filter, and each change re-reads the rows and their total.
 * filling_ keeps the boxes' change handlers quiet while the boxes are refilled, so activate ends
 * with a single read. The summary screen is kept and reused, with BASKIGERI cleared before each
 * prepare. Printing sets LISTEGERI so that the next activate returns without resetting the
 * filters.
 */
#include "reports/screens/frm_thklist1.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "reports/screens/frm_thkicmal.h"
#include "reports/screens/list_inputs.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

namespace {

using dispatch::TaxpayerRow;

// The chosen index becomes the program type as a number string, so order matters: "Su" gives "1",
// "Sulama Suyu" gives "7".
const char* const kProgramTypes[] = {"Tümü",          "Su",          "Emlak",          "Kira Programı",
                                     "İlan & Reklam", "Ç.T.Vergisi", "Genel Tahakkuk", "Sulama Suyu"};
// "Tümü" sits at index 0, so each month's index equals its number, which activate relies on.
const char* const kPeriods[] = {"Tümü",   "Ocak",  "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
const char* const kOrders[] = {"Mükellef No", "Sicil No", "Adı,Soyadı", "Program Türü"};

QStringList gridRow(const TaxpayerRow& r) {
    return {dispatch::programTypeText(r.PRGTUR), QString::number(r.TEKSICNO), QString::number(r.MUKNO), r.TCKNO,
            r.BILGI(), r.BABA, formatMoney(r.TOPTHK)};
}

// A caption beside its choice box in the filter grid.
void addChoice(QGridLayout* grid, int row, int column, const char* caption, QComboBox* box) {
    // Each choice column takes two grid columns: choice column 1 goes to grid columns 2 and 3.
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, column * 2);
    grid->addWidget(box, row, column * 2 + 1);
}

}  // namespace

TFRMTHKLIST1::TFRMTHKLIST1(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), year_(session.settings.YIL.toInt()) {
    buildWidgets();
    applyScheme();
}

TFRMTHKLIST1::~TFRMTHKLIST1() = default;

void TFRMTHKLIST1::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHKLIST1"));
    setWindowTitle(QStringLiteral("TAHAKKUK LİSTESİ (Genel Mükellef)"));
    ComboBox1 = namedCombo("ComboBox1", kProgramTypes, 8);
    ComboBox2 = namedCombo("ComboBox2", nullptr, 0);
    ComboBox3 = namedCombo("ComboBox3", kPeriods, 13);
    ComboBox4 = namedCombo("ComboBox4", nullptr, 0);
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 4, RadioGroup1);
    auto* inputs = new QGridLayout;
    addChoice(inputs, 0, 0, " Prgram Bölümü", ComboBox1);
    addChoice(inputs, 0, 1, " Gelir Türü", ComboBox2);
    addChoice(inputs, 1, 0, " Thk.Dönemi", ComboBox3);
    addChoice(inputs, 1, 1, " Thk. Yılı", ComboBox4);
    inputs->addWidget(orders, 2, 0, 1, 4);
    inputs->addWidget(ui::namedLabel("Label1", QStringLiteral("DİKKAT! Bu raporda tahakkuk Yılı esas alınmıştır.")), 3,
                      0, 1, 4);

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Gelir Bölümü"), QStringLiteral("Sicil No"),
                                       QStringLiteral("Mükellef No"), QStringLiteral("T.C.K. No"),
                                       QStringLiteral("Adı ve Soyadı / Ünvanı"), QStringLiteral("Baba Adı"),
                                       QStringLiteral("Tahakkuk Tutarı")});
    STTOPTHK = ui::totalLabel("STTOPTHK", 120);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F8-Tahakkuk İcmali"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("Tahakkuk Detayı"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTHK}));
    ui::layOut(this, body, {BitBtn3, BitBtn2, BitBtn4, BitBtn1});
    resize(1000, 640);

    // The pop-up of the list: "ICMAL" and "YAZDIR", as the buttons and keys.
    for (const auto& [caption, button] : {std::pair{"ICMAL", BitBtn3}, std::pair{"YAZDIR", BitBtn2}}) {
        auto* item = new QAction(QLatin1String(caption), DBGrid1);
        item->setObjectName(QLatin1String(caption));
        connect(item, &QAction::triggered, button, &QPushButton::click);
        DBGrid1->addAction(item);
    }
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    // A program type change refills the accounts, which resets the account to "TÜMÜ" quietly, and
    // then reads once.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_) return;
        fillAccounts();
        SORGULA();
    });
    for (QComboBox* choice : {ComboBox2, ComboBox3, ComboBox4}) {
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) SORGULA();
        });
    }
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { SORGULA(); });
    // "Tahakkuk Detayı" and a double-click on the list do nothing.
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHKLIST1::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHKLIST1::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHKLIST1::BitBtn1Click);
    addFunctionKey(Qt::Key_F8, BitBtn3);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

// An empty box gives index -1, which is clamped to type "0". filling_ is restored rather than
// cleared, so inside activate the guard stays on until activate ends. Each item's text is the
// code, a space and the name, and its data is the code.
void TFRMTHKLIST1::fillAccounts() {
    std::vector<dispatch::RevenueAccount> accounts;
    const QString type = QString::number(std::max(0, ComboBox1->currentIndex()));
    (void)guardedDb([&] { accounts = dispatch::revenueAccounts(session_.IBTransaction1(), type); });
    const bool wasFilling = filling_;
    filling_ = true;
    ComboBox2->clear();
    ComboBox2->addItem(QStringLiteral("TÜMÜ"));
    for (const dispatch::RevenueAccount& a : accounts) ComboBox2->addItem(a.YHKOD + ' ' + a.YHADI, a.YHKOD);
    ComboBox2->setCurrentIndex(0);
    filling_ = wasFilling;
}

void TFRMTHKLIST1::activate() {
    if (session_.run.LISTEGERI) return;
    filling_ = true;
    // Runs with filling_ on, so it triggers no read. For example, month 3 selects "Mart".
    ComboBox3->setCurrentIndex(programClock().today().month());
    std::vector<int> years;
    (void)guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        // Commits an active transaction before starting, so start is never called on an active
        // one.
        if (tr.active()) tr.commit();
        tr.start();
        years = dispatch::accrualYears(tr);
    });
    ComboBox4->clear();
    ComboBox4->addItem(QStringLiteral("TÜMÜ"), 0);
    for (int y : years) ComboBox4->addItem(QString::number(y), y);
    // year_ comes from the working year setting. If it is 0 or not among the read years, findData
    // gives -1 and the box falls back to "TÜMÜ".
    const int at = ComboBox4->findData(year_);
    ComboBox4->setCurrentIndex(year_ == 0 || at < 0 ? 0 : at);
    // With filling_ on, this change doesn't refill the accounts, so fillAccounts is called
    // explicitly.
    ComboBox1->setCurrentIndex(0);
    fillAccounts();
    filling_ = false;
    SORGULA();
}

dispatch::TaxpayerFilter TFRMTHKLIST1::filter() const {
    dispatch::TaxpayerFilter f;
    f.programType = QString::number(std::max(0, ComboBox1->currentIndex()));
    // The account filter is the first two characters of the shown text, which begins with the
    // account code.
    f.account = ComboBox2->currentIndex() > 0 ? ComboBox2->currentText().left(2) : QString();
    f.period = std::max(0, ComboBox3->currentIndex());
    // Item data holds the year, and "TÜMÜ" gives 0.
    f.year = ComboBox4->currentIndex() > 0 ? ComboBox4->currentData().toInt() : 0;
    return f;
}

dispatch::TaxpayerFilterTexts TFRMTHKLIST1::filterTexts() const {
    return {ComboBox4->currentText(), ComboBox3->currentText(), ComboBox1->currentText(), ComboBox2->currentText()};
}

void TFRMTHKLIST1::SORGULA() {
    const dispatch::TaxpayerFilter f = filter();
    // checkedId is -1 while no sort button is checked, and the clamp turns that into the first
    // order.
    const auto order = static_cast<dispatch::TaxpayerOrder>(std::max(0, RadioGroup1->checkedId()));
    rows_.clear();
    // rows_ is cleared and total left at its default, so a failed read shows an empty list.
    Money total;
    (void)guardedDb([&] {
        rows_ = dispatch::taxpayerRows(session_.IBTransaction1(), f, order);
        total = dispatch::taxpayerTotal(session_.IBTransaction1(), f);
    });
    std::vector<QStringList> texts;
    texts.reserve(rows_.size());
    for (const TaxpayerRow& r : rows_) texts.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, texts);
    STTOPTHK->setText(formatMoney(total));
}

TFRMTHKICMAL& TFRMTHKLIST1::summaryScreen() {
    // ui::keptScreen gives back a screen under this name, built by the factory with this screen as
    // parent.
    return ui::keptScreen<TFRMTHKICMAL>(this, "TFRMTHKICMAL", [this] { return new TFRMTHKICMAL(session_, this); });
}

void TFRMTHKLIST1::BitBtn3Click() {
    // Cleared so prepare recomputes instead of returning early.
    session_.run.BASKIGERI = false;
    TFRMTHKICMAL& summary = summaryScreen();
    summary.prepare(filter(), filterTexts());
    (void)summary.run();
}

void TFRMTHKLIST1::BitBtn2Click() {
    // Set before printing so the next activate keeps the current filters and rows.
    session_.run.LISTEGERI = true;
    const print::Report report = dispatch::TQRTHKLIST1(rows_, filterTexts(), ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMTHKLIST1::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
