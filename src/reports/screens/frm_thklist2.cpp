/*
 * Shows a filtered batch of accruals in a grid with its total. RG2Click reshapes the range fields
 * for the chosen report type. SORGULA reads the rows and the total that match selection() and
 * keeps them in rows_ and total_, which F7 printing and F8 reuse. activate resets the choices with
 * filling_ raised, so the change handlers do not re-read once per change, then ends in RG2Click.
 * F8 passes the selection, the total SORGULA last read and the shown user text to a summary screen
 * that summaryScreen fetches through keptScreen.
 */
#include "reports/screens/frm_thklist2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/datetime.h"
#include "reports/dispatch/accrual_reports.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/screens/frm_thkicm2.h"
#include "reports/screens/list_inputs.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

namespace {

using dispatch::AccrualRow;
using dispatch::ReportType;

// Report type captions passed to rangeInputs. The checked button's id is turned into a ReportType
// by accrualReportType wherever the type is needed.
const char* const kReportTypes[] = {"Günlük", "Tarih Arası", "Fiş Arası"};
// Ordering captions. SORGULA casts RadioGroup1's checked id, raised to 0 when nothing is checked,
// straight to AccrualOrder.
const char* const kOrders[] = {"Mükellef No", "Sicil No", "Fiş Numarası"};
// Program type captions. selection() sends the chosen index as text, so picking "Emlak" sends "2"
// and "Tümü" sends "0".
const char* const kProgramTypes[] = {"Tümü",        "Su",          "Emlak",          "Kira",
                                     "İlan&Reklam", "Ç.T.Vergisi", "Genel Tahakkuk", "Sulama Suyu"};
// Eight cell texts per row, in the same order as the grid headings set in buildWidgets.
QStringList gridRow(const AccrualRow& r) {
    return {dispatch::accrualTypeText(r.PTUR), QString::number(r.TEKSICNO), QString::number(r.MUKNO), r.BILGI(),
            QString::number(r.THKFISNO),       formatDate(r.TARIH),         r.ACIK,                  formatMoney(r.TOPTHK)};
}

// Only sets the object name; callers add the icon and the connections.
QToolButton* speedButton(const char* name) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// Widgets must exist before connectInputs wires them, and applyScheme runs on the finished tree.
TFRMTHKLIST2::TFRMTHKLIST2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    connectInputs();
    applyScheme();
}

TFRMTHKLIST2::~TFRMTHKLIST2() = default;

void TFRMTHKLIST2::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHKLIST2"));
    setWindowTitle(QStringLiteral("TAHAKKUK İRSALİYESİ"));
    QGroupBox* types = nullptr;
    // The group box holding the type buttons is needed only for the layout below, so it stays
    // local.
    std::tie(RG2, types, Label3, Label4, MaskEdit1, MaskEdit2, CheckBox1) = rangeInputs(this, kReportTypes, 3);
    CheckBox2 = ui::namedCheck("CheckBox2", QStringLiteral("Tüm Yıllar"));
    CheckBox3 = ui::namedCheck("CheckBox3", QStringLiteral("Açık İrsaliye"));
    CheckBox6 = ui::namedCheck("CheckBox6", QStringLiteral("Internet"));
    ComboBox4 = namedCombo("ComboBox4", kProgramTypes, 8);
    // Starts empty; fillUsers fills it on each activate.
    ComboBox3 = namedCombo("ComboBox3", nullptr, 0);
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 3, RadioGroup1);
    SpeedButton1 = speedButton("SpeedButton1");
    SpeedButton2 = speedButton("SpeedButton2");
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    auto* inputs = new QGridLayout;
    inputs->addWidget(types, 0, 0, 1, 4);
    inputs->addWidget(Label3, 1, 0);
    inputs->addWidget(MaskEdit1, 1, 1);
    inputs->addWidget(Label4, 1, 2);
    inputs->addWidget(MaskEdit2, 1, 3);
    inputs->addWidget(SpeedButton1, 1, 4);
    inputs->addWidget(SpeedButton2, 1, 5);
    inputs->addWidget(CheckBox1, 2, 0);
    inputs->addWidget(CheckBox2, 2, 1);
    inputs->addWidget(CheckBox3, 2, 2);
    inputs->addWidget(CheckBox6, 2, 3);
    inputs->addWidget(new QLabel(QStringLiteral(" Program Türü")), 3, 0);
    inputs->addWidget(ComboBox4, 3, 1);
    inputs->addWidget(new QLabel(QStringLiteral(" Kullanıcı")), 3, 2);
    inputs->addWidget(ComboBox3, 3, 3);
    inputs->addWidget(orders, 4, 0, 1, 4);
    inputs->addWidget(ui::namedLabel("Label6", QStringLiteral("DİKKAT! Bu raporda tahakkuk Tarihi esas alınmıştır.")),
                      5, 0, 1, 4);

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Prg Türü"), QStringLiteral("Ortak Sicil"),
                                       QStringLiteral("Mükellef No"), QStringLiteral("Adı ve Soyadı"),
                                       QStringLiteral("Thk. Fiş No"), QStringLiteral("Tahak. Tarihi"),
                                       QStringLiteral("Fiş Açıklaması"), QStringLiteral("Tahakkuk Tutarı")});
    STTOPTHK = ui::totalLabel("STTOPTHK", 120);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F8-İcmal"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("Ths Detay"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTHK}));
    ui::layOut(this, body, {BitBtn3, BitBtn2, BitBtn4, BitBtn1});
    resize(1000, 680);
}

