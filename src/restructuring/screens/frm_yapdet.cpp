/*
 * The restructuring detail screen. prepare loads the taxpayer panel and a RestructuringWork in the
 * session's transaction, from either the open debts (new mode) or a saved restructuring's archive
 * (view mode), then fills the grid, the totals and the instalment block. Changing the instalment
 * item recomputes the amounts from the grid's new total, and the date edits are tidied when focus
 * leaves them. F5 saves through KAYITISLEMI and closes with 1. F6 empties the work area, commits
 * and closes with 0. F7 previews the voucher, and F8 opens the payment table screen with the
 * plan's figures.
 */
#include "restructuring/screens/frm_yapdet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

#include "common/clock.h"
#include "desk/debts/collection_work.h"
#include "restructuring/plan/restructuring_save.h"
#include "restructuring/reports/restructuring_reports.h"
#include "restructuring/screens/restructuring_screens.h"
#include "session/accounts.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::restructuring {

namespace {

// The cells follow QRTHK's headers: accrual number, due date, description, then the five amounts.
QStringList gridRow(const PlanRow& r) {
    return {QString::number(r.THKFISNO), formatDate(r.VTAR),      r.ACIK,
            formatMoney(r.ANABORC()),    formatMoney(r.GEC),      formatMoney(r.TOPLAM()),
            formatMoney(r.FARK()),       formatMoney(r.YTUTAR)};
}

// What a saved restructuring says: its number, its accrual and its instalments.
QString savedText(const SaveResult& saved) {
    // The instalment count shown is the number of due dates the save produced.
    return QStringLiteral("Yapılandırma kaydedildi. Yapılandırma No: %1, Tahakkuk Fiş No: %2, Tutar: %3, %4 Taksit.")
        .arg(saved.YFISNO)
        .arg(saved.THKFISNO)
        .arg(formatMoney(saved.TUTAR))
        .arg(saved.dueDates.size());
}

// A named edit capped at `width` pixels, used for the short day, month and year fields.
QLineEdit* shortEdit(const char* name, int width) {
    QLineEdit* edit = ui::namedEdit(name);
    edit->setMaximumWidth(width);
    return edit;
}

}  // namespace

TFRMYAPDET::TFRMYAPDET(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    applyScheme();
}

TFRMYAPDET::~TFRMYAPDET() = default;

QWidget* TFRMYAPDET::buildPanel() {
    auto* box = new QGroupBox(QStringLiteral("MÜKELLEF  BİLGİLERİ"));
    auto* grid = new QGridLayout(box);
    // Each label pointer is assigned and named here. Labels and captions pair by index, so both
    // arrays must keep the same order and length.
    const std::pair<QLabel**, const char*> labels[] = {
        {&STADI, "STADI"}, {&STSICNO, "STSICNO"}, {&STBABA, "STBABA"}, {&STTCK, "STTCK"}, {&STMAH, "STMAH"},
        {&STCAD, "STCAD"}, {&STAPT, "STAPT"},     {&STKAPI, "STKAPI"}, {&STDAIRE, "STDAIRE"}};
    const char* captions[] = {"Adı Soyadı", "Sicil No", "Baba Adı", "T.C. Kimlik No", "Mahalle",
                              "Cadde/Sokak", "Bina",     "Kapı No",  "Daire No"};
    int i = 0;
    for (const auto& [label, name] : labels) {
        *label = ui::namedLabel(name);
        // Three fields per row, each taking a caption column and a value column. For example, item
        // 4 ("Mahalle") lands in row 1, columns 2 and 3.
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i])), i / 3, (i % 3) * 2);
        grid->addWidget(*label, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    return box;
}

QWidget* TFRMYAPDET::buildInstalments() {
    auto* box = new QGroupBox(QStringLiteral("TAKSİT BİLGİLERİ"));
    auto* form = new QGridLayout(box);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Items are added in the order of instalmentChoices(), so the combo's index doubles as that
    // list's index, which choice() and the save rely on.
    for (const InstalmentChoice& c : instalmentChoices()) ComboBox1->addItem(c.text);
    // Starts at "0"; ComboBox1Change replaces it with the chosen item's multiplier text.
    STCARPAN = ui::namedLabel("STCARPAN", QStringLiteral("0"));
    EDGUN = shortEdit("EDGUN", 40);
    EDAY = shortEdit("EDAY", 40);
    EDYIL = shortEdit("EDYIL", 60);
    STPESIN = ui::totalLabel("STPESIN", 110);
    STARTIS = ui::totalLabel("STARTIS", 110);
    STTAKTOP = ui::totalLabel("STTAKTOP", 110);
    STTAKTUT = ui::totalLabel("STTAKTUT", 110);
    const std::pair<const char*, QWidget*> cells[] = {
        {"Taksit", ComboBox1},  {"Çarpanı", STCARPAN},          {"Öd.Günü", EDGUN},
        {"İlk Ay", EDAY},       {"Yıl", EDYIL},                 {"Peşin Ödeme T.", STPESIN},
        {"Artış Tutarı", STARTIS}, {"Toplam Tutar", STTAKTOP},  {"Taksit Tutarı", STTAKTUT}};
    int i = 0;
    for (const auto& [caption, widget] : cells) {
        // Five cells per row. For example, item 7 ("Toplam Tutar") goes to row 1, columns 4 and 5.
        form->addWidget(new QLabel(QString::fromUtf8(caption)), i / 5, (i % 5) * 2);
        form->addWidget(widget, i / 5, (i % 5) * 2 + 1);
        ++i;
    }
    return box;
}

