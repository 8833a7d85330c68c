/*
 * Edits one accrual voucher held in memory by an AccrualEdit, which the grid and the header fields
 * only mirror. prepare fills the registry header and builds the edit in one guarded database step,
 * then fillGrid copies the edit's lines into the table. Each typed cell goes through typeInto to
 * the edit, any refusal is shown, and the grid is redrawn from the edit, so the table never keeps
 * a value the edit refused. While fillGrid runs, filling_ makes the table's own change signals do
 * nothing. F5 saves through the edit, writes an audit row after the commit, drops the edit and
 * closes with tag 1; F6 drops it and closes with 0.
 */
#include "desk/screens/frm_tahak.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/session.h"
#include "session/audit_after_commit.h"
#include "desk/debts/collection_header.h"
#include "desk/debts/collection_work.h"
#include "desk/screens/grid_new_row.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::desk {

namespace {

// kColumns stays last so that it counts the columns the table is built with. The order must match
// the header labels set in the constructor, because typeInto and fillGrid address cells by these
// values.
enum Column { kCode, kName, kAmount, kVat, kTotal, kInstalment, kYear, kPeriod, kDue, kState, kColumns };

constexpr const char* kDateFormat = "dd.MM.yyyy";

// Read-only cells lose only the ItemIsEditable flag, so they can still be selected. Right
// alignment follows the text, so an empty amount cell keeps the default alignment.
QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (ui::isAmountText(text)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A zero number is shown as an empty cell: instalment 0 shows "", 3 shows "3". An empty cell typed
// back becomes 0 again through toInt, so the round trip holds.
QString numberOrEmpty(int n) { return n == 0 ? QString() : QString::number(n); }

// An empty due date takes the voucher's default when the line is posted; a
// text that is no dd.mm.yyyy date is refused, never taken for an empty one.
QString typeDueDate(AccrualEdit& edit, int row, const QString& text) {
    // An invalid QDate is what the edit receives as "no due date".
    if (text.isEmpty()) return edit.setDueDate(row, QDate());
    const QDate vtar = QDate::fromString(text, QLatin1String(kDateFormat));
    if (!vtar.isValid()) return QString::fromUtf8(ui::kBadDate);
    return edit.setDueDate(row, vtar);
}

QString typeAmount(AccrualEdit& edit, int row, const QString& text) {
    // An empty cell means a zero amount. Text that parseMoney cannot read gives nullopt and ends
    // in the amount refusal, so the edit is never called for it.
    const std::optional<Money> amount = text.isEmpty() ? Money() : parseMoney(text);
    if (!amount) return QString::fromUtf8(kAccrualAmountFault);
    return edit.setAmount(row, *amount);
}

// What typing `text` into `column` of line `row` does to the edit: the
// refusal, or empty when the edit took it.
QString typeInto(AccrualEdit& edit, int row, int column, const QString& text) {
    // Instalment and period go through toInt, so non-numeric text becomes 0 and is not refused
    // here. The name, VAT, total and state columns fall to the default case and accept anything,
    // but their cells are read-only anyway.
    switch (column) {
    case kCode: return edit.setCode(row, text);
    case kAmount: return typeAmount(edit, row, text);
    case kInstalment: return edit.setInstalment(row, text.toInt());
    case kYear: return edit.setYear(row, text);
    case kPeriod: return edit.setPeriod(row, text.toInt());
    case kDue: return typeDueDate(edit, row, text);
    default: return {};
    }
}

}  // namespace

// The keys are exactly the ones prepare reads back, so a map built here opens the same voucher.
QVariantMap accrualValues(const AccrualKey& key) {
    return {{QStringLiteral("TEKSICNO"), key.TEKSICNO}, {QStringLiteral("MUKNO"), key.MUKNO},
            {QStringLiteral("THKFISNO"), key.THKFISNO}, {QStringLiteral("TUR"), key.TUR}};
}

TFRMTAHAK::TFRMTAHAK(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      STSICNO(ui::namedLabel("STSICNO")),
      STTCK(ui::namedLabel("STTCK")),
      STBILGI(ui::namedLabel("STBILGI")),
      STADR(ui::namedLabel("STADR")),
      STBABA(ui::namedLabel("STBABA")),
      STMES(ui::namedLabel("STMES")),
      STCINS(ui::namedLabel("STCINS")),
      DBEdit1(ui::namedEdit("DBEdit1")),
      DBEdit2(ui::namedEdit("DBEdit2")),
      DBEdit3(ui::namedEdit("DBEdit3")),
      DBEdit4(ui::namedEdit("DBEdit4")),
      ComboBox1(new QComboBox),
      STTHK(ui::totalLabel("STTHK", 120)),
      DBGrid1(new QTableWidget(0, kColumns)),
      KaytSil1(new QAction(QStringLiteral("Kayıt Sil"), this)),
      ahakkukBl1(new QAction(QStringLiteral("Tahakkuk Böl"), this)),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F5-Kayıt"))),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMTAHAK"));
    setWindowTitle(QStringLiteral("TAHAKKUK İŞLEMLERİ"));

    auto* person = new QGroupBox(QStringLiteral("MÜKELLEF  BİLGİLERİ"));
    auto* personForm = new QFormLayout(person);
    personForm->addRow(QStringLiteral("Ortak Sicil"), STSICNO);
    personForm->addRow(QStringLiteral("T.C. Kimlik No"), STTCK);
    personForm->addRow(QStringLiteral("Adı Soyadı"), STBILGI);
    personForm->addRow(QStringLiteral("Adresi"), STADR);
    personForm->addRow(QStringLiteral("Baba Adı"), STBABA);
    personForm->addRow(QStringLiteral("Mesleği"), STMES);
    personForm->addRow(QStringLiteral("Cinsiyeti"), STCINS);

    auto* voucher = new QGroupBox(QStringLiteral("TAHAKKUK FİŞİ BİLGİLERİ"));
    auto* voucherForm = new QFormLayout(voucher);
    DBEdit1->setReadOnly(true);
    DBEdit2->setReadOnly(true);
    DBEdit3->setMaxLength(30);  // TAHAK.ACIK
    // "Düzenleyen" is shown from the header but can never be typed into.
    DBEdit4->setEnabled(false);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Index 0 "Toplam" stands for any THSDUR other than "A", and index 1 "Ayrı Ayrı" stands for
    // "A". showHeader and ComboBox1Change convert between the two in this way.
    ComboBox1->addItems({QStringLiteral("Toplam"), QStringLiteral("Ayrı Ayrı")});
    voucherForm->addRow(QStringLiteral("Fiş Numarası"), DBEdit1);
    voucherForm->addRow(QStringLiteral("Fiş Tarihi"), DBEdit2);
    voucherForm->addRow(QStringLiteral("Açıklama"), DBEdit3);
    voucherForm->addRow(QStringLiteral("Düzenleyen"), DBEdit4);
    voucherForm->addRow(QStringLiteral("Tahsilat Türü"), ComboBox1);
    voucherForm->addRow(QStringLiteral("Fiş Toplamı"), STTHK);

    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("H.Kodu"), QStringLiteral("Hesap Adı"), QStringLiteral("Tutar"),
                                        QStringLiteral("K.D.V."), QStringLiteral("Toplam"), QStringLiteral("Tak"),
                                        QStringLiteral("Yıl"), QStringLiteral("Dön"), QStringLiteral("Son.Öd.Tar"),
                                        QStringLiteral("Öd.Dur.")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    // With ActionsContextMenu, a right click on the grid offers the two actions added below.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    KaytSil1->setObjectName(QStringLiteral("KaytSil1"));
    ahakkukBl1->setObjectName(QStringLiteral("ahakkukBl1"));
    DBGrid1->addAction(KaytSil1);
    DBGrid1->addAction(ahakkukBl1);
    DBGrid1->setMinimumSize(760, 220);

    auto* top = new QHBoxLayout;
    top->addWidget(person, 1);
    top->addWidget(voucher, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(new QLabel(QStringLiteral("TAHAKKUK FİŞ HAREKETLERİ")));
    body->addWidget(DBGrid1, 1);
    ui::layOut(this, body, {BitBtn2, BitBtn1});

    // A cell refuses what the edit would refuse, tried on a copy of the edit
    // while the editor is still open.
    ui::checkCells(
        DBGrid1,
        [this](const QModelIndex& cell, const QString& typed) {
            // With no edit open, nothing is refused. The trial copy is thrown away, and the real
            // change happens only later, in cellTyped, once the cell is committed.
            if (!edit_) return QString();
            AccrualEdit trial = *edit_;
            return typeInto(trial, cell.row(), cell.column(), typed);
        },
        {kAmount});
    connect(DBGrid1, &QTableWidget::itemChanged, this, &TFRMTAHAK::cellTyped);
    onNewRow(DBGrid1, [this] { newLine(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // fillGrid calls setCurrentCell, so filling_ keeps redraws from posting lines. previous is
        // negative on the first focus, and an equal row means the cursor moved only within the
        // line.
        if (filling_ || !edit_ || previous == row || previous < 0) return;
        // After a line is removed, the row being left can lie past the end of the edit's lines.
        // Such a row is skipped.
        if (previous >= static_cast<int>(edit_->lines().size())) return;
        const AccrualLine& l = edit_->lines()[static_cast<std::size_t>(previous)];
        // A new line is posted when the cursor leaves it. A refused post is only reported, and the
        // line stays unposted.
        if (l.isNew() && !l.posted) (void)accepted(edit_->post(previous));
    });
    connect(DBEdit3, &QLineEdit::textEdited, this, &TFRMTAHAK::descriptionTyped);
    connect(ComboBox1, &QComboBox::activated, this, &TFRMTAHAK::ComboBox1Change);
    connect(KaytSil1, &QAction::triggered, this, &TFRMTAHAK::KaytSil1Click);
    connect(ahakkukBl1, &QAction::triggered, this, &TFRMTAHAK::ahakkukBl1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTAHAK::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTAHAK::BitBtn1Click);
    addFunctionKey(Qt::Key_F5, BitBtn2);
    addFunctionKey(Qt::Key_F6, BitBtn1, ui::OpenEditor::Dropped);
    applyScheme();
}

TFRMTAHAK::~TFRMTAHAK() = default;

int TFRMTAHAK::showFor(const QVariantMap& values) {
    // When the voucher cannot be read, nothing is shown and 0 is returned, the same tag as a
    // cancel.
    if (!prepare(values)) return 0;
    return showModalTag();
}

bool TFRMTAHAK::prepare(const QVariantMap& values) {
    // The old edit is dropped before reading. A failed read therefore leaves edit() null and never
    // leaves a previous voucher behind.
    setTag(0);
    edit_.reset();
    // Missing keys read as an empty type and zero numbers. TUR is trimmed before use.
    const AccrualKey key{values.value(QStringLiteral("TUR")).toString().trimmed(),
                         values.value(QStringLiteral("TEKSICNO")).toInt(),
                         values.value(QStringLiteral("MUKNO")).toInt(),
                         values.value(QStringLiteral("THKFISNO")).toInt()};
    const AccrualEditSettings settings{session_.settings.YIL, vatSettings(session_.definitions),
                                       session_.rights.HAKBUL(QStringLiteral("11"))};
    // The header labels are filled before the edit is built. If building the edit throws, the
    // labels may already show the record while edit_ stays null, and prepare returns false.
    const bool read = guardedDb([&] {
        SICOKUYAZ(key.TEKSICNO);
        edit_ = std::make_unique<AccrualEdit>(session_.IBTransaction1(), key, settings);
    });
    if (!read || !edit_) return false;
    showHeader();
    // The cursor starts on the first line.
    fillGrid(0);
    HAKVER();
    DBGrid1->setFocus();
    return true;
}

void TFRMTAHAK::SICOKUYAZ(int teksicno) {
    QString address;
    const CollectionHeader h = desk::SICOKUYAZ(session_.IBTransaction1(), teksicno, false, address);
    STSICNO->setText(h.STSICNO);
    STTCK->setText(h.STTCK);
    STBILGI->setText(h.STBILGI);
    STADR->setText(h.STADR);
    STBABA->setText(h.STBABA);
    STMES->setText(h.STMES);
    STCINS->setText(h.STCINS);
}

void TFRMTAHAK::showHeader() {
    const AccrualHeader& h = edit_->header();
    DBEdit1->setText(QString::number(h.THKFISNO));
    DBEdit2->setText(h.TARIH.toString(QLatin1String(kDateFormat)));
    DBEdit3->setText(h.ACIK);
    DBEdit4->setText(h.DUZ);
    // For example, THSDUR "A" selects "Ayrı Ayrı", and an empty or "T" THSDUR selects "Toplam".
    ComboBox1->setCurrentIndex(h.THSDUR == QLatin1String("A") ? 1 : 0);
    // showHeader runs again after a mode change and after a split, so the box always follows the
    // edit's modeLocked.
    ComboBox1->setEnabled(!edit_->modeLocked());
}

// The rights of "11" decide the buttons whatever the login says; the
// actions check them again.
void TFRMTAHAK::HAKVER() {
    // HAKVER is called only from prepare, so the buttons reflect the rights and the edit as they
    // were when the screen opened.
    BitBtn2->setEnabled(edit_->maySave());
    KaytSil1->setEnabled(edit_->mayDelete());
}

void TFRMTAHAK::ALTTOPLAM() { STTHK->setText(formatMoney(edit_->total())); }

void TFRMTAHAK::fillGrid(int current) {
    // filling_ also covers setCurrentCell below, so leaving a row during a redraw posts nothing.
    filling_ = true;
    const auto& lines = edit_->lines();
    DBGrid1->setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        const AccrualLine& l = lines[static_cast<std::size_t>(r)];
        // A new line with a zero amount shows an empty amount cell, so typing starts blank. A
        // stored line shows its amount even when that amount is zero.
        const QString amount = l.isNew() && l.TUTAR.isZero() ? QString() : formatMoney(l.TUTAR, MoneyFormat::Plain);
        DBGrid1->setItem(r, kCode, cell(l.YHKOD, true));
        DBGrid1->setItem(r, kName, cell(edit_->codeName(l.YHKOD), false));
        DBGrid1->setItem(r, kAmount, cell(amount, true));
        DBGrid1->setItem(r, kVat, cell(formatMoney(l.KDV), false));
        DBGrid1->setItem(r, kTotal, cell(formatMoney(l.total()), false));
        DBGrid1->setItem(r, kInstalment, cell(numberOrEmpty(l.TAKNO), true));
        DBGrid1->setItem(r, kYear, cell(l.YIL, true));
        DBGrid1->setItem(r, kPeriod, cell(numberOrEmpty(l.DONEM), true));
        DBGrid1->setItem(r, kDue, cell(l.VTAR.toString(QLatin1String(kDateFormat)), true));
        DBGrid1->setItem(r, kState, cell(l.paymentState(), false));
    }
    if (!lines.empty()) {
        // The row is clamped into range. For example, deleting the last of five lines calls
        // fillGrid(4), and with four lines left the cursor lands on row 3. The column is kept, or
        // is 0 when there is no current column.
        const int row = std::clamp(current, 0, static_cast<int>(lines.size()) - 1);
        DBGrid1->setCurrentCell(row, std::max(DBGrid1->currentColumn(), 0));
    }
    filling_ = false;
    // The total is refreshed after every redraw, so STTHK follows each change the edit accepted.
    ALTTOPLAM();
}

