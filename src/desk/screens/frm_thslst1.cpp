/*
 * Implements the registry-centred collection screen. prepare loads the surcharge rules and the
 * filter boxes, then SORGULA reads the registry list, and SORGUDET reads the highlighted record's
 * subscribers, details, open vouchers (SORGUTHK), collections (SORGUTHS) and debt figures. These
 * methods share records_, subscribers_, vouchers_, collections_ and mukno_. currentRecord maps the
 * DBGrid1 row into records_, so the list must be read before any detail read, and mukno_ must be
 * settled before the voucher and collection reads. Actions open other screens and then read the
 * lists again; database errors go through guarded, whose false result makes callers empty their
 * data or stop.
 */
#include "desk/screens/frm_thslst1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "session/accounts.h"
#include "session/session.h"
#include "common/clock.h"
#include "desk/debts/collection_work.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"

namespace mrx::desk {

namespace {

using ui::guarded;

// The program clock's moment, used so open vouchers and debt totals are computed as of now rather
// than only today's date.
DateTime now() { return DateTime::of(programClock().now()); }

QString number(int n) { return QString::number(n); }

void showFigure(QLabel* caption, QLabel* figure, Money amount) {
    // A zero or negative amount hides both labels; the text is set either way.
    const bool shown = amount > Money();
    caption->setVisible(shown);
    figure->setVisible(shown);
    figure->setText(formatMoney(amount));
}

}  // namespace

TFRMTHSLST1::TFRMTHSLST1(session::Session& session, EntryLinks links, EntryScreenConfig config, QWidget* parent)
    : EntryScreenBase(session, std::move(links), parent), config_(std::move(config)) {
    // Only widgets are built here; nothing is read until prepare runs.
    buildWidgets();
}

// Built afresh on every call from the current settings, the run's key names and rules_, so rules_
// must be loaded (prepare) before the queries carry the surcharge rules.
EntryQueries TFRMTHSLST1::queries() {
    const session::WorkstationSettings& s = session_.settings;
    EntryConfig c{s.APTUR, s.BORCGEC, session_.run.THKTHSPK, session_.run.TAHAKPK, config_.older};
    return EntryQueries(session_.IBTransaction1(), c, rules_);
}

// Only APTUR "1" counts; "2" is handled separately where it matters.
bool TFRMTHSLST1::waterMode() const { return session_.settings.APTUR == QLatin1String("1"); }

void TFRMTHSLST1::prepare() {
    guarded(this, [this] {
        // The older screen does not read the primary key names.
        if (!config_.older) session_.readPrimaryKeyNames();
        rules_ = session::loadSurchargeRules(session_.IBTransaction1(), surchargeSettings(session_.definitions));
        // Blocked so clearing and refilling the boxes emits no change signals while they are half
        // filled.
        const QSignalBlocker quiet1(ComboBox1);
        const QSignalBlocker quiet3(ComboBox3);
        ComboBox1->clear();
        ComboBox1->addItem(QStringLiteral("TÜMÜ"));
        for (const QString& name : occupations(session_.IBTransaction1())) ComboBox1->addItem(name);
        ComboBox3->clear();
        ComboBox3->addItems({QStringLiteral("Tümü"), session_.settings.YIL});
        // Index 1 is the session's year; SORGUTHS reads index 1 as a year filter and index 0
        // ("Tümü") as no year.
        ComboBox3->setCurrentIndex(1);
    });
    applyMode();
    SBSIL->setVisible(!config_.installation.hideDelete);
    SBTAKSIT->setVisible(config_.installation.ticketCollection);
    SBTAKTHS->setVisible(config_.older);
    Button1->setVisible(config_.installation.voucherCheck);
    // The list opens on its first record: a number typed at the last
    // opening would name another.
    for (QLineEdit* search : {Edit1, Edit2, Edit3}) search->clear();
    // No arguments: the first record is highlighted and its first subscriber taken.
    SORGULA();
    HAKVER();
    SBKREDI->setEnabled(session_.definitions.SAYTUR == QLatin1String("K"));
    const QString& field = session_.settings.THSARA;
    (field == QLatin1String("O") ? Edit2 : field == QLatin1String("T") ? Edit3 : Edit1)->setFocus();
}

void TFRMTHSLST1::applyMode() {
    // Any APTUR other than "1" or "2" counts as registry mode, e.g. "3" as well as "0"; there the
    // boxes are forced to not-all-records and all-subscribers and hidden, otherwise they keep the
    // user's state.
    const bool registry = session_.settings.APTUR == QLatin1String("0") ||
                          (session_.settings.APTUR != QLatin1String("1") && session_.settings.APTUR != QLatin1String("2"));
    const QSignalBlocker quiet1(CheckBox1);
    const QSignalBlocker quiet2(CheckBox2);
    if (registry) {
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(true);
    }
    CheckBox1->setVisible(!registry);
    CheckBox2->setVisible(!registry);
}

void TFRMTHSLST1::HAKVER() {
    // Rights are recomputed each time; both instalment buttons follow the add right.
    buttons_ = entryButtons(session_.rights, session_.definitions.UDUR == QLatin1String("1"));
    SBEKLE->setEnabled(buttons_.add);
    SBTAKSIT->setEnabled(buttons_.add);
    SBTAKTHS->setEnabled(buttons_.add);
    SBDEG->setEnabled(buttons_.change);
    SBSIL->setEnabled(buttons_.remove);
    sicilEkle_->setVisible(buttons_.addRecord);
    sicilDuzelt_->setVisible(buttons_.changeRecord);
}

RegistryFilter TFRMTHSLST1::filter() const {
    RegistryFilter f;
    f.APTUR = session_.settings.APTUR;
    f.allRecords = CheckBox1->isChecked();
    // Index 0 is "TÜMÜ", which leaves the occupation empty.
    f.occupation = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    f.byName = RBAD->isChecked();
    return f;
}

int TFRMTHSLST1::currentRecord() const {
    const int row = ui::gridRow(DBGrid1);
    // 0 stands for no record: no highlighted row or a row beyond records_; callers test teksicno
    // <= 0.
    return row >= 0 && row < static_cast<int>(records_.size()) ? records_[static_cast<std::size_t>(row)].TEKSICNO : 0;
}

void TFRMTHSLST1::SORGULA(int teksicno, int mukno) {
    // On a failed read the list is emptied, so no stale rows stay on the grid.
    if (!guarded(this, [this] { records_ = registryList(session_.IBTransaction1(), filter()); })) records_.clear();
    std::vector<QStringList> rows;
    rows.reserve(records_.size());
    int current = -1;
    for (const RegistryRow& r : records_) {
        // teksicno 0 matches nothing; with repeated numbers the last matching row wins.
        if (r.TEKSICNO == teksicno && teksicno > 0) current = static_cast<int>(rows.size());
        rows.push_back({number(r.TEKSICNO), r.BILGI(), r.TCKNO});
    }
    ui::setGridRows(DBGrid1, rows, std::max(current, 0));
    // The subscriber is kept only when the record was found. E.g. SORGULA(15, 3) with record 15 in
    // row 4 highlights row 4 with mukno_ 3; without 15 row 0 is highlighted and mukno_ becomes 0,
    // so SORGUDET takes the first subscriber.
    mukno_ = current >= 0 ? mukno : 0;
    SORGUDET();
}

void TFRMTHSLST1::commitListReads() {
    guarded(this, [this] {
        data::Transaction& tr2 = session_.IBTransaction2();
        // An inactive transaction is left as it is; committing and restarting lets later list
        // reads see others' commits.
        if (!tr2.active()) return;
        tr2.commit();
        tr2.start();
    });
}

void TFRMTHSLST1::SBYENILEClick() {
    commitListReads();
    // The current record and subscriber are passed so the highlight survives the re-read when the
    // record is still listed.
    SORGULA(currentRecord(), mukno_);  // the details read afresh
    HAKVER();
}

void TFRMTHSLST1::SORGUDET() {
    // Hidden first, so a failed read or no record leaves the debt figures and today's total
    // hidden.
    for (QLabel* l : {LTAK, LTAKTUT, LICR, LICRTUT, Label2}) l->hide();
    const int teksicno = currentRecord();
    guarded(this, [&] {
        freshRead();
        EntryQueries q = queries();
        subscribers_ = teksicno > 0 ? q.subscribers(teksicno) : std::vector<Subscriber>{};
        // mukno_ 0 takes the first subscriber; a mukno_ not in the list leaves current at 0, so
        // row 0 is highlighted.
        if (mukno_ == 0 && !subscribers_.empty()) mukno_ = subscribers_.front().MUKNO;
        int current = 0;
        std::vector<QStringList> rows;
        for (const Subscriber& s : subscribers_) {
            if (s.MUKNO == mukno_) current = static_cast<int>(rows.size());
            rows.push_back({number(s.MUKNO), revenueTypeName(s.TUR), s.ACIKLAMA});
        }
        ui::setGridRows(DBGrid4, rows, current);
        showDetails(teksicno > 0 ? q.details(teksicno, mukno_) : RecordDetails{});
        // Both reads use mukno_, so they run only after it is settled above.
        SORGUTHK();
        SORGUTHS();
        // Without a record the figures stay hidden.
        if (teksicno <= 0) return;
        showFigure(LTAK, LTAKTUT, q.instalmentDebt(teksicno));
        showFigure(LICR, LICRTUT, q.enforcementDebt(teksicno));
        // The label text is set even when the amount is zero and the label hidden.
        const Money today = q.collectedOn(teksicno, programClock().today());
        Label2->setVisible(today > Money());
        Label2->setText(QStringLiteral("Bugünkü Tahsilat: ") + formatMoney(today));
    });
}

void TFRMTHSLST1::showDetails(const RecordDetails& d) {
    QStringList lines{QStringLiteral(" Baba Adı: ") + d.BABA, QStringLiteral(" Doğum Yeri/Tarihi: ") + d.DYTAR};
    // Water mode shows subscriber type and meter number; other modes show occupation and registry
    // kind.
    if (waterMode()) {
        lines << QStringLiteral(" Abone Türü: ") + d.TURADI << QStringLiteral(" Sayaç No: ") + d.SAYACNO;
    } else {
        lines << QStringLiteral(" Faaliyeti: ") + d.MESLEK << QStringLiteral(" Sicil Türü: ") + registryKindName(d.TUR);
    }
    lines << QStringLiteral(" Adresi: ") + addressText(d.address);
    Panel1->setText(lines.join(QLatin1Char('\n')));
}

void TFRMTHSLST1::SORGUTHK() {
    const int teksicno = currentRecord();
    EntryQueries q = queries();
    // No record yields no vouchers and zero totals, without a query.
    vouchers_ = teksicno > 0 ? q.openVouchers(teksicno, mukno_, now()) : std::vector<OpenVoucher>{};
    std::vector<QStringList> rows;
    for (const OpenVoucher& v : vouchers_) {
        rows.push_back({revenueTypeName(v.TUR), number(v.MUKNO), formatDate(v.TARIH), v.ACIK, formatMoney(v.TUT),
                        v.vadeDur});
    }
    ui::setGridRows(DBGrid2, rows);
    const DebtTotals totals = teksicno > 0 ? q.debtTotals(teksicno, mukno_, now()) : DebtTotals{};
    STTHK->setText(formatMoney(totals.STTHK));
    STGEC->setText(formatMoney(totals.STGEC));
}

void TFRMTHSLST1::SORGUTHS() {
    const int teksicno = currentRecord();
    std::optional<int> year;
    // A year text that is not a number gives toInt 0.
    if (ComboBox3->currentIndex() == 1) year = ComboBox3->currentText().toInt();
    // No selection (-1) falls back to the first order.
    const auto order = static_cast<CollectionOrder>(std::max(0, ComboBox4->currentIndex()));
    if (!guarded(this, [&] {
            collections_ = teksicno > 0 ? queries().collections(teksicno, mukno_, year, order) : Collections{};
        })) {
        // A failed read clears the rows and the total.
        collections_ = {};
    }
    std::vector<QStringList> rows;
    for (const CollectionRow& c : collections_.rows) {
        rows.push_back({number(c.THSFISNO), paymentTypeName(c.ODTUR), number(c.shownNumber()), formatDate(c.TARIH),
                        c.ACIK, formatMoney(c.TUTAR)});
    }
    ui::setGridRows(DBGrid3, rows);
    STTHS->setText(formatMoney(collections_.STTHS));
}

void TFRMTHSLST1::subscriberChosen(int row) {
    // Rows outside the list and the subscriber already chosen read nothing.
    if (row < 0 || row >= static_cast<int>(subscribers_.size())) return;
    const int mukno = subscribers_[static_cast<std::size_t>(row)].MUKNO;
    if (mukno == mukno_) return;
    mukno_ = mukno;
    // Outside APTUR "1" and "2" the subscriber is only remembered; details, vouchers and
    // collections are not re-read.
    if (!waterMode() && session_.settings.APTUR != QLatin1String("2")) return;
    guarded(this, [this] {
        showDetails(queries().details(currentRecord(), mukno_));
        SORGUTHK();
    });
    // Outside the guard, since SORGUTHS guards its own read.
    SORGUTHS();
}

bool TFRMTHSLST1::moveTo(int teksicno, int mukno) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // A linear search over the loaded list, the first match taken.
        if (records_[i].TEKSICNO != teksicno) continue;
        {
            // Blocked so moving the cell does not fire the grid's own handlers; SORGUDET below
            // then reads once with the new subscriber.
            const QSignalBlocker quiet(DBGrid1);
            DBGrid1->setCurrentCell(static_cast<int>(i), 0);
        }
        mukno_ = mukno;
        SORGUDET();
        return true;
    }
    return false;
}