void TFRMYAPDET::buildWidgets() {
    setObjectName(QStringLiteral("FRMYAPDET"));
    setWindowTitle(QStringLiteral("YAPILANDIRMA  İŞLEMLERİ"));
    EFISNO = ui::namedEdit("EFISNO");
    ETAR = ui::namedEdit("ETAR");
    EDUZ = ui::namedEdit("EDUZ");
    // The number and date are filled by prepare, never typed. "Düzenleyen" stays editable, and its
    // text goes into the save and the printouts.
    for (QLineEdit* e : {EFISNO, ETAR}) e->setReadOnly(true);
    auto* top = new QHBoxLayout;
    for (const auto& [caption, edit] : {std::pair{"İşlem No", EFISNO}, {"İşlem Tarihi", ETAR}, {"Düzenleyen", EDUZ}}) {
        top->addWidget(new QLabel(QString::fromUtf8(caption)));
        top->addWidget(edit);
    }
    QRTHK = ui::makeGrid("QRTHK", {QStringLiteral("Thk. No"), QStringLiteral("Vade Tarihi"), QStringLiteral("Açıklama"),
                                   QStringLiteral("Ana Borç "), QStringLiteral("Gec.Tut"), QStringLiteral("Toplam Borç"),
                                   QStringLiteral("Tefe/Tüfe"), QStringLiteral("Yeni Tutar")});
    // The description takes the room the amounts leave.
    QRTHK->horizontalHeader()->setStretchLastSection(false);
    QRTHK->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    STANA = ui::totalLabel("STANA", 100);
    STGEC = ui::totalLabel("STGEC", 100);
    STTOPLAM = ui::totalLabel("STTOPLAM", 100);
    STFARK = ui::totalLabel("STFARK", 100);
    STYENI = ui::totalLabel("STYENI", 100);

    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F5-Kayıt"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("F6-Vazgeç"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("F8-Ödeme Tablosu"));
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(buildPanel());
    body->addWidget(QRTHK, 1);
    // The five totals under their columns.
    auto* footer = new ui::GridFooter(QRTHK);
    footer->setObjectName(QStringLiteral("PlanTotals"));
    const std::pair<QLabel*, const char*> totals[] = {
        {STANA, "Ana Borç"}, {STGEC, "Gecikme"}, {STTOPLAM, "Toplam Borç"}, {STFARK, "Tefe/Tüfe"}, {STYENI, "Yeni Tutar"}};
    // Footer values start under column 3, the first amount column of QRTHK, and take one column
    // each through column 7 ("Yeni Tutar").
    int column = 3;
    for (const auto& [value, caption] : totals) {
        value->setMinimumWidth(0);  // as wide as its column
        footer->place(column++, new QLabel(QString::fromUtf8(caption)), value);
    }
    body->addWidget(footer);
    body->addWidget(buildInstalments());
    ui::layOut(this, body, {BitBtn2, BitBtn1, BitBtn3, BitBtn4});
    resize(1000, 640);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFRMYAPDET::ComboBox1Change);
    // Each date part is replaced by its tidied form when focus leaves its edit.
    tidyOnLeaving(EDGUN, [this] { EDGUNExit(); });
    tidyOnLeaving(EDAY, [this] { EDAYExit(); });
    tidyOnLeaving(EDYIL, [this] { EDYILExit(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMYAPDET::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMYAPDET::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMYAPDET::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFRMYAPDET::BitBtn4Click);
    addFunctionKey(Qt::Key_F5, BitBtn2);
    addFunctionKey(Qt::Key_F6, BitBtn1);
    addFunctionKey(Qt::Key_F7, BitBtn3);
    addFunctionKey(Qt::Key_F8, BitBtn4);
}

// Returns false when the database work fails. In that case the panel, grid and instalment widgets
// keep their previous contents.
bool TFRMYAPDET::prepare(const RestructuringKey& key, bool viewMode) {
    viewMode_ = viewMode;
    // The previous work is dropped before the new one is built, so a failed load leaves work_
    // empty and the buttons that need it do nothing.
    work_.reset();
    // One clock reading serves the surcharge rows (its date and time) and, in new mode, the
    // screen's date.
    const QDateTime now = programClock().now();
    std::optional<SavedRestructuring> saved;
    // All reads run in the session's IBTransaction1. The save and the leave later use the same
    // transaction, and the work keeps a reference to it.
    const bool loaded = guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        panel_ = SICOKUYAZ(tr, key.TEKSICNO);
        SurchargeRules rules = session::loadSurchargeRules(tr, desk::surchargeSettings(session_.definitions));
        work_ = std::make_unique<RestructuringWork>(tr, key, std::move(rules), now.date(), DateTime::of(now));
        if (viewMode) {
            saved = work_->THKGUNCELLE();
        } else {
            work_->THKDOLDUR();
        }
    });
    if (!loaded) return false;
    // View mode shows the saved accrual's date. New mode uses the date read above.
    etar_ = saved ? saved->TARIH : now.date();
    const std::pair<QLabel*, QString> panel[] = {
        {STADI, panel_.name}, {STSICNO, panel_.TEKSICNO}, {STBABA, panel_.BABA},   {STTCK, panel_.TCKNO},
        {STMAH, panel_.EMAH}, {STCAD, panel_.ECAD},       {STAPT, panel_.EAPT},    {STKAPI, panel_.EKAPI},
        {STDAIRE, panel_.EDAIRE}};
    for (const auto& [label, text] : panel) label->setText(text);
    // Blocked until the end of prepare, so the index can be set without a recompute before the
    // rows are shown. ComboBox1Change is called directly below instead.
    const QSignalBlocker quiet(ComboBox1);
    if (saved) {
        EFISNO->setText(QString::number(key.YFISNO));
        ETAR->setText(formatDate(etar_));
        EDUZ->setText(saved->DUZ);
        ComboBox1->setCurrentIndex(saved->choice);
        // Day and month are zero-padded to two digits: the 5th of March shows as "05" and "03".
        EDGUN->setText(QStringLiteral("%1").arg(saved->firstDue.day(), 2, 10, QLatin1Char('0')));
        EDAY->setText(QStringLiteral("%1").arg(saved->firstDue.month(), 2, 10, QLatin1Char('0')));
        EDYIL->setText(QString::number(saved->firstDue.year()));
    } else {
        EFISNO->clear();  // drawn by the save
        ETAR->setText(formatDate(etar_));
        EDUZ->setText(session_.definitions.THK);
        ComboBox1->setCurrentIndex(0);
        EDGUN->setText(QStringLiteral("02"));
        EDAY->setText(QStringLiteral("02"));
        EDYIL->setText(QStringLiteral("2015"));
    }
    // In view mode the choice is shown but cannot be changed.
    ComboBox1->setEnabled(!viewMode);
    showRows();
    ComboBox1Change();
    // Runs after viewMode_ is set, so the save button follows the mode just loaded.
    HAKVER();
    QRTHK->setFocus();
    return true;
}

