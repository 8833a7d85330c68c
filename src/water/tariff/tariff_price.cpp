#include "water/tariff/tariff.h"

#include <algorithm>

namespace mrx::water {

namespace {

VolumeAmounts priced(const TariffStep& step, double quantity) {
    const auto q = static_cast<long double>(quantity);
    return {step.SFIYAT.multipliedBy(q), step.CFIYAT.multipliedBy(q), step.AFIYAT.multipliedBy(q),
            step.KFIYAT.multipliedBy(q)};
}

VolumeAmounts& operator+=(VolumeAmounts& sum, const VolumeAmounts& more) {
    sum.su = sum.su.plusSaturated(more.su);
    sum.c = sum.c.plusSaturated(more.c);
    sum.a = sum.a.plusSaturated(more.a);
    sum.k = sum.k.plusSaturated(more.k);
    return sum;
}

VolumeAmounts rounded(const VolumeAmounts& v) {
    return {v.su.roundedToKurus(), v.c.roundedToKurus(), v.a.roundedToKurus(), v.k.roundedToKurus()};
}

// A step's own part of the volume in stepped pricing.
double partOf(const TariffStep& step, double volume) {
    const bool whole = step.SON != 0 && step.SON <= volume;
    return whole ? step.SON - step.ILK + 1 : volume - step.ILK + 1;
}

// amount less KSIND percent of itself, when both are above 0.
Money discounted(Money amount, Money percent) {
    if (percent <= Money{} || amount <= Money{}) return amount;
    return amount - amount.multipliedExactly(percent.units(), 1, 100 * Money::kUnitsPerLira);
}

// The amount of a template line: the tariff for the volume-priced codes,
// else the template's own amount or the type's price.
// (Codes compared as views: the search prices a volume many times over.)
Money lineAmount(const TemplateLine& line, const VolumeAmounts& amounts) {
    const QStringView code(line.YHKOD);
    if (code == u"01") return amounts.su;
    if (code == u"02") return amounts.c;
    if (code == u"03") return amounts.a;
    const Money price = line.FIYAT.value_or(Money{});
    if (code == u"09") {
        if (!amounts.k.isZero()) return amounts.k;
        return price > Money{} ? price : Money{};
    }
    if (line.TUTAR && !line.TUTAR->isZero()) return *line.TUTAR;
    return price;
}

}  // namespace

namespace {

// A step counts when its first m³ lies below the volume plus one.
bool reaches(const TariffStep& step, Money reach) { return Money::fromLira(step.ILK) < reach; }

// Every line's amount and VAT handed to `each` in template order; the
// total T (lines, then their VAT, each sum stopping at the largest amount).
template <typename Each>
Money priceLines(const TariffSnapshot& tariff, const VolumeAmounts& amounts, Each&& each) {
    Money lines;
    Money vat;
    for (const TemplateLine& line : tariff.lines) {
        const Money amount = lineAmount(line, amounts);
        const Money kdv = line.bearsVat() ? KDVHESAPLA(&line.vat, tariff.settings.vat, amount) : Money{};
        lines = lines.plusSaturated(amount);
        vat = vat.plusSaturated(kdv);
        each(line, amount, kdv);
    }
    return lines.plusSaturated(vat);
}

}  // namespace

std::size_t reachedSteps(const TariffSnapshot& tariff, double volume) {
    const Money reach = Money::fromDouble(volume + 1);
    return static_cast<std::size_t>(
        std::count_if(tariff.steps.begin(), tariff.steps.end(), [&](const TariffStep& s) { return reaches(s, reach); }));
}

VolumeAmounts volumeAmounts(const TariffSnapshot& tariff, double volume) {
    const Money reach = Money::fromDouble(volume + 1);
    // Flat pricing: the last step the volume reaches prices all of it.
    // Stepped pricing: each step prices its own part of the volume.
    const bool isFlat = QStringView(tariff.settings.KADEME) == u"H";
    const bool isStepped = QStringView(tariff.settings.KADEME) == u"E";
    const TariffStep* last = nullptr;
    VolumeAmounts v;
    for (const TariffStep& step : tariff.steps) {
        if (!reaches(step, reach)) continue;
        last = &step;
        if (isStepped) v += priced(step, partOf(step, volume));
    }
    if (isFlat && last) v = rounded(priced(*last, volume));
    const Money percent = tariff.settings.KSIND;
    v.su = discounted(v.su, percent);
    v.a = discounted(v.a, percent);
    v.k = discounted(v.k, percent);
    return rounded(v);
}

Charge HESAPLA(const TariffSnapshot& tariff, double volume) {
    Charge charge;
    charge.V = volume;
    charge.amounts = volumeAmounts(tariff, volume);
    charge.lines.reserve(tariff.lines.size());
    charge.T = priceLines(tariff, charge.amounts, [&](const TemplateLine& line, Money amount, Money kdv) {
        charge.KDV = charge.KDV.plusSaturated(kdv);
        charge.lines.push_back({line.YHKOD, amount, kdv});
    });
    return charge;
}

Money chargeTotal(const TariffSnapshot& tariff, double volume) {
    return priceLines(tariff, volumeAmounts(tariff, volume), [](const TemplateLine&, Money, Money) {});
}

Money euromedUnitPrice(Money a, double volume) {
    if (volume <= 0) return {};
    return a.multipliedBy(1.0L / static_cast<long double>(volume)).roundedToKurus();
}

}  // namespace mrx::water
