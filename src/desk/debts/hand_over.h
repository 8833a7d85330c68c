#pragma once
// The values an entry screen hands to the collection screen when it opens
// it, for a new collection or to change a recorded voucher.

#include <QDate>
#include <QString>

namespace mrx::desk {

struct HandOver {
    int THSTEKSICNO = 0;  // the registry record
    int THSMUKNO = 0;     // the chosen subscriber; 0 when none is chosen
    bool TEKMUK = false;  // only the chosen subscriber's debts
    QString THSADRES{};   // the address line of the receipt (single-subscriber mode)
    int THSFISNO = 0;     // the voucher to change; 0 for a new collection
    QDate THSTARIH{};     // the default date of a new voucher
};

}  // namespace mrx::desk
