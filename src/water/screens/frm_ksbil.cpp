/*
 * Edits one subscription's allocation record, either a new one or a correction, with its account
 * lines, instalments and optional card write. prepareNew or prepareCorrection opens the work, and
 * opened loads the lookups and fills the panels and grid. Cell edits pass through typeInto to the
 * work functions, and the grid is then redrawn from work_, which is the single holder of the
 * record. filling_ makes the change handlers ignore changes made by code, and names_ caches
 * account names. BitBtn2 saves through AllocationSave, asking once when the save returns a
 * question; BitBtn1 drops the work.
 */
#include "water/screens/frm_ksbil.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "common/clock.h"
#include "common/datetime.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"
#include "water/cardlib/card_device.h"

namespace mrx::water {

using namespace allocation;

namespace {

// Used when instalments are switched on with no pay day given, and when the last-day box is
// cleared.
constexpr int kDefaultPayDay = 20;

// Cells not meant for typing lose the editable flag, and amount-like text is right-aligned.
QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (ui::isAmountText(text)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Zero shows as an empty cell, for example an instalment number of 0.
QString numberOrEmpty(int n) { return n == 0 ? QString() : QString::number(n); }

}  // namespace

QStringList lineHeadings() {
    return {QStringLiteral("H.Kodu"), QStringLiteral("Hesap Adı"), QStringLiteral("Tk."),
            QStringLiteral("Yıl"),    QStringLiteral("Ay."),       QStringLiteral("Son.Öd.Tar"),
            QStringLiteral("Tutar"),  QStringLiteral("K.D.V"),     QStringLiteral("Toplam"),
            QStringLiteral("Öd.Dur.")};
}

TFRMKSBIL::~TFRMKSBIL() = default;

void TFRMKSBIL::setCardDevice(std::unique_ptr<cardlib::CardDevice> device) { device_ = std::move(device); }

// Built afresh from the session on every call. UDUR is true only for the exact text "1".
AllocationSettings TFRMKSBIL::settings() const {
    AllocationSettings s;
    s.YIL = session_.settings.YIL;
    s.THK = session_.definitions.THK;
    s.THS = session_.definitions.THS;
    s.USRNO = session_.run.USRNO;
    s.UDUR = session_.definitions.UDUR == QLatin1String("1");
    s.right5 = session_.rights.HAKBUL(QStringLiteral("5"));
    return s;
}

// If opening fails, opened is not reached, so the earlier work and Tag stay as they were.
bool TFRMKSBIL::prepareNew(int TEKSICNO, int ABONENO) {
    Opened o;
    if (!guardedDb([&] { o = openNew(session_.IBDATABASE(), make_, TEKSICNO, ABONENO, settings(), programClock()); }))
        return false;
    return opened(std::move(o));
}

bool TFRMKSBIL::prepareCorrection(int KAYNO) {
    Opened o;
    if (!guardedDb([&] { o = openCorrection(session_.IBDATABASE(), make_, KAYNO, settings(), programClock()); }))
        return false;
    return opened(std::move(o));
}

// The Tag, work and name cache are reset before the result is checked, so a failed open leaves the
// screen empty. A failed lookup read also drops the new work. The make combo is filled, under
// filling_, before showRecord, which looks the record's make up in it.
bool TFRMKSBIL::opened(Opened o) {
    setTag(0);
    work_.reset();
    names_.clear();
    if (!o.work) {
        if (!o.message.isEmpty()) ui::messages().show(this, o.message);
        return false;
    }
    work_ = std::move(o.work);
    // Nothing is typed into the subscription's panel; the lookups are read once.
    if (!guardedDb([this] {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            makes_ = meterMakes(tr);
            // One name lookup is made for each line's account code; a repeated code just
            // overwrites the same entry.
            for (const AllocationLine& l : work_->lines) names_.insert(l.YHKOD, accountName(tr, l.YHKOD));
            tr.commit();
        })) {
        work_.reset();
        return false;
    }
    filling_ = true;
    DBLookupComboBox1->clear();
    for (const MeterMake& m : makes_) DBLookupComboBox1->addItem(m.MARKA, m.SAYKOD);
    filling_ = false;
    showSubscriber();
    showRecord();
    fillGrid(0);
    HAKVER();
    DBEdit5->setFocus();
    return true;
}

void TFRMKSBIL::showSubscriber() {
    const AllocationSubscriber& s = work_->subscriber;
    STABONE->setText(QString::number(s.ABONENO));
    STSICNO->setText(QString::number(s.TEKSICNO));
    STADSOY->setText(s.ADSOY);
    STTUR->setText(s.TURADI);
    STADR->setText(s.address());
    STSAYDRM->setText(s.SAYDRM);
    STSAYAC->setText(s.SAYACNO);
    STKART->setText(s.KARTNO);
    STKDUR->setText(s.closed() ? QStringLiteral("Kapalı") : QStringLiteral("Açık"));
}

void TFRMKSBIL::showRecord() {
    const AllocationRecord& r = work_->record;
    filling_ = true;
    DBEdit1->setText(formatDate(r.TARIH));
    // Shows kAllocationKind only when ISLTUR is "1"; any other value shows empty.
    DBEdit8->setText(r.ISLTUR == QLatin1String("1") ? kAllocationKind : QString());
    DBEdit2->setText(r.DUZ);
    DBEdit3->setText(r.TESLIM);
    DBEdit4->setText(r.ACIK);
    // findData gives -1 for a make not in the list, leaving nothing selected. takeRecordFields
    // then keeps the record's SAYKOD.
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(r.SAYKOD));
    DBEdit5->setText(r.SAYACNO);
    DBEdit6->setText(r.KARTNO);
    DBEdit7->setDate(r.SGTAR);
    CBCKDUR->setCurrentIndex(kindOfCkdur(r.CKDUR));
    EDACIK->setText(work_->remark);
    MEVTAR->setDate(work_->dueDate);
    const InstalmentRequest& i = work_->instalments;
    // The count is clamped to 0..12, and the start month to 1..12 before it becomes an index
    // 0..11. For example, month 0 shows January and month 15 shows December.
    CBTAKSIT->setCurrentIndex(std::clamp(i.count, 0, 12));
    CBAY->setCurrentIndex(std::clamp(i.startMonth, 1, 12) - 1);
    CheckBox1->setChecked(i.lastDayOfMonth);
    // An empty pay day stands for "last day of month" or "no day given".
    EDODGUN->setText(i.lastDayOfMonth || i.payDay == 0 ? QString() : QString::number(i.payDay));
    EDODGUN->setEnabled(!i.lastDayOfMonth);
    CBKYAP->setChecked(work_->makeCard);
    filling_ = false;
    // By now filling_ is false, so a count above 0 also sets the month to the current one and
    // fills in the default pay day when none is shown.
    instalmentCountChanged(CBTAKSIT->currentIndex());
}

// What the record's fields hold goes into the work before it is saved,
// printed or split.
void TFRMKSBIL::takeRecordFields() {
    if (!work_) return;
    AllocationRecord& r = work_->record;
    // Each text is trimmed and then cut to its column width.
    r.DUZ = DBEdit2->text().trimmed().left(kNameWidth);
    r.TESLIM = DBEdit3->text().trimmed().left(kNameWidth);
    r.ACIK = DBEdit4->text().trimmed().left(kRemarkWidth);
    if (DBLookupComboBox1->currentIndex() >= 0) r.SAYKOD = DBLookupComboBox1->currentData().toInt();
    r.SAYACNO = DBEdit5->text().trimmed().left(kNumberWidth);
    r.KARTNO = DBEdit6->text().trimmed().left(kNumberWidth);
    r.SGTAR = DBEdit7->date();
    r.CKDUR = ckdurOfKind(CBCKDUR->currentIndex());
    work_->remark = EDACIK->text().trimmed().left(kRemarkWidth);
    // An unreadable due date keeps the one the work already holds.
    if (MEVTAR->date().isValid()) work_->dueDate = MEVTAR->date();
    InstalmentRequest& i = work_->instalments;
    i.count = CBTAKSIT->currentIndex();
    i.startMonth = CBAY->currentIndex() + 1;
    i.lastDayOfMonth = CheckBox1->isChecked();
    // toInt gives 0 for empty or non-numeric text.
    i.payDay = EDODGUN->text().trimmed().toInt();
    r.TAK = i.count;
    work_->makeCard = CBKYAP->isChecked();
}

// Right "5" decides the save in both modes when rights are in force; the
// save checks it again.
void TFRMKSBIL::HAKVER() { BitBtn2->setEnabled(settings().maySave()); }

// A failed read stores nothing, so value() returns an empty name and the next call tries again.
QString TFRMKSBIL::nameOf(const QString& YHKOD) {
    if (YHKOD.isEmpty()) return {};
    if (!names_.contains(YHKOD)) {
        guardedDb([&] {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            names_.insert(YHKOD, accountName(tr, YHKOD));
            tr.commit();
        });
    }
    return names_.value(YHKOD);
}

void TFRMKSBIL::ALTTOPLAM() { STTHK->setText(formatMoney(work_->total())); }

// Rebuilds every row from the work under filling_, so cellTyped ignores the setItem calls. A new
// line whose amount is zero shows an empty amount. The cursor row is clamped: with 5 lines, 7
// becomes 4 and -1 becomes 0. The cursor keeps its column, or uses column 0 when there is none.
void TFRMKSBIL::fillGrid(int current) {
    filling_ = true;
    const auto& lines = work_->lines;
    const QDateTime now = programClock().now();
    DBGrid1->setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        const AllocationLine& l = lines[static_cast<std::size_t>(r)];
        const QString amount = l.isNew() && l.TUTAR.isZero() ? QString() : formatMoney(l.TUTAR, MoneyFormat::Plain);
        DBGrid1->setItem(r, kLineCode, cell(l.YHKOD, true));
        DBGrid1->setItem(r, kLineName, cell(nameOf(l.YHKOD), false));
        DBGrid1->setItem(r, kLineInstalment, cell(numberOrEmpty(l.TAKNO), false));
        DBGrid1->setItem(r, kLineYear, cell(l.YIL, true));
        DBGrid1->setItem(r, kLinePeriod, cell(numberOrEmpty(l.DONEM), true));
        DBGrid1->setItem(r, kLineDue, cell(formatDate(l.VTAR), true));
        DBGrid1->setItem(r, kLineAmount, cell(amount, true));
        DBGrid1->setItem(r, kLineVat, cell(formatMoney(l.KDV), false));
        DBGrid1->setItem(r, kLineTotal, cell(formatMoney(l.TOPLAM()), false));
        DBGrid1->setItem(r, kLineState, cell(l.ODUR(now), false));
    }
    if (!lines.empty()) {
        const int row = std::clamp(current, 0, static_cast<int>(lines.size()) - 1);
        DBGrid1->setCurrentCell(row, std::max(DBGrid1->currentColumn(), 0));
    }
    filling_ = false;
    ALTTOPLAM();
}

