#include "desk/undo/voucher_undo.h"

#include <optional>
#include <string>

#include "session/audit_after_commit.h"
#include "common/datetime.h"
#include "data/db_trouble.h"
#include "data/statement.h"
#include "session/rights_rules.h"
#include "session/saved_write.h"

namespace mrx::desk {

namespace {

// The action's writes stand behind this savepoint of the main transaction;
// when another desk changed the voucher's rows and committed while this one
// waited for them, the action starts over on the rows as they now are.
constexpr const char* kSavepoint = "FISGERIAL";

const QString kCancelled = QStringLiteral("İ");
const QString kInstalment = QStringLiteral("T");

struct Refusal {
    QString message;
};

// The voucher's rows as they stand now, locked until the action ends.
struct LockedVoucher {
    int rows = 0;
    bool transferred = false;  // a row handed to accounting
    bool internet = false;     // a row paid over the internet
    bool oneKind = true;
    QString THSTUR;
    QString ODTUR;  // of the first row
    int VEZNO = 0;
    int MAKNO = 0;
};

LockedVoucher lockVoucher(data::Transaction& tr, const UndoTarget& t) {
    data::Statement st(tr,
                       "SELECT THSTUR,IRSNO,ODTUR,VEZNO,MAKNO FROM TAHSIL WHERE TEKSICNO=:TSN AND THSFISNO=:THF"
                       " FOR UPDATE WITH LOCK");
    st.bind("TSN", t.TEKSICNO).bind("THF", t.THSFISNO);
    LockedVoucher v;
    while (st.next()) {
        const QString kind = st.text("THSTUR").trimmed();
        if (v.rows == 0) {
            v.THSTUR = kind;
            v.ODTUR = st.text("ODTUR").trimmed();
            v.VEZNO = st.integer("VEZNO");
            v.MAKNO = st.integer("MAKNO");
        }
        v.oneKind = v.oneKind && kind == v.THSTUR;
        v.transferred = v.transferred || st.integer("IRSNO") > 0;
        v.internet = v.internet || st.text("ODTUR").trimmed() == QLatin1String("W");
        ++v.rows;
    }
    return v;
}

// The refusal the locked rows call for: a voucher gone, transferred, paid
// over the internet (no deletion), cancelled already (no second
// cancellation) or no longer of the kind the cashier saw.
void refuseUnlessUndoable(const LockedVoucher& v, const UndoTarget& t, bool cancel) {
    if (v.rows == 0) throw Refusal{VoucherUndo::kNotFound};
    if (v.transferred) throw Refusal{cancel ? VoucherUndo::kTransferredNoCancel : VoucherUndo::kTransferredNoDelete};
    if (!cancel && v.internet) throw Refusal{VoucherUndo::kInternetNoDelete};
    if (cancel && v.THSTUR == kCancelled) throw Refusal{VoucherUndo::kCancelledAlready};
    if (!v.oneKind || v.THSTUR != t.THSTUR.trimmed()) throw Refusal{VoucherUndo::kChangedMeanwhile};
}

// Runs a statement of the voucher: registry number and voucher number are
// its two parameters.
std::int64_t onVoucher(data::Transaction& tr, const char* sql, const UndoTarget& t) {
    data::Statement st(tr, sql);
    st.bind("TSN", t.TEKSICNO).bind("THF", t.THSFISNO);
    return st.execute();
}

// The lines and instalments it paid remembered, before they are released.
void rememberReleased(data::Transaction& tr, const UndoTarget& t, bool instalment) {
    onVoucher(tr,
              instalment ? "INSERT INTO IPTAL (TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO)"
                           " SELECT TUR,TAKFISNO,TEKSICNO,TAKNO,MUKNO,THSFISNO,MAKNO FROM TAKSIT"
                           " WHERE TEKSICNO=:TSN AND THSFISNO=:THF"
                         : "INSERT INTO IPTAL (TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO)"
                           " SELECT TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,THSFISNO,MAKNO FROM THKTHS"
                           " WHERE TEKSICNO=:TSN AND THSFISNO=:THF",
              t);
}

// The accrual lines of a collection voucher open again; lines born paid
// with it (no accrual voucher, or a ticket range) go with it.
void releaseLines(data::Transaction& tr, const UndoTarget& t) {
    releaseTicketRanges(tr, t.TEKSICNO, t.THSFISNO);
    onVoucher(tr, "DELETE FROM THKTHS WHERE TEKSICNO=:TSN AND THSFISNO=:THF AND THKFISNO=0", t);
    onVoucher(tr, "UPDATE THKTHS SET THSFISNO=0,MAKNO=0,BELGENO=0 WHERE TEKSICNO=:TSN AND THSFISNO=:THF", t);
}

}  // namespace

void releaseTicketRanges(data::Transaction& tr, int TEKSICNO, int THSFISNO) {
    data::Statement ranges(tr,
                           "UPDATE BLTTHK SET THSNO=0 WHERE THSNO=:THF AND HARNO IN (SELECT ILGNO FROM THKTHS"
                           " WHERE TEKSICNO=:TSN AND THSFISNO=:THF AND TUR='8')");
    ranges.bind("TSN", TEKSICNO).bind("THF", THSFISNO).execute();
    data::Statement lines(tr, "DELETE FROM THKTHS WHERE TEKSICNO=:TSN AND THSFISNO=:THF AND TUR='8'");
    lines.bind("TSN", TEKSICNO).bind("THF", THSFISNO).execute();
}

namespace {

// The instalments of an instalment voucher open again, and with them the
// lines of their plans that the plan's closing stamped: a plan's lines stay
// closed only while none of its instalments is open, whichever of its
// instalment vouchers paid the last one. A plan line another collection paid
// (its voucher paid no instalment of the plan) is not this voucher's to open.
void releaseInstalments(data::Transaction& tr, const UndoTarget& t) {
    onVoucher(tr,
              "UPDATE THKTHS TH SET TH.THSFISNO=0,TH.MAKNO=0,TH.BELGENO=0 WHERE TH.TEKSICNO=:TSN AND TH.THSFISNO>0"
              " AND (TH.THSFISNO=:THF OR (TH.TAKFISNO>0 AND EXISTS (SELECT 1 FROM TAKSIT K WHERE"
              " K.TEKSICNO=TH.TEKSICNO AND K.TUR=TH.TUR AND K.TAKFISNO=TH.TAKFISNO AND K.THSFISNO=:THF)"
              " AND EXISTS (SELECT 1 FROM TAKSIT C WHERE C.TEKSICNO=TH.TEKSICNO AND C.TUR=TH.TUR AND"
              " C.TAKFISNO=TH.TAKFISNO AND C.THSFISNO=TH.THSFISNO)))",
              t);
    onVoucher(tr, "UPDATE TAKSIT SET THSFISNO=0,MAKNO=0,BELGENO=0 WHERE TEKSICNO=:TSN AND THSFISNO=:THF", t);
}

void releasePaid(data::Transaction& tr, const UndoTarget& t, const QString& kind) {
    if (kind == kInstalment) {
        releaseInstalments(tr, t);
    } else {
        releaseLines(tr, t);
    }
}

// The desk's counter steps back over a deleted receipt when it was the
// desk's last one and no other collection of the desk carries it. Only the
// desk's own counter (mode "V") and only receipts it counts (cash, card,
// bank); the shared generator never goes back.
// Returns the counter as it now stands, or nothing when it stayed.
std::optional<int> giveReceiptBack(data::Transaction& tr, const LockedVoucher& v, const session::Session& s) {
    static const QString kCounted = QStringLiteral("NKB");
    if (s.definitions.MAKNODUR != QLatin1String("V") || v.MAKNO <= 0 || v.VEZNO != s.settings.VEZNO ||
        v.ODTUR.size() != 1 || !kCounted.contains(v.ODTUR)) {
        return std::nullopt;
    }
    data::Statement st(tr,
                       "UPDATE VEZNE SET MAKNO=MAKNO-1 WHERE VEZNO=:VZ AND MAKNO=:MK AND NOT EXISTS (SELECT 1"
                       " FROM TAHSIL WHERE VEZNO=:VZ AND MAKNO=:MK AND ODTUR IN ('N','K','B')) RETURNING MAKNO");
    st.bind("VZ", v.VEZNO).bind("MK", v.MAKNO);
    if (st.execute() != 1) return std::nullopt;
    return st.integer("MAKNO");
}

session::AuditEntry auditEntry(const UndoTarget& t, bool cancel) {
    session::AuditEntry e;
    e.IZLACIK = (QStringLiteral("Abone No:") + QString::number(t.TEKSICNO) + QStringLiteral(" Fiş No:") +
                 QString::number(t.THSFISNO) + QStringLiteral(" MakNo:") + QString::number(t.MAKNO) +
                 QStringLiteral(" Tarih:") + formatDate(t.TARIH) + QStringLiteral(" Tutar:") + formatMoney(t.TUTAR))
                    .left(150);
    e.IZLBOLUM = cancel ? QStringLiteral("İPTAL") : QStringLiteral("TAHSİLAT");
    e.IZLTUR = QStringLiteral("S");
    e.IZLKAYNO1 = t.TEKSICNO;
    e.IZLKAYNO2 = t.THSFISNO;
    return e;
}

// The highest IRSNO of the voucher's rows: above 0 once any was transferred.
bool transferred(data::Transaction& tr, const UndoTarget& t) {
    data::Statement st(tr, "SELECT MAX(IRSNO) FROM TAHSIL WHERE TEKSICNO=:TSN AND THSFISNO=:THF");
    st.bind("TSN", t.TEKSICNO).bind("THF", t.THSFISNO).one();
    return st.integer(0) > 0;
}

}  // namespace

VoucherUndo::VoucherUndo(session::Session& session) : session_(session) {}

QString VoucherUndo::rightRefusal(Action action) const {
    const bool rightsInForce = session_.definitions.UDUR == QLatin1String("1");
    // A cancellation needs right "18" and so a logged-in user; a deletion
    // right "21", as its button.
    if (action == Action::Cancel) {
        if (rightsInForce && session_.rights.HAKBUL(QStringLiteral("18")).mayDelete()) return {};
    } else if (!rightsInForce || session_.rights.HAKBUL(QStringLiteral("21")).mayDelete()) {
        return {};
    }
    return QString::fromUtf8(session::kNoPermissionMessage);
}

QString VoucherUndo::cancelRefusal(const UndoTarget& t) {
    if (t.THSTUR.trimmed() == kCancelled) return kCancelledAlready;
    if (transferred(session_.IBTransaction1(), t)) return kTransferredNoCancel;
    return rightRefusal(Action::Cancel);
}

QString VoucherUndo::deleteRefusal(const UndoTarget& t) {
    if (t.ODTUR.trimmed() == QLatin1String("W")) return kInternetNoDelete;
    if (transferred(session_.IBTransaction1(), t)) return kTransferredNoDelete;
    return rightRefusal(Action::Delete);
}

UndoResult VoucherUndo::cancel(const UndoTarget& t) { return run(Action::Cancel, t); }

UndoResult VoucherUndo::remove(const UndoTarget& t) { return run(Action::Delete, t); }

UndoResult VoucherUndo::run(Action action, const UndoTarget& t) {
    UndoResult result;
    const bool cancel = action == Action::Cancel;
    result.message = rightRefusal(action);
    if (!result.message.isEmpty()) return result;
    if (cancel && t.THSTUR.trimmed() == kCancelled) {
        result.message = kCancelledAlready;
        return result;
    }
    std::optional<int> counter;  // the desk's counter after a receipt given back
    const session::SavedWrite write = session::writeBehindSavepoint<Refusal>(
        session_, kSavepoint, kFailure, [&](data::Transaction& tr) {
            const LockedVoucher v = lockVoucher(tr, t);
            refuseUnlessUndoable(v, t, cancel);
            if (cancel) {
                onVoucher(tr, "UPDATE TAHSIL SET THSTUR='İ',ACIK='İPTAL',TUTAR=0 WHERE TEKSICNO=:TSN AND THSFISNO=:THF",
                          t);
                rememberReleased(tr, t, v.THSTUR == kInstalment);
                releasePaid(tr, t, v.THSTUR);
            } else {
                onVoucher(tr, "DELETE FROM TAHSIL WHERE TEKSICNO=:TSN AND THSFISNO=:THF AND VEZ='E'", t);
                if (v.THSTUR == kCancelled) {
                    onVoucher(tr, "DELETE FROM IPTAL WHERE TEKSICNO=:TSN AND THSFISNO=:THF", t);
                } else {
                    releasePaid(tr, t, v.THSTUR);
                }
                counter = giveReceiptBack(tr, v, session_);
            }
        });
    result.done = write.done;
    result.message = write.message;
    if (!result.done) return result;
    if (counter) {
        session_.run.MAKNO = *counter;
        result.receiptGivenBack = true;
    }
    result.afterwards = session::auditAfterCommit(session_, auditEntry(t, cancel));
    return result;
}

}  // namespace mrx::desk
