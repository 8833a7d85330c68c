/*
 * Computes VAT on a net amount and splits amounts by proportion, both ending in kuruş. KDVHESAPLA
 * takes the general rate or the account's rate, as the settings say. It rounds net × rate to the
 * kuruş, then up to the step through YUVARLA.
 */
#include "common/vat.h"

#include "common/surcharge.h"

namespace mrx {

Money YUVARLA(Money amount, Money step) {
    // A zero amount stays zero here; roundUpToStep alone would raise it to one step.
    if (amount.isZero() || step.isZero()) return amount;
    return roundUpToStep(amount, step);
}

Money KDVHESAPLA(const VatSwitches* account, const VatSettings& settings, Money net) {
    // Compared as views: the credit search prices a volume many times over.
    if (!account || QStringView(account->KDV) != u"E") return {};
    long double rate = 0;
    if (QStringView(settings.KDVSEK) == u"G") {
        rate = static_cast<long double>(settings.KDVOR) / 100.0L;
    } else if (QStringView(settings.KDVSEK) == u"H") {
        rate = static_cast<long double>(account->KDVOR) / 100.0L;
    } else {
        return {};
    }
    return YUVARLA(net.multipliedBy(rate).roundedToKurus(), settings.YUV);
}

Money shareToKurus(Money part, Money paid, Money whole) {
    if (whole.isZero()) return {};
    const bool negative = whole.isNegative();
    // When whole is negative, both signs flip together. The denominator is then positive and the
    // quotient keeps its sign.
    const std::int64_t numerator = negative ? -paid.units() : paid.units();
    const std::int64_t denominator = negative ? -whole.units() : whole.units();
    return part.multipliedExactly(1, numerator, denominator).roundedToKurus();
}

}  // namespace mrx
