/*
 * Lists the day's collection vouchers under filters, with the actions of an entry screen. The
 * program, payment type, date, "from this date" box and order combo make up filter(). SORGULA
 * reads dayList with that filter and fills the grid and the total. Each action takes the current
 * row through haveCollection, hands it to the base-class operations, then lists again and moves
 * back to the voucher. prepare sets buttons_ from the rights; add and change check buttons_, so
 * prepare must run before they are used.
 */
#include "desk/screens/frm_thslst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/form_kit.h"
#include "desk/control/collection_control.h"
#include "session/session.h"
#include "common/clock.h"
#include "common/datetime.h"
#include "ui/date_edit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"

namespace mrx::desk {

namespace {

// Naming the widget and returning it in one call lets each widget be created and named in a single
// expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

TFRMTHSLST::TFRMTHSLST(session::Session& session, EntryLinks links, QWidget* parent)
    : EntryScreenBase(session, std::move(links), parent) {
    buildWidgets();
}

void TFRMTHSLST::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSLST"));
    setWindowTitle(QStringLiteral("TOPLU TAHSİLAT LİSTESİ"));
    ComboBox1 = named(new QComboBox, "ComboBox1");
    // Index 0 sets no program filter; filter() uses only indexes above 0.
    ComboBox1->addItems(dayRevenueTypes());
    ComboBox2 = named(new QComboBox, "ComboBox2");
    ComboBox2->addItems(dayPaymentTypes());
    MaskEdit1 = named(new ui::TurkishDateEdit, "MaskEdit1");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Bu tarihten itibaren")), "CheckBox1");
    // The index of this combo becomes the DayOrder in filter(), so the four items must stay in
    // that order.
    RadioGroup1 = named(new QComboBox, "RadioGroup1");
    RadioGroup1->addItems({QStringLiteral("Fiş No"), QStringLiteral("Sicil No"), QStringLiteral("Adı,Soyadı"),
                           QStringLiteral("Makbuz No")});
    auto* filters = new QHBoxLayout;
    // Each caption label is placed just before its widget in the filter row.
    for (auto [caption, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Program", ComboBox1}, {"Ödeme Türü", ComboBox2}, {"Tarih", MaskEdit1}, {"Sıralama", RadioGroup1}}) {
        filters->addWidget(new QLabel(QString::fromUtf8(caption)));
        filters->addWidget(w);
    }
    filters->addWidget(CheckBox1);
    filters->addStretch();
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Sicil No"), QStringLiteral("Fiş No"), QStringLiteral("Ödeme"),
                                       QStringLiteral("Vez.No"), QStringLiteral("Mak.No"), QStringLiteral("Tarihi"),
                                       QStringLiteral("Adı Soyadı"), QStringLiteral("Kurum"), QStringLiteral("Fiş Türü"),
                                       QStringLiteral("Tutar")});
    // The total starts as "0,00" until the first SORGULA.
    STTOPTHS = named(new QLabel(QStringLiteral("0,00")), "STTOPTHS");
    STTOPTHS->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    STTOPTHS->setMinimumWidth(120);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral(" Tahsilat Toplamı")));
    totals->addWidget(STTOPTHS);

    SBEKLE = ui::namedButton("SBEKLE", QStringLiteral("Tahsilat Ekle (F2)"));
    SBDEG = ui::namedButton("SBDEG", QStringLiteral("Değiştir (F4)"));
    SBSIL = ui::namedButton("SBSIL", QStringLiteral("Sil (F10)"));
    SBBORC = ui::namedButton("SBBORC", QStringLiteral("Borç Listesi"));
    SBKONT = ui::namedButton("SBKONT", QStringLiteral("Tahsilat Kontrol"));
    SpeedButton1 = ui::namedButton("SpeedButton1", QStringLiteral("Sicil Listesi"));
    SBCIK = ui::namedButton("SBCIK", QStringLiteral("Çıkış(Esc)"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {SBEKLE, SBDEG, SBSIL, SBBORC, SBKONT, SpeedButton1}) bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(SBCIK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(bar);
    resize(1100, 640);

    // Any change of program, payment type or order lists again at once.
    for (QComboBox* box : {ComboBox1, ComboBox2, RadioGroup1}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { SORGULA(); });
    }
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { SORGULA(); });
    // The date lists again only on Enter, not on each key typed.
    connect(MaskEdit1, &QLineEdit::returnPressed, this, [this] { SORGULA(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        ListedCollection c;
        if (haveCollection(c)) openCollectionDetails(c);
    });
    auto* popup = new QMenu(this);
    // "SIL" runs the same slot as the "Sil (F10)" button.
    popup->addAction(QStringLiteral("Makbuz İptal"), this, &TFRMTHSLST::MakbuzIptalClick);
    popup->addAction(QStringLiteral("SIL"), this, &TFRMTHSLST::SBSILClick);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point comes in viewport coordinates, so it is mapped from the viewport to place
    // the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(SBEKLE, &QPushButton::clicked, this, &TFRMTHSLST::SBEKLEClick);
    connect(SBDEG, &QPushButton::clicked, this, &TFRMTHSLST::SBDEGClick);
    connect(SBSIL, &QPushButton::clicked, this, &TFRMTHSLST::SBSILClick);
    // The debt statement is handed the registry number only; the control
    // checks the vouchers of the list in its mode 1.
    connect(SBBORC, &QPushButton::clicked, this, [this] {
        ListedCollection c;
        (void)openScreen("TFRMBORCDOK", {{QStringLiteral("TEKSICNO"), haveCollection(c) ? c.TEKSICNO : 0}});
    });
    connect(SBKONT, &QPushButton::clicked, this, &TFRMTHSLST::SBKONTClick);
    // This button opens no dialog; it switches to the screen named "1".
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { switchTo("1"); });
    connect(SBCIK, &QPushButton::clicked, this, &TFRMTHSLST::SBCIKClick);
    addFunctionKey(Qt::Key_F2, SBEKLE);
    addFunctionKey(Qt::Key_F4, SBDEG);
    addFunctionKey(Qt::Key_F10, SBSIL);
    addFunctionKey(Qt::Key_Escape, SBCIK);
    applyScheme();
}