void TFRMTHSLST1::outsideList(int teksicno, int mukno) {
    QString message;
    // A non-empty message tells why the record is not in the filtered list; a failed check shows
    // nothing more.
    if (!guarded(this, [&] { message = outsideFilter(session_.IBTransaction1(), filter(), teksicno); })) return;
    if (!message.isEmpty()) {
        ui::messages().show(this, message);
        return;
    }
    // A record another desk added since the list was read.
    SORGULA(teksicno, mukno);
}

void TFRMTHSLST1::quickSearch(QLineEdit* field) {
    const QString text = field->text().trimmed();
    if (text.isEmpty()) return;
    // Remembers the field as "M", "O" or "T" for prepare's focus.
    session_.settings.THSARA = field == Edit1 ? QStringLiteral("M") : field == Edit2 ? QStringLiteral("O") : QStringLiteral("T");
    bool ok = true;
    // The identity number in Edit3 is searched as text and n stays 0; non-numeric text in Edit1 or
    // Edit2 stops with the invalid-number message.
    const int n = field == Edit3 ? 0 : text.toInt(&ok);
    if (!ok) {
        ui::messages().show(this, QString::fromUtf8(ui::kInvalidNumber));
        return;
    }
    QuickSearchResult found;
    if (!guarded(this, [&] {
            EntryQueries q = queries();
            found = field == Edit1 ? q.bySubscriber(n) : field == Edit2 ? q.byRegistry(n) : q.byIdentity(text);
        })) {
        return;
    }
    if (!found.message.isEmpty()) ui::messages().show(this, found.message);
    // Several candidates open the chooser with the searched number (0 for identity searches); only
    // tag 1 counts as a choice.
    if (!found.candidates.empty()) {
        const Chosen chosen = chooseRecord("TFRMMUKSEC", {{QStringLiteral("MUKARA"), n}});
        if (chosen.tag != 1) return;
        found.TEKSICNO = chosen.TEKSICNO;
        found.MUKNO = chosen.MUKNO;
    }
    // A record outside the loaded list goes to outsideList, which explains or re-reads.
    if (found.TEKSICNO && !moveTo(*found.TEKSICNO, found.MUKNO)) outsideList(*found.TEKSICNO, found.MUKNO);
}