bool TFRMKSBIL::accepted(const QString& refusal) {
    if (refusal.isEmpty()) return true;
    ui::messages().show(this, refusal);
    return false;
}

QString TFRMKSBIL::cellText(int row, int column) const {
    const QTableWidgetItem* item = DBGrid1->item(row, column);
    return item != nullptr ? item->text().trimmed() : QString();
}

// Sends the typed text to the work function for its column and returns that function's refusal
// text, with empty meaning accepted. Year and period are set together, with the other value read
// from the grid. An empty amount means zero, and text that does not parse is refused. Other
// columns are ignored.
QString TFRMKSBIL::typeInto(AllocationWork& work, int row, int column, const QString& text) {
    switch (column) {
    case kLineCode: {
        QString refusal;
        guardedDb([&] {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            refusal = setCode(tr, work, row, text);
            tr.commit();
        });
        return refusal;
    }
    case kLineAmount: {
        const std::optional<Money> amount = text.isEmpty() ? Money() : parseMoney(text);
        return amount ? setAmount(work, row, *amount) : QString::fromUtf8(ui::kInvalidNumber);
    }
    case kLineYear: return setYearPeriod(work, row, text, cellText(row, kLinePeriod).toInt());
    case kLinePeriod: return setYearPeriod(work, row, cellText(row, kLineYear), text.toInt());
    case kLineDue: {
        // An empty due date takes the voucher's when the line is stored; a
        // text that is no date is refused, never taken for an empty one.
        const QDate VTAR = parseDate(text);
        if (!text.isEmpty() && !VTAR.isValid()) return QString::fromUtf8(ui::kBadDate);
        return setDueDate(work, row, VTAR);
    }
    default: return {};
    }
}

