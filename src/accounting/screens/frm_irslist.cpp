/*
 * Lists one kind of dispatch to accounting for the working year and deletes one on request.
 * activate normalises the kind, opens the accounting database if it can and calls SORGULA. SORGULA
 * reads the register into rows_ and mirrors it row by row in the grid. The pop-up deletion picks
 * its row from rows_ by the grid's current row and re-reads the list afterwards. The main
 * transaction starts on the first read, stays open while the screen is up and is rolled back
 * retaining on exit.
 */
#include "accounting/screens/frm_irslist.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/transfer/collection_transfer.h"
#include "common/datetime.h"
#include "session/audit_after_commit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::accounting {

namespace {

QStringList gridRow(const RegisterRow& r) {
    return {QString::number(r.IRSNO),     registerTypeText(r.TUR),   r.ARALIK(),
            formatMoney(r.TUTAR),         QString::number(r.YEVKAYNO), QString::number(r.YEVNO),
            r.KAYTAR.toString(QStringLiteral("dd.MM.yyyy HH:mm")),     r.DUZ,
            r.ACIK()};
}

}  // namespace

TFRMIRSLIST::TFRMIRSLIST(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMIRSLIST"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("İrsaliye No"), QStringLiteral("Türü"),
                                       QStringLiteral("Aralık"), QStringLiteral("Tutar"),
                                       QStringLiteral("Yev.Kayıt No"), QStringLiteral("Yevmiye No"),
                                       QStringLiteral("Kayıt Tarihi"), QStringLiteral("Düzenleyen"),
                                       QStringLiteral("Açıklama")});
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    IrsaliyeSil1 = popup->addAction(QStringLiteral("İrsaliye Sil"), this, &TFRMIRSLIST::IrsaliyeSilClick);
    IrsaliyeSil1->setObjectName(QStringLiteral("IrsaliyeSil1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMIRSLIST::BitBtn1Click);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1, 1);
    ui::layOut(this, body, {BitBtn1});
    resize(980, 560);
    applyScheme();
}

void TFRMIRSLIST::activate(const QString& irtur) {
    // Any kind other than kAccrualDispatch is treated as the collection kind, so an empty or
    // unknown value lists collection dispatches.
    irtur_ = irtur == QLatin1String(kAccrualDispatch) ? QString::fromLatin1(kAccrualDispatch)
                                                      : QString::fromLatin1(kCollectionDispatch);
    setWindowTitle(registerCaption(irtur_));
    // Cleared first so a failed open keeps no database from an earlier activation; the register is
    // then read without the accounting side.
    accounting_ = {};
    (void)guardedDb([&] {
        accounting_ = openAccountingQuietly(session_.store(), session_.settings.CHSET, session_.IBDATABASE());
    });
    if (!accounting_.message().isEmpty()) ui::messages().show(this, accounting_.message());
    SORGULA();
}

void TFRMIRSLIST::SORGULA() {
    // Cleared before reading, so a failed read shows an empty grid rather than the previous rows.
    rows_.clear();
    (void)guardedDb([&] {
        data::Transaction& main = session_.IBTransaction1();
        // Started once and left open; BitBtn1Click rolls it back retaining.
        if (!main.active()) main.start();
        if (data::Database* acc = accounting_.database()) {
            // The accounting side is read in its own read-only transaction, committed as soon as
            // the register is read.
            data::Transaction accTr(*acc, {.readOnly = true});
            rows_ = readRegister(main, &accTr, session_.settings.YIL.toInt(), irtur_);
            accTr.commit();
        } else {
            rows_ = readRegister(main, nullptr, session_.settings.YIL.toInt(), irtur_);
        }
    });
    std::vector<QStringList> texts;
    texts.reserve(rows_.size());
    // The grid rows follow rows_ one to one, which IrsaliyeSilClick relies on to map the
    // highlighted row back to its RegisterRow.
    for (const RegisterRow& r : rows_) texts.push_back(gridRow(r));
    ui::setGridRows(DBGrid1, texts);
}

bool TFRMIRSLIST::mayDelete() const {
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                                  QString::fromLatin1(kDispatchDeletionRight));
    // Deletion is allowed when no rights rule applies to kDispatchDeletionRight, otherwise only as
    // that rule's mayDelete says.
    return !rights || rights->mayDelete();
}

void TFRMIRSLIST::IrsaliyeSilClick() {
    const int at = ui::gridRow(DBGrid1);
    // No highlighted row (-1), or an index past rows_, does nothing.
    if (at < 0 || at >= static_cast<int>(rows_.size())) return;
    if (!ui::messages().ask(this, QString::fromUtf8(kConfirmDispatchDeletion))) return;
    deleteRow(rows_[static_cast<std::size_t>(at)]);
    // Re-reads whatever deleteRow ended with, including a refusal or a declined second question.
    SORGULA();
}

void TFRMIRSLIST::deleteRow(const RegisterRow& row) {
    // The first attempt does not let the preparatory voucher stay. The user is asked only if
    // deleteDispatch answers AskVoucherStays, and declining returns without any message.
    DispatchDeletion d{session_.settings.YIL.toInt(), irtur_, row.IRSNO, mayDelete(), false};
    try {
        DeletionOutcome out = deleteDispatch(session_.IBDATABASE(), accounting_.database(), d);
        if (out.result == DeletionResult::AskVoucherStays) {
            if (!ui::messages().ask(this, QString::fromUtf8(kPreparatoryVoucherStays))) return;
            d.voucherMayStay = true;
            out = deleteDispatch(session_.IBDATABASE(), accounting_.database(), d);
        }
        // The audit is written after the commit, and any trouble it reports is added to the
        // success message.
        const QString trouble = session::auditAfterCommit(session_, out.audit());
        ui::messages().show(this, session::withAuditTrouble(QString::fromUtf8(kDispatchDeleted), trouble));
    } catch (const DeletionRefused& e) {
        ui::messages().show(this, QString::fromUtf8(e.what()));
    } catch (const TransferCut& e) {
        ui::messages().show(this, QString::fromUtf8(kCommitCut) + '\n' + QString::fromUtf8(e.what()));
    } catch (const data::DbError& e) {
        ui::messages().show(this, QString::fromUtf8(e.what()));
    }
}

void TFRMIRSLIST::BitBtn1Click() {
    // Closing gives up what the screen's transaction read.
    (void)guardedDb([&] {
        data::Transaction& main = session_.IBTransaction1();
        // Only an active transaction is rolled back; the accounting opening is then dropped and
        // the screen closes with tag 0.
        if (main.active()) main.rollbackRetaining();
    });
    accounting_ = {};
    closeWith(0);
}

}  // namespace mrx::accounting