void TFRMYAPDET::HAKVER() {
    bool mayAdd = !viewMode_;
    // Right "218" is checked only when UDUR is "1". Otherwise the mode alone decides whether
    // saving is allowed.
    if (session_.definitions.UDUR == QLatin1String("1")) {
        mayAdd = mayAdd && session_.rights.HAKBUL(QStringLiteral("218")).mayAdd();
    }
    BitBtn2->setEnabled(mayAdd);
}

const InstalmentChoice& TFRMYAPDET::choice() const {
    // A negative index, as an empty combo reports, is clamped to item 0.
    return instalmentChoices().at(static_cast<std::size_t>(std::max(0, ComboBox1->currentIndex())));
}

void TFRMYAPDET::showRows() {
    std::vector<QStringList> rows;
    for (const PlanRow& r : work_->rows()) rows.push_back(gridRow(r));
    ui::setGridRows(QRTHK, rows);
    const PlanTotals t = work_->totals();
    const std::pair<QLabel*, Money> totals[] = {
        {STANA, t.ANABORC}, {STGEC, t.GEC}, {STTOPLAM, t.TOPLAM}, {STFARK, t.FARK}, {STYENI, t.YTUTAR},
        {STPESIN, t.YTUTAR}};
    for (const auto& [label, amount] : totals) label->setText(formatMoney(amount));
}

