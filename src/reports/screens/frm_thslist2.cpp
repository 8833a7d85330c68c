/*
 * Runs the dispatch-list screen. The constructor builds the inputs, wires each filter change to
 * SORGULA and applies the scheme. activate resets the choices before each showing, unless the
 * screen is returning from its own printout. SORGULA turns the current inputs into a
 * dispatch::Selection, reads the matching rows and their total into rows_ and total_, and shows
 * both; printing, the summary and the collection control all work from those members. The filling_
 * flag stops change signals from re-reading while activate fills the choice lists.
 */
#include "reports/screens/frm_thslist2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/code_names.h"
#include "common/datetime.h"
#include "desk/control/collection_control.h"
#include "reports/dispatch/dispatch_reports.h"
#include "reports/screens/frm_thsicm2.h"
#include "reports/screens/list_inputs.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

namespace {

using dispatch::DispatchRow;
using dispatch::ReportType;

// Each caption's position is its button id in RG2 and so its ReportType value, which also indexes
// the caption table in RG2Click; keep the three in step.
const char* const kReportTypes[] = {"Günlük", "Tarih Arası", "Makbuz Arası", "Belge No"};
// Each caption's position becomes the dispatch::ListOrder passed to the rows query.
const char* const kOrders[] = {"Mükellef No", "Sicil No", "Makbuz No", "Fiş Numarası"};
// The chosen index is sent as text as the revenue type, e.g. "Emlak" gives "2"; namedCombo is told
// the count is 8.
const char* const kRevenueTypes[] = {"Tümü",        "Su",             "Emlak",      "Kira",
                                     "İlan&Reklam", "Ç.T.Vergisi",    "Genel Tahakkuk", "Sulama Suyu"};
// Only the chosen caption's first letter goes into the selection, e.g. "Kredi Kartı" gives "K";
// namedCombo is told the count is 9.
const char* const kPaymentTypes[] = {"TÜMÜ",      "Nakit", "Kredi Kartı", "Banka",     "Mahsup",
                                     "Tahsildar", "Posta", "Diğer",       "W.Internet"};
QString blankZero(int n) { return QString::number(n); }

// Twelve texts in the same order as DBGrid1's twelve headings; the voucher kind goes under the
// blank tenth heading.
QStringList gridRow(const DispatchRow& r) {
    return {revenueTypeName(r.PTUR), blankZero(r.TEKSICNO), blankZero(r.MUKNO),    r.BILGI(),
            blankZero(r.THSFISNO),   blankZero(r.MAKNO),    blankZero(r.BELGENO),  blankZero(r.VEZNO),
            dispatch::paymentText(r.ODTUR), dispatch::voucherKindText(r.THSTUR), formatDate(r.TARIH),
            formatMoney(r.TOPTHS)};
}

}  // namespace

// The widgets must exist before connectInputs wires them, so the order of these calls matters.
TFRMTHSLIST2::TFRMTHSLIST2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    connectInputs();
    applyScheme();
}

TFRMTHSLIST2::~TFRMTHSLIST2() = default;