bool TFRMTAHAK::accepted(const QString& refusal) {
    if (refusal.isEmpty()) return true;
    ui::messages().show(this, refusal);
    return false;
}

void TFRMTAHAK::cellTyped(QTableWidgetItem* item) {
    if (filling_ || !edit_ || !item) return;
    // The text is trimmed before it reaches the edit, so a cell holding only spaces counts as
    // empty.
    const int row = item->row();
    (void)accepted(typeInto(*edit_, row, item->column(), item->text().trimmed()));
    // The row shows what the edit holds, refused or not; redrawn once the cell editor is gone.
    QMetaObject::invokeMethod(this, [this, row] { if (edit_) fillGrid(row); }, Qt::QueuedConnection);
}

void TFRMTAHAK::newLine() {
    if (!edit_) return;
    // addLine returns the new line's index. The grid is redrawn and the code cell opened, so
    // typing starts on the account code.
    const int row = edit_->addLine();
    fillGrid(row);
    DBGrid1->setCurrentCell(row, kCode);
    DBGrid1->editItem(DBGrid1->item(row, kCode));
}

void TFRMTAHAK::descriptionTyped(const QString& text) {
    if (!edit_) return;
    // A refused description is put back to the edit's text, so the field never shows text the edit
    // did not take.
    if (!accepted(edit_->setDescription(text))) DBEdit3->setText(edit_->header().ACIK);
}