void TFRMYAPDET::ComboBox1Change() {
    STCARPAN->setText(multiplierText(choice()));
    // One payment, or no work loaded yet, shows "0" for the increase, the total and the
    // instalment.
    if (choice().count == 0 || !work_) {
        for (QLabel* l : {STARTIS, STTAKTOP, STTAKTUT}) l->setText(QStringLiteral("0"));
        return;
    }
    const InstalmentAmounts a = instalmentAmounts(choice(), work_->totals().YTUTAR);
    if (a.tooSmall()) {
        // Too small to give every instalment a kuruş: back to one payment.
        ui::messages().show(this, QString::fromUtf8(kTooSmallForChoice));
        // Item 0 is set with signals blocked so that no queued recompute follows. The direct call
        // then refreshes the labels for item 0.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(0);
        ComboBox1Change();
        return;
    }
    STARTIS->setText(formatMoney(a.increase));
    STTAKTOP->setText(formatMoney(a.total));
    STTAKTUT->setText(formatMoney(a.instalment));
}

// Each edit is replaced by the text that the free function of the same name returns for it.
void TFRMYAPDET::EDGUNExit() { EDGUN->setText(restructuring::EDGUNExit(EDGUN->text())); }
void TFRMYAPDET::EDAYExit() { EDAY->setText(restructuring::EDAYExit(EDAY->text())); }
void TFRMYAPDET::EDYILExit() { EDYIL->setText(restructuring::EDYILExit(EDYIL->text())); }

void TFRMYAPDET::BitBtn2Click() {
    // The enabled check applies HAKVER's view-mode and rights rule to every way this slot can be
    // reached, not only to clicks.
    if (!BitBtn2->isEnabled() || !work_) return;
    // A zero sum of the new amounts is refused with kNotCalculated before any database work.
    if (work_->totals().YTUTAR.isZero()) {
        ui::messages().show(this, QString::fromUtf8(kNotCalculated));
        QRTHK->setFocus();
        return;
    }
    // The request carries the lines and rows as loaded, so the save can compare them with the set
    // it reads and locks.
    const SaveRequest rq{work_->key(), work_->lines(), work_->rows(), ComboBox1->currentIndex(), EDGUN->text(),
                         EDAY->text(), EDYIL->text(), etar_, EDUZ->text()};
    std::optional<SaveResult> saved;
    guardedDb([&] {
        try {
            // The work area is passed so that its work rows are removed in the same transaction as
            // the save.
            saved = KAYITISLEMI(session_.IBTransaction1(), rq, actorOf(session_), panel_.name, &work_->area());
        } catch (const Refused& r) {
            ui::messages().show(this, r.text());
        }
    });
    // After a refusal saved stays empty, and the screen stays open with its grid intact.
    if (!saved) return;
    ui::messages().show(this, savedText(*saved));
    // Dropped without GECBOSALT, since the save already removed the work rows.
    work_.reset();
    closeWith(1);
}

// Removes the work rows and gives up the work number, then commits retaining so the removal is
// kept while the session's transaction stays open.
void TFRMYAPDET::leave(int tag) {
    guardedDb([&] {
        if (work_) work_->GECBOSALT();
        session_.IBTransaction1().commitRetaining();
    });
    work_.reset();
    closeWith(tag);
}

void TFRMYAPDET::BitBtn1Click() { leave(0); }

void TFRMYAPDET::BitBtn3Click() {
    if (!work_) return;
    // The voucher uses the panel's name and address, the screen's date and the current
    // "Düzenleyen" text, so it can be printed before any save.
    const VoucherFacts facts{panel_.TEKSICNO.toInt(), panel_.name, panel_.address(), etar_,
                             EDUZ->text()};
    const print::Report report = TQRYAPLST(facts, work_->rows(), choice(), ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
    session_.run.LISTEGERI = true;
}

void TFRMYAPDET::BitBtn4Click() {
    if (!work_) return;
    // A table needs instalments, so the one-payment choice is refused here.
    if (choice().count == 0) {
        ui::messages().show(this, QString::fromUtf8(kTableNeedsInstalments));
        return;
    }
    // The first due date must parse from the three edits before the table screen is opened.
    const std::optional<QDate> first = firstDueDate(EDGUN->text(), EDAY->text(), EDYIL->text());
    if (!first) {
        ui::messages().show(this, QString::fromUtf8(kBadFirstDate));
        return;
    }
    session_.run.BASKIGERI = false;
    // YTUTAR travels as its raw units and FIRST as the parsed date; the table screen receives them
    // under these keys.
    const QVariantMap values{{QStringLiteral("CHOICE"), ComboBox1->currentIndex()},
                             {QStringLiteral("YTUTAR"), QVariant::fromValue(work_->totals().YTUTAR.units())},
                             {QStringLiteral("FIRST"), *first},
                             {QStringLiteral("MUKNO"), work_->key().MUKNO},
                             {QStringLiteral("ADSOY"), panel_.name},
                             {QStringLiteral("ETAR"), etar_},
                             {QStringLiteral("DUZ"), EDUZ->text()}};
    (void)ui::openFrom(this, screens_, QStringLiteral("TFRMYAPTBL"), {session_, 0, values});
}

}  // namespace mrx::restructuring
