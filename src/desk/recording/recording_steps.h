#pragma once
// The steps of one recording, shared by the files of the recording and by
// the instalment recording, which writes its vouchers the same way.

#include <QString>

#include <vector>

#include "common/surcharge.h"
#include "data/database.h"
#include "desk/debts/accrual_split.h"
#include "desk/debts/debt_pick.h"
#include "desk/recording/recording.h"
#include "session/receipt_numbers.h"

namespace mrx::desk::recording {

// A recording stops with a message of its own (an empty one: the cashier
// said No); everything it wrote is taken back.
struct Refusal {
    QString message;
    RecordingFocus focus = RecordingFocus::None;
};

// The picked rows' sum for one revenue type and subscriber.
struct PickedGroup {
    QString TUR;
    int MUKNO = 0;
    Money TOPLAM;  // amount + VAT + surcharge
};

// The picked rows, read once: their totals and their groups by revenue type
// and subscriber, in that order.
struct PickedSummary {
    Totals totals;
    std::vector<PickedGroup> groups;
};
[[nodiscard]] PickedSummary readPicked(data::Transaction& tr, int gecno);

// What the steps of one recording share.
struct Voucher {
    data::Transaction& tr;
    const RecordingInput& in;
    QString ODTUR;  // the payment type letter
    QString ACIK;   // the description, cut to its column
    int USRNO = 0;  // the logged-in user
    PaymentStamp stamp;
    // The code of the step running, shown with a failure.
    QString step;
    PickedSummary picked;

    [[nodiscard]] int TEKSICNO() const { return in.handOver.THSTEKSICNO; }
};

// The definitions the numbers follow.
struct NumberRules {
    QString MAKNODUR;  // "V" the desk's counter, "G" the generator GEN_MAKNO
    QString MAKDUR;    // a receipt number used this year: "E" refused, "H" asked
    // The refusal of a receipt number used this year; empty: the collection
    // screen's own texts.
    QString usedRefusal{};
};

// An update of a row another recording may hold (session/receipt_numbers.h).
using session::updateLocked;

// The desk's counter moved up to a receipt number given outside it (typed,
// or drawn from the generator), so that it never stays below a receipt
// number the desk has on record.
void passDeskCounter(Voucher& v, int makno);

// A typed number ("" is 0 only where the caller allows it); anything else
// fails the recording as a conversion error.
[[nodiscard]] int typedNumber(const QString& text);
// A receipt or document number as typed: a whole number, 0 or above.
[[nodiscard]] bool isTypedNumber(const QString& text);

struct ReceiptNumber {
    int MAKNO = 0;
    bool drawn = false;  // drawn from the desk's counter or the generator
};

// The receipt number of a new collection: typed, drawn (F7, whatever the
// payment type) or 0; cash and card numbers checked against the work year
// at the desk, with the desk's row locked.
[[nodiscard]] ReceiptNumber receiptNumber(Voucher& v, const NumberRules& rules);
// The document number of a new collection: typed, or drawn from the
// payment type's counter for payments from "Banka" on, else 0.
[[nodiscard]] int documentNumber(Voucher& v);
// The checks of a changed voucher's new receipt number.
void checkChangedReceiptNumber(Voucher& v, const NumberRules& rules, int makno);

// The savepoint a recording starts behind, and the way back to it:
// everything the recording wrote goes, the screen's own work stays.
void openSavepoint(data::Transaction& tr);
void takeBack(data::Transaction& tr) noexcept;

// One TAHSIL row per (TUR, MUKNO) group with its TOPLAM, of kind THSTUR
// ("N" a collection, "T" an instalment collection).
void writeVoucherRows(Voucher& v, const std::vector<PickedGroup>& groups, const QString& THSTUR = QStringLiteral("N"));

// The rows of a recorded voucher changed: header fields, numbers and each
// row's amount from `groups`; then its paid lines carry the new numbers. A
// voucher handed to accounting or cancelled since it was opened is refused
// by the update itself.
void changeVoucherRows(Voucher& v, const std::vector<PickedGroup>& groups);

// The new collection paid in full, or the amount THSTUTAR spread over the
// picked rows; both stamp the lines and write the TAHSIL rows.
void payInFull(Voucher& v, const SurchargeSettings& surcharges);
void payInPart(Voucher& v, const SurchargeSettings& surcharges);

// The accrual lines (or the instalments) stamped with the voucher, summed
// by revenue type and subscriber: what its TAHSIL rows must hold.
enum class Stamped { Lines, Instalments };
[[nodiscard]] std::vector<PickedGroup> stampedGroups(Voucher& v, Stamped what = Stamped::Lines);
// The picked rows become the voucher's lines as recorded, so that the
// receipt prints what was paid.
void reloadPicked(Voucher& v);

}  // namespace mrx::desk::recording
