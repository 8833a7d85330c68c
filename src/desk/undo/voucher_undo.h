#pragma once
// Undoing a recorded collection voucher of kind "N" (collection), "T"
// (instalment collection) or "İ" (cancelled).
//
// A cancellation keeps the voucher as a void one (kind "İ", "İPTAL",
// amount 0, its numbers kept), remembers every line and instalment it had
// paid in IPTAL and makes them open debt again; lines born paid with the
// voucher go. A deletion takes the voucher out as if it had never been
// written: its lines are released or removed, a cancelled voucher's IPTAL
// rows go, and this desk's last receipt number comes back to the desk.
//
// Both check what they depend on while the voucher's rows are locked, so
// that a transfer to accounting, a cancellation or a deletion at another
// desk meanwhile refuses the action instead of being undone by it. An
// action runs behind a savepoint of the main transaction: a refusal or a
// failure takes back only what the action wrote. Only an action that went
// through is committed, and only then is the audit row written.

#include <QDate>
#include <QString>

#include "session/audit_after_commit.h"
#include "common/money.h"
#include "session/session.h"

namespace mrx::desk {

// The collection the cashier acts on, as the list showed it.
struct UndoTarget {
    int TEKSICNO = 0;
    int THSFISNO = 0;
    QString THSTUR;  // "N", "T" or "İ"
    QString ODTUR;   // payment type
    int MAKNO = 0;   // receipt number
    QDate TARIH;
    Money TUTAR;     // the amount listed (the day list: the voucher's total)
};

struct UndoResult {
    bool done = false;
    // The refusal or the failure; empty when done.
    QString message;
    // Trouble after the commit (the audit row): the action stands.
    QString afterwards;
    // A deletion gave this desk's receipt number back.
    bool receiptGivenBack = false;
};

// The ticket ranges a voucher paid become open again: their BLTTHK.THSNO
// goes back to 0 and the voucher's ticket lines (revenue type "8", born
// paid with it) go. Any IPTAL rows are written before this.
void releaseTicketRanges(data::Transaction& tr, int TEKSICNO, int THSFISNO);

class VoucherUndo {
public:
    explicit VoucherUndo(session::Session& session);

    // What refuses a cancellation or a deletion before the cashier is asked:
    // empty when the question may be put. The action checks again in its
    // writes; these spare the question when the answer is known.
    [[nodiscard]] QString cancelRefusal(const UndoTarget& t);
    [[nodiscard]] QString deleteRefusal(const UndoTarget& t);

    // "Makbuz İptal" and "Sil (F10)", once the cashier said Yes.
    [[nodiscard]] UndoResult cancel(const UndoTarget& t);
    [[nodiscard]] UndoResult remove(const UndoTarget& t);

    // The messages, set before any constant of a file that includes this
    // header (the ticket room shares the questions and refusals).
    static inline const QString kCancelQuestion =
        QStringLiteral("DİKKAT!  Bu Tahsilat Fişi İptal Edilecektir. Onaylıyormusunuz");
    static inline const QString kDeleteQuestion =
        QStringLiteral("DİKKAT!  Bu Tahsilat Fişi Silinecektir. Onaylıyormusunuz");
    static inline const QString kCancelledAlready = QStringLiteral("İptal İşlemini Tekrar Yapamazsınız..");
    static inline const QString kTransferredNoCancel =
        QStringLiteral("DİKKAT! Muhasebe kaydı yapılmış tahsilat iptal edilemez.");
    static inline const QString kTransferredNoDelete =
        QStringLiteral("DİKKAT! Muhasebe kaydı yapılmış tahsilatı Silemezsiniz.");
    static inline const QString kInternetNoDelete = QStringLiteral("DİKKAT! Internet Ödemelerini Silemezsiniz.");
    static inline const QString kNotFound = QStringLiteral("DİKKAT! Tahsilat Fişi Bulunamadı..");
    static inline const QString kChangedMeanwhile =
        QStringLiteral("DİKKAT! Tahsilat Fişi başka bir veznede değiştirilmiş. İşlem yapılmadı.");
    static inline const QString kFailure =
        QStringLiteral("DİKKAT! Bilinmeyen bir hatadan dolayı silme işlemi gerçkleşmedi...");
    static inline const QString kAuditNotWritten = QString::fromUtf8(session::kAuditNotWritten);

private:
    enum class Action { Cancel, Delete };
    [[nodiscard]] QString rightRefusal(Action action) const;
    [[nodiscard]] UndoResult run(Action action, const UndoTarget& t);

    session::Session& session_;
};

}  // namespace mrx::desk