// The refusal is shown, but in either case the queued redraw puts back what the work holds.
// Queuing it lets the cell editor finish before its item is replaced.
void TFRMKSBIL::cellTyped(QTableWidgetItem* item) {
    if (filling_ || !work_ || !item) return;
    const int row = item->row();
    (void)accepted(typeInto(*work_, row, item->column(), item->text().trimmed()));
    // The row shows what the work holds, refused or not; redrawn once the cell editor is gone.
    QMetaObject::invokeMethod(this, [this, row] { if (work_) fillGrid(row); }, Qt::QueuedConnection);
}

// Adds a line to the work, redraws, and opens the editor on the new line's code cell.
void TFRMKSBIL::newLine() {
    if (!work_) return;
    const int row = addLine(*work_);
    fillGrid(row);
    DBGrid1->setCurrentCell(row, kLineCode);
    DBGrid1->editItem(DBGrid1->item(row, kLineCode));
}

// A typed line is stored (its defaults filled, or refused) when the cursor leaves it.
void TFRMKSBIL::leaveRow(int previous) {
    // Nothing happens for a row that is out of range, or when there is no work.
    if (!work_ || previous < 0 || previous >= static_cast<int>(work_->lines.size())) return;
    const AllocationLine& l = work_->lines[static_cast<std::size_t>(previous)];
    // Only a typed new line with no year yet is stored; other lines are already complete.
    if (!l.typed || !l.isNew() || !l.YIL.isEmpty()) return;
    if (accepted(storeLine(*work_, previous))) {
        QMetaObject::invokeMethod(this, [this] { if (work_) fillGrid(ui::gridRow(DBGrid1)); }, Qt::QueuedConnection);
    }
}

