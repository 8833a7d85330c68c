#pragma once
// "F5-Aktar": the answer shown on the result screen copied into the open
// record, as values under the record's column names (ADI, SOYADI, BABA of
// SICIL; ANA, DTAR, CINS, DYER, MHALI, AILE, SIRA, MAH, CILT, ILKOD, ILCE of
// KIMLIK; EIL, EILCE, EMAH, ECAD, EKAPI, EDAIRE of ADRES). The transfer
// never damages the record: texts are cut to their columns' widths, an
// empty answer value is left out (the stored one stays), province codes are
// written with two digits, and with a province its district when the
// district list has it for that province, else an empty district.

#include <QVariantMap>

#include "registry/identity/identity_answer.h"

namespace mrx::data {
class Transaction;
}

namespace mrx::registry::identity {

// The width of a text column the transfer writes; 0 for a column it does
// not write as text.
[[nodiscard]] int transferWidth(const QString& column);

// The marital-status code of the answer's text ("Evli" 1, "Bekar" 2,
// "Boşanmış" 3, "Dul" 4); empty for any other text.
[[nodiscard]] QString maritalCode(const QString& text);

// "6" and "06" give "06"; anything but one or two digits gives nothing.
[[nodiscard]] QString provinceCode(const QString& text);

// The values to copy; districts are checked in the list ILCE of `tr`.
[[nodiscard]] QVariantMap transferValues(const IdentityAnswer& answer, data::Transaction& tr);

}  // namespace mrx::registry::identity
