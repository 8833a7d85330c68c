/*
 * Gives the two collection entry screens their shared actions. Hand-over values travel between
 * screens as a QVariantMap under fixed keys. Every screen opened by name goes through the links'
 * registry, or the program's registry when the links give none, and each opening runs under
 * ui::guarded. A recorded collection is routed by its THSTUR: "T" goes to the instalment screen
 * and "N" to the collection screen. Cancellation and deletion go through VoucherUndo in a fixed
 * order: refusal check, question, undo, messages, then a re-read of the lists.
 */
#include "desk/screens/entry_screen_base.h"

#include "session/session.h"
#include "data/database.h"
#include "desk/entry/entry_actions.h"
#include "desk/undo/voucher_undo.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"

namespace mrx::desk {

// The keys match the ones handOverFrom reads, so a round trip through the map keeps all six
// fields.
QVariantMap handOverValues(const HandOver& h) {
    return {{QStringLiteral("THSTEKSICNO"), h.THSTEKSICNO}, {QStringLiteral("THSMUKNO"), h.THSMUKNO},
            {QStringLiteral("TEKMUK"), h.TEKMUK},           {QStringLiteral("THSADRES"), h.THSADRES},
            {QStringLiteral("THSFISNO"), h.THSFISNO},       {QStringLiteral("THSTARIH"), h.THSTARIH}};
}

// A missing key reads as an invalid QVariant, so its field becomes 0, false, an empty string or an
// invalid date.
HandOver handOverFrom(const QVariantMap& v) {
    return {.THSTEKSICNO = v.value(QStringLiteral("THSTEKSICNO")).toInt(),
            .THSMUKNO = v.value(QStringLiteral("THSMUKNO")).toInt(),
            .TEKMUK = v.value(QStringLiteral("TEKMUK")).toBool(),
            .THSADRES = v.value(QStringLiteral("THSADRES")).toString(),
            .THSFISNO = v.value(QStringLiteral("THSFISNO")).toInt(),
            .THSTARIH = v.value(QStringLiteral("THSTARIH")).toDate()};
}

EntryScreenBase::EntryScreenBase(session::Session& session, EntryLinks links, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), links_(std::move(links)) {}

// The refresh runs under the guard, so a failed commit does not keep the screen open: closeWith(0)
// runs whatever the guard caught.
void EntryScreenBase::SBCIKClick() {
    ui::guarded(this, [this] { freshRead(); });  // what this desk did is committed before the menu
    closeWith(0);
}

// The setting is written before closing, so the menu reads the new THSFRM when it gets tag 1.
void EntryScreenBase::switchTo(const char* thsfrm) {
    session_.settings.THSFRM = QLatin1String(thsfrm);
    closeWith(1);
}

namespace {

// A recorded collection as the screens of its voucher take it.
QVariantMap voucherValues(const ListedCollection& c) {
    return {{QStringLiteral("TEKSICNO"), c.TEKSICNO}, {QStringLiteral("MUKNO"), c.MUKNO},
            {QStringLiteral("THSFISNO"), c.THSFISNO}};
}

}  // namespace

// The internet check comes first, so a refused payment type is reported even on a voucher the
// later checks would skip. A "T" collection opens the instalment screen yet returns false, because
// the collection screen was not opened. Only an "N" collection with a voucher number above 0
// returns true.
bool EntryScreenBase::changeCollection(const ListedCollection& c, HandOver handOver) {
    // Internet payments only by the service user of the settings, and only
    // when logged in, so that the name has passed its password.
    const QString refusal = internetChangeRefusal(c.ODTUR, session_.definitions.UDUR == QLatin1String("1"),
                                                  session_.settings.USR, session_.settings.SERVISUSR);
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return false;
    }
    // A voucher number of 0 or below means there is no recorded voucher to change.
    if (c.THSFISNO <= 0) return false;
    if (c.THSTUR == QLatin1String("T")) {
        changeInstalmentCollection(c);
        return false;
    }
    if (c.THSTUR != QLatin1String("N")) return false;  // a cancelled voucher stays as it is
    // `handOver` is a copy, so setting the number here changes only what the collection screen
    // gets with tag 1.
    handOver.THSFISNO = c.THSFISNO;
    openCollection(handOver, 1);
    return true;
}

