#pragma once
// Amounts as printed on receipts: in Turkish words, and right-aligned in the
// fixed columns of pre-printed forms.

#include <QString>

namespace mrx {

// The amount in words, from its "#.00" text with a decimal comma:
// "1234,56" gives "BinİkiyüzOtuzDört.TL ElliAltı.KR", "100,00" "Yüz.TL".
[[nodiscard]] QString YAZIYLA(const QString& amountText);

// The amount right-aligned: the whole part grouped by full stops in a field
// of `width` characters, then the decimal comma and two digits.
// "1234567,5" with width 12 gives "   1.234.567,50". An empty text gives "0".
[[nodiscard]] QString TUTARHIZALA(const QString& amountText, int width);

}  // namespace mrx
