/*
 * Shows the accrued-against-collected list per registry record. AccruedCollectedInputs bundles the
 * program type, account, accrual and collection windows and due date, and turns them into a filter
 * and texts. SORGULA reads rows through accruedCollectedRows into a ListModel grid, clears the
 * four totals and leaves them until the "x" button sums the rows. The screen is the event filter
 * of its date fields: a double-click empties a window field and Enter reads again. F8 opens
 * TFRMBORCICM2 with the same inputs, and F7 previews TQRBRCLIST2.
 */
#include "reports/screens/frm_borclist2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/datetime.h"
#include "reports/debts/accrued_collected_reports.h"
#include "reports/dispatch/taxpayer_accruals.h"
#include "reports/screens/frm_borcicm2.h"
#include "reports/screens/list_inputs.h"
#include "reports/screens/list_model.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::reports {

namespace {

using debts::AccruedCollectedRow;

const char* const kOrders[] = {"Ortak Sicil", "Program Türü"};
// A Qt input mask: two, two and four digits split by dots, with '_' shown for blanks.
const QString kDateMask = QStringLiteral("99.99.9999;_");

// With an owner, the field's events pass through the owner's eventFilter first, which is how
// double-click and Enter reach the screen.
QLineEdit* dateField(const char* name, QObject* filterOwner) {
    QLineEdit* edit = ui::namedEdit(name);
    edit->setInputMask(kDateMask);
    if (filterOwner) edit->installEventFilter(filterOwner);
    return edit;
}

QToolButton* toolButton(const char* name, const QString& text = {}) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    return button;
}

// Column 5, "Kalan", falls to the default and shows KALAN().
QString cellOf(const AccruedCollectedRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.TEKSICNO);
    case 1: return r.BILGI;
    case 2: return formatMoney(r.TAHAK);
    case 3: return formatMoney(r.TAHSIL);
    case 4: return formatMoney(r.GEC);
    default: break;
    }
    return formatMoney(r.KALAN());
}

}  // namespace

debts::AccruedCollectedFilter AccruedCollectedInputs::filter() const {
    debts::AccruedCollectedFilter f;
    // The program type is the combo box index as a string; -1 becomes "0".
    f.TUR = QString::number(std::max(0, ComboBox1->currentIndex()));
    // The account code comes from the item's data, which fillAccounts stores; "TÜMÜ" at index 0
    // gives an empty code.
    f.YHKOD = ComboBox2->currentIndex() > 0 ? ComboBox2->currentData().toString() : QString();
    f.accrual1 = parseDate(MaskEdit1->text());
    f.accrual2 = parseDate(MaskEdit2->text());
    f.collection1 = parseDate(MaskEdit3->text());
    f.collection2 = parseDate(MaskEdit4->text());
    const QDate due = parseDate(MEVADE->text());
    // The due date goes into the filter only when "Yalnız Vadesi Gelenler" is checked and MEVADE
    // holds a valid date; otherwise the filter keeps its own default.
    if (CheckBox1->isChecked() && due.isValid()) f.MEVADE = due;
    return f;
}

debts::AccruedCollectedTexts AccruedCollectedInputs::texts() const {
    return {ComboBox1->currentText(), ComboBox2->currentText()};
}

AccruedCollectedInputs accruedCollectedInputs(QObject* filterOwner) {
    AccruedCollectedInputs in;
    in.ComboBox1 = new QComboBox;
    in.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const QString& item : debts::accruedCollectedTypes()) in.ComboBox1->addItem(item);
    in.ComboBox2 = new QComboBox;
    in.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Holds only "TÜMÜ" until a program type is chosen; nothing is connected yet, so this causes
    // no read.
    fillAccounts(in.ComboBox2, {});
    in.MaskEdit1 = dateField("MaskEdit1", filterOwner);
    in.MaskEdit2 = dateField("MaskEdit2", filterOwner);
    in.MaskEdit3 = dateField("MaskEdit3", filterOwner);
    in.MaskEdit4 = dateField("MaskEdit4", filterOwner);
    in.CheckBox1 = ui::namedCheck("CheckBox1", QStringLiteral("Yalnız Vadesi Gelenler"));
    // MEVADE also gets the filter, but only for Enter; double-click empties just the four window
    // fields.
    in.MEVADE = dateField("MEVADE", filterOwner);
    return in;
}

