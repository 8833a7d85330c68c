/*
 * Runs the ticket collection list. The left grid holds payers; choosing one rereads that payer's
 * open ranges and past collections into the two right-hand grids with their totals. Buttons,
 * function keys and popup items open the new-collection and detail screens through the screen
 * registry, delete or cancel a collection, and preview a report. Any change made by another screen
 * is followed by refresh, and closing commits the shared transaction. The read statements are
 * cached per connection handle.
 */
#include "tickets/screens/frm_bthslst.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "tickets/screens/ticket_list_report.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::tickets {

namespace {

// Zero shows as an empty cell, so missing numbers leave the grid blank.
QString number(int n) { return n ? QString::number(n) : QString(); }

// A grid under its caption with a total below it.
QGroupBox* listBox(const QString& caption, QTableWidget* grid, const QString& totalCaption, QLabel* total) {
    auto* box = new QGroupBox(caption);
    auto* column = new QVBoxLayout(box);
    column->addWidget(grid, 1);
    auto* sum = new QHBoxLayout;
    sum->addStretch(1);
    sum->addWidget(new QLabel(totalCaption));
    sum->addWidget(total);
    column->addLayout(sum);
    return box;
}

}  // namespace

TFRMBTHSLST::TFRMBTHSLST(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    connectKeys();
    applyScheme();
}

void TFRMBTHSLST::buildWidgets() {
    setObjectName(QStringLiteral("FRMBTHSLST"));
    setWindowTitle(QStringLiteral("BİLET TAHSİLAT İŞLEMLERİ"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Adı Soyadı"), QStringLiteral("T.C.K. No"),
                                       QStringLiteral("Sicil No"), QStringLiteral("Mükellef No")});
    DBGrid2 = ui::makeGrid("DBGrid2", {QStringLiteral("Tahakkuk No"), QStringLiteral("Tarih"),
                                       QStringLiteral("Bilet Cinsi"), QStringLiteral("Bilet No"),
                                       QStringLiteral("Tutar")});
    DBGrid3 = ui::makeGrid("DBGrid3", {QStringLiteral("Tarih"), QStringLiteral("Makbuz No"),
                                       QStringLiteral("Bilet Cinsi"), QStringLiteral("Tutar")});
    STTHK = ui::totalLabel("STTHK", 110);
    STTHS = ui::totalLabel("STTHS", 110);

    auto* payers = new QGroupBox(QStringLiteral("BİLET MÜKELLEFLERİ"));
    (new QVBoxLayout(payers))->addWidget(DBGrid1);
    auto* lists = new QWidget;
    auto* right = new QVBoxLayout(lists);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(listBox(QStringLiteral("TAHAKKUK LİSTESİ"), DBGrid2, QStringLiteral(" Tahakkuk Toplamı"), STTHK));
    right->addWidget(listBox(QStringLiteral("TAHSİLAT LİSTESİ"), DBGrid3, QStringLiteral(" Tahsilat Toplamı"), STTHS));
    auto* split = new QSplitter;
    split->addWidget(payers);
    split->addWidget(lists);
    split->setStretchFactor(1, 2);
    auto* body = new QVBoxLayout;
    body->addWidget(split, 1);

    SBEKLE = ui::namedButton("SBEKLE", QStringLiteral("F2-Yeni Tahsilat"));
    SBDEG = ui::namedButton("SBDEG", QStringLiteral("Tahsilat Detayı"));
    SBSIL = ui::namedButton("SBSIL", QStringLiteral("Tahsilat Sil"));
    SBYAZ = ui::namedButton("SBYAZ", QStringLiteral("F7-Yazdır"));
    SBCIK = ui::namedButton("SBCIK", QStringLiteral("ESC-Çıkış"));
    ui::layOut(this, body, {SBEKLE, SBDEG, SBSIL, SBYAZ, SBCIK});
    resize(1000, 620);
}

