/*
 * Lists refunds chosen by date, payment type, desk, user and order, lets the operator delete one,
 * and prints the list. Every input change funnels into SORGULA(), which turns the widgets into a
 * RefundFilter through filter(), reads list_ and refills the grid and total. The filling_ flag
 * stops choice-list refills from triggering a read for each item. activate() must run when the
 * screen opens: it refills the desk and user lists, then calls RG2Click(), which sets the date
 * fields and queries at once for a daily report. Deletion and printing both work on the rows
 * already held in list_.
 */
#include "reports/screens/frm_iadlist1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/datetime.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/lists/refund_list_report.h"
#include "reports/screens/list_inputs.h"
#include "session/audit_after_commit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

using dispatch::ReportType;
using lists::RefundRow;

// filter() treats any RG2 id of 0 or less as the daily report and any other id as a date range.
const char* const kReportTypes[] = {"Günlük", "Tarih Arası"};
// filter() maps RadioGroup1 id 1 to voucher order and every other id, including -1 when nothing is
// checked, to subscriber order.
const char* const kOrders[] = {"Abone No", "Fiş Numarası"};
// Index 0 means no payment-type filter; for the others filter() sends the first letter, e.g.
// "Nakit" becomes "N".
const char* const kPaymentTypes[] = {"TÜMÜ", "Nakit", "Mahsup"};

// Nine cells in the order of DBGrid1's headers.
QStringList gridRow(const RefundRow& r) {
    return {QString::number(r.TEKSICNO), QString::number(r.MUKNO),    r.BILGI(),
            QString::number(r.ODENO),    QString::number(r.THSFISNO), dispatch::paymentText(r.ODETUR),
            QString::number(r.VEZNO),    formatDate(r.TARIH),         formatMoney(r.TUTAR)};
}

}  // namespace

TFRMIADLIST1::TFRMIADLIST1(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    // Inputs are connected only after buildWidgets() has created every widget they refer to;
    // applyScheme runs last.
    buildWidgets();
    connectInputs();
    applyScheme();
}

void TFRMIADLIST1::buildWidgets() {
    setObjectName(QStringLiteral("FRMIADLIST1"));
    setWindowTitle(QStringLiteral("İADE LİSTESİ"));
    QGroupBox* types = nullptr;
    // The group box holding the report-type buttons is needed only for the layout, so it stays a
    // local while RG2 is kept for filter().
    std::tie(RG2, types, Label3, Label4, MaskEdit1, MaskEdit2, CheckBox1) = rangeInputs(this, kReportTypes, 2);
    ComboBox1 = namedCombo("ComboBox1", kPaymentTypes, 3);
    ComboBox2 = namedCombo("ComboBox2", nullptr, 0);
    ComboBox3 = namedCombo("ComboBox3", nullptr, 0);
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QGroupBox* orders = radioBox(QStringLiteral("Sıralama"), kOrders, 2, RadioGroup1);

    auto* inputs = new QGridLayout;
    inputs->addWidget(types, 0, 0, 1, 2);
    inputs->addWidget(orders, 0, 2, 1, 2);
    inputs->addWidget(Label3, 1, 0);
    inputs->addWidget(MaskEdit1, 1, 1);
    inputs->addWidget(Label4, 1, 2);
    inputs->addWidget(MaskEdit2, 1, 3);
    inputs->addWidget(CheckBox1, 2, 0);
    inputs->addWidget(new QLabel(QStringLiteral(" Türü")), 3, 0);
    inputs->addWidget(ComboBox1, 3, 1);
    inputs->addWidget(new QLabel(QStringLiteral(" Vezne")), 3, 2);
    inputs->addWidget(ComboBox2, 3, 3);
    inputs->addWidget(new QLabel(QStringLiteral(" Kullanıcı")), 4, 0);
    inputs->addWidget(ComboBox3, 4, 1);

    QLabel* title = ui::namedLabel("Panel1", QStringLiteral("TAHSİLAT RAPORU"));
    title->setAlignment(Qt::AlignCenter);
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Ortak Sicil No"), QStringLiteral("Abone No"),
                                       QStringLiteral("Adı ve Soyadı"), QStringLiteral("İade Fiş No"),
                                       QStringLiteral("Ths. Fiş No"), QStringLiteral("Ödeme Türü"),
                                       QStringLiteral("Vz. No"), QStringLiteral("Tarih"), QStringLiteral("Tutar")});
    // The menu is parented to the screen so it lives as long as the screen; the handler maps the
    // click position from the viewport to global coordinates.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    IadeSil1 = popup->addAction(QStringLiteral("İade Sil"), this, &TFRMIADLIST1::IadeSilClick);
    IadeSil1->setObjectName(QStringLiteral("IadeSil1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    STTOPTHS = ui::totalLabel("STTOPTHS", 120);
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7- Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(title);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTOPTHS}));
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    resize(1000, 640);
}

void TFRMIADLIST1::connectInputs() {
    connect(RG2, &QButtonGroup::idClicked, this, [this] { RG2Click(); });
    // Shared by every filter input so that changes made while filling_ is set do not start a read.
    const auto reread = [this] {
        if (!filling_) SORGULA();
    };
    connect(CheckBox1, &QCheckBox::toggled, this, reread);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        connect(box, &QComboBox::currentIndexChanged, this, reread);
    }
    connect(RadioGroup1, &QButtonGroup::idClicked, this, reread);
    // In daily mode one date is enough, so Return queries at once; in range mode it moves on to
    // the end date, whose own Return queries.
    connect(MaskEdit1, &QLineEdit::returnPressed, this, [this] {
        if (RG2->checkedId() <= 0) {
            SORGULA();
        } else {
            MaskEdit2->setFocus();
        }
    });
    connect(MaskEdit2, &QLineEdit::returnPressed, this, reread);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMIADLIST1::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMIADLIST1::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
}