void TFRMTHSLST1::SBARAClick() {
    const Chosen chosen = chooseRecord(waterMode() ? "TFRMABONEARA" : "TFRMSICARA");
    // Tag 1 means a record was picked; a non-positive number is ignored.
    if (chosen.tag != 1 || chosen.TEKSICNO <= 0) return;
    if (!moveTo(chosen.TEKSICNO, chosen.MUKNO)) outsideList(chosen.TEKSICNO, chosen.MUKNO);
}

void TFRMTHSLST1::SBEKLEClick() {
    const int teksicno = currentRecord();
    if (teksicno <= 0 || !buttons_.add) return;
    HandOver h;
    // CheckBox2 (all subscribers) is passed to the hand-over read.
    if (!guarded(this, [&] { h = queries().handOver(teksicno, mukno_, CheckBox2->isChecked()); })) return;
    h.THSTARIH = programClock().today();
    // afterCollection runs whatever the collection screen did.
    openCollection(h, 0);
    afterCollection();
}

// A new instalment collection, only for a record with open instalments.
void TFRMTHSLST1::SBTAKTHSClick() {
    const int teksicno = currentRecord();
    // Only the older screen, and only with a record and the add right.
    if (teksicno <= 0 || !buttons_.add || !config_.older) return;
    Money open;
    // A failed read or a zero instalment debt opens nothing.
    if (!guarded(this, [&] { open = queries().instalmentDebt(teksicno); }) || !(open > Money())) return;
    const QVariantMap values{{QStringLiteral("TEKSICNO"), teksicno},
                             {QStringLiteral("MUKNO"), mukno_},
                             {QStringLiteral("THSFISNO"), 0}};
    (void)openScreen("TFRMTAKTHS", values, 0);
    afterCollection();
}

