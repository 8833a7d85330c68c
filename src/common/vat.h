#pragma once
// VAT of a net amount and the rounding step of amounts.

#include <QString>

#include "common/money.h"

namespace mrx {

// Rounds a non-zero amount up to the next step (TANIM.YUV); a zero step or a
// zero amount is returned unchanged.
[[nodiscard]] Money YUVARLA(Money amount, Money step);

// HESKOD's VAT switches of one account.
struct VatSwitches {
    QString KDV;       // "E": amounts on the account bear VAT
    double KDVOR = 0;  // the account's own rate in percent
};

struct VatSettings {
    QString KDVSEK = "G";    // "G" the general rate, "H" the account's rate
    double KDVOR = 0;        // general rate in percent
    Money YUV;               // rounding step of amounts
};

// VAT on top of a net amount: the product rounded to the ten-thousandth,
// then to two decimals, then up to the step. No account, an account without
// VAT, or a rate source other than "G" and "H" gives 0.
[[nodiscard]] Money KDVHESAPLA(const VatSwitches* account, const VatSettings& settings, Money net);

// The share of `part` that `paid` takes of `whole` (part × paid / whole):
// the quotient held at four decimals (ties to even), then rounded to the
// kuruş. The one rule by which a partial payment or a split divides an
// amount into its principal and VAT. Zero when `whole` is zero.
[[nodiscard]] Money shareToKurus(Money part, Money paid, Money whole);

}  // namespace mrx