void EntryScreenBase::openCollectionDetails(const ListedCollection& c) {
    if (c.THSFISNO <= 0) return;
    if (c.THSTUR == QLatin1String("T")) {
        changeInstalmentCollection(c);
    } else if (c.THSTUR == QLatin1String("N")) {
        (void)openScreen("TFRMTHSDET", voucherValues(c));
    }  // a cancelled voucher has nothing to show
}

// The outcome of the screen is dropped, so the lists are re-read even when the screen did not
// open.
void EntryScreenBase::changeInstalmentCollection(const ListedCollection& c) {
    (void)openScreen("TFRMTAKTHS", voucherValues(c), 1);
    // Whatever the screen changed, the lists show the voucher as it now stands.
    ui::guarded(this, [this] { reReadLists(); });
}

void EntryScreenBase::cancelCollection(const ListedCollection& c) { undoCollection(c, true); }

void EntryScreenBase::deleteCollection(const ListedCollection& c) { undoCollection(c, false); }

void EntryScreenBase::undoCollection(const ListedCollection& c, bool cancel) {
    if (c.THSFISNO <= 0) return;
    const UndoTarget t{c.TEKSICNO, c.THSFISNO, c.THSTUR, c.ODTUR, c.MAKNO, c.TARIH, c.TUTAR};
    VoucherUndo undo(session_);
    QString refusal;
    // A database failure while checking stops here, before the cashier is asked anything.
    if (!ui::guarded(this, [&] { refusal = cancel ? undo.cancelRefusal(t) : undo.deleteRefusal(t); })) return;
    if (!refusal.isEmpty()) {
        ui::messages().show(this, refusal);
        return;
    }
    // The question and the undo use the same `cancel` flag as the refusal check. This keeps a
    // cancellation from being confirmed by the deletion question.
    if (!ui::messages().ask(this, cancel ? VoucherUndo::kCancelQuestion : VoucherUndo::kDeleteQuestion)) return;
    UndoResult r;
    // When the guard catches a failure, r keeps its default value, and the messages below show
    // only what that default carries.
    ui::guarded(this, [&] { r = cancel ? undo.cancel(t) : undo.remove(t); });
    if (!r.message.isEmpty()) ui::messages().show(this, r.message);
    if (r.done) ui::messages().show(this, QString::fromUtf8(cancel ? kCancelled : kDeleted));
    if (!r.afterwards.isEmpty()) ui::messages().show(this, r.afterwards);
    // Whatever became of it, the lists show the voucher as it now stands.
    ui::guarded(this, [this] { reReadLists(); });
}

// The outcome stays empty when the guard catches a failure, or when the registry's open gives no
// result.
std::optional<int> EntryScreenBase::openScreen(const char* name, const QVariantMap& values, int tag) {
    ui::ScreenRegistry& screens = links_.screens ? *links_.screens : ui::screens();
    std::optional<int> outcome;
    ui::guarded(this, [&] { outcome = screens.open(QLatin1String(name), this, {session_, tag, values}); });
    return outcome;
}

// The search screen fills `answer` through the pointer. The record numbers come from its TEKSICNO
// and MUKNO keys, and a key it did not set reads as 0.
EntryScreenBase::Chosen EntryScreenBase::chooseRecord(const char* name, const QVariantMap& values) {
    ui::ScreenRegistry& screens = links_.screens ? *links_.screens : ui::screens();
    QVariantMap answer;
    std::optional<int> outcome;
    ui::guarded(this, [&] {
        outcome = screens.open(QLatin1String(name), this, {.session = session_, .tag = 0, .values = values,
                                                          .screens = nullptr, .answer = &answer});
    });
    // A search that opened nothing gives the default Chosen, whose tag of 0 reads as "not chosen".
    if (!outcome) return {};
    return {*outcome, answer.value(QStringLiteral("TEKSICNO")).toInt(), answer.value(QStringLiteral("MUKNO")).toInt()};
}

// A collection link supplied by the caller takes precedence. Otherwise the hand-over goes to
// TFRMTAHSIL as a map, with the same tag.
void EntryScreenBase::openCollection(const HandOver& handOver, int tag) {
    if (links_.collection) {
        ui::guarded(this, [&] { links_.collection(handOver, tag); });
    } else {
        (void)openScreen("TFRMTAHSIL", handOverValues(handOver), tag);
    }
}

void EntryScreenBase::freshRead() {
    data::Transaction& tr = session_.IBTransaction1();
    // An inactive transaction is only started, because committing one that is not running has
    // nothing to end.
    if (tr.active()) tr.commit();
    tr.start();
}

}  // namespace mrx::desk