void TFRMBTHSLST::connectKeys() {
    // The lambda takes only the first argument of currentCellChanged, the new row.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { payerChosen(row); });
    connect(DBGrid3, &QTableWidget::cellDoubleClicked, this, [this] { SBDEGClick(); });
    const std::pair<QPushButton*, void (TFRMBTHSLST::*)()> handlers[] = {
        {SBEKLE, &TFRMBTHSLST::SBEKLEClick}, {SBDEG, &TFRMBTHSLST::SBDEGClick}, {SBSIL, &TFRMBTHSLST::SBSILClick},
        {SBYAZ, &TFRMBTHSLST::SBYAZClick},   {SBCIK, &TFRMBTHSLST::SBCIKClick}};
    for (const auto& [button, handler] : handlers) connect(button, &QPushButton::clicked, this, handler);
    addFunctionKey(Qt::Key_F2, SBEKLE);
    addFunctionKey(Qt::Key_F4, SBDEG);
    addFunctionKey(Qt::Key_F10, SBSIL);
    addFunctionKey(Qt::Key_F7, SBYAZ);
    addFunctionKey(Qt::Key_Escape, SBCIK);
    // The screen's popup items do what their buttons do; the collection
    // grid's popup cancels.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The popup texts double as object names.
    const std::pair<const char*, QPushButton*> items[] = {
        {"EKLE", SBEKLE}, {"DEGIS", SBDEG}, {"SIL", SBSIL}, {"YAZ", SBYAZ}, {"ÇIK", SBCIK}};
    for (const auto& [text, button] : items) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QString::fromUtf8(text));
        connect(action, &QAction::triggered, button, &QPushButton::click);
        addAction(action);
    }
    // The cancel item belongs to the collection grid, not the screen, so it shows only there.
    auto* cancel = new QAction(QStringLiteral("Tahsilat İptal"), DBGrid3);
    cancel->setObjectName(QStringLiteral("TahsilatIptal"));
    connect(cancel, &QAction::triggered, this, &TFRMBTHSLST::IPTALClick);
    DBGrid3->addAction(cancel);
    DBGrid3->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFRMBTHSLST::prepare() {
    // The current payer's number is taken before payers_ is replaced, since the pointer goes stale
    // once payers_ is reassigned.
    const Payer* was = currentPayer();
    const int mukno = was ? was->MUKNO : 0;
    if (!guardedDb([&] { payers_ = readPayers(session_.IBTransaction1()); })) payers_.clear();
    std::vector<QStringList> rows;
    int current = 0;
    for (const Payer& p : payers_) {
        // The same payer is highlighted again after the reload; if it is gone, the first row is.
        if (p.MUKNO == mukno) current = static_cast<int>(rows.size());
        rows.push_back({p.ADSOY, p.TCKNO, number(p.TEKSICNO), number(p.MUKNO)});
    }
    ui::setGridRows(DBGrid1, rows, current);
    refresh();
    DBGrid1->setFocus();
}

const Payer* TFRMBTHSLST::currentPayer() const {
    const int row = ui::gridRow(DBGrid1);
    return row >= 0 && row < static_cast<int>(payers_.size()) ? &payers_[static_cast<std::size_t>(row)] : nullptr;
}

const Collection* TFRMBTHSLST::currentCollection() const {
    const int row = ui::gridRow(DBGrid3);
    return row >= 0 && row < static_cast<int>(collections_.size()) ? &collections_[static_cast<std::size_t>(row)]
                                                                   : nullptr;
}

void TFRMBTHSLST::payerChosen(int row) {
    // Syncs the highlighted cell when a change reports a different row; the grids are then reread
    // either way.
    if (row >= 0 && row < DBGrid1->rowCount() && row != ui::gridRow(DBGrid1)) DBGrid1->setCurrentCell(row, 0);
    refresh();
}

// The list's statements are kept while the connection they were prepared
// on lives; after a lost connection, or any failure, they are prepared again.
PayerTickets TFRMBTHSLST::payerTickets(data::Transaction& tr, const Payer& p) {
    // A different connection handle means the cached statements belong to a closed connection.
    if (!queries_ || queriesOn_ != tr.database().handle()) {
        queries_.reset();
        queries_.emplace(tr);
        queriesOn_ = tr.database().handle();
    }
    try {
        return queries_->read(tr, p.TEKSICNO, p.MUKNO);
    } catch (const data::DbError&) {
        // Dropped so the next call prepares them again; the rethrow lets guardedDb report the
        // failure.
        queries_.reset();
        throw;
    }
}