void fillAccounts(QComboBox* box, const std::vector<std::pair<QString, QString>>& accounts) {
    box->clear();
    // The first item's data is an empty string; filter() skips it by index anyway.
    box->addItem(QStringLiteral("TÜMÜ"), QString());
    for (const auto& [code, name] : accounts) box->addItem(code + ' ' + name, code);
    box->setCurrentIndex(0);
}

bool emptiedOnDoubleClick(const AccruedCollectedInputs& in, QObject* watched, QEvent* event) {
    // Returns true only after emptying one of the four window fields, so the double-click goes no
    // further.
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    for (QLineEdit* edit : {in.MaskEdit1, in.MaskEdit2, in.MaskEdit3, in.MaskEdit4}) {
        if (watched == edit) {
            edit->clear();
            return true;
        }
    }
    return false;
}

bool enterInDateField(const AccruedCollectedInputs& in, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // The type check above makes this event a QKeyEvent; both Return and the keypad Enter count.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // The event is only recognised here; the caller decides what Enter does.
    for (QLineEdit* edit : {in.MaskEdit1, in.MaskEdit2, in.MaskEdit3, in.MaskEdit4, in.MEVADE}) {
        if (watched == edit) return true;
    }
    return false;
}

TFRMBORCLIST2::TFRMBORCLIST2(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    // Connections come after buildWidgets, whose widgets they need, and after ComboBox2 was first
    // filled, so building reads nothing.
    connectInputs();
    applyScheme();
}

TFRMBORCLIST2::~TFRMBORCLIST2() = default;

void TFRMBORCLIST2::buildWidgets() {
    setObjectName(QStringLiteral("FRMBORCLIST2"));
    setWindowTitle(QStringLiteral("TAHAKKUK TAHSİLAT LİSTESİ"));
    in_ = accruedCollectedInputs(this);
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 2, RadioGroup1);
    SpeedButton2 = toolButton("SpeedButton2");
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    auto* inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral(" Program Türü")), 0, 0);
    inputs->addWidget(in_.ComboBox1, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral(" Gelir Türü")), 0, 2);
    inputs->addWidget(in_.ComboBox2, 0, 3);
    inputs->addWidget(new QLabel(QStringLiteral(" Tahakkuk Tarihi")), 1, 0);
    inputs->addWidget(in_.MaskEdit1, 1, 1);
    inputs->addWidget(in_.MaskEdit2, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral(" Tahsilat Tarihi")), 2, 0);
    inputs->addWidget(in_.MaskEdit3, 2, 1);
    inputs->addWidget(in_.MaskEdit4, 2, 2);
    inputs->addWidget(SpeedButton2, 2, 3, Qt::AlignLeft);
    inputs->addWidget(in_.CheckBox1, 3, 0);
    inputs->addWidget(in_.MEVADE, 3, 1);
    inputs->addWidget(orders, 4, 0, 1, 4);
    inputs->addWidget(ui::namedLabel("Label6", QStringLiteral("DİKKAT! Bu raporda tahakkuk Tarihi esas alınmıştır.")),
                      5, 0, 1, 4);

    model_ = new ListModel({QStringLiteral("Ortak Sicil"), QStringLiteral("Adı Soyadı / Ünvanı"),
                            QStringLiteral("Tahakkuk"), QStringLiteral("Tahsilat"), QStringLiteral("Gecikme"),
                            QStringLiteral("Kalan")},
                           {2, 3, 4, 5}, this);
    DBGrid1 = listView("DBGrid1", model_);
    totals_ = {ui::totalLabel("STTAHAK", 110), ui::totalLabel("STTAHSIL", 110), ui::totalLabel("STGEC", 90),
               ui::totalLabel("STKALAN", 110)};
    // The "x" button sits left of the four figures and fills them on demand.
    SpeedButton1 = toolButton("SpeedButton1", QStringLiteral("x"));

    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F8-İcmal"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(SpeedButton1);
    for (QLabel* figure : {totals_.accrued, totals_.collected, totals_.surcharge, totals_.remaining}) {
        totals->addWidget(figure);
    }
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(totals);
    ui::layOut(this, body, {BitBtn3, BitBtn2, BitBtn1});
    resize(980, 660);
}