void TFRMIADLIST1::activate() {
    // Coming back from this screen's own printout keeps the list and inputs as they were.
    if (session_.run.LISTEGERI) return;
    // The desk and user lists fire index changes while being refilled; filling_ stops each one
    // from rereading.
    filling_ = true;
    refillDesksAndUsers(*this, session_.IBTransaction1(), ComboBox2, ComboBox3);
    filling_ = false;
    // Called directly so the date fields are set and, for a daily report, the first query runs.
    RG2Click();
}

void TFRMIADLIST1::RG2Click() {
    // Any id of 0 or less, including -1 when no button is checked, counts as daily.
    const bool daily = RG2->checkedId() <= 0;
    showRangeFields(MaskEdit1, MaskEdit2, Label4, daily, true);
    Label3->setText(daily ? QStringLiteral("Tarih") : QStringLiteral("Başlangıç Tarihi"));
    Label4->setText(daily ? QString() : QStringLiteral("Bitiş Tarihi"));
    if (daily) {
        // A daily report defaults to today and queries immediately; a range starts with both dates
        // empty and waits for the operator.
        MaskEdit1->setText(formatDate(programClock().today()));
    } else {
        MaskEdit1->clear();
        MaskEdit2->clear();
    }
    CheckBox1->setVisible(daily);
    MaskEdit1->setFocus();
    if (daily) SORGULA();
}

lists::RefundFilter TFRMIADLIST1::filter() const {
    lists::RefundFilter f;
    dispatch::Selection& s = f.selection;
    s.type = RG2->checkedId() <= 0 ? ReportType::Daily : ReportType::DateRange;
    readRange(s, MaskEdit1, MaskEdit2);
    // The later-refunds box counts only for a daily report, even if it was left checked before
    // switching to a range.
    s.laterToo = s.type == ReportType::Daily && CheckBox1->isChecked();
    s.paymentType = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText().left(1) : QString();
    // Index 0 of the desk and user lists sends -1; other entries send the id stored as item data.
    s.desk = ComboBox2->currentIndex() > 0 ? ComboBox2->currentData().toInt() : -1;
    s.user = ComboBox3->currentIndex() > 0 ? ComboBox3->currentData().toInt() : -1;
    // The year comes from the settings text; a non-numeric value becomes 0 through toInt.
    s.year = session_.settings.YIL.toInt();
    f.order = RadioGroup1->checkedId() == 1 ? lists::RefundOrder::Voucher : lists::RefundOrder::Subscriber;
    return f;
}

void TFRMIADLIST1::SORGULA() {
    const lists::RefundFilter f = filter();
    // Cleared first so a failed read leaves an empty list and total rather than the previous
    // results.
    list_ = {};
    (void)guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        // The transaction is started only when it is not already active, so repeated queries reuse
        // it.
        if (!tr.active()) tr.start();
        list_ = lists::readRefunds(tr, f);
    });
    std::vector<QStringList> texts;
    texts.reserve(list_.rows.size());
    for (const RefundRow& r : list_.rows) texts.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, texts);
    STTOPTHS->setText(formatMoney(list_.STTOPTHS));
}

bool TFRMIADLIST1::mayDelete() const {
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                                  QString::fromLatin1(lists::kRefundDeletionRight));
    // With no applicable right, deletion is allowed; otherwise the right's own mayDelete()
    // decides.
    return !rights || rights->mayDelete();
}

void TFRMIADLIST1::IadeSilClick() {
    const int at = ui::gridRow(DBGrid1);
    // The grid row is matched to list_ by index, so a missing or out-of-range highlight does
    // nothing.
    if (at < 0 || at >= static_cast<int>(list_.rows.size())) return;
    if (!ui::messages().ask(this, QString::fromUtf8(lists::kConfirmRefundDeletion))) return;
    // A copy keeps the row's values for the audit that follows the delete call.
    const RefundRow row = list_.rows[static_cast<std::size_t>(at)];
    lists::RefundDeletion done;
    (void)guardedDb([&] { done = lists::deleteRefund(session_.IBTransaction1(), row, mayDelete()); });
    if (done.deleted) {
        // The audit is written only for a deletion that took place; any non-empty text it returns
        // is shown to the operator.
        const QString trouble = session::auditAfterCommit(session_, lists::refundAudit(row));
        if (!trouble.isEmpty()) ui::messages().show(this, trouble);
    } else if (!done.message.isEmpty()) {
        ui::messages().show(this, done.message);
    }
    // The list is reread after every attempt, deleted or not, so the grid reflects the database.
    SORGULA();
}

void TFRMIADLIST1::BitBtn2Click() {
    // The filter only supplies the report's headings; the rows printed are those already in list_,
    // not a fresh read.
    const lists::RefundFilter f = filter();
    const QString desk = ComboBox2->currentIndex() > 0 ? ComboBox2->currentText() : QStringLiteral("TÜMÜ");
    // The end-date heading is empty for a daily report.
    const QString last = f.selection.type == ReportType::DateRange ? formatDate(f.selection.date2) : QString();
    // Set before the preview so that activate(), when the screen becomes active again, leaves the
    // list alone.
    session_.run.LISTEGERI = true;
    const print::Report report =
        lists::TQRIADLIST(list_, {desk, formatDate(f.selection.date1), last}, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMIADLIST1::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports
