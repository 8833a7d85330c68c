#include <QStringLiteral>

#include <algorithm>
#include <cmath>

#include "water/tariff/tariff.h"

namespace mrx::water {

namespace {

// A band of ratios from..to and its steps in m³.
struct Band {
    double from, to;
    double raise, lower;
};

// Manas: open intervals; its finest lowering band ends at 1.01; elsewhere
// the step is r itself.
SearchStep manasStep(Direction direction, double r) {
    const bool raise = direction == Direction::Raise;
    if (r > 1.5 && r < 2.0) return {raise ? 3.0 : 10.0, true};
    if (r > 1.2 && r < 1.5) return {raise ? 2.0 : 5.0, true};
    if (r > 1.1 && r < 1.2) return {raise ? 1.0 : 3.0, true};
    if (r > 1.0 && r < (raise ? 1.1 : 1.01)) return {0.001, true};
    return {r, false};
}

// Baylan's bands are open at both ends, Euromed's closed at the lower one.
SearchStep bandStep(Direction direction, double r, bool closedBelow) {
    static constexpr Band kBands[] = {{1.5, 2.0, 5, 5}, {1.2, 1.5, 2, 4}, {1.1, 1.2, 3, 3}, {1.05, 1.1, 2, 2}};
    for (const Band& b : kBands) {
        const bool above = closedBelow ? r >= b.from : r > b.from;
        if (above && r < b.to) return {direction == Direction::Raise ? b.raise : b.lower, true};
    }
    return {0.1, true};
}

// The largest end of any make's bands at or below r: while the ratio stays
// above it (and the step the same), the walk is in one band.
double bandFloor(double r) {
    static constexpr double kEnds[] = {2.0, 1.5, 1.2, 1.1, 1.05, 1.01, 1.0};
    for (double end : kEnds) {
        if (r >= end) return end;
    }
    return 0;
}

bool blank(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == "0";
}

std::int64_t litresOf(double volume) { return std::llround(volume * 1000.0); }

bool litresFit(double volume) { return volume * 1000.0 < static_cast<double>(kMostLitres) + 0.5; }

long double ratio(Money larger, Money smaller) {
    return static_cast<long double>(larger.units()) / static_cast<long double>(smaller.units());
}

// The most water a card command carries, in m³.
constexpr double kMostVolume = static_cast<double>(kMostLitres) / 1000.0;

// Moves the volume until the total reaches A from below, then until it is no
// longer above A, a round at a time by the make's step. A single step may
// leave the total where it was (a litre costs less than a kuruş, a step of
// the tariff may be free), so only a total of 0 or less, or a volume beyond
// the card while the total is still short, make it give up: false.
//
// Where the step stays the same round after round (a steady band), the walk
// goes on for as long as the ratio stays in the band, the total on its side
// of A and the tariff's reached steps the same; over such a stretch the
// total moves one way only, so its end is found by halving rather than
// round by round, and the walk lands on the very volume it would reach.
class Search {
public:
    Search(const TariffSnapshot& tariff, Make make, Money a) : tariff_(tariff), make_(make), a_(a) {}

    bool run(double volume) {
        volume_ = volume;
        total_ = chargeTotal(tariff_, volume_);
        return walk(Direction::Raise) && walk(Direction::Lower);
    }
    [[nodiscard]] double volume() const { return volume_; }

private:
    [[nodiscard]] bool goesOn(Direction direction, Money total) const {
        return direction == Direction::Raise ? total < a_ : total > a_;
    }
    [[nodiscard]] double ratioOf(Direction direction, Money total) const {
        return static_cast<double>(direction == Direction::Raise ? ratio(a_, total) : ratio(total, a_));
    }
    static double moved(Direction direction, double from, double step, std::int64_t rounds) {
        const double by = static_cast<double>(rounds) * step;
        return direction == Direction::Raise ? from + by : from - by;
    }