void TFRMTHKLIST2::connectInputs() {
    // A type change reshapes the range fields, so it goes through RG2Click rather than a plain
    // re-read.
    connect(RG2, &QButtonGroup::idClicked, this, [this] { RG2Click(); });
    // Shared by every filter control. While filling_ is raised, each programmatic change would
    // otherwise fire its own SORGULA.
    const auto reread = [this] {
        if (!filling_) SORGULA();
    };
    for (QCheckBox* check : {CheckBox1, CheckBox2, CheckBox3, CheckBox6}) {
        connect(check, &QCheckBox::toggled, this, reread);
    }
    for (QComboBox* choice : {ComboBox4, ComboBox3}) connect(choice, &QComboBox::currentIndexChanged, this, reread);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, reread);
    // Enter in the first field lists at once for the daily type and otherwise moves on to the
    // second field. Enter in the second field always lists.
    connect(MaskEdit1, &QLineEdit::returnPressed, this, [this] { firstFieldEnter(); });
    connect(MaskEdit2, &QLineEdit::returnPressed, this, reread);
    connect(SpeedButton2, &QToolButton::clicked, this, reread);
    // "Ths Detay", SpeedButton1 and a double-click on the list do nothing.
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHKLIST2::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHKLIST2::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHKLIST2::BitBtn1Click);
    addFunctionKey(Qt::Key_F8, BitBtn3);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMTHKLIST2::fillUsers() { refillDesksAndUsers(*this, session_.IBTransaction1(), nullptr, ComboBox3); }

void TFRMTHKLIST2::activate() {
    // After BitBtn2Click raises LISTEGERI for the printout, coming back leaves the filters and the
    // list untouched.
    if (session_.run.LISTEGERI) return;
    filling_ = true;
    ComboBox4->setCurrentIndex(0);  // "Tümü"
    // Calling summaryScreen here also creates the summary screen on the first activation.
    summaryScreen().transferButton()->setEnabled(true);
    fillUsers();
    filling_ = false;
    // Runs after filling_ drops, so the daily read it may start sees every default in place.
    RG2Click();
}

