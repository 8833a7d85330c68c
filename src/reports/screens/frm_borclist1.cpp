/*
 * Shows the taxpayer debt list. The widgets give a DebtFilter, a sort order and a surcharge
 * switch, and SORGULA reads rows through TaxpayerDebtList into a ListModel grid while DebtTotals
 * shows the read time. The debt and surcharge totals are fetched only when their figures are
 * double-clicked. F5 opens TFRMBORCICM with the same filter and F7 previews TQRBRCLIST1 from the
 * rows held. LISTEGERI, set by the printout, makes activate keep the screen as it was, and
 * filling_ stops widget signals from reading while activate resets the widgets.
 */
#include "reports/screens/frm_borclist1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "desk/debts/collection_work.h"
#include "reports/screens/debt_list_kit.h"
#include "reports/screens/list_model.h"
#include "reports/screens/frm_borcicm.h"
#include "reports/screens/list_inputs.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

namespace {

using debts::TaxpayerDebtRow;

// Index 0 means every period and 1 to 12 the months; filter() passes the index as it is, so "Mart"
// gives period 3.
const char* const kPeriods[] = {"Tümü",   "Ocak",    "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
const char* const kOrders[] = {"Ortak Sicil", "Mükellef No", "Adı,Soyadı", "Program Türü"};

// Column 9, "Toplam", falls to the default and shows TOPLAM().
QString cell(const TaxpayerDebtRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.TEKSICNO);
    case 1: return QString::number(r.MUKNO);
    case 2: return r.BILGI();
    case 3: return r.KURUM;
    case 4: return r.TUR1;
    case 5: return r.YHKOD;
    case 6: return r.YHADI;
    case 7: return formatMoney(r.BAKIYE);
    case 8: return formatMoney(r.GEC);
    default: break;
    }
    return formatMoney(r.TOPLAM());
}

}  // namespace