// Re-reads the details and clears the subscriber search for the next entry.
void TFRMTHSLST1::afterCollection() {
    SORGUDET();
    Edit1->clear();
    Edit1->setFocus();
}

bool TFRMTHSLST1::haveCollection(ListedCollection& c) const {
    // Fills c from the highlighted DBGrid3 row; false with no row or a row beyond the collections.
    const int row = ui::gridRow(DBGrid3);
    if (row < 0 || row >= static_cast<int>(collections_.rows.size())) return false;
    const CollectionRow& r = collections_.rows[static_cast<std::size_t>(row)];
    // Record and subscriber come from the screen, the rest from the listed row.
    c = {currentRecord(), mukno_, r.THSFISNO, r.ODTUR, r.THSTUR, r.MAKNO, r.TARIH, r.TUTAR};
    return true;
}

void TFRMTHSLST1::SBDEGClick() {
    ListedCollection c;
    if (!buttons_.change || !haveCollection(c)) return;
    HandOver h;
    if (!guarded(this, [&] { h = queries().handOver(c.TEKSICNO, mukno_, CheckBox2->isChecked()); })) return;
    h.THSTARIH = programClock().today();
    // A change that was not saved reads nothing again.
    if (!changeCollection(c, h)) return;
    afterCollection();
    // After the re-read, the changed receipt is highlighted again; with repeated numbers the last
    // one.
    for (std::size_t i = 0; i < collections_.rows.size(); ++i) {
        if (collections_.rows[i].THSFISNO == c.THSFISNO) DBGrid3->setCurrentCell(static_cast<int>(i), 0);
    }
}

