/*
 * Drives the restructuring list screen. The filter boxes and the order choice feed filter();
 * SORGULA reads the rows through the session transaction, and show() fills the grid, the count and
 * the total. The handlers work on currentRow() and check the rights HAKVER cached in buttons_.
 * After the detail screen, a delete or a cancel, they read the list again so the grid matches the
 * database. The run flag LISTEGERI is set before printing and cleared before any other screen
 * opens, so activate() keeps the filters only when coming back from its own printout. A new
 * restructuring passes a record search, a subscriber choice and a refusal check before its detail
 * screen opens.
 */
#include "restructuring/screens/frm_yaplst.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/datetime.h"
#include "restructuring/reports/list_reports.h"
#include "restructuring/screens/list_screen_kit.h"
#include "restructuring/screens/restructuring_screens.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/coded_combo.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::restructuring {

namespace {

constexpr const char* kRestructuringRight = "218";
constexpr const char* kDeleteQuestion = "DİKKAT!  Bu Yapılandırma İşlemi Silinecektir. Onaylıyormusunuz";
constexpr const char* kCancelQuestion = "DİKKAT!  Bu Yapılandırma İşlemi İptal Edilecektir. Onaylıyormusunuz";
constexpr const char* kChooseSubscriber = "Yapılandırma yapılacak Abone No";
constexpr const char* kNotOfRecord = "DİKKAT! Seçilen Abone No bu sicile ait değil..";

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// When applicableRights finds nothing, the empty brace-init keeps every ListButtons default of
// true, so all buttons stay open. Otherwise each flag is copied from the right found. The second
// argument is true only when UDUR is exactly "1".
ListButtons listButtons(const session::Session& session) {
    const auto r = session::applicableRights(session.rights, session.definitions.UDUR == QLatin1String("1"),
                                             QLatin1String(kRestructuringRight));
    if (!r) return {};
    return {r->mayAdd(), r->mayChange(), r->mayDelete()};
}

// Order matters: connectKeys uses the widget pointers that buildWidgets assigns, so swapping these
// two calls would connect null pointers.
TFRMYAPLST::TFRMYAPLST(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    connectKeys();
    applyScheme();
}

void TFRMYAPLST::buildWidgets() {
    setObjectName(QStringLiteral("FRMYAPLST"));
    setWindowTitle(QStringLiteral("6552 BORÇ  YAPILANDIRMA LİSTESİ"));
    ComboBox2 = ui::namedCombo("ComboBox2");
    ComboBox2->addItems(programTypeItems());
    ComboBox1 = ui::namedCombo("ComboBox1");
    // Items are added in instalmentItems() order, so a box index is also an index into that list;
    // filter() relies on this to read TSAY.
    for (const InstalmentItem& item : instalmentItems()) ComboBox1->addItem(QString::fromUtf8(item.text));
    RBYFISNO = new QRadioButton(QStringLiteral("İşlem No"));
    RBYFISNO->setObjectName(QStringLiteral("RBYFISNO"));
    // Checked at start, so the first read is ordered by YFISNO.
    RBYFISNO->setChecked(true);
    RBMUKNO = new QRadioButton(QStringLiteral("Mükellef No"));
    RBMUKNO->setObjectName(QStringLiteral("RBMUKNO"));
    auto* order = new QGroupBox(QStringLiteral("Sıralama"));
    order->setObjectName(QStringLiteral("RadioGroup1"));
    auto* orderRow = new QHBoxLayout(order);
    orderRow->addWidget(RBYFISNO);
    orderRow->addWidget(RBMUKNO);
    auto* filters = new QHBoxLayout;
    filters->addWidget(captioned(QStringLiteral("Prgram Bölümü"), ComboBox2));
    filters->addWidget(captioned(QStringLiteral("Taksit Sayısı"), ComboBox1));
    filters->addWidget(order);
    filters->addStretch(1);

    // The column order must match the QStringList built per row in show().
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Program"), QStringLiteral("Sicil No"),
                                       QStringLiteral("İşlem No"), QStringLiteral("İşlem Tarihi"),
                                       QStringLiteral("Mükellef No"), QStringLiteral("Adı Soyadı"),
                                       QStringLiteral("Taksit Sayısı"), QStringLiteral("Borç Toplamı")});
    LSAY = ui::namedLabel("LSAY", QStringLiteral("0"));
    STTOPLAM = ui::totalLabel("STTOPLAM", 120);
    auto* body = new QVBoxLayout;
    body->addLayout(filters);
    body->addWidget(DBGrid1, 1);
    body->addLayout(countAndTotal(LSAY, {STTOPLAM}));

    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F3-Ara"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F2-Yeni Yapılandırma"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("F4-Değiştir"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("F10-Sil"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("Yapılandırma İptali"));
    BitBtn7 = ui::namedButton("BitBtn7", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn8 = ui::namedButton("BitBtn8", QStringLiteral("F8-Diğer Yapılandırmalar"));
    BitBtn6 = ui::namedButton("BitBtn6", QStringLiteral("ESC-Çıkış"));
    ui::layOut(this, body, {BitBtn5, BitBtn2, BitBtn1, BitBtn4, BitBtn3, BitBtn7, BitBtn8, BitBtn6});
    resize(1100, 620);
}

// Every filter change reads the list again at once, and a double-click on the grid acts like F4.
// The cancel button gets an empty key, so it is reached only by clicking.
void TFRMYAPLST::connectKeys() {
    connect(ComboBox2, &QComboBox::activated, this, [this] { SORGULA(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { SORGULA(); });
    connect(RBYFISNO, &QRadioButton::clicked, this, [this] { SORGULA(); });
    connect(RBMUKNO, &QRadioButton::clicked, this, [this] { SORGULA(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
    bindButtons(*this, {{BitBtn5, Qt::Key_F3, [this] { BitBtn5Click(); }},
                        {BitBtn2, Qt::Key_F2, [this] { BitBtn2Click(); }},
                        {BitBtn1, Qt::Key_F4, [this] { BitBtn1Click(); }},
                        {BitBtn4, Qt::Key_F10, [this] { BitBtn4Click(); }},
                        {BitBtn3, {}, [this] { BitBtn3Click(); }},
                        {BitBtn7, Qt::Key_F7, [this] { BitBtn7Click(); }},
                        {BitBtn8, Qt::Key_F8, [this] { BitBtn8Click(); }},
                        {BitBtn6, Qt::Key_Escape, [this] { BitBtn6Click(); }}});
}

void TFRMYAPLST::activate() {
    HAKVER();
    // LISTEGERI is set only by BitBtn7Click, so a return from printing keeps the filters, rows and
    // selection. HAKVER still ran first, so the rights are fresh either way.
    if (session_.run.LISTEGERI) return;
    ComboBox2->setCurrentIndex(0);
    ComboBox1->setCurrentIndex(0);
    SORGULA();
    DBGrid1->setFocus();
}

// The cancel button shares the delete right. The handlers test buttons_ again themselves instead
// of relying on the disabled state.
void TFRMYAPLST::HAKVER() {
    buttons_ = listButtons(session_);
    BitBtn2->setEnabled(buttons_.add);
    BitBtn1->setEnabled(buttons_.change);
    BitBtn4->setEnabled(buttons_.remove);
    BitBtn3->setEnabled(buttons_.remove);
}

// The box index becomes the type code as text, e.g. the third item gives "2". No selection (-1) is
// clamped to "0", which BitBtn2Click refuses as no type chosen.
QString TFRMYAPLST::chosenType() const { return QString::number(std::max(0, ComboBox2->currentIndex())); }

ListFilter TFRMYAPLST::filter() const {
    const int i = ComboBox1->currentIndex();
    const auto& items = instalmentItems();
    // An index outside instalmentItems() gives an instalment count of 0. The order comes from
    // whichever radio button is checked.
    return {chosenType(), i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)].TSAY : 0,
            RBMUKNO->isChecked() ? ListOrder::MUKNO : ListOrder::YFISNO};
}

void TFRMYAPLST::SORGULA() {
    const ListRow* was = currentRow();
    // The YFISNO is copied before list_ is reset, because `was` points into list_.rows and dangles
    // after the reset.
    const int yfisno = was ? was->YFISNO : 0;
    list_ = {};
    // A failed read leaves the list empty, so no rows from the previous read stay on screen.
    if (!guardedDb([&] { list_ = restructuring::SORGULA(session_.IBTransaction1(), filter()); })) list_ = {};
    // The previously selected restructuring is selected again; a negative row, when it is no
    // longer listed, is clamped to the first row.
    show(std::max(0, rowOfRestructuring(list_.rows, yfisno)));
}

void TFRMYAPLST::show(int current) {
    std::vector<QStringList> rows;
    rows.reserve(list_.rows.size());
    for (const ListRow& r : list_.rows) {
        rows.push_back({programTypeText(r.TUR), QString::number(r.TEKSICNO), QString::number(r.YFISNO),
                        formatDate(r.TARIH), QString::number(r.MUKNO), r.BILGI, QString::number(r.TSAY),
                        formatMoney(r.TUTAR)});
    }
    ui::setGridRows(DBGrid1, rows, current);
    // The count and the total come from the read result, not from the rows shown.
    LSAY->setText(QString::number(list_.LSAY));
    STTOPLAM->setText(formatMoney(list_.STTOPLAM));
}

// The pointer goes into list_.rows and is valid only until the next SORGULA replaces list_. It is
// null when there is no current row or the grid row lies past the list.
const ListRow* TFRMYAPLST::currentRow() const {
    const int row = ui::gridRow(DBGrid1);
    return row >= 0 && row < static_cast<int>(list_.rows.size()) ? &list_.rows[static_cast<std::size_t>(row)]
                                                                 : nullptr;
}

void TFRMYAPLST::goTo(int row) {
    // Out-of-range rows, such as a -1 from rowOfRestructuring, are ignored and the selection stays
    // where it was.
    if (row >= 0 && row < DBGrid1->rowCount()) DBGrid1->setCurrentCell(row, 0);
}

std::optional<int> TFRMYAPLST::openScreen(const char* name, const QVariantMap& values, QVariantMap* answer) {
    return ui::openFrom(this, screens_, QLatin1String(name),
                        {.session = session_, .tag = 0, .values = values, .screens = nullptr, .answer = answer});
}

// Only a tag of 1 with a positive TEKSICNO counts as a choice. A cancelled search or a missing
// key, which toInt turns into 0, gives nothing.
std::optional<int> TFRMYAPLST::searchRecord() {
    QVariantMap answer;
    const std::optional<int> tag = openScreen("TFRMSICARA", {}, &answer);
    const int teksicno = answer.value(QStringLiteral("TEKSICNO")).toInt();
    if (tag.value_or(0) != 1 || teksicno <= 0) return std::nullopt;
    return teksicno;
}

void TFRMYAPLST::BitBtn5Click() {
    const std::optional<int> chosen = searchRecord();
    if (!chosen) return;
    // The short search hands back the taxpayer number it was asked for.
    const bool byMUKNO = session_.settings.ARATUR == QLatin1String("K");
    // byMUKNO tells rowOfSearch which column to match the chosen number against.
    const int row = rowOfSearch(list_.rows, *chosen, byMUKNO);
    if (row < 0) {
        ui::messages().show(this, text(kNotInFilter));
        return;
    }
    goTo(row);
}

// A failed read returns nothing. No numbers gives a message; a single number is taken without
// asking. With several, the operator types one, and the first is prefilled. E.g. numbers 12 and 15
// prompt "(12, 15):" with 12, and typing 14 is refused with kNotOfRecord. Non-numeric text becomes
// 0 through toInt.
std::optional<int> TFRMYAPLST::chooseSubscriber(const QString& tur, int teksicno) {
    std::vector<int> numbers;
    if (!guardedDb([&] { numbers = subscribersOf(session_.IBDATABASE(), tur, teksicno); })) return {};
    if (numbers.empty()) {
        ui::messages().show(this, text(kNothingToRestructure));
        return std::nullopt;
    }
    if (numbers.size() == 1) return numbers.front();
    QStringList offered;
    for (int n : numbers) offered << QString::number(n);
    const std::optional<QString> typed =
        ui::messages().input(this, windowTitle(), text(kChooseSubscriber) + " (" + offered.join(", ") + "):",
                             offered.front());
    if (!typed) return std::nullopt;
    const int n = typed->trimmed().toInt();
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
        ui::messages().show(this, text(kNotOfRecord));
        return std::nullopt;
    }
    return n;
}

// The steps run in this order: type chosen, record searched, subscriber chosen, database refusal
// checked. Any step that fails or is cancelled stops before the detail screen opens. A non-empty
// refusal text is shown as is.
void TFRMYAPLST::BitBtn2Click() {
    if (!buttons_.add) return;
    const QString tur = chosenType();
    if (tur == QLatin1String("0")) {
        ui::messages().show(this, text(kChooseType));
        return;
    }
    const std::optional<int> teksicno = searchRecord();
    if (!teksicno) return;
    const std::optional<int> mukno = chooseSubscriber(tur, *teksicno);
    if (!mukno) return;
    QString refusal;
    if (!guardedDb([&] { refusal = startRefusal(session_.IBDATABASE(), tur, *teksicno, *mukno); })) return;
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return;
    }
    // Cleared so that a later activate() is not taken for a return from printing. The detail
    // screen opens in new mode with YFISNO 0.
    session_.run.LISTEGERI = false;
    (void)openScreen("TFRMYAPDET", {{QStringLiteral("TUR"), tur},
                                    {QStringLiteral("TEKSICNO"), *teksicno},
                                    {QStringLiteral("MUKNO"), *mukno},
                                    {QStringLiteral("YFISNO"), 0},
                                    {QStringLiteral("MODE"), QStringLiteral("new")}});
    SORGULA();
}

void TFRMYAPLST::BitBtn1Click() {
    const ListRow* r = currentRow();
    if (!buttons_.change || !r) return;
    // Copied before the screen opens, because SORGULA replaces list_ and leaves `r` dangling.
    // After the reread, goTo selects the same restructuring again.
    const int yfisno = r->YFISNO;
    session_.run.LISTEGERI = false;
    (void)openScreen("TFRMYAPDET", {{QStringLiteral("TUR"), r->TUR},
                                    {QStringLiteral("TEKSICNO"), r->TEKSICNO},
                                    {QStringLiteral("MUKNO"), r->MUKNO},
                                    {QStringLiteral("YFISNO"), yfisno},
                                    {QStringLiteral("MODE"), QStringLiteral("view")}});
    SORGULA();
    goTo(rowOfRestructuring(list_.rows, yfisno));
}

RestructuringKey TFRMYAPLST::keyOf(const ListRow& r) { return {r.TUR, r.TEKSICNO, r.MUKNO, r.YFISNO}; }

void TFRMYAPLST::BitBtn4Click() {
    const ListRow* listed = currentRow();
    if (!buttons_.remove || !listed) return;
    // The row is copied by value so keyOf and BILGI stay usable across the question and the
    // database step. An empty string from undoStep means success; any other text is shown. The
    // list is read again in either case.
    const ListRow r = *listed;
    if (!ui::messages().ask(this, text(kDeleteQuestion))) return;
    const QString failure = undoStep([&] { deleteRestructuring(session_.IBDATABASE(), keyOf(r), actorOf(session_), r.BILGI); },
                                     text(kDeleteFailed));
    if (!failure.isEmpty()) ui::messages().show(this, failure);
    SORGULA();
}

void TFRMYAPLST::BitBtn3Click() {
    const ListRow* listed = currentRow();
    if (!buttons_.remove || !listed) return;
    const ListRow r = *listed;
    // The paid amount is read first, inside its own undoStep. If that read fails, the operator is
    // never asked. After the confirmation, the notice with the paid amount is shown before the
    // cancellation runs. The final message is either the success text or the failure text, and the
    // list is read again after both.
    Money paid;
    QString failure = undoStep([&] { paid = cancellationPaid(session_.IBDATABASE(), keyOf(r)); },
                               text(kCancelFailed));
    if (!failure.isEmpty()) {
        ui::messages().show(this, failure);
        return;
    }
    if (!ui::messages().ask(this, text(kCancelQuestion))) return;
    ui::messages().show(this, cancellationNotice(paid));
    failure = undoStep([&] { (void)cancelRestructuring(session_.IBDATABASE(), keyOf(r), actorOf(session_), r.BILGI); },
                       text(kCancelFailed));
    ui::messages().show(this, failure.isEmpty() ? text(kCancelDone) : failure);
    SORGULA();
}

void TFRMYAPLST::BitBtn7Click() {
    // Set so that activate(), when the report closes, keeps the current filters and rows. The
    // report is built from the list already in memory.
    session_.run.LISTEGERI = true;
    ui::showReport(this, TQRYAPLST1(list_, chosenType(), ui::reportFrame(session_)), session_.definitions.ONIZ);
}

void TFRMYAPLST::BitBtn8Click() {
    // The rights check runs before anything else. LISTEGERI is cleared before the marked list
    // opens, and this list is not read again afterwards.
    if (!session::mayEnterMarkedRestructurings(session_.rights)) {
        ui::messages().show(this, QString::fromUtf8(session::kNoEntryMessage));
        return;
    }
    session_.run.LISTEGERI = false;
    (void)openScreen("TFRMYAPLSTX", {});
}

// Exit closes the screen with tag 0.
void TFRMYAPLST::BitBtn6Click() { closeWith(0); }

}  // namespace mrx::restructuring
