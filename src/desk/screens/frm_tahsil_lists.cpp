// The two lists of the collection screen: the offered debts under the
// filters, picking and unpicking, free lines, surcharge and VAT actions, the
// amount to collect and the deposit.

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

#include "session/session.h"
#include "common/clock.h"
#include "desk/debts/collection_work.h"
#include "desk/screens/frm_fazla.h"
#include "desk/screens/frm_gbhes.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thsgir.h"
#include "desk/debts/picked_actions.h"
#include "ui/screen_registry.h"
#include "ui/date_edit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::desk {

namespace {

// The picked grid's "Tutar" column, the one the cashier types into.
constexpr int kAmountColumn = TFRMTAHSIL::kPickedAmountColumn;

// Asked before GecikmeSfrla1Click resets every surcharge of the picked rows; a no answer leaves
// the rows as they are.
const QString kResetQuestion =
    QStringLiteral("DİKKAT!  Tüm Gecikme Bedelleri Sıfırlanacaktır. Onaylıyormusunuz");

// A zero shows as an empty cell, so a missing period or instalment number leaves its column blank:
// number(0) gives an empty text and number(3) gives "3".
QString number(int value) { return value == 0 ? QString() : QString::number(value); }

// Writes `cells` into picked row `row`, reusing the items already there, so
// that the item being edited is never deleted under its editor. Only the
// amount can be typed into.
void setPickedRow(QTableWidget* grid, int row, const QStringList& cells) {
    // Only the columns given in `cells` are written; any later column of the row keeps whatever
    // item it already had.
    for (int column = 0; column < cells.size(); ++column) {
        QTableWidgetItem* item = grid->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            grid->setItem(row, column, item);
        }
        item->setText(cells[column]);
        const Qt::ItemFlags flags = item->flags();
        // The flags are set again on every write because reused items keep their old flags; only
        // the "Tutar" column stays editable.
        item->setFlags(column == kAmountColumn ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable);
        // The money columns, "Tutar" and the three after it, are right-aligned.
        if (column >= kAmountColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace

// ------------------------------------------------------------ offered list

OfferedFilter TFRMTAHSIL::filter() const {
    // In each combo, index 0 means no restriction, so that field of the filter stays unset.
    OfferedFilter f;
    f.EDACK = EDACK->text();
    // Only the first two characters of the chosen entry are used as the account code.
    if (CBYKOD->currentIndex() > 0) f.YHKOD = CBYKOD->currentText().left(2);
    // std::max turns the -1 of an empty combo into 0, the same as the first entry.
    f.TUR = std::max(0, CBPTUR->currentIndex());
    if (CBMUKNO->currentIndex() > 0) f.MUKNO = CBMUKNO->currentText().toInt();
    if (EDYIL != nullptr) f.YIL = EDYIL->text().trimmed();
    // On the older screen the year combo wins: a chosen year overrides whatever EDYIL gave, and
    // index 0 leaves the year as it was.
    if (CBYIL != nullptr && CBYIL->currentIndex() > 0) f.YIL = CBYIL->currentText();
    f.DONEM = std::max(0, CBDONEM->currentIndex());
    return f;
}

OfferedOrder TFRMTAHSIL::order() const {
    // Any other id, including -1 when no button is checked, sorts by due date (VadeT).
    switch (order_->checkedId()) {
        case 1: return OfferedOrder::YilDonem;
        case 2: return OfferedOrder::PTuru;
        case 3: return OfferedOrder::Hesap;
        default: return OfferedOrder::VadeT;
    }
}

void TFRMTAHSIL::THKAC(int current) {
    // The offered rows are read again from the database for this work under the current filters
    // and order, using the program clock's current time.
    offered_ = desk::THKAC(session_.IBTransaction1(), work_->GECNO(), filter(), order(),
                           DateTime::of(programClock().now()));
    std::vector<QStringList> rows;
    for (const OfferedListRow& r : offered_) {
        rows.push_back({revenueTypeText(r.TUR, RevenueColumn::Offered, config_.variant), QString::number(r.MUKNO),
                        r.YIL, number(r.DONEM), number(r.TAKNO), r.ACIK, formatMoney(r.TOPLAM), formatMoney(r.GEC),
                        r.YED});
    }
    ui::setGridRows(DBGrid2, rows, current);
    // Called directly so the detail panel follows whichever row setGridRows left current.
    offeredRowChanged(ui::gridRow(DBGrid2));
}

void TFRMTAHSIL::THKTOPLAM() {
    // The totals come from the database under the same filters as the list, not from offered_.
    const Totals t = desk::THKTOPLAM(session_.IBTransaction1(), work_->GECNO(), filter());
    STTHK->setText(formatMoney(t.TOPLAM()));
    STGECTOP->setText(formatMoney(t.GEC));
    // The principal is the total less the surcharge: a total of 150 with 20 surcharge shows 130.
    STANA->setText(formatMoney(t.TOPLAM() - t.GEC));
}

void TFRMTAHSIL::filterChanged() {
    // While the opening runs, or when no work is open, filter edits refresh nothing.
    if (loading_ || !work_) return;
    guarded([this] {
        THKAC();
        THKTOPLAM();
    });
}

int TFRMTAHSIL::offeredRow() const {
    const int row = DBGrid2->currentRow();
    // Returns -1 when no row is current or when the grid has more rows than offered_ holds.
    return row >= 0 && row < static_cast<int>(offered_.size()) ? row : -1;
}

// A whole voucher shows its lines, a line its fields.
void TFRMTAHSIL::offeredRowChanged(int row) {
    const OfferedListRow* r = row >= 0 && row < static_cast<int>(offered_.size())
                                  ? &offered_[static_cast<std::size_t>(row)] : nullptr;
    // THSDUR "T" marks a whole voucher; its lines are listed instead of the fields of a single
    // line.
    const bool whole = r != nullptr && r->THSDUR == QLatin1String("T");
    details_->setCurrentWidget(r == nullptr || whole ? GB1 : GB2);
    std::vector<QStringList> lines;
    if (whole) {
        // If reading the voucher lines fails, the error is shown and the lines grid is cleared.
        guarded([&] {
            for (const VoucherLine& l : voucherLines(session_.IBTransaction1(), r->THKFISNO, r->TUR, handOver_.THSTEKSICNO))
                lines.push_back({l.YHADI, formatMoney(l.TUTAR), formatMoney(l.KDV)});
        });
    }
    ui::setGridRows(DBGrid3, lines);
    // The loop below reads one entry per label in lineFields_, so the single-line list must have
    // at least as many entries as there are labels. A period of 0 shows the year followed by a
    // bare slash.
    const QStringList fields = r == nullptr || whole
                                   ? QStringList(static_cast<qsizetype>(lineFields_.size()), QString())
                                   : QStringList{r->YHKOD, r->ACIK, r->YIL + '/' + number(r->DONEM),
                                                 formatDate(r->VTAR), formatMoney(r->TUTAR), formatMoney(r->KDV),
                                                 r->DUR};
    for (std::size_t i = 0; i < lineFields_.size(); ++i) lineFields_[i]->setText(fields[static_cast<qsizetype>(i)]);
}

// After a pick the list returns to the row before the picked one.
void TFRMTAHSIL::picksMoved(int row) {
    // Picking row 3 leaves row 2 current; picking row 0 stays on row 0. After that the offered
    // totals and the picked grid are refreshed, and the amount to collect goes back to the whole
    // picked total.
    THKAC(row > 0 ? row - 1 : 0);
    THKTOPLAM();
    THSTOPLAM();
    pickedSetChanged();
}

void TFRMTAHSIL::DBGrid2DblClick() {
    const int row = offeredRow();
    // Does nothing without an open work, without a valid row or while the offered grid is
    // disabled.
    if (!work_ || row < 0 || !DBGrid2->isEnabled()) return;
    guarded([&] {
        // The pay date is handed to the picker before every pick, so the pick uses the date
        // currently in the voucher panel.
        work_->picker().setPayDate(ETAR->date());
        const Verdict verdict = work_->picker().pick(offered_[static_cast<std::size_t>(row)].KAYNO);
        showVerdict(verdict);
        // A refused pick only shows its message; the lists are refreshed only after a pick that
        // went through.
        if (verdict.done) picksMoved(row);
    });
}

void TFRMTAHSIL::mnTahsilEt1Click() {
    if (!work_ || offered_.empty() || !DBGrid2->isEnabled()) return;
    std::vector<int> kaynos;
    // Only the rows under the current filters are picked, not every debt of the record.
    for (const OfferedListRow& r : offered_) kaynos.push_back(r.KAYNO);
    guarded([&] {
        work_->picker().setPayDate(ETAR->date());
        showVerdict(work_->picker().pickAll(kaynos));
        // Unlike a single pick, the lists are refreshed whatever the verdict says.
        picksMoved(0);
    });
}

void TFRMTAHSIL::showVerdict(const Verdict& verdict) {
    if (!verdict.message.isEmpty()) ui::messages().show(this, verdict.message);
}

// ------------------------------------------------------------- picked rows

void TFRMTAHSIL::THSTOPLAM() {
    // If reading fails, picked_ keeps its previous totals and the labels below show those again.
    if (loading_ || !work_) return;
    guarded([this] {
        fillPicked();
        picked_ = work_->picker().pickedTotals();
    });
    const std::pair<QLabel*, Money> totals[] = {{STTUT, picked_.TUTAR}, {STKDV, picked_.KDV},
                                                {STGEC, picked_.GEC},   {STTOP, picked_.TOPLAM()},
                                                {STGBIND, discountTotal()}};
    for (const auto& [label, amount] : totals) label->setText(formatMoney(amount));
}

void TFRMTAHSIL::fillPicked() {
    // The picked rows are reread from the database on every refresh; the grid never holds more
    // than this copy.
    pickedRows_ = receipt::readPickedRows(session_.IBTransaction1(), work_->GECNO());
    // Grid signals are blocked while the cells are rewritten, so the rebuild is not reported as
    // edits.
    const QSignalBlocker quiet(DBGrid1);
    const int rows = static_cast<int>(pickedRows_.size());
    // A pending free line takes one extra row after the stored ones, at index pickedRows_.size().
    DBGrid1->setRowCount(rows + (pendingAccount_ ? 1 : 0));
    int row = 0;
    for (const receipt::NamedPickedRow& r : pickedRows_) {
        setPickedRow(DBGrid1, row++,
                     {QString::number(r.MUKNO), revenueTypeText(r.TUR, RevenueColumn::Picked, config_.variant),
                      r.DONAD(), number(r.TAKNO), QString::number(r.THKFISNO), r.HESAD, formatMoney(r.TUTAR),
                      formatMoney(r.KDV), formatMoney(r.GEC), formatMoney(r.TOPLAM())});
    }
    // The pending row has a blank amount for the cashier to type in, and "0" as its voucher
    // number.
    if (pendingAccount_) {
        // The free line waiting for its amount: a general accrual of the record.
        setPickedRow(DBGrid1, rows,
                     {QString::number(handOver_.THSTEKSICNO),
                      revenueTypeText(QStringLiteral("6"), RevenueColumn::Picked, config_.variant), QString(),
                      QString(), QStringLiteral("0"), pendingAccount_->second, QString(), QString(), QString(),
                      QString()});
    }
}

const receipt::NamedPickedRow* TFRMTAHSIL::pickedRow() const {
    const int row = DBGrid1->currentRow();
    // The pending free-line row lies past the end of pickedRows_, so it gives a null row here,
    // just like having no current row.
    return row >= 0 && row < static_cast<int>(pickedRows_.size()) ? &pickedRows_[static_cast<std::size_t>(row)]
                                                                  : nullptr;
}

// A picked row is identified within this work by its KAYNO and HARNO.
PickedKey TFRMTAHSIL::pickedKey(const receipt::NamedPickedRow& row) const { return {work_->GECNO(), row.KAYNO, row.HARNO}; }

void TFRMTAHSIL::focusPickedRows() {
    DBGrid1->setFocus();
    // If no row is current, the first row is selected so the keyboard lands on a cell.
    if (DBGrid1->currentRow() < 0 && DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(0, 0);
}

void TFRMTAHSIL::focusReceiptNumber() { EMAKNO->setFocus(); }

// The picked rows take changes only while their grid is open to the cashier
// (not while a recorded voucher is changed).
bool TFRMTAHSIL::pickedRowsOpen() const { return work_ && DBGrid1->isEnabled(); }

void TFRMTAHSIL::KaytSil1Click() {
    if (!pickedRowsOpen() || !KaytSil1->isEnabled()) return;
    // Removing the pending row only drops it on the screen, since nothing was stored for it yet.
    if (pendingAccount_ && DBGrid1->currentRow() == static_cast<int>(pickedRows_.size())) {
        pendingAccount_.reset();  // the free line was never posted
        THSTOPLAM();
        return;
    }
    const receipt::NamedPickedRow* row = pickedRow();
    if (row == nullptr) return;
    guarded([&] {
        // A refused unpick leaves both lists as they were.
        if (!work_->picker().unpick(row->KAYNO, row->HARNO)) return;
        THKAC(offeredRow());
        THKTOPLAM();
        THSTOPLAM();
        pickedSetChanged();
    });
}

// The account picker gives the free line its account; the line is posted
// when its amount is typed into the grid.
void TFRMTAHSIL::BitBtn5Click() {
    if (!work_ || !BitBtn5->isEnabled()) return;
    QVariantMap chosen;
    const std::optional<int> tag = ui::screens().open(
        QStringLiteral("TFRMHESLST"), this,
        {.session = session_, .tag = 0, .values = {}, .screens = nullptr, .answer = &chosen});
    const QString yhkod = chosen.value(QStringLiteral("YHKOD")).toString();
    // The free line is only started when the account list returned 1 and gave an account code; a
    // cancel or an empty code changes nothing.
    if (tag != 1 || yhkod.isEmpty()) return;
    QString name;
    // If looking up the account name fails, the error is shown and no pending line is made.
    if (!guarded([&] { name = accountName(session_.IBTransaction1(), chosen.value(QStringLiteral("TUR")).toString(), yhkod); }))
        return;
    pendingAccount_ = {yhkod, name};
    // The refill adds the pending row, and its amount cell is then opened for editing at once.
    THSTOPLAM();
    const int row = static_cast<int>(pickedRows_.size());
    DBGrid1->setFocus();
    DBGrid1->setCurrentCell(row, kAmountColumn);
    DBGrid1->editItem(DBGrid1->item(row, kAmountColumn));
}

QString TFRMTAHSIL::pickedAmountRefusal(int row, const QString& typed) const {
    if (!work_) return {};
    // An empty text counts as a zero amount; text that cannot be read as an amount is refused with
    // kAmountUnreadable.
    const std::optional<Money> amount = typed.isEmpty() ? Money() : boxAmount(typed);
    if (!amount) return QString::fromUtf8(kAmountUnreadable);
    const int rows = static_cast<int>(pickedRows_.size());
    // The pending free line has no voucher yet, so it is checked against voucher number 0.
    if (pendingAccount_ && row == rows) return typedAmountRefusal(0, *amount);
    // A row that is neither stored nor pending has nothing to refuse, so the text is empty.
    if (row < 0 || row >= rows) return {};
    return typedAmountRefusal(pickedRows_[static_cast<std::size_t>(row)].THKFISNO, *amount);
}

void TFRMTAHSIL::amountTyped(QTableWidgetItem* item) {
    if (!work_ || item == nullptr || item->column() != kAmountColumn) return;
    const int row = item->row();
    // An empty cell is nothing to pay, which the picker refuses.
    const QString text = item->text().trimmed();
    const std::optional<Money> amount = text.isEmpty() ? Money() : boxAmount(text);
    // The extra row after the stored ones is the pending free line.
    const bool pending = pendingAccount_ && row == static_cast<int>(pickedRows_.size());
    guarded([&] {
        Verdict verdict;
        if (!amount) {
            verdict = {false, QString::fromUtf8(kAmountUnreadable)};
        } else if (pending) {
            verdict = work_->picker().addFreeLine(pendingAccount_->first, *amount);
            // The pending line is cleared only once it is stored; a refused amount keeps it so the
            // cashier can type again.
            if (verdict.done) pendingAccount_.reset();
        } else if (row >= 0 && row < static_cast<int>(pickedRows_.size())) {
            const receipt::NamedPickedRow& r = pickedRows_[static_cast<std::size_t>(row)];
            verdict = work_->picker().changeAmount(r.KAYNO, r.HARNO, *amount);
        }
        showVerdict(verdict);
        if (verdict.done) pickedSetChanged();
    });
    THSTOPLAM();  // a refused amount shows the stored one again
}

void TFRMTAHSIL::SpeedButton1Click() {
    if (!pickedRowsOpen() || !SpeedButton1->isEnabled()) return;
    // An invalid pay date falls back to today's date from the program clock.
    const QDate payDate = ETAR->date().isValid() ? ETAR->date() : programClock().today();
    guarded([&] {
        computeSurcharges(session_.IBTransaction1(), work_->GECNO(), work_->rules(), payDate,
                          DateTime::of(programClock().now()));
    });
    THSTOPLAM();
}

void TFRMTAHSIL::GecikmeBedeli1Click() {
    if (!pickedRowsOpen() || pickedRow() == nullptr || !GecikmeBedeli1->isEnabled()) return;
    // The row is copied because the refresh at the end replaces pickedRows_, and the pointer would
    // no longer be valid.
    const receipt::NamedPickedRow row = *pickedRow();
    const PickedKey key = pickedKey(row);
    Verdict verdict;
    if (!guarded([&] { verdict = mayChangeSurcharge(session_.IBTransaction1(), key); })) return;
    showVerdict(verdict);
    if (!verdict.done) return;
    // The surcharge dialog is given the due date, or the accrual date when there is no valid due
    // date; it writes the new surcharge back into line.GEC.
    SurchargeLine line{row.TUR, row.YHKOD, row.TUTAR, formatDate(row.VTAR.isValid() ? row.VTAR : row.THKTAR),
                       row.GEC};
    // Only a dialog that returned 1 stores the changed surcharge.
    if (gbhes_->showFor(line, values_, work_->rules()) != 1) return;
    guarded([&] { setSurcharge(session_.IBTransaction1(), key, line.GEC); });
    THSTOPLAM();
}

void TFRMTAHSIL::GecikmeSfrla1Click() {
    if (!pickedRowsOpen() || !GecikmeSfrla1->isEnabled()) return;
    if (!ui::messages().ask(this, kResetQuestion)) return;
    guarded([this] { work_->picker().resetSurcharges(); });
    THSTOPLAM();
}

void TFRMTAHSIL::KdvHesapla1Click() {
    const receipt::NamedPickedRow* row = pickedRow();
    if (!pickedRowsOpen() || row == nullptr) return;
    const PickedKey key = pickedKey(*row);
    // The VAT is worked out again for the current picked row only, and the picked grid then shows
    // the result.
    guarded([&] { showVerdict(KdvHesapla(session_.IBTransaction1(), key)); });
    THSTOPLAM();
}

// ------------------------------------------------ amount to collect, deposit

void TFRMTAHSIL::TUTARGIRClick() {
    if (pickedRowsOpen() && thsgir_->showFor(values_) == 1) showAmountToCollect();
}

void TFRMTAHSIL::showPartialPayment(Money amount) {
    // Only a real partial payment is taken: with a picked total of 100, an amount of 40 is kept,
    // while 0 or 100 changes nothing.
    if (!pickedRowsOpen() || amount <= Money() || amount >= picked_.TOPLAM()) return;
    values_.THSTUTAR = amount;
    showAmountToCollect();
}

void TFRMTAHSIL::showAmountToCollect() {
    const AmountToCollectLabel label = amountToCollectLabel(values_.THSTUTAR);
    LTT1->setVisible(label.visible);
    LTT2->setVisible(label.visible);
    // Less than everything picked is paid: said in words and in red.
    LTT2->setText(label.visible ? QStringLiteral("Kısmi Tahsilat: ") + label.text : label.text);
}

void TFRMTAHSIL::pickedSetChanged() {
    // A zero amount to collect means the whole picked total is paid.
    values_.THSTUTAR = Money();
    showAmountToCollect();
}

void TFRMTAHSIL::EmanetClick() {
    // A deposit needs a non-zero picked total; the dialog opens with the current deposit.
    if (!work_ || picked_.TOPLAM().isZero()) return;
    if (fazla_->showFor(deposit_, 0) != 1) return;
    const std::optional<Money> accepted = acceptedDeposit(picked_.TOPLAM(), fazla_->total());
    if (!accepted) ui::messages().show(this, QString::fromUtf8(kDepositBelowTotal));
    // A deposit that is not accepted is shown as a message and sets the deposit back to zero.
    deposit_ = accepted.value_or(Money());
}

}  // namespace mrx::desk