// Deletes the current line after a question; the grid redraws only when the work accepted the
// removal.
void TFRMKSBIL::KaytSil1Click() {
    if (!work_) return;
    const int row = ui::gridRow(DBGrid1);
    if (row < 0 || row >= static_cast<int>(work_->lines.size())) return;
    if (!ui::messages().ask(this, kDeleteQuestion)) return;
    if (accepted(removeLine(*work_, row))) fillGrid(row);
}

// Needs an instalment count of at least 1 and a current line. The record fields are taken first so
// the work holds the shown instalment settings, and the line is stored before the question. The
// instalments are based on the record's date.
void TFRMKSBIL::TaksitYap1Click() {
    if (!work_ || CBTAKSIT->currentIndex() < 1) return;
    const int row = ui::gridRow(DBGrid1);
    if (row < 0 || row >= static_cast<int>(work_->lines.size())) return;
    takeRecordFields();
    if (!accepted(storeLine(*work_, row))) return;
    if (!ui::messages().ask(this, kInstalmentQuestion)) return;
    if (!accepted(makeInstalments(*work_, row, work_->record.TARIH))) return;
    ui::messages().show(this, kInstalmentsMade);
    fillGrid(row);
}

// Index 0 hides the instalment controls. While filling, or with no work, only visibility changes.
// Otherwise the work's count and TAK follow the index.
void TFRMKSBIL::instalmentCountChanged(int index) {
    const bool shown = index > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{LAY, CBAY, LODGUN, EDODGUN, CheckBox1}) w->setVisible(shown);
    TaksitYap1->setVisible(shown);
    if (filling_ || !work_) return;
    if (shown) {
        CBAY->setCurrentIndex(programClock().today().month() - 1);
        if (!CheckBox1->isChecked() && EDODGUN->text().isEmpty()) EDODGUN->setText(QString::number(kDefaultPayDay));
    }
    work_->instalments.count = index;
    work_->record.TAK = index;
}

// Checked means the last day of the month, so the pay day is emptied and locked. Unchecked refills
// the default of 20.
void TFRMKSBIL::lastDayToggled(bool on) {
    EDODGUN->setText(on ? QString() : QString::number(kDefaultPayDay));
    EDODGUN->setEnabled(!on);
}

// The device is opened once, from the session's card settings, and then reused. A device given
// through setCardDevice beforehand is used instead.
cardlib::CardDevice* TFRMKSBIL::cardDevice() {
    if (!device_) {
        cardlib::CardSetup setup;
        setup.KARTLIB = session_.settings.KARTLIB;
        setup.KARTSIM = session_.settings.KARTSIM;
        setup.codes = {session_.settings.KARTKOD, session_.settings.KARTTAHSIS, session_.settings.KARTBAKIM};
        device_ = cardlib::openCardDevice(make_, setup, programClock());
    }
    return device_.get();
}