TFRMBORCLIST1::TFRMBORCLIST1(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMBORCLIST1::~TFRMBORCLIST1() = default;

void TFRMBORCLIST1::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCLIST1"));
    setWindowTitle(QStringLiteral("MÜKELLEF BORÇ LİSTESİ"));
    ComboBox1 = namedCombo("ComboBox1", debts::kProgramTypeItems, 8);
    // Starts empty; fillAccounts fills it from the chosen program type.
    ComboBox2 = namedCombo("ComboBox2", nullptr, 0);
    ComboBox3 = namedCombo("ComboBox3", kPeriods, 13);
    Edit1 = ui::namedEdit("Edit1");
    Edit2 = ui::namedEdit("Edit2");
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Listele"));
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 4, RadioGroup1);
    CheckBox1 = ui::namedCheck("CheckBox1", QStringLiteral("Vadesi Gelen Borçlar"));
    CheckBox2 = ui::namedCheck("CheckBox2", QStringLiteral("Gecikme Hesapla"));

    auto* inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral("Program Türü")), 0, 0);
    inputs->addWidget(ComboBox1, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("Gelir Türü")), 0, 2);
    inputs->addWidget(ComboBox2, 0, 3);
    inputs->addWidget(new QLabel(QStringLiteral("Dönem")), 1, 0);
    inputs->addWidget(ComboBox3, 1, 1);
    inputs->addWidget(new QLabel(QStringLiteral("Tahakkuk Yılı")), 1, 2);
    auto* years = new QHBoxLayout;
    years->addWidget(Edit1);
    years->addWidget(new QLabel(QStringLiteral("/ ")));
    years->addWidget(Edit2);
    years->addWidget(SpeedButton1);
    inputs->addLayout(years, 1, 3);
    inputs->addWidget(orders, 2, 0, 1, 4);
    inputs->addWidget(CheckBox1, 3, 0, 1, 2);
    inputs->addWidget(CheckBox2, 3, 2, 1, 2);

    model_ = new ListModel({QStringLiteral("Sicil No"), QStringLiteral("Mükellef No"), QStringLiteral("Adı Soyadı"),
                            QStringLiteral("Kurum"), QStringLiteral("Prg."), QStringLiteral("Hes."),
                            QStringLiteral("Gelir Türü"), QStringLiteral("Borç Tutarı"), QStringLiteral("Gecikme"),
                            QStringLiteral("Toplam")},
                           {7, 8, 9}, this);
    DBGrid1 = listView("DBGrid1", model_);
    totals_ = new DebtTotals(this);
    totals_->debtClicked = [this] { STBORCDblClick(); };
    totals_->surchargeClicked = [this] { STGECDblClick(); };

    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F5- İcmali"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(totals_->band(QStringLiteral("Toplamı")));
    ui::layOut(this, body, {BitBtn2, BitBtn3, BitBtn1});
    resize(1100, 680);

    // The hidden pop-up items "YAZDIR" and "ICMAL", as the buttons and keys.
    for (const auto& [caption, button] : {std::pair{"YAZDIR", BitBtn3}, std::pair{"ICMAL", BitBtn2}}) {
        // Each hidden action on the grid clicks its button, so it runs the same slot as the button
        // and its function key.
        auto* item = new QAction(QLatin1String(caption), DBGrid1);
        item->setObjectName(QLatin1String(caption));
        item->setVisible(false);
        connect(item, &QAction::triggered, button, &QPushButton::click);
        DBGrid1->addAction(item);
    }

    // A program type change only refills the accounts; the list is read again by the sort, the
    // check boxes or "Listele".
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) fillAccounts();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TFRMBORCLIST1::SpeedButton1Click);
    // idClicked comes only from a user click, so the setChecked in activate needs no filling_
    // guard here, unlike the toggled signals below.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { SORGULA(); });
    for (QCheckBox* box : {CheckBox1, CheckBox2}) {
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!filling_) SORGULA();
        });
    }
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMBORCLIST1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMBORCLIST1::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCLIST1::BitBtn1Click);
    addFunctionKey(Qt::Key_F5, BitBtn2);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMBORCLIST1::fillAccounts() {
    std::vector<dispatch::RevenueAccount> accounts;
    // std::max keeps the type at 0 when the combo box has no current item (-1).
    const QString type = QString::number(std::max(0, ComboBox1->currentIndex()));
    (void)guardedDb([&] { accounts = debts::accountsOfType(session_.IBTransaction1(), type); });
    ComboBox2->clear();
    ComboBox2->addItem(QStringLiteral("TÜMÜ"));
    // Each item is the code and name joined by a space; filter() cuts the code back out of this
    // text.
    for (const dispatch::RevenueAccount& a : accounts) ComboBox2->addItem(a.YHKOD + ' ' + a.YHADI);
    ComboBox2->setCurrentIndex(0);
}

void TFRMBORCLIST1::activate() {
    // BitBtn3Click sets LISTEGERI before its preview, so the activation after the printout keeps
    // the filters and rows.
    if (session_.run.LISTEGERI) return;
    // filling_ stops the signals fired by the resets below, so the accounts are filled once and
    // the list is read once at the end.
    filling_ = true;
    const QString year = session_.settings.YIL;
    Edit1->setText(year);
    Edit2->setText(year);
    // Both years start at the working year; after this, the fields are read again only by
    // SpeedButton1Click.
    year1_ = year2_ = debts::yearOf(year);
    ComboBox1->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    RadioGroup1->button(0)->setChecked(true);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    (void)guardedDb([&] {
        // Commits any open transaction and starts a new one, so the reads below run in a freshly
        // started transaction.
        data::Transaction& tr = session_.IBTransaction1();
        if (tr.active()) tr.commit();
        tr.start();
    });
    fillAccounts();
    filling_ = false;
    SORGULA();
}

debts::DebtFilter TFRMBORCLIST1::filter() const {
    debts::DebtFilter f;
    f.programType = QString::number(std::max(0, ComboBox1->currentIndex()));
    // The account is the first two characters of its item.
    f.account = ComboBox2->currentIndex() > 0 ? ComboBox2->currentText().left(2) : QString();
    f.period = std::max(0, ComboBox3->currentIndex());
    // The years are those last taken by activate or SpeedButton1Click, not what the fields show
    // now.
    f.year1 = year1_;
    f.year2 = year2_;
    f.dueOnly = CheckBox1->isChecked();
    f.dueLimit = debtDueLimit(session_);
    return f;
}