void TFRMTHSLIST2::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSLIST2"));
    setWindowTitle(QStringLiteral("TAHSİLAT İRSALİYESİ"));
    QGroupBox* types = nullptr;
    // Unpacks rangeInputs in its tuple order; the report type box is kept only for the layout.
    std::tie(RG2, types, Label3, Label4, MaskEdit1, MaskEdit2, CheckBox1) = rangeInputs(this, kReportTypes, 4);
    CheckBox2 = ui::namedCheck("CheckBox2", QStringLiteral("Tüm Yıllar"));
    CheckBox3 = ui::namedCheck("CheckBox3", QStringLiteral("Açık İrsaliye"));
    ComboBox4 = namedCombo("ComboBox4", kRevenueTypes, 8);
    ComboBox1 = namedCombo("ComboBox1", kPaymentTypes, 9);
    // The desk and user boxes stay empty until fillChoices reads them.
    ComboBox2 = namedCombo("ComboBox2", nullptr, 0);
    ComboBox3 = namedCombo("ComboBox3", nullptr, 0);
    Label5 = new QLabel(QStringLiteral(" Vezne"));
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 4, RadioGroup1);
    Edit1 = ui::namedEdit("Edit1");
    Edit2 = ui::namedEdit("Edit2");

    auto* inputs = new QGridLayout;
    inputs->addWidget(types, 0, 0, 1, 4);
    inputs->addWidget(Label3, 1, 0);
    inputs->addWidget(MaskEdit1, 1, 1);
    inputs->addWidget(Label4, 1, 2);
    inputs->addWidget(MaskEdit2, 1, 3);
    inputs->addWidget(CheckBox1, 2, 0);
    inputs->addWidget(CheckBox2, 2, 1);
    inputs->addWidget(CheckBox3, 2, 2);
    inputs->addWidget(new QLabel(QStringLiteral(" Program Türü")), 3, 0);
    inputs->addWidget(ComboBox4, 3, 1);
    inputs->addWidget(new QLabel(QStringLiteral(" Türü")), 3, 2);
    inputs->addWidget(ComboBox1, 3, 3);
    inputs->addWidget(Label5, 4, 0);
    inputs->addWidget(ComboBox2, 4, 1);
    inputs->addWidget(new QLabel(QStringLiteral(" Kullanıcı")), 4, 2);
    inputs->addWidget(ComboBox3, 4, 3);
    inputs->addWidget(orders, 5, 0, 1, 4);
    inputs->addWidget(ui::namedLabel("Label1", QStringLiteral("Tahsilat Şefi")), 6, 0);
    inputs->addWidget(Edit1, 6, 1);
    inputs->addWidget(ui::namedLabel("Label2", QStringLiteral("Tahsildar")), 6, 2);
    inputs->addWidget(Edit2, 6, 3);

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Prg Türü"), QStringLiteral("Ortak Sicil No"),
                                       QStringLiteral("Mükellef No"), QStringLiteral("Adı ve Soyadı"),
                                       QStringLiteral("Ths. Fiş No"), QStringLiteral("Makbuz No"),
                                       QStringLiteral("Belge No"), QStringLiteral("Vz. No"),
                                       QStringLiteral("Tahsil Türü"), QString(), QStringLiteral("Tahsil Tarihi"),
                                       QStringLiteral("Tahsilat Tutarı")});
    STTOPTHS = ui::totalLabel("STTOPTHS", 120);

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F8-İcmal"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("Kontrol"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("Ths Detay"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTHS}));
    ui::layOut(this, body, {BitBtn3, BitBtn2, BitBtn5, BitBtn4, BitBtn1});
    resize(1100, 720);
}

void TFRMTHSLIST2::connectInputs() {
    // A report type change resets the range fields instead of re-reading directly; RG2Click
    // queries by itself only for a day.
    connect(RG2, &QButtonGroup::idClicked, this, [this] { RG2Click(); });
    // Shared by every filter input so that any change refreshes the list; skipped while filling_
    // is set.
    const auto reread = [this] {
        if (!filling_) SORGULA();
    };
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) connect(box, &QCheckBox::toggled, this, reread);
    for (QComboBox* box : {ComboBox4, ComboBox1, ComboBox2, ComboBox3}) {
        connect(box, &QComboBox::currentIndexChanged, this, reread);
    }
    connect(RadioGroup1, &QButtonGroup::idClicked, this, reread);
    connect(MaskEdit1, &QLineEdit::returnPressed, this, [this] { firstFieldEnter(); });
    connect(MaskEdit2, &QLineEdit::returnPressed, this, reread);
    // "Ths Detay" and a double-click on the list do nothing.
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHSLIST2::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHSLIST2::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMTHSLIST2::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHSLIST2::BitBtn1Click);
    addFunctionKey(Qt::Key_F8, BitBtn3);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMTHSLIST2::fillChoices() { refillDesksAndUsers(*this, session_.IBTransaction1(), ComboBox2, ComboBox3); }

