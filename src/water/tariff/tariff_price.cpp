#include "water/tariff/tariff.h"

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

// Flat pricing: the last step the volume reaches prices all of it.
VolumeAmounts flat(const std::vector<const TariffStep*>& reached, double volume) {
    if (reached.empty()) return {};
    return rounded(priced(*reached.back(), volume));
}

// Stepped pricing: each step prices its own part of the volume.
VolumeAmounts stepped(const std::vector<const TariffStep*>& reached, double volume) {
    VolumeAmounts sum;
    for (const TariffStep* step : reached) {
        const bool whole = step->SON != 0 && step->SON <= volume;
        const double quantity = whole ? step->SON - step->ILK + 1 : volume - step->ILK + 1;
        sum += priced(*step, quantity);
    }
    return sum;
}

// amount less KSIND percent of itself, when both are above 0.
Money discounted(Money amount, Money percent) {
    if (percent <= Money{} || amount <= Money{}) return amount;
    return amount - amount.multipliedExactly(percent.units(), 1, 100 * Money::kUnitsPerLira);
}

// The amount of a template line: the tariff for the volume-priced codes,
// else the template's own amount or the type's price.
Money lineAmount(const TemplateLine& line, const VolumeAmounts& amounts) {
    if (line.YHKOD == "01") return amounts.su;
    if (line.YHKOD == "02") return amounts.c;
    if (line.YHKOD == "03") return amounts.a;
    const Money price = line.FIYAT.value_or(Money{});
    if (line.YHKOD == "09") {
        if (!amounts.k.isZero()) return amounts.k;
        return price > Money{} ? price : Money{};
    }
    if (line.TUTAR && !line.TUTAR->isZero()) return *line.TUTAR;
    return price;
}

}  // namespace

VolumeAmounts volumeAmounts(const TariffSnapshot& tariff, double volume) {
    // A step counts when its first m³ lies below the volume plus one.
    const Money reach = Money::fromDouble(volume + 1);
    std::vector<const TariffStep*> reached;
    for (const TariffStep& step : tariff.steps) {
        if (Money::fromLira(step.ILK) < reach) reached.push_back(&step);
    }
    VolumeAmounts v;
    if (tariff.settings.KADEME == "H") {
        v = flat(reached, volume);
    } else if (tariff.settings.KADEME == "E") {
        v = stepped(reached, volume);
    }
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
    for (const TemplateLine& line : tariff.lines) {
        ChargeLine out{line.YHKOD, lineAmount(line, charge.amounts), {}};
        if (line.bearsVat()) out.KDV = KDVHESAPLA(&line.vat, tariff.settings.vat, out.TUTAR);
        charge.T = charge.T.plusSaturated(out.TUTAR);
        charge.KDV = charge.KDV.plusSaturated(out.KDV);
        charge.lines.push_back(out);
    }
    charge.T = charge.T.plusSaturated(charge.KDV);
    return charge;
}

Money euromedUnitPrice(Money a, double volume) {
    if (volume <= 0) return {};
    return a.multipliedBy(1.0L / static_cast<long double>(volume)).roundedToKurus();
}

}  // namespace mrx::water
