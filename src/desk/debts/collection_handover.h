#pragma once
// What the collection screen exchanges with its three small dialogs (amount
// to collect, surcharge of one picked line, deposit) and the rules of those
// dialogs that need no widget.

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"

namespace mrx::data {
class Transaction;
}

namespace mrx::desk {

inline constexpr const char* kDueDateUnreadable = "DİKKAT! Vade Tarihi Hatalı..";
inline constexpr const char* kAmountUnreadable = "DİKKAT! Tutar Hatalı..";
inline constexpr const char* kAmountNegative = "DİKKAT! Tutar sıfırdan büyük olmalıdır..";
inline constexpr const char* kDepositBelowTotal = "DİKKAT! Emanet Toplamı Fiş Toplamından az olamaz.";

// Values of the open collection that the dialogs read and set; a dialog
// left with its cancel path changes none of them.
struct CollectionHandover {
    Money THSTUTAR;  // amount to collect; 0: everything picked
    Money GBINDTUT;  // discount taken off by the last surcharge computed
};

// The picked row the surcharge dialog works on.
struct SurchargeLine {
    QString TUR;    // revenue type
    QString YHKOD;  // account code
    Money TUTAR;    // amount of the line
    QString VTAR;   // due date as text (the line's VTAR, else THKTAR)
    Money GEC;      // current surcharge; the confirmed one afterwards
};

// An amount in the plain decimal form of the edit boxes: no grouping, no
// trailing zeros ("150", "150,5", "0").
[[nodiscard]] QString plainAmount(Money amount);

// The amount boxes take only digits while they are empty or hold "0";
// after that they take every key.
[[nodiscard]] bool isBlankAmount(const QString& boxText);
[[nodiscard]] bool amountBoxTakes(const QString& boxText, QChar key);
// The typed surcharge: digits, backspace and the comma.
[[nodiscard]] bool surchargeBoxTakes(QChar key);
// The deposit sent: digits and backspace.
[[nodiscard]] bool depositBoxTakes(QChar key);

// An amount typed or pasted into a box: 0 or more; nothing when the text is
// not such an amount.
[[nodiscard]] std::optional<Money> boxAmount(const QString& text);

// The amount to collect as typed: an empty box is 0 (everything picked);
// nothing when the text is not an amount of 0 or more.
[[nodiscard]] std::optional<Money> amountToCollect(const QString& text);

// "Tahsil Edilecek Tutar" (LTT1 and LTT2) of the collection screen.
struct AmountToCollectLabel {
    bool visible = false;
    QString text;  // LTT2
};
[[nodiscard]] AmountToCollectLabel amountToCollectLabel(Money THSTUTAR);

// The surcharge of `line` for the amount and due date typed, computed at
// `now` (the payment is taken at the moment of the dialog).
[[nodiscard]] Surcharge lineSurcharge(const SurchargeRules& rules, const SurchargeLine& line, Money amount,
                                      const QDate& dueDate, DateTime now);

// Open minus closed deposits of subscriber `mukno`.
[[nodiscard]] Money previousDeposits(data::Transaction& tr, int mukno);

// "Emanet" is offered while an existing voucher is changed and the payment
// type is "Mahsup" or a later one (index 3 and above).
[[nodiscard]] bool depositOffered(bool changingVoucher, int paymentTypeIndex);

// The deposit amount the collection screen keeps after the dialog: the
// dialog's total, or nothing (kDepositBelowTotal, the amount goes back to 0)
// when the voucher's grand total is larger.
[[nodiscard]] std::optional<Money> acceptedDeposit(Money grandTotal, Money depositTotal);

}  // namespace mrx::desk