void TFRMTAHAK::ComboBox1Change(int index) {
    if (!edit_) return;
    (void)edit_->setMode(index == 1 ? QStringLiteral("A") : QStringLiteral("T"));
    showHeader();
}

void TFRMTAHAK::KaytSil1Click() {
    if (!edit_) return;
    const int row = ui::gridRow(DBGrid1);
    // gridRow gives a negative value when no row is selected, and then nothing is removed.
    if (row < 0) return;
    if (accepted(edit_->remove(row))) fillGrid(row);
}

void TFRMTAHAK::ahakkukBl1Click() {
    if (!edit_) return;
    const int row = ui::gridRow(DBGrid1);
    // The edit is asked first whether the line can be split at all, so the amount prompt appears
    // only for a line that can be split.
    if (row < 0 || !accepted(edit_->splitRefusal(row))) return;
    const std::optional<QString> typed =
        ui::messages().input(this, QStringLiteral("Tahakkuk Bölme"), QStringLiteral("Bölünecek Tutar"),
                             QStringLiteral("0"));
    if (!typed) return;
    // Text that is not an amount counts as nothing.
    const Money c = parseMoney(typed->trimmed()).value_or(Money());
    if (accepted(edit_->split(row, c))) {
        fillGrid(row);
        showHeader();
    }
}

void TFRMTAHAK::BitBtn2Click() {
    // The enabled check also covers F5 and direct calls, so a user without the save right cannot
    // save through the key.
    if (!edit_ || !BitBtn2->isEnabled()) return;
    const QString refusal = edit_->save();
    if (!accepted(refusal)) {
        // When the save is refused and the voucher total is zero, focus goes to the grid, where
        // lines are typed.
        if (edit_->total().isZero()) DBGrid1->setFocus();
        return;
    }
    // The audit row is written only after the commit. If it fails, the failure is shown but the
    // screen still closes with 1, because the voucher is already saved.
    const QString trouble =
        session::auditAfterCommit(session_, edit_->auditEntry(STBILGI->text(), STMES->text(), STADR->text()));
    if (!trouble.isEmpty()) ui::messages().show(this, trouble);
    edit_.reset();
    closeWith(1);
}

void TFRMTAHAK::BitBtn1Click() {
    // Nothing is written before F5, so dropping the edit is enough to cancel.
    edit_.reset();
    closeWith(0);
}

}  // namespace mrx::desk