void TFRMTHSLST1::SBSILClick() {
    ListedCollection c;
    // The enabled state reflects the delete right set in HAKVER, so the pop-up entry obeys it too.
    if (SBSIL->isEnabled() && haveCollection(c)) deleteCollection(c);
}

void TFRMTHSLST1::MakbuzIptalClick() {
    ListedCollection c;
    if (haveCollection(c)) cancelCollection(c);
}

void TFRMTHSLST1::reReadLists() { SORGUDET(); }

void TFRMTHSLST1::DBGrid2DblClick() {
    const int row = ui::gridRow(DBGrid2);
    if (row < 0 || row >= static_cast<int>(vouchers_.size())) return;
    // Without the open-accrual right the double-click does nothing.
    if (!buttons_.openAccrual) return;
    // IRSNO above 0 marks a voucher already posted to accounting, which is refused.
    if (vouchers_[static_cast<std::size_t>(row)].IRSNO > 0) {
        ui::messages().show(this, QStringLiteral("DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez."));
        return;
    }
    const OpenVoucher& v = vouchers_[static_cast<std::size_t>(row)];
    const std::optional<int> outcome =
        openScreen("TFRMTAHAK",
                   {{QStringLiteral("TEKSICNO"), currentRecord()}, {QStringLiteral("MUKNO"), v.MUKNO},
                    {QStringLiteral("THKFISNO"), v.THKFISNO}, {QStringLiteral("TUR"), v.TUR}},
                   1);
    // A saved voucher changes the record's debts and vouchers.
    if (outcome && *outcome == 1) SORGUDET();
}

