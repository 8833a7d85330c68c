#pragma once
// Recording a collection (KAYITISLEMI): the picked rows of the collection
// screen's work number become a collection voucher. One TAHSIL row per
// revenue type and subscriber, every paid accrual line stamped with the
// voucher, receipt and document numbers, free lines born paid, a partial
// payment spread over the picked rows with the last one split; or the
// header fields of a recorded voucher changed.
//
// A recording is all or nothing: it runs in the session's main transaction
// behind a savepoint, and any refusal or failure after the first write takes
// back everything it wrote (the screen's work rows stay as they were). Only
// a recording that went through is committed, and only then is the audit
// row written.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

#include "session/session.h"
#include "common/datetime.h"
#include "common/money.h"
#include "desk/debts/debt_pick.h"
#include "desk/debts/hand_over.h"

namespace mrx::desk {

// Items of the "Ödeme Türü" box; the letter stored is the first character:
// 0 "Nakit", 1 "Kredi Kartı", 2 "Banka", 3 "Mahsup", 4 "Tahsildar",
// 5 "Posta", 6 "Diğer", 7 "W (Int)".
[[nodiscard]] QString paymentTypeLetter(int cotur);

// A registry number as typed: a whole number above 0, nothing else.
[[nodiscard]] std::optional<int> registryNumber(const QString& text);

struct RecordingInput {
    int GECNO = 0;         // the work number of the open collection screen
    HandOver handOver;     // registry record, subscriber, TEKMUK, THSADRES; THSFISNO of a change
    int Tag = 0;           // 0 a new collection, 1 a change of voucher handOver.THSFISNO
    int rememberedMAKNO = 0;  // change: the receipt number the voucher had when it was opened
    bool allocate = false;    // F7: draws a receipt number when EMAKNO is empty; F5: does not

    // The voucher fields of the screen.
    QDate ETAR;
    int COTUR = 0;   // item of "Ödeme Türü"
    QString EMAKNO;  // typed receipt number; empty: drawn (F7) or 0
    QString EBELNO;  // typed document number; empty: drawn for non-cash payments, else 0
    QString EACIK;   // empty: made from the revenue types paid
    QString ESERI;
    int EVNO = 0;
    QString EDUZ;

    Money THSTUTAR;  // the amount to collect; 0: everything picked
    DateTime now;    // the moment of payment (surcharges of instalment lines)

    // The receipt prints the debt left after this collection: it is read
    // once the lines are stamped. `variant`: as the older screen loads it.
    bool readRemainingDebt = false;
    bool variant = false;

    // MAKDUR "H": asked when the receipt number was used this work year
    // already; true goes on. Without an answer the recording stops.
    std::function<bool(const QString& question)> confirm;
};

// Where the screen puts the focus after a refusal.
enum class RecordingFocus { None, PickedRows, EMAKNO };

// What the database holds after a recording. The commit decides: before it
// nothing is recorded; once it went through nothing else turns the
// collection into a failure. A commit that broke off with the connection
// may or may not have gone through on the server: Unknown, until the
// voucher is looked up on a new connection (settleAfterCut).
enum class RecordingOutcome { NotRecorded, Recorded, Unknown };

struct RecordingResult {
    bool done = false;  // Recorded
    RecordingOutcome outcome = RecordingOutcome::NotRecorded;
    // What the screen shows: the refusal or the failure (empty when done, and
    // when the cashier said No to a question).
    QString message;
    // The code of the step that stopped, shown after kFailure: "1" the
    // TAHSIL rows, "2" an accrual line stamped or split, "3" an instalment's
    // lines (and a partial payment's free line), "4" a full payment's free
    // line or the changed voucher's rows, "5" the desk's counter and the
    // commit; empty before the first write.
    QString step;
    RecordingFocus focus = RecordingFocus::None;

    int THSFISNO = 0;  // the voucher recorded or changed; of a new one not recorded, the number spent (or 0)
    int MAKNO = 0;     // receipt number (EMAKNO)
    int BELGENO = 0;   // document number (EBELNO)
    QString EACIK;     // the description as recorded
    Totals paid;       // amount, VAT and surcharge of the voucher
    // The record's (in single-subscriber mode the subscriber's) open debt
    // after this collection, surcharges to its date; read when asked.
    Money remainingDebt;
    // Trouble after the commit (the audit row): the collection stands, this
    // is said after "Tahsilat kaydedildi".
    QString afterwards;
};

// With login on, collections are recorded with the K letter of right "21" only.
[[nodiscard]] bool mayRecordCollections(const session::Session& session);

// "Tahsilat kaydedildi. Makbuz No: 42" and what failed after the commit.
[[nodiscard]] QString recordedText(const RecordingResult& r);

class CollectionRecording {
public:
    explicit CollectionRecording(session::Session& session);

    // Records the collection (or saves the changed voucher), commits and
    // writes the audit row. After a receipt number was drawn the session's
    // MAKNO shows it.
    [[nodiscard]] RecordingResult KAYITISLEMI(const RecordingInput& in);

    // A recording whose outcome was Unknown, decided on the session's new
    // connection by looking its voucher number up: Recorded (the audit row
    // written now) or NotRecorded, each with its message. Throws DbError
    // while there is still no connection.
    [[nodiscard]] RecordingResult settleAfterCut(const RecordingInput& in, RecordingResult unknown);

    static const QString kNothingPicked;
    static const QString kBadDate;
    static const QString kBadNumber;
    static const QString kAmountAboveTotal;
    static const QString kReceiptUsedThisYear;
    static const QString kReceiptUsedThisYearQuestion;
    static const QString kReceiptUsedThisYearOnChange;
    static const QString kReceiptUsed;
    static const QString kPaidElsewhere;
    static const QString kChangedElsewhere;
    static const QString kEndsInsideInstalment;
    static const QString kAmountLeftOver;
    static const QString kVoucherNotChangeable;
    static const QString kAmountsFixedOnChange;
    static const QString kFailure;
    static const QString kBadPaymentType;
    static const QString kNoRegistryRecord;
    static const QString kBadRegistryNumber;
    static const QString kRecordedAfterCut;
    static const QString kNotRecordedAfterCut;
    static const QString kAuditNotWritten;

private:
    // The audit row of a recorded collection; its failure is said afterwards.
    void writeAudit(const RecordingInput& in, RecordingResult& r);

    session::Session& session_;
};

}  // namespace mrx::desk
