/*
 * Shows the open debts per registry record and keeps the last read in rows_. filter() and bounds()
 * turn the fields into a query, SORGULA passes them with the chosen order to debts::RecordDebtList
 * and shows rows_ through ListModel, whose cells come from cell(), while DebtTotals shows the read
 * time and debt total. The surcharge sum on the totals band and the printout both work from rows_,
 * so they follow the last read rather than the current fields. activate fills the defaults and
 * reads, unless the print button has set LISTEGERI.
 */
#include "reports/screens/frm_borclist3.h"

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
#include "reports/screens/list_inputs.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

using debts::RecordDebtRow;

// The index in this list is the program type code filter() sends, so "Emlak Borçları" at index 2
// goes out as "2"; the eight entries match the count given to namedCombo.
const char* const kTypes[] = {"Tümü",        "İçme Suyu Borçları", "Emlak Borçları", "Kira Borçları",
                              "İlan/Reklam Borçları", "ÇTV Borçları", "GTT Borçları", "Sulama Suyu Borçları"};
const char* const kOrders[] = {"Sicil No", "Adı,Soyadı", "Soyadı,Adı"};

// Columns 0 to 5 follow the grid headers; any other column, in practice 6 ("Toplam"), falls
// through to the row's TOPLAM().
QString cell(const RecordDebtRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.TEKSICNO);
    case 1: return r.BILGI();
    case 2: return r.BABA;
    case 3: return r.TCKNO;
    case 4: return formatMoney(r.BAKIYE);
    case 5: return formatMoney(r.GEC);
    default: break;
    }
    return formatMoney(r.TOPLAM());
}

}  // namespace

TFRMBORCLIST3::TFRMBORCLIST3(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMBORCLIST3::~TFRMBORCLIST3() = default;

void TFRMBORCLIST3::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCLIST3"));
    setWindowTitle(QStringLiteral("SİCİL BORÇ LİSTESİ  "));
    ComboBox1 = namedCombo("ComboBox1", kTypes, 8);
    Edit1 = ui::namedEdit("Edit1");
    Edit2 = ui::namedEdit("Edit2");
    Edit3 = ui::namedEdit("Edit3");
    Edit4 = ui::namedEdit("Edit4");
    CheckBox1 = ui::namedCheck("CheckBox1", QStringLiteral("Vadesi Gelen Borçlar"));
    CheckBox2 = ui::namedCheck("CheckBox2", QStringLiteral("Yapılandırma Hariç"));
    CheckBox3 = ui::namedCheck("CheckBox3", QStringLiteral("Taksit Hariç"));
    CheckBox4 = ui::namedCheck("CheckBox4", QStringLiteral("Gecikme Hesapla"));
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 3, RadioGroup1);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Listele"));

    auto* inputs = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {{" Tahakkuk Türü", ComboBox1},
                                                       {" Thk. Yılı", Edit1},
                                                       {"/", Edit2},
                                                       {"Ana Borç Tutarı 1", Edit3},
                                                       {"Ana Borç Tutarı 2", Edit4}};
    // Each field takes two columns, caption then box, so the five pairs fill columns 0 to 9 and
    // leave column at 10 for the "Listele" button.
    int column = 0;
    for (const auto& [caption, field] : fields) {
        inputs->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column++);
        inputs->addWidget(field, 0, column++);
    }
    inputs->addWidget(SpeedButton1, 0, column);
    int at = 0;
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) inputs->addWidget(box, 1, at++ * 2, 1, 2);
    // column + 1 is 11, so the order box spans the full width of the rows above; the check boxes
    // sit at columns 0, 2, 4 and 6.
    inputs->addWidget(orders, 2, 0, 1, column + 1);

    // Indexes 4, 5 and 6 are the three columns cell() fills through formatMoney.
    model_ = new ListModel({QStringLiteral("Sicil No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Baba Adı"),
                            QStringLiteral("T.C.K. No"), QStringLiteral("Ana Borç"), QStringLiteral("Gecikme"),
                            QStringLiteral("Toplam")},
                           {4, 5, 6}, this);
    DBGrid1 = listView("DBGrid1", model_);
    totals_ = new DebtTotals(this);
    totals_->surchargeClicked = [this] { STGECDblClick(); };

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(totals_->band(QStringLiteral("Ana Borç Toplamı")));
    ui::layOut(this, body, {BitBtn3, BitBtn1});
    resize(1000, 640);

    // A hidden action on the grid that clicks BitBtn3, so this route prints through BitBtn3Click
    // and sets LISTEGERI just as F7 does.
    auto* print = new QAction(QStringLiteral("YAZDIR"), DBGrid1);
    print->setObjectName(QStringLiteral("YAZDIR"));
    print->setVisible(false);
    connect(print, &QAction::triggered, BitBtn3, &QPushButton::click);
    DBGrid1->addAction(print);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFRMBORCLIST3::SORGULA);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { SORGULA(); });
    // Every toggle re-reads, except while activate sets the boxes, which would otherwise read once
    // per box.
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!filling_) SORGULA();
        });
    }
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4}) {
        connect(edit, &QLineEdit::returnPressed, this, &TFRMBORCLIST3::SORGULA);
    }
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMBORCLIST3::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCLIST3::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMBORCLIST3::activate() {
    // BitBtn3Click sets this before the preview, so returning from the printout keeps the fields
    // and rows as they were.
    if (session_.run.LISTEGERI) return;
    // While set, the box toggles start no read; setChecked on a radio button emits no idClicked,
    // so it starts none either.
    filling_ = true;
    ComboBox1->setCurrentIndex(0);
    Edit1->setText(session_.settings.YIL);
    Edit2->setText(session_.settings.YIL);
    Edit3->setText(QStringLiteral("0"));
    Edit4->setText(QStringLiteral("0"));
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) box->setChecked(false);
    RadioGroup1->button(0)->setChecked(true);
    (void)guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        if (tr.active()) tr.commit();
        tr.start();
    });
    filling_ = false;
    SORGULA();
}

