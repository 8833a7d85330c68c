#pragma once
// What the collection screen shows besides its lists: account names, the
// texts of its boxes and columns, the years of the older screen's year box
// and the keys the user's rights leave open.

#include <QString>
#include <QStringList>

#include "session/rights.h"
#include "data/database.h"

namespace mrx::desk {

// The name of account `yhkod` of revenue type `tur` (HESKOD.YHADI), as the
// picked rows show it; empty for an unknown account.
[[nodiscard]] QString accountName(data::Transaction& tr, const QString& tur, const QString& yhkod);

// The items of the older screen's "Yıl" box: "Tümü", then the years of the
// accrual vouchers of record `teksicno` and subscriber `mukno`.
[[nodiscard]] QStringList voucherYears(data::Transaction& tr, int teksicno, int mukno);

// The revenue type as the offered list and the picked rows show it; the
// older screen writes the offered list's types in full.
enum class RevenueColumn { Offered, Picked };
[[nodiscard]] QString revenueTypeText(const QString& tur, RevenueColumn column, bool variant);

// Items of the "Program" box (revenue type 0..7) and of "Ödeme Türü".
[[nodiscard]] QStringList revenueTypeItems();
[[nodiscard]] QStringList paymentTypeItems();
// The caption of the receipt-number box: " Makbuz No" for cash, credit card
// and bank, " Belge No" for the other payment types.
[[nodiscard]] QString numberCaption(int paymentTypeIndex);

// A load error as the screen shows it: the older screen has one text for
// every part of the load, without the part's number.
[[nodiscard]] QString loadErrorText(const QString& message, bool variant);

// The keys the logged-in user may use (HAKVER): "F5-Kayıt" by the K letter
// and "Kayıt Sil" by the S letter of right "21"; the surcharge items by the
// D letter of right "24", which the older screen does not check. With login
// off every key stays open.
struct CollectionKeys {
    bool record = true;
    bool unpick = true;
    bool surcharge = true;
};
[[nodiscard]] CollectionKeys collectionKeys(const session::Rights& rights, bool loginOn, bool variant);

}  // namespace mrx::desk