debts::DebtFilterTexts TFRMBORCLIST1::filterTexts() const {
    return {ComboBox1->currentText(), ComboBox2->currentText(), ComboBox3->currentText(),
            QString::number(year1_) + QStringLiteral(" / ") + QString::number(year2_), CheckBox1->isChecked()};
}

void TFRMBORCLIST1::SORGULA() {
    // Emptied first, so a failed or stopped read leaves an empty list and reset totals.
    rows_.clear();
    model_->reset(0, {});
    totals_->reset();
    const debts::DebtFilter f = filter();
    // The checked id is cast straight to TaxpayerDebtOrder; -1, when no button is checked, becomes
    // 0.
    const auto order = static_cast<debts::TaxpayerDebtOrder>(std::max(0, RadioGroup1->checkedId()));
    const bool surcharge = CheckBox2->isChecked();
    std::optional<std::vector<debts::TaxpayerDebtRow>> read;
    QElapsedTimer took;
    took.start();
    (void)guardedDb([&] {
        debts::TaxpayerDebtList list(session_.IBTransaction1(), desk::surchargeSettings(session_.definitions),
                                     DateTime::of(programClock().now()));
        // A progress is passed only when the surcharge is computed.
        read = list.rows(f, order, surcharge, surcharge ? listProgress(this) : print::Progress());
    });
    totals_->showTime(took.elapsed());
    // A stopped read shows nothing.
    if (read) rows_ = std::move(*read);
    model_->reset(static_cast<int>(rows_.size()),
                 [this](int row, int column) { return cell(rows_[static_cast<std::size_t>(row)], column); });
    if (!rows_.empty()) DBGrid1->selectRow(0);
}

void TFRMBORCLIST1::SpeedButton1Click() {
    // Only this click takes the year fields into year1_ and year2_.
    year1_ = debts::yearOf(Edit1->text());
    year2_ = debts::yearOf(Edit2->text());
    SORGULA();
}

void TFRMBORCLIST1::STBORCDblClick() {
    Money debt;
    // The debt total is a separate query on filter() as the widgets stand now; a failed query
    // returns and leaves the shown debt unchanged.
    if (!guardedDb([&] {
            debts::TaxpayerDebtList list(session_.IBTransaction1(), desk::surchargeSettings(session_.definitions),
                                         DateTime::of(programClock().now()));
            debt = list.debtTotal(filter());
        })) {
        return;
    }
    totals_->showDebt(debt);
}

void TFRMBORCLIST1::STGECDblClick() {
    // Does nothing unless "Gecikme Hesapla" is checked; the surcharge is then summed from the rows
    // already read, not read again.
    if (!CheckBox2->isChecked()) return;
    // A debt still at zero Money is taken as not yet fetched and is fetched first, so
    // showSurcharge gets both figures.
    if (totals_->debtShown() == Money()) STBORCDblClick();
    QElapsedTimer took;
    took.start();
    const Money surcharge = debts::surchargeTotal(rows_);
    // The time of the summing replaces the read time shown.
    totals_->showTime(took.elapsed());
    totals_->showSurcharge(totals_->debtShown(), surcharge);
}

TFRMBORCICM& TFRMBORCLIST1::summaryScreen() {
    // The factory builds the summary with this screen as parent and the same session.
    return ui::keptScreen<TFRMBORCICM>(this, "TFRMBORCICM", [this] { return new TFRMBORCICM(session_, this); });
}

void TFRMBORCLIST1::BitBtn2Click() {
    // Cleared so the summary's prepare reads afresh with the current filter instead of keeping
    // what it showed after its last printout.
    session_.run.BASKIGERI = false;
    TFRMBORCICM& summary = summaryScreen();
    summary.prepare(filter(), filterTexts());
    (void)summary.run();
}

void TFRMBORCLIST1::BitBtn3Click() {
    // Set before the preview and left set, so activate then skips its set-up; the report takes the
    // rows held and the texts of the widgets as they stand now.
    session_.run.LISTEGERI = true;
    const print::Report report = debts::TQRBRCLIST1(rows_, filterTexts(), ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMBORCLIST1::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
