#pragma once
// What the entry screen allows: its buttons by the user's rights, the change
// of an internet payment, and whether a deposit refund can be started.

#include <QString>

#include <vector>

#include "session/rights.h"
#include "common/money.h"
#include "data/database.h"
#include "desk/entry/entry_queries.h"

namespace mrx::desk {

struct EntryButtons {
    bool add = true;          // "Tahsilat Ekle (F2)" and "Bilet Tahsilatı"
    bool change = true;       // "Değiştir (F4)"
    bool remove = true;       // "Sil (F10)"
    bool addRecord = true;    // popup "Sicil Ekle"
    bool changeRecord = true; // popup "Sicil Düzelt"
    bool openAccrual = true;  // double-click on an accrual voucher
};

// Right "21" governs the collection buttons, right "1" (or "201" when "1"
// carries no K letter) the registry popup, right "11" D the accrual screen.
// Without rights in force everything is allowed.
[[nodiscard]] EntryButtons entryButtons(const session::Rights& rights, bool rightsInForce);

// Who may change an internet payment (ODTUR "W"): only the service user
// named in the settings, and only after that user has logged in; with login
// off nobody. Empty when the change may go ahead, otherwise the refusal.
[[nodiscard]] QString internetChangeRefusal(const QString& odtur, bool loggedIn, const QString& userName,
                                            const QString& serviceUser);

struct DepositRefund {
    QString message;  // why no refund starts; empty when TFRMIADE opens
    QString DHKOD;    // the deposit account code
    Money paid;       // the subscriber's deposit line
    Money refunded;   // already paid back
};

// "İade" for subscriber `mukno` of record `teksicno`: the deposit is the
// subscriber's first water line, the refund its first refund row.
[[nodiscard]] DepositRefund depositRefund(data::Transaction& tr, int teksicno, int mukno);

// "X": every collection shown that is not cancelled ("İ") against the lines
// it paid of revenue types above "2" (principal, VAT and surcharge), read in
// one query. "Hatalı Fiş" at the first difference, else "Hata Bululunamadı".
[[nodiscard]] QString voucherCheck(data::Transaction& tr, int teksicno, const std::vector<CollectionRow>& shown);

}  // namespace mrx::desk