debts::DebtFilter TFRMBORCLIST3::filter() const {
    debts::DebtFilter f;
    // currentIndex is -1 when nothing is selected; max sends that as "0", the "Tümü" code.
    f.programType = QString::number(std::max(0, ComboBox1->currentIndex()));
    f.year1 = debts::yearOf(Edit1->text());
    f.year2 = debts::yearOf(Edit2->text());
    f.dueOnly = CheckBox1->isChecked();
    f.dueLimit = debtDueLimit(session_);
    f.withoutRestructured = CheckBox2->isChecked();
    f.withoutInstalments = CheckBox3->isChecked();
    return f;
}

debts::BalanceBounds TFRMBORCLIST3::bounds() const {
    return {debts::amountOrZero(Edit3->text()), debts::amountOrZero(Edit4->text())};
}

void TFRMBORCLIST3::SORGULA() {
    // Everything shown is emptied first, so a failed or stopped read leaves an empty grid and
    // totals rather than the previous list.
    rows_.clear();
    model_->reset(0, {});
    totals_->reset();
    const debts::DebtFilter f = filter();
    const debts::BalanceBounds b = bounds();
    // The checked id is cast straight to RecordDebtOrder, so the button ids must follow the enum's
    // order; -1 (none checked) becomes 0.
    const auto order = static_cast<debts::RecordDebtOrder>(std::max(0, RadioGroup1->checkedId()));
    // Kept per read, so the printout and its surcharge note follow the rows as read, not the box's
    // later state.
    surcharged_ = CheckBox4->isChecked();
    std::optional<std::vector<RecordDebtRow>> read;
    Money debt;
    QElapsedTimer took;
    took.start();
    (void)guardedDb([&] {
        debts::RecordDebtList list(session_.IBTransaction1(), desk::surchargeSettings(session_.definitions),
                                   DateTime::of(programClock().now()));
        // A progress display is passed only when surcharges are computed. The debt total is a
        // second query on the same filter and bounds, run only when rows came back, so after a
        // stop or failure debt stays default-constructed.
        read = list.rows(f, b, order, surcharged_, surcharged_ ? listProgress(this) : print::Progress());
        if (read) debt = list.debtTotal(f, b);
    });
    totals_->showTime(took.elapsed());
    // A stopped read shows nothing.
    if (read) rows_ = std::move(*read);
    model_->reset(static_cast<int>(rows_.size()),
                 [this](int row, int column) { return cell(rows_[static_cast<std::size_t>(row)], column); });
    if (!rows_.empty()) DBGrid1->selectRow(0);
    totals_->showDebt(debt);
}

void TFRMBORCLIST3::STGECDblClick() {
    if (!CheckBox4->isChecked()) return;
    QElapsedTimer took;
    took.start();
    // Sums rows_ in memory with no database read, so the time shown covers only this sum; the debt
    // total already on the band is passed along unchanged.
    const Money surcharge = debts::surchargeTotal(rows_);
    totals_->showTime(took.elapsed());
    totals_->showSurcharge(totals_->debtShown(), surcharge);
}

void TFRMBORCLIST3::BitBtn3Click() {
    session_.run.LISTEGERI = true;
    // The two empty fields stay blank for this list; the years print as "first / last".
    const debts::DebtFilterTexts texts{ComboBox1->currentText(), {}, {},
                                       Edit1->text() + QStringLiteral(" / ") + Edit2->text(), CheckBox1->isChecked()};
    const print::Report report = debts::TQRBRCLIST3(rows_, texts, surcharged_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMBORCLIST3::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
