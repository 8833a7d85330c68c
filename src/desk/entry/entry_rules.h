#pragma once
// Rules of the entry screen that need no database: the due state of an
// accrual voucher and the address text handed to the collection screen.

#include <QDate>
#include <QString>

#include "common/code_names.h"

#include "common/datetime.h"

namespace mrx::desk {

// The first line of a voucher by receipt number.
struct VoucherLineState {
    int MAKNO = 0;
    int TAKFISNO = 0;
    QDate VTAR;
    int ICRANO = 0;
    int THSFISNO = 0;
};

// "İcra", "Taksit", "Ödendi", "V.Geçmiş" (due more than a day before
// `now` and unpaid) or empty.
[[nodiscard]] QString vadeDurumu(const VoucherLineState& line, DateTime now);

struct AddressFields {
    QString MAH, CAD, KAPI, APT, BLOK, DAIRE;
};

// "MAH CAD K.No:KAPI APT B:BLOK D.No:DAIRE", each part only when its field
// is not empty.
[[nodiscard]] QString addressText(const AddressFields& a);

// Texts of the grids: revenue type ("1" "Su" ...), registry kind ("T"
// "Tüzel" ...) and payment type ("N" "Nakit" ...); an unknown code shows empty.
using mrx::paymentTypeName;
using mrx::registryKindName;
using mrx::revenueTypeName;

// "Açıklama" of a water subscriber: "(" + KDUR + ") " + the meter state.
[[nodiscard]] QString subscriberDescription(const QString& kdur, const QString& saydrm);

}  // namespace mrx::desk