void TFRMBORCLIST2::connectInputs() {
    const auto reread = [this] {
        if (!filling_) SORGULA();
    };
    // A program type change refills the accounts and reads once; the account, the due check box,
    // the sort and the reload button read through reread, which filling_ silences during the
    // refill.
    connect(in_.ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(in_.ComboBox2, &QComboBox::currentIndexChanged, this, reread);
    connect(in_.CheckBox1, &QCheckBox::toggled, this, reread);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, reread);
    connect(SpeedButton2, &QToolButton::clicked, this, reread);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFRMBORCLIST2::SpeedButton1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMBORCLIST2::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMBORCLIST2::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMBORCLIST2::BitBtn1Click);
    addFunctionKey(Qt::Key_F8, BitBtn3);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

bool TFRMBORCLIST2::eventFilter(QObject* watched, QEvent* event) {
    if (emptiedOnDoubleClick(in_, watched, event)) return true;
    // Enter in a date field reads the list again, also when the field was
    // emptied (a masked field that is not whole sends no returnPressed).
    if (enterInDateField(in_, watched, event)) {
        SORGULA();
        return true;
    }
    // Any other event, or one from another watched object, goes on to the base class.
    return ui::ModalScreen::eventFilter(watched, event);
}

void TFRMBORCLIST2::activate() {
    // The due date is set to today at every opening; the other fields keep what they had, and no
    // LISTEGERI or BASKIGERI check is made here.
    in_.MEVADE->setText(formatDate(programClock().today()));
    SORGULA();
}

void TFRMBORCLIST2::ComboBox1Change() {
    std::vector<std::pair<QString, QString>> accounts;
    const QString type = QString::number(std::max(0, in_.ComboBox1->currentIndex()));
    // Type "0", the first item, queries nothing and leaves only "TÜMÜ".
    if (type != QLatin1String("0")) {
        (void)guardedDb([&] {
            for (const auto& a : dispatch::revenueAccounts(session_.IBTransaction1(), type)) {
                accounts.emplace_back(a.YHKOD, a.YHADI);
            }
        });
    }
    // clear, addItem and setCurrentIndex may each emit currentIndexChanged; filling_ stops those
    // from reading, and the single SORGULA below reads once.
    filling_ = true;
    fillAccounts(in_.ComboBox2, accounts);
    filling_ = false;
    SORGULA();
}

void TFRMBORCLIST2::SORGULA() {
    // Filter and order are taken before the rows are cleared; -1 from an unchecked group becomes
    // order 0.
    const debts::AccruedCollectedFilter filter = in_.filter();
    const auto order = static_cast<debts::AccruedCollectedOrder>(std::max(0, RadioGroup1->checkedId()));
    // Cleared first, so a failed or stopped read shows an empty grid.
    rows_.clear();
    (void)guardedDb([&] {
        const print::Progress progress = ui::reportOutput().progress(this, QStringLiteral("Liste hazırlanıyor..."));
        auto read = debts::accruedCollectedRows(session_.IBTransaction1(), filter, order, progress);
        if (read) rows_ = std::move(*read);
    });
    model_->reset(static_cast<int>(rows_.size()), [this](int row, int column) {
        return cellOf(rows_[static_cast<std::size_t>(row)], column);
    });
    // The figures are reset to a default-constructed totals after every read; the real totals come
    // only from SpeedButton1Click.
    totals_.show({});
}

// Summed from the rows held, so the figures match the grid even when the inputs have changed since
// the read.
void TFRMBORCLIST2::SpeedButton1Click() { totals_.show(debts::totalsOf(rows_)); }

TFRMBORCICM2& TFRMBORCLIST2::summaryScreen() {
    return ui::keptScreen<TFRMBORCICM2>(this, "TFRMBORCICM2", [this] { return new TFRMBORCICM2(session_, this); });
}

void TFRMBORCLIST2::BitBtn3Click() {
    // Cleared so the summary's prepare reads afresh; it takes the inputs as they stand now, which
    // may differ from those of the shown rows.
    session_.run.BASKIGERI = false;
    TFRMBORCICM2& summary = summaryScreen();
    summary.prepare(in_.filter(), in_.texts());
    (void)summary.run();
}

void TFRMBORCLIST2::BitBtn2Click() {
    // The report takes the rows held with the inputs as they stand now; no flag is set, and
    // activate checks none.
    const print::Report report = debts::TQRBRCLIST2(rows_, in_.filter(), in_.texts(), ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMBORCLIST2::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