void TFRMTHSLST::prepare() {
    // The three buttons are set from the session's rights and from whether UDUR is "1".
    buttons_ = entryButtons(session_.rights, session_.definitions.UDUR == QLatin1String("1"));
    SBEKLE->setEnabled(buttons_.add);
    SBDEG->setEnabled(buttons_.change);
    SBSIL->setEnabled(buttons_.remove);
    // A date already set is kept; today is used only when the box holds no valid date.
    if (!MaskEdit1->date().isValid()) MaskEdit1->setDate(programClock().today());
    SORGULA();
}

void TFRMTHSLST::setDay(const QDate& day, bool fromDay) {
    MaskEdit1->setDate(day);
    // The blocker stops the toggle from listing once here and again on the next line, so the list
    // is read once with both values set.
    const QSignalBlocker quiet(CheckBox1);
    CheckBox1->setChecked(fromDay);
    SORGULA();
}

DayFilter TFRMTHSLST::filter() const {
    DayFilter f;
    // An invalid date falls back to today, so the filter always has a day.
    f.day = MaskEdit1->date().isValid() ? MaskEdit1->date() : programClock().today();
    f.fromDay = CheckBox1->isChecked();
    // The program filter is the index as text: index 3 gives TUR "3".
    if (ComboBox1->currentIndex() > 0) f.TUR = QString::number(ComboBox1->currentIndex());
    // The payment filter is the first character of the item's text.
    if (ComboBox2->currentIndex() > 0) f.ODTUR = ComboBox2->currentText().left(1);
    // An index of -1, when the combo has no current item, becomes 0, the first order.
    f.order = static_cast<DayOrder>(std::max(0, RadioGroup1->currentIndex()));
    return f;
}