void TFRMTHSLIST2::activate() {
    // LISTEGERI is set by BitBtn2Click, so coming back from the printout keeps the inputs and the
    // list as they were.
    if (session_.run.LISTEGERI) return;
    // Holds off re-reads while the boxes below are set and filled; RG2Click queries once at the
    // end.
    filling_ = true;
    bool ok = false;
    // An unreadable or out-of-range program type falls back to index 0 "Tümü": APTUR "3" chooses
    // "Kira", while "12" or "x" choose "Tümü".
    const int type = session_.settings.APTUR.toInt(&ok);
    ComboBox4->setCurrentIndex(ok && type >= 0 && type < ComboBox4->count() ? type : 0);
    summaryScreen().transferButton()->setEnabled(true);
    fillChoices();
    ComboBox1->setCurrentIndex(1);  // "Nakit"
    // The desk filter and its caption show only in desk mode; selection() still reads ComboBox2,
    // whose index 0 gives -1.
    const bool deskMode = session_.definitions.VEZNEMOD == QLatin1String("E");
    ComboBox2->setVisible(deskMode);
    Label5->setVisible(deskMode);
    filling_ = false;
    RG2Click();
}

// checkedId is -1 when no button is checked, which falls back to 0, the first report type.
ReportType TFRMTHSLIST2::reportType() const { return static_cast<ReportType>(std::max(0, RG2->checkedId())); }

void TFRMTHSLIST2::RG2Click() {
    const ReportType type = reportType();
    const bool daily = type == ReportType::Daily;
    const bool dates = daily || type == ReportType::DateRange;
    showRangeFields(MaskEdit1, MaskEdit2, Label4, daily, dates);
    // Captions of the first and second field for each report type, indexed by the ReportType
    // value; a day has no second caption.
    static const char* const captions[4][2] = {{"Tahsilat Tarihi", ""},
                                               {"Başlangıç Tarihi", "Bitiş Tarihi"},
                                               {"İlk Makbuz No", "Son Makbuz No"},
                                               {"İlk No", "Son No"}};
    Label3->setText(QString::fromUtf8(captions[static_cast<int>(type)][0]));
    Label4->setText(QString::fromUtf8(captions[static_cast<int>(type)][1]));
    // A day starts on today's date, date ranges start blank under their mask, and number ranges
    // start at 0 to 0.
    if (daily) {
        MaskEdit1->setText(formatDate(programClock().today()));
    } else if (dates) {
        MaskEdit1->clear();
        MaskEdit2->clear();
    } else {
        MaskEdit1->setText(QStringLiteral("0"));
        MaskEdit2->setText(QStringLiteral("0"));
    }
    // Hidden check boxes still pass their checked state into selection().
    CheckBox1->setVisible(daily);
    CheckBox2->setVisible(type == ReportType::ReceiptRange);
    MaskEdit1->setFocus();
    // Only a day has its whole range filled in at once, so only a day queries without waiting for
    // Enter.
    if (daily) SORGULA();
}

void TFRMTHSLIST2::firstFieldEnter() {
    if (reportType() == ReportType::Daily) {
        SORGULA();
    } else {
        MaskEdit2->setFocus();
    }
}

dispatch::Selection TFRMTHSLIST2::selection() const {
    dispatch::Selection s;
    s.type = reportType();
    // Fills either the dates or the numbers by the type set just above, so the type must be set
    // first.
    readRange(s, MaskEdit1, MaskEdit2);
    s.laterToo = CheckBox1->isChecked();
    s.allYears = CheckBox2->isChecked();
    s.openOnly = CheckBox3->isChecked();
    s.revenueType = QString::number(std::max(0, ComboBox4->currentIndex()));
    // Index 0 "TÜMÜ" gives an empty payment type; "Nakit" gives "N".
    s.paymentType = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText().left(1) : QString();
    // Index 0 is "TÜMÜ" and is sent as -1; any other item sends the number fillChoices stored with
    // it.
    s.desk = ComboBox2->currentIndex() > 0 ? ComboBox2->currentData().toInt() : -1;
    s.user = ComboBox3->currentIndex() > 0 ? ComboBox3->currentData().toInt() : -1;
    s.year = session_.settings.YIL.toInt();
    s.deskMode = session_.definitions.VEZNEMOD == QLatin1String("E");
    return s;
}

void TFRMTHSLIST2::SORGULA() {
    const dispatch::Selection s = selection();
    const auto order = static_cast<dispatch::ListOrder>(std::max(0, RadioGroup1->checkedId()));
    // Cleared before reading, so that a read that fails does not leave the previous selection's
    // rows and total on show.
    rows_.clear();
    total_ = {};
    (void)guardedDb([&] {
        rows_ = dispatch::dispatchRows(session_.IBTransaction1(), s, order);
        // The total comes from its own query, not from adding up the rows.
        total_ = dispatch::dispatchTotal(session_.IBTransaction1(), s);
    });
    std::vector<QStringList> texts;
    texts.reserve(rows_.size());
    for (const DispatchRow& r : rows_) texts.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, texts);
    STTOPTHS->setText(formatMoney(total_));
}

dispatch::SheetFacts TFRMTHSLIST2::facts() const {
    // Index 0 "TÜMÜ", or no item, counts as all users, which goes on the sheet as a single space.
    const bool allUsers = ComboBox3->currentIndex() <= 0;
    return {ComboBox2->currentIndex() > 0 ? ComboBox2->currentText() : QStringLiteral("TÜMÜ"),
            ComboBox1->currentText(),
            allUsers ? QStringLiteral(" ") : ComboBox3->currentText(),
            Edit2->text().trimmed(),
            Edit1->text().trimmed(),
            session_.definitions.THS};
}

// The factory builds the summary over this screen's session and registry, with this screen as
// parent; ui::keptScreen decides when it is called.
TFRMTHSICM2& TFRMTHSLIST2::summaryScreen() {
    return ui::keptScreen<TFRMTHSICM2>(this, "TFRMTHSICM2",
                                       [this] { return new TFRMTHSICM2(session_, screens_, this); });
}

void TFRMTHSLIST2::BitBtn3Click() {
    const dispatch::Selection s = selection();
    // Uses total_ as SORGULA last showed it; the range is filled in below.
    SummaryRequest request{s, total_, {}, facts()};
    // The summary shows the user box's own text ("TÜMÜ" for all users), where the printed sheet
    // gets a space.
    request.facts.user = ComboBox3->currentText();
    // The receipt range only decorates the printout: a failure leaves it out.
    try {
        request.range = dispatch::receiptRange(session_.IBTransaction1(), s);
    } catch (const data::DbError&) {
    }
    session_.run.BASKIGERI = false;
    TFRMTHSICM2& summary = summaryScreen();
    summary.prepare(request);
    (void)summary.run();
    SORGULA();  // a transfer from the summary has marked the collections it booked
}

void TFRMTHSLIST2::BitBtn2Click() {
    const dispatch::Selection s = selection();
    dispatch::ReceiptRange range;
    dispatch::PaymentTotals payments;
    // Both reads must succeed or nothing is printed, and a failure returns before LISTEGERI is
    // set.
    if (!guardedDb([&] {
            range = dispatch::receiptRange(session_.IBTransaction1(), s);
            payments = dispatch::paymentTotals(session_.IBTransaction1(), s);
        })) {
        return;
    }
    // Makes activate skip its reset when the screen shows again after the preview.
    session_.run.LISTEGERI = true;
    const print::Report report =
        dispatch::TQRTHSLIST2(s, rows_, total_, payments, range, facts(), ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMTHSLIST2::BitBtn5Click() {
    std::vector<int> vouchers;
    vouchers.reserve(rows_.size());
    // One voucher number per listed row, in list order; repeated numbers are kept.
    for (const dispatch::DispatchRow& r : rows_) vouchers.push_back(r.THSFISNO);
    (void)ui::openFrom(this, screens_, QStringLiteral("TFRMTHSKONT"), {session_, 2, desk::controlValues(vouchers)});
    SORGULA();  // a voucher saved again from the control changes its amount
}

// Closes with tag 0, which run() returns.
void TFRMTHSLIST2::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