    bool walk(Direction direction) {
        const bool raise = direction == Direction::Raise;
        while (goesOn(direction, total_)) {
            if (total_ <= Money{}) return false;
            // Still short beyond the most a card holds: the money buys more.
            if (raise && volume_ > kMostVolume) return false;
            const double r = ratioOf(direction, total_);
            const SearchStep s = searchStepOf(make_, direction, r);
            const std::int64_t rounds = s.steady ? steadyRounds(direction, s.step, r) : 1;
            // 1 m³ costs no more than A, so lowering never goes below it.
            volume_ = raise ? moved(direction, volume_, s.step, rounds)
                            : std::max(1.0, moved(direction, volume_, s.step, rounds));
            total_ = chargeTotal(tariff_, volume_);
        }
        return true;
    }

    // How many rounds in a row take `step` from the volume now (this round
    // takes it: at least 1).
    std::int64_t steadyRounds(Direction direction, double step, double r) const {
        const double from = volume_;
        const double floor = bandFloor(r);
        const std::size_t reached = reachedSteps(tariff_, from);
        const auto takesStep = [&](std::int64_t rounds) {
            const double v = moved(direction, from, step, rounds);
            if (direction == Direction::Lower ? v < 1.0 : v > kMostVolume) return false;
            if (reachedSteps(tariff_, v) != reached) return false;
            const Money total = chargeTotal(tariff_, v);
            if (!goesOn(direction, total) || total <= Money{}) return false;
            const double now = ratioOf(direction, total);
            return now >= floor && searchStepOf(make_, direction, now).step == step;
        };
        std::int64_t yes = 0;
        std::int64_t no = 1;
        while (takesStep(no)) {
            yes = no;
            no *= 2;
        }
        while (no - yes > 1) {
            const std::int64_t mid = yes + (no - yes) / 2;
            (takesStep(mid) ? yes : no) = mid;
        }
        return yes + 1;
    }

    const TariffSnapshot& tariff_;
    Make make_;
    Money a_;
    double volume_ = 0;
    Money total_;
};

QString commaText(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

CreditPrice refused(const char* message) {
    CreditPrice out;
    out.message = QString::fromUtf8(message);
    return out;
}

CreditPrice loadable(Charge charge, Money a, const QString& eton, std::int64_t litres) {
    CreditPrice out;
    out.priced = true;
    out.V = charge.V;
    out.T = charge.T;
    out.A = a;
    out.litres = litres;
    out.ETUT = formatMoney(a, MoneyFormat::Plain);
    out.ETON = eton;
    out.LLITRE = QString::number(out.litres);
    out.charge = std::move(charge);
    return out;
}

CreditPrice byVolume(const TariffSnapshot& tariff, const QString& eton) {
    const std::optional<double> volume = parseVolume(eton);
    const std::optional<std::int64_t> litres = parseLitres(eton);
    if (!volume || !litres || *litres > kMostLitres) return refused(kGirisHatasi);
    if (*volume <= 0) return {};
    // Less than half a litre puts nothing on the card: nothing is sold.
    if (*litres == 0) return refused(kGirisHatasi);
    Charge charge = HESAPLA(tariff, *volume);
    // Water the tariff gives for nothing is a tariff fault, fixed charges or not.
    const VolumeAmounts& w = charge.amounts;
    if (w.su.plusSaturated(w.c).plusSaturated(w.a).plusSaturated(w.k) <= Money{}) return refused(kTarifeHatali);
    const Money total = charge.T;
    return loadable(std::move(charge), total, eton, *litres);
}

CreditPrice byMoney(const TariffSnapshot& tariff, Make make, Money a) {
    const Charge one = HESAPLA(tariff, 1);
    if (a < one.T) return refused(kKrediTutariAz);
    if (one.T <= Money{}) return refused(kTarifeHatali);
    // The money buys at most the water a card holds; when that costs no more
    // than 1 m³ (only fixed charges), more water never costs more.
    const Money most = HESAPLA(tariff, kMostVolume).T;
    if (most <= one.T && a > one.T) return refused(kTarifeHatali);
    if (a > most) return refused(kGirisHatasi);
    // The first guess may lie beyond the card (a rising tariff): the walk
    // lowers it; only where the walk ends must fit. A guess past any sense
    // is held where the arithmetic stays exact.
    const double guess = std::min(static_cast<double>(ratio(a, one.T)), kMostVolume * kMostVolume);
    Search search(tariff, make, a);
    if (!search.run(guess)) return refused(kTarifeHatali);
    if (!litresFit(search.volume())) return refused(kGirisHatasi);
    Charge charge = HESAPLA(tariff, search.volume());
    // The sale totals exactly the money: the difference goes to line 1.
    const Money gap = a - charge.T;
    charge.lines.front().TUTAR += gap;
    charge.T += gap;
    return loadable(std::move(charge), a, commaText(search.volume(), 3), litresOf(search.volume()));
}

}  // namespace

SearchStep searchStepOf(Make make, Direction direction, double r) {
    switch (make) {
    case Make::Manas:
        return manasStep(direction, r);
    case Make::Baylan:
        return bandStep(direction, r, false);
    case Make::Euromed:
        return bandStep(direction, r, true);
    }
    return {0.1, true};
}

double searchStep(Make make, Direction direction, double r) { return searchStepOf(make, direction, r).step; }

CreditPrice SGHESAPLA(const TariffSnapshot& tariff, Make make, const QString& etut, const QString& eton) {
    if (tariff.lines.empty()) return refused(kSablonYok);
    if (blank(eton) && blank(etut)) return {};
    if (!blank(eton)) return byVolume(tariff, eton);
    const std::optional<Money> a = entryTextAccepted(etut) ? parseMoney(etut.trimmed()) : std::nullopt;
    if (!a) return refused(kGirisHatasi);
    if (a->isZero()) return {};
    return byMoney(tariff, make, *a);
}

bool entryKeyAccepted(QChar key) {
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b') || key == QLatin1Char(',');
}

bool entryTextAccepted(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c != QLatin1Char('\b') && entryKeyAccepted(c); });
}

