// Cancelling and deleting a ticket collection recorded elsewhere. Both run
// behind a savepoint of the main transaction and test kind, desk and
// transfer in the statement that changes the voucher, so that a voucher
// changed at another desk meanwhile is refused, not undone.

#include <QLatin1String>

#include <string>

#include "session/audit_after_commit.h"
#include "common/datetime.h"
#include "data/db_trouble.h"
#include "desk/undo/voucher_undo.h"
#include "session/rights_rules.h"
#include "tickets/ticket_sql.h"
#include "tickets/tickets.h"

namespace mrx::tickets {

const QString kDeskNoCancel = QStringLiteral("DİKKAT! Vezneden Yapılan Tahsilat İptal Edilemez.");
const QString kDeskNoDelete = QStringLiteral("DİKKAT! Vezneden Yapılan Tahsilatı Silemezsiniz.");

namespace {

constexpr const char* kSavepoint = "BILETGERIAL";

struct Refusal {
    QString message;
};

// The voucher's condition of every statement of an action.
constexpr const char* kVoucher = "TUR='8' AND TEKSICNO=:TSN AND MUKNO=:ABN AND THSFISNO=:THF";

std::int64_t onVoucher(data::Transaction& tr, const std::string& sql, const Collection& c) {
    data::Statement st(tr, sql);
    st.bind("TSN", c.TEKSICNO).bind("ABN", c.MUKNO).bind("THF", c.THSFISNO);
    return st.execute();
}

struct Stored {
    bool found = false;
    QString THSTUR, VEZ;
    bool transferred = false;
};

Stored stored(data::Transaction& tr, const Collection& c) {
    data::Statement st(tr, std::string("SELECT THSTUR,VEZ,IRSNO FROM TAHSIL WHERE ") + kVoucher);
    st.bind("TSN", c.TEKSICNO).bind("ABN", c.MUKNO).bind("THF", c.THSFISNO);
    Stored s;
    while (st.next()) {
        s.found = true;
        s.THSTUR = st.text("THSTUR").trimmed();
        s.VEZ = st.text("VEZ").trimmed();
        s.transferred = s.transferred || st.integer("IRSNO") > 0;
    }
    return s;
}

// What refuses the action on the voucher as it is stored; empty when nothing does.
QString storedRefusal(const Stored& s, bool cancel) {
    if (!s.found) return desk::VoucherUndo::kNotFound;
    if (cancel && s.THSTUR == kCancelledKind) return kCancelledAlready;
    if (s.VEZ == QLatin1String("E")) return cancel ? kDeskNoCancel : kDeskNoDelete;
    if (s.transferred) {
        return cancel ? desk::VoucherUndo::kTransferredNoCancel : desk::VoucherUndo::kTransferredNoDelete;
    }
    return {};
}

// The voucher changed by a statement guarded by the refusals; none changed
// means another desk got there first: the refusal as it now stands.
void changeGuarded(data::Transaction& tr, const std::string& sql, const Collection& c, bool cancel) {
    const std::string guarded = sql + " WHERE " + kVoucher +
                                (cancel ? " AND THSTUR='N'" : "") +
                                " AND COALESCE(VEZ,'')<>'E' AND COALESCE(IRSNO,0)=0";
    if (onVoucher(tr, guarded, c) > 0) return;
    const QString why = storedRefusal(stored(tr, c), cancel);
    throw Refusal{why.isEmpty() ? desk::VoucherUndo::kChangedMeanwhile : why};
}

session::AuditEntry auditEntry(const Collection& c) {
    session::AuditEntry e;
    e.IZLACIK = (QStringLiteral("Abone No:") + QString::number(c.MUKNO) + QStringLiteral(" Fiş No:") +
                 QString::number(c.THSFISNO) + QStringLiteral(" MakNo:") + QString::number(c.MAKNO) +
                 QStringLiteral(" Tarih:") + formatDate(c.TARIH) + QStringLiteral(" Tutar:") + formatMoney(c.TUTAR))
                    .left(150);
    e.IZLBOLUM = QStringLiteral("İPTAL");
    e.IZLTUR = QStringLiteral("S");
    e.IZLKAYNO1 = c.MUKNO;
    e.IZLKAYNO2 = c.THSFISNO;
    return e;
}

void takeBack(data::Transaction& tr) noexcept {
    try {
        data::executeImmediate(tr, std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint);
        data::executeImmediate(tr, std::string("RELEASE SAVEPOINT ") + kSavepoint + " ONLY");
    } catch (const data::DbError&) {
        // A connection that is gone took the action's writes with it.
    }
}

// Runs `writes` behind the savepoint and commits (retaining) when they went through.
template <typename Writes>
UndoResult guarded(data::Transaction& tr, Writes writes) {
    UndoResult result;
    bool savepoint = false;
    try {
        data::executeImmediate(tr, std::string("SAVEPOINT ") + kSavepoint);
        savepoint = true;
        writes();
        data::executeImmediate(tr, std::string("RELEASE SAVEPOINT ") + kSavepoint + " ONLY");
        savepoint = false;
        tr.commitRetaining();
        result.done = true;
    } catch (const Refusal& r) {
        result.message = r.message;
    } catch (const data::DbError& e) {
        result.message = data::troubleText(e, kUndoFailed);
    }
    if (savepoint) takeBack(tr);
    return result;
}

}  // namespace

CollectionUndo::CollectionUndo(session::Session& session) : session_(session) {}

QString CollectionUndo::cancelRefusal(const Collection& c) {
    if (c.THSTUR == kCancelledKind) return kCancelledAlready;
    // Only a logged-in user with the right may cancel: with login off nobody may.
    const bool rightsInForce = session_.definitions.UDUR == QLatin1String("1");
    if (!rightsInForce || !session_.rights.HAKBUL(QStringLiteral("228")).mayDelete()) {
        return QString::fromUtf8(session::kNoPermissionMessage);
    }
    if (c.VEZ == QLatin1String("E")) return kDeskNoCancel;
    return storedRefusal(stored(session_.IBTransaction1(), c), true);
}

QString CollectionUndo::deleteRefusal(const Collection& c) {
    const bool rightsInForce = session_.definitions.UDUR == QLatin1String("1");
    if (rightsInForce && !session_.rights.HAKBUL(QStringLiteral("225")).mayDelete()) {
        return QString::fromUtf8(session::kNoPermissionMessage);
    }
    if (c.VEZ == QLatin1String("E")) return kDeskNoDelete;
    return storedRefusal(stored(session_.IBTransaction1(), c), false);
}

UndoResult CollectionUndo::cancel(const Collection& c) {
    UndoResult result;
    result.message = cancelRefusal(c);
    if (!result.message.isEmpty()) return result;
    data::Transaction& tr = session_.IBTransaction1();
    result = guarded(tr, [&] {
        changeGuarded(tr, "UPDATE TAHSIL SET THSTUR='İ',ACIK='İPTAL',TUTAR=0", c, true);
        // The ranges it paid, remembered under the payer's number.
        onVoucher(tr,
                  std::string("INSERT INTO IPTAL (TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO)"
                              " SELECT '8',THKFISNO,TEKSICNO,HARNO,:ABN,THSFISNO,MAKNO FROM THKTHS WHERE ") +
                      kVoucher,
                  c);
        desk::releaseTicketRanges(tr, c.TEKSICNO, c.THSFISNO);
    });
    if (!result.done) return result;
    result.afterwards = session::auditAfterCommit(session_, auditEntry(c));
    return result;
}

UndoResult CollectionUndo::remove(const Collection& c) {
    UndoResult result;
    result.message = deleteRefusal(c);
    if (!result.message.isEmpty() || c.THSFISNO <= 0) return result;
    data::Transaction& tr = session_.IBTransaction1();
    return guarded(tr, [&] {
        changeGuarded(tr, "DELETE FROM TAHSIL", c, false);
        desk::releaseTicketRanges(tr, c.TEKSICNO, c.THSFISNO);
        // A cancelled voucher's remembered ranges go with it.
        onVoucher(tr, std::string("DELETE FROM IPTAL WHERE ") + kVoucher, c);
    });
}

}  // namespace mrx::tickets