// The daily type shows today in the first field and lists at once. The date-range and
// voucher-range types clear both fields and wait for Enter. Only the daily type shows CheckBox1,
// and only the voucher range shows "Tüm Yıllar".
void TFRMTHKLIST2::RG2Click() {
    const ReportType type = dispatch::accrualReportType(RG2->checkedId());
    const bool daily = type == ReportType::Daily;
    const bool dates = type != ReportType::VoucherRange;
    showRangeFields(MaskEdit1, MaskEdit2, Label4, daily, dates);
    // Only the type is set, because only the captions of the first two pairs are used here.
    dispatch::Selection chosen;
    chosen.type = type;
    const auto pairs = dispatch::accrualPairs(chosen);
    Label3->setText(pairs[0].caption);
    Label4->setText(pairs[1].caption);
    if (daily) {
        MaskEdit1->setText(formatDate(programClock().today()));
    } else {
        MaskEdit1->clear();
        MaskEdit2->clear();
    }
    CheckBox1->setVisible(daily);
    CheckBox2->setVisible(type == ReportType::VoucherRange);
    MaskEdit1->setFocus();
    if (daily) SORGULA();
}

void TFRMTHKLIST2::firstFieldEnter() {
    // Reads the type again from RG2 rather than caching it, so it always follows the current
    // choice.
    if (dispatch::accrualReportType(RG2->checkedId()) == ReportType::Daily) {
        SORGULA();
    } else {
        MaskEdit2->setFocus();
    }
}

// Builds the query filter from the current widget states; the range fields are parsed by
// readRange.
dispatch::Selection TFRMTHKLIST2::selection() const {
    dispatch::Selection s;
    s.type = dispatch::accrualReportType(RG2->checkedId());
    readRange(s, MaskEdit1, MaskEdit2);
    s.laterToo = CheckBox1->isChecked();
    s.allYears = CheckBox2->isChecked();
    s.openOnly = CheckBox3->isChecked();
    s.internetOnly = CheckBox6->isChecked();
    // currentIndex is -1 when the box has no current item; clamping turns that into "0".
    s.revenueType = QString::number(std::max(0, ComboBox4->currentIndex()));
    // The first user entry means no user filter (-1); any other entry passes the int in its item
    // data.
    s.user = ComboBox3->currentIndex() > 0 ? ComboBox3->currentData().toInt() : -1;
    // The settings year is taken as an int; text that does not parse gives 0.
    s.year = session_.settings.YIL.toInt();
    return s;
}

void TFRMTHKLIST2::SORGULA() {
    const dispatch::Selection s = selection();
    const auto order = static_cast<dispatch::AccrualOrder>(std::max(0, RadioGroup1->checkedId()));
    // Emptied first, so a read that fails before assigning shows an empty grid and a zero total
    // instead of the previous batch.
    rows_.clear();
    total_ = {};
    (void)guardedDb([&] {
        rows_ = dispatch::accrualRows(session_.IBTransaction1(), s, order);
        // The total comes from its own query with the same selection; it is not summed from rows_.
        total_ = dispatch::accrualTotal(session_.IBTransaction1(), s);
    });
    std::vector<QStringList> texts;
    texts.reserve(rows_.size());
    for (const AccrualRow& r : rows_) texts.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, texts);
    STTOPTHK->setText(formatMoney(total_));
}

// The factory builds the summary screen on the same session and registry, with this screen as
// parent.
TFRMTHKICM2& TFRMTHKLIST2::summaryScreen() {
    return ui::keptScreen<TFRMTHKICM2>(this, "TFRMTHKICM2",
                                       [this] { return new TFRMTHKICM2(session_, screens_, this); });
}

// Clears BASKIGERI, then hands over the selection, total_ as last read by SORGULA (not re-read)
// and the user text shown.
void TFRMTHKLIST2::BitBtn3Click() {
    session_.run.BASKIGERI = false;
    TFRMTHKICM2& summary = summaryScreen();
    summary.prepare({selection(), total_, ComboBox3->currentText()});
    (void)summary.run();
}

void TFRMTHKLIST2::BitBtn2Click() {
    // Raised so that activate leaves the screen as it is when it regains focus after the preview;
    // the report uses the rows already listed.
    session_.run.LISTEGERI = true;
    const print::Report report = dispatch::TQRTHKLIST2(selection(), rows_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

// Always closes with result 0.
void TFRMTHKLIST2::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