namespace {

// The volume field's digits as ten-thousandths of a m³ (the same digits and
// comma as money, up to four decimals).
std::optional<Money> volumeText(const QString& text) {
    const QString t = text.trimmed();
    if (!entryTextAccepted(t)) return std::nullopt;
    const std::optional<Money> m = parseMoney(t);
    if (!m || m->isNegative()) return std::nullopt;
    return m;
}

}  // namespace

std::optional<double> parseVolume(const QString& text) {
    const std::optional<Money> m = volumeText(text);
    if (!m) return std::nullopt;
    return static_cast<double>(m->units()) / static_cast<double>(Money::kUnitsPerLira);
}

std::optional<std::int64_t> parseLitres(const QString& text) {
    const std::optional<Money> m = volumeText(text);
    if (!m) return std::nullopt;
    // Tenths of a litre: a half rounds away from zero.
    return (m->units() + 5) / 10;
}

Grid SG(const TariffSnapshot& tariff) {
    Grid grid{{QStringLiteral("Kod"), QStringLiteral("Hesap Adı"), QStringLiteral("Tutarı"),
               QStringLiteral("K.D.V."), QString(), QString()}};
    for (const TemplateLine& line : tariff.lines) {
        grid.push_back({line.YHKOD, line.YHADI, QStringLiteral("0"), QStringLiteral("0"),
                        line.TUTAR ? formatMoney(*line.TUTAR, MoneyFormat::Plain) : QString(),
                        line.bearsVat() ? QStringLiteral("E") : QStringLiteral("H")});
    }
    return grid;
}

void SGBOSALT(Grid& grid) {
    for (std::size_t i = 1; i < grid.size(); ++i) grid[i][2] = grid[i][3] = QStringLiteral("0");
}

void fillGrid(Grid& grid, const Charge& charge) {
    SGBOSALT(grid);
    for (std::size_t i = 0; i < charge.lines.size() && i + 1 < grid.size(); ++i) {
        grid[i + 1][2] = formatMoney(charge.lines[i].TUTAR, MoneyFormat::Plain);
        grid[i + 1][3] = formatMoney(charge.lines[i].KDV, MoneyFormat::Plain);
    }
}

}  // namespace mrx::water