void TFRMBTHSLST::refresh() {
    const Payer* p = currentPayer();
    // Cleared before reading, so with no payer or a failed read the grids and totals show empty
    // and zero.
    ranges_.clear();
    collections_.clear();
    Money open;
    collected_ = Money();
    if (p) {
        guardedDb([&] {
            data::Transaction& tr = session_.IBTransaction1();
            PayerTickets read = payerTickets(tr, *p);
            ranges_ = std::move(read.ranges);
            open = read.openTotal;
            collections_ = std::move(read.collections);
            // Kept as a member, unlike the open total, which lives only in this call.
            collected_ = read.collectionTotal;
        });
    }
    std::vector<QStringList> rows;
    for (const OpenRange& r : ranges_)
        rows.push_back({number(r.THKNO), formatDate(r.TARIH), r.ACIK, r.BILETNO, formatMoney(r.TUTAR)});
    ui::setGridRows(DBGrid2, rows);
    rows.clear();
    for (const Collection& c : collections_)
        rows.push_back({formatDate(c.TARIH), number(c.MAKNO), c.description, formatMoney(c.TUTAR)});
    ui::setGridRows(DBGrid3, rows);
    STTHK->setText(formatMoney(open));
    STTHS->setText(formatMoney(collected_));
}

std::optional<int> TFRMBTHSLST::openScreen(const char* name, const QVariantMap& values) {
    return ui::openFrom(this, screens_, QLatin1String(name), {session_, 0, values});
}

void TFRMBTHSLST::SBEKLEClick() {
    const Payer* p = currentPayer();
    if (!p) return;
    (void)openScreen("TFRMBLTTAHSIL", {{QStringLiteral("TEKSICNO"), p->TEKSICNO}, {QStringLiteral("MUKNO"), p->MUKNO}});
    // Reread after the screen closes, whatever its result, so a new collection shows at once.
    refresh();
}

void TFRMBTHSLST::SBDEGClick() {
    const Collection* c = currentCollection();
    if (!c || c->THSFISNO <= 0) return;
    (void)openScreen("TFRMBTHSDET", {{QStringLiteral("THSFISNO"), c->THSFISNO}});
}

// Delete and cancel differ only in which refusal check and which undo call are made.
void TFRMBTHSLST::SBSILClick() { undo(false); }

void TFRMBTHSLST::IPTALClick() { undo(true); }

void TFRMBTHSLST::undo(bool cancel) {
    const Collection* listed = currentCollection();
    if (!listed) return;
    // Copied, so the checks and the undo below work on a value that does not depend on
    // collections_.
    const Collection c = *listed;
    CollectionUndo undo(session_);
    QString refusal;
    // Any refusal is shown and the question is never asked; a failed check stops silently after
    // guardedDb's report.
    if (!guardedDb([&] { refusal = cancel ? undo.cancelRefusal(c) : undo.deleteRefusal(c); })) return;
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return;
    }
    if (!ui::messages().ask(this, cancel ? kCancelQuestion : kDeleteQuestion)) return;
    UndoResult r;
    // Messages are shown only when the undo ran; the list is reread in either case.
    if (guardedDb([&] { r = cancel ? undo.cancel(c) : undo.remove(c); })) {
        if (!r.message.isEmpty()) ui::messages().show(this, r.message);
        if (!r.afterwards.isEmpty()) ui::messages().show(this, r.afterwards);
    }
    refresh();
}

void TFRMBTHSLST::SBYAZClick() {
    const Payer* p = currentPayer();
    if (!p) return;
    // The report covers the collections already read for the highlighted payer.
    const print::Report report = ticketListReport(collections_, p->ADSOY, ui::reportFrame(session_));
    ui::showReport(this, report, QStringLiteral("E"));  // always previewed
}

void TFRMBTHSLST::SBCIKClick() {
    // Commits while keeping the transaction open. Even if that fails, the screen still closes.
    ui::guarded(this, [this] {
        data::Transaction& tr = session_.IBTransaction1();
        if (tr.active()) tr.commitRetaining();
    });
    closeWith(0);
}

}  // namespace mrx::tickets