void TFRMTHSLST::SORGULA() {
    // No rows stand under a date the list did not read.
    if (!MaskEdit1->checkDate()) {
        list_ = {};
    } else if (!ui::guarded(this, [this] {
            freshRead();
            list_ = dayList(session_.IBTransaction1(), filter());
        })) {
        list_ = {};
    }
    std::vector<QStringList> rows;
    for (const DayRow& r : list_.rows) {
        rows.push_back({QString::number(r.TEKSICNO), QString::number(r.THSFISNO), dayPaymentName(r.ODTUR),
                        QString::number(r.VEZNO), QString::number(r.MAKNO), formatDate(r.TARIH), r.ADSOY, r.KURUM,
                        dayVoucherKind(r.THSTUR), formatMoney(r.TOPTHS)});
    }
    ui::setGridRows(DBGrid1, rows);
    // The total comes from the read list, not from a sum over the grid texts.
    STTOPTHS->setText(formatMoney(list_.STTOPTHS));
}

bool TFRMTHSLST::haveCollection(ListedCollection& c) const {
    const int row = ui::gridRow(DBGrid1);
    // No current row, or one outside the list, gives false, and every caller then does nothing.
    if (row < 0 || row >= static_cast<int>(list_.rows.size())) return false;
    const DayRow& r = list_.rows[static_cast<std::size_t>(row)];
    // The day list's amount is the voucher's total.
    c = {r.TEKSICNO, 0, r.THSFISNO, r.ODTUR, r.THSTUR, r.MAKNO, r.TARIH, r.TOPTHS};
    // The second field is set to 0, and the amount is the voucher total described above.
    return true;
}

// Every row with the voucher number is made current in turn, so the last match is the one left
// selected.
void TFRMTHSLST::goTo(int thsfisno) {
    for (std::size_t i = 0; i < list_.rows.size(); ++i) {
        if (list_.rows[i].THSFISNO == thsfisno) DBGrid1->setCurrentCell(static_cast<int>(i), 0);
    }
}

void TFRMTHSLST::SBEKLEClick() {
    // Adding needs the right and a date the box can read.
    if (!buttons_.add || !MaskEdit1->checkDate()) return;
    const Chosen chosen = chooseRecord("TFRMSICARA");
    // Only a confirmed choice of a positive record number goes on.
    if (chosen.tag != 1 || chosen.TEKSICNO <= 0) return;
    // The data is read fresh before the voucher opens; if that fails, nothing opens.
    if (!ui::guarded(this, [this] { freshRead(); })) return;
    // THSFISNO 0 opens a new voucher, dated to the filter's day.
    const HandOver h{.THSTEKSICNO = chosen.TEKSICNO, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {},
                     .THSFISNO = 0, .THSTARIH = filter().day};
    openCollection(h, 0);
    SORGULA();
    // The new voucher is the record's highest on the list.
    int newest = 0;
    for (const DayRow& r : list_.rows) {
        if (r.TEKSICNO == chosen.TEKSICNO) newest = std::max(newest, r.THSFISNO);
    }
    if (newest > 0) goTo(newest);
}

void TFRMTHSLST::SBDEGClick() {
    ListedCollection c;
    if (!buttons_.change || !haveCollection(c)) return;
    HandOver h{.THSTEKSICNO = c.TEKSICNO, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {}, .THSFISNO = 0,
               .THSTARIH = filter().day};
    // The list is read again only when the change went through.
    if (!changeCollection(c, h)) return;
    SORGULA();
    // The changed voucher is selected again by its number, because its row may have moved.
    goTo(c.THSFISNO);
}

void TFRMTHSLST::SBKONTClick() {
    std::vector<int> vouchers;
    vouchers.reserve(list_.rows.size());
    // The voucher numbers are passed in list order, and the control screen opens in mode 1.
    for (const DayRow& r : list_.rows) vouchers.push_back(r.THSFISNO);
    (void)openScreen("TFRMTHSKONT", controlValues(vouchers), 1);
    // Corrections made there show in the list.
    SORGULA();
}

void TFRMTHSLST::SBSILClick() {
    ListedCollection c;
    // Checking that the button is enabled makes the popup's "SIL" follow the same right as the
    // button.
    if (SBSIL->isEnabled() && haveCollection(c)) deleteCollection(c);
}

void TFRMTHSLST::MakbuzIptalClick() {
    ListedCollection c;
    // Cancelling the receipt works on the current row, the same way as the other actions.
    if (haveCollection(c)) cancelCollection(c);
}

// The day list is read again; the desk's counter stays as stored.
void TFRMTHSLST::reReadLists() { SORGULA(); }

}  // namespace mrx::desk