void TFRMTHSLST1::SicilClick(int tag) {
    // The rights again: the pop-up may have been built before a login.
    const EntryButtons b = entryButtons(session_.rights, session_.definitions.UDUR == QLatin1String("1"));
    // Tag 1 needs the change right, any other tag the add right; an add sends SICBILNO 0.
    if (tag == 1 ? !b.changeRecord : !b.addRecord) return;
    const int teksicno = tag == 1 ? currentRecord() : 0;
    if (tag == 1 && teksicno <= 0) return;
    // The injected screen registry when set, else the global one.
    ui::ScreenRegistry& screens = links_.screens ? *links_.screens : ui::screens();
    QVariantMap answer;
    std::optional<int> outcome;
    guarded(this, [&] {
        outcome = screens.open(QStringLiteral("TFRMSICBIL"), this,
                               {.session = session_, .tag = tag, .values = {{QStringLiteral("SICBILNO"), teksicno}},
                                .screens = nullptr, .answer = &answer});
    });
    // Also true when the open failed (no value) or was cancelled.
    if (outcome != 1) return;
    const int saved = answer.value(QStringLiteral("SICBILNO")).toInt();
    commitListReads();
    // An edited record keeps its subscriber; a new one takes its first subscriber.
    SORGULA(saved, tag == 1 ? mukno_ : 0);
    // The saved record not in the filtered list is explained or re-read by outsideList.
    if (currentRecord() != saved) outsideList(saved, 0);
}

void TFRMTHSLST1::SpeedButton3Click() {
    DepositRefund r;
    if (!guarded(this, [&] { r = depositRefund(session_.IBTransaction1(), currentRecord(), mukno_); })) return;
    // A non-empty message means no refund can be made; it is shown instead of the refund screen.
    if (!r.message.isEmpty()) {
        ui::messages().show(this, r.message);
        return;
    }
    session_.run.LISTEGERI = false;
    QVariantMap values = recordValues();
    values.insert(QStringLiteral("DHKOD"), r.DHKOD);
    (void)openScreen("TFRMIADE", values);
}

void TFRMTHSLST1::Button1Click() {
    QString verdict;
    // The verdict is shown only when the check itself succeeded.
    if (guarded(this, [&] { verdict = voucherCheck(session_.IBTransaction1(), currentRecord(), collections_.rows); })) {
        ui::messages().show(this, verdict);
    }
}

void TFRMTHSLST1::STGECDblClick() {
    // With BORCGEC "E" or no record nothing is computed; only here is debtTotals called with true.
    if (session_.settings.BORCGEC == QLatin1String("E") || currentRecord() <= 0) return;
    guarded(this, [this] { STGEC->setText(formatMoney(queries().debtTotals(currentRecord(), mukno_, now(), true).STGEC)); });
}