// A card device is passed only when the card write is asked for. A question outcome is asked once:
// "no" keeps the work and returns to the grid, "yes" saves again with the true flag. On failure
// the work stays for mending. On success any notice is shown, the work is dropped and the screen
// closes with Tag 1.
void TFRMKSBIL::BitBtn2Click() {
    if (!BitBtn2->isEnabled()) return;
    if (!work_) {
        ui::messages().show(this, kNoSubscription);
        return;
    }
    takeRecordFields();
    AllocationSave saver(session_.IBDATABASE(), settings(), work_->makeCard ? cardDevice() : nullptr,
                         programClock());
    SaveResult r;
    if (!guardedDb([&] { r = saver.save(*work_); })) return;
    if (r.outcome == SaveResult::Outcome::Question) {
        if (!ui::messages().ask(this, r.message)) {
            DBGrid1->setFocus();
            return;
        }
        if (!guardedDb([&] { r = saver.save(*work_, true); })) return;
    }
    if (!r.saved()) {
        // The work stays as it was: the cashier may mend it and save again, or leave.
        ui::messages().show(this, r.message);
        fillGrid(ui::gridRow(DBGrid1));
        return;
    }
    if (!r.notice.isEmpty()) ui::messages().show(this, r.notice);
    work_.reset();
    closeWith(1);
}

void TFRMKSBIL::BitBtn1Click() {
    work_.reset();
    closeWith(0);
}

// The names come from the cache, one for each line and in line order. Without work the report is
// built from an empty work.
print::Report TFRMKSBIL::sheet() const {
    std::vector<QString> names;
    if (work_) {
        for (const AllocationLine& l : work_->lines) names.push_back(names_.value(l.YHKOD));
        return TQRKSBIL1(*work_, names, ui::reportFrame(session_));
    }
    return TQRKSBIL1({}, names, ui::reportFrame(session_));
}

// The fields are taken first so the preview shows what is on screen.
void TFRMKSBIL::BitBtn3Click() {
    if (!work_) return;
    takeRecordFields();
    const print::Report report = sheet();
    ui::showReport(this, report, session_.definitions.ONIZ);
}

// One chosen serial fills both the meter number and the card number, each cut to its field's
// length. A cancel or an empty serial changes nothing.
void TFRMKSBIL::SpeedButton2Click() {
    if (!work_) return;
    QVariantMap answer;
    const std::optional<int> outcome =
        ui::openFrom(this, screens_, QStringLiteral("TFRMSSTOKLST"),
                     {.session = session_, .tag = 0, .values = {}, .screens = nullptr, .answer = &answer});
    const QString serial = answer.value(QStringLiteral("SERINO")).toString().trimmed();
    if (!outcome || serial.isEmpty()) return;
    DBEdit5->setText(serial.left(DBEdit5->maxLength()));
    DBEdit6->setText(serial.left(DBEdit6->maxLength()));
}

// Manas only: fills in the lowest free meter in stock, if there is one.
void TFRMKSBIL::meterDblClick() {
    if (!work_ || make_ != Make::Manas) return;
    QString meter;
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        meter = lowestFreeStockMeter(tr);
        tr.commit();
    });
    if (!meter.isEmpty()) DBEdit5->setText(meter.left(DBEdit5->maxLength()));
}

// On Manas the card number copies the meter number. Other makes get the next Baylan card number
// from the database.
void TFRMKSBIL::cardDblClick() {
    if (!work_) return;
    if (make_ == Make::Manas) {
        DBEdit6->setText(DBEdit5->text());
        return;
    }
    QString card;
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        card = nextBaylanCardNo(tr);
        tr.commit();
    });
    if (!card.isEmpty()) DBEdit6->setText(card.left(DBEdit6->maxLength()));
}

// A double-click on the meter field or the card field runs its filler, and on Manas a double-click
// on DBEdit7 also fills the card. Every event, including these, still goes on to the base filter.
bool TFRMKSBIL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == DBEdit5) meterDblClick();
        if (watched == DBEdit6) cardDblClick();
        if (watched == DBEdit7 && make_ == Make::Manas) cardDblClick();
    }
    return ui::ModalScreen::eventFilter(watched, event);
}

}  // namespace mrx::water