void TFRMTHSLST1::IcraKapatClick() {
    const int voucher = ui::gridRow(DBGrid2);
    const int record = ui::gridRow(DBGrid1);
    // Needs both a highlighted voucher and a highlighted record.
    if (voucher < 0 || voucher >= static_cast<int>(vouchers_.size()) || record < 0 ||
        record >= static_cast<int>(records_.size())) {
        return;
    }
    const RegistryRow& r = records_[static_cast<std::size_t>(record)];
    QVariantMap values = recordValues();
    values.insert(QStringLiteral("THKFISNO"), vouchers_[static_cast<std::size_t>(voucher)].THKFISNO);
    values.insert(QStringLiteral("TUR"), vouchers_[static_cast<std::size_t>(voucher)].TUR);
    // A blank BILGI falls back to the KURUM name.
    values.insert(QStringLiteral("ADSOY"), r.BILGI().trimmed().isEmpty() ? r.KURUM : r.BILGI());
    (void)openScreen("TFRMICRKAP", values);
    SORGUDET();
}

QVariantMap TFRMTHSLST1::recordValues() const {
    return {{QStringLiteral("TEKSICNO"), currentRecord()}, {QStringLiteral("MUKNO"), mukno_}};
}

const char* TFRMTHSLST1::creditScreen() const {
    const QString& make = session_.definitions.SAYTIP;
    // SAYTIP "B" and "E" have their own screens; any other make uses TFRMKREDIGIR.
    if (make == QLatin1String("B")) return "TFRMKREDIGIR1";
    if (make == QLatin1String("E")) return "TFRMKREDIGIR2";
    return "TFRMKREDIGIR";
}

void TFRMTHSLST1::SBKREDIClick() {
    ui::ScreenRegistry& screens = links_.screens ? *links_.screens : ui::screens();
    QVariantMap answer;
    std::optional<int> outcome;
    guarded(this, [&] {
        outcome = screens.open(QString::fromLatin1(creditScreen()), this,
                               {.session = session_, .tag = 0, .values = {}, .screens = nullptr, .answer = &answer});
    });
    // Also true when the open failed or was cancelled.
    if (outcome != 1) return;
    commitListReads();
    // A missing TEKSICNO gives 0, so the first record is highlighted.
    SORGULA(answer.value(QStringLiteral("TEKSICNO")).toInt());
}

const char* TFRMTHSLST1::allocationScreen() const {
    // Only make "B" has its own allocation screen.
    return session_.definitions.SAYTIP == QLatin1String("B") ? "TFRMKSBIL1" : "TFRMKSBIL";
}

void TFRMTHSLST1::popupOnSubscriber(bool waterOnly, bool cardMeter, bool propertyOnly, const char* screen, int tag) {
    const int row = ui::gridRow(DBGrid4);
    // No highlighted subscriber gives an empty TUR, which fails both type checks below.
    const QString tur = row >= 0 ? subscribers_[static_cast<std::size_t>(row)].TUR : QString();
    // Water mode passes, or a subscriber of type "1" in other modes.
    if (waterOnly && !waterMode() && tur != QLatin1String("1")) {
        ui::messages().show(this, QStringLiteral("DİKKAT! Su Abonesi Seçiniz."));
        return;
    }
    // SAYTUR "N" means no card meter is defined.
    if (cardMeter && session_.definitions.SAYTUR == QLatin1String("N")) {
        ui::messages().show(this, QStringLiteral("Kartlı Sayaç Tanımı Yapılmamıştır."));
        return;
    }
    // Only subscribers of type "2" pass.
    if (propertyOnly && tur != QLatin1String("2")) {
        ui::messages().show(this, QStringLiteral("DİKKAT! Emlak Mükellefi Seçiniz."));
        return;
    }
    (void)openScreen(screen, recordValues(), tag);
}

bool TFRMTHSLST1::eventFilter(QObject* watched, QEvent* event) {
    // Both double-clicks are handled and the event still goes on to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == STGEC) STGECDblClick();
        if (watched == LICRTUT) (void)openScreen("TFRMICRLST", recordValues());
    }
    return EntryScreenBase::eventFilter(watched, event);
}

}  // namespace mrx::desk
