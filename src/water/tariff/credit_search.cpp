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

// Manas: open intervals; its finest lowering band ends at 1.01.
double manasStep(Direction direction, double r) {
    const bool raise = direction == Direction::Raise;
    if (r > 1.5 && r < 2.0) return raise ? 3 : 10;
    if (r > 1.2 && r < 1.5) return raise ? 2 : 5;
    if (r > 1.1 && r < 1.2) return raise ? 1 : 3;
    if (r > 1.0 && r < (raise ? 1.1 : 1.01)) return 0.001;
    return r;
}

// Baylan's bands are open at both ends, Euromed's closed at the lower one.
double bandStep(Direction direction, double r, bool closedBelow) {
    static constexpr Band kBands[] = {{1.5, 2.0, 5, 5}, {1.2, 1.5, 2, 4}, {1.1, 1.2, 3, 3}, {1.05, 1.1, 2, 2}};
    for (const Band& b : kBands) {
        const bool above = closedBelow ? r >= b.from : r > b.from;
        if (above && r < b.to) return direction == Direction::Raise ? b.raise : b.lower;
    }
    return 0.1;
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
// longer above A. A single step may leave the total where it was (a litre
// costs less than a kuruş, a step of the tariff may be free), so only a total
// of 0 or less or too many rounds make it give up: false.
class Search {
public:
    Search(const TariffSnapshot& tariff, Make make, Money a) : tariff_(tariff), make_(make), a_(a) {}

    bool run(double volume, Charge& charge) {
        volume_ = volume;
        charge = HESAPLA(tariff_, volume_);
        return walk(Direction::Raise, charge) && walk(Direction::Lower, charge);
    }
    [[nodiscard]] double volume() const { return volume_; }

private:
    bool walk(Direction direction, Charge& charge) {
        const bool raise = direction == Direction::Raise;
        while (raise ? charge.T < a_ : charge.T > a_) {
            if (++rounds_ > kSearchRounds || charge.T <= Money{}) return false;
            const auto r = static_cast<double>(raise ? ratio(a_, charge.T) : ratio(charge.T, a_));
            const double step = searchStep(make_, direction, r);
            // 1 m³ costs no more than A, so lowering never goes below it.
            volume_ = raise ? volume_ + step : std::max(1.0, volume_ - step);
            charge = HESAPLA(tariff_, volume_);
        }
        return true;
    }

    const TariffSnapshot& tariff_;
    Make make_;
    Money a_;
    double volume_ = 0;
    int rounds_ = 0;
};

QString commaText(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

CreditPrice refused(const char* message) {
    CreditPrice out;
    out.message = QString::fromUtf8(message);
    return out;
}

CreditPrice loadable(Charge charge, Money a, const QString& eton) {
    CreditPrice out;
    out.priced = true;
    out.V = charge.V;
    out.T = charge.T;
    out.A = a;
    out.litres = litresOf(charge.V);
    out.ETUT = formatMoney(a, MoneyFormat::Plain);
    out.ETON = eton;
    out.LLITRE = QString::number(out.litres);
    out.charge = std::move(charge);
    return out;
}

CreditPrice byVolume(const TariffSnapshot& tariff, const QString& eton) {
    const std::optional<double> volume = parseVolume(eton);
    if (!volume || !litresFit(*volume)) return refused(kGirisHatasi);
    if (*volume <= 0) return {};
    Charge charge = HESAPLA(tariff, *volume);
    const Money total = charge.T;
    return loadable(std::move(charge), total, eton);
}

CreditPrice byMoney(const TariffSnapshot& tariff, Make make, Money a) {
    const Charge one = HESAPLA(tariff, 1);
    if (a < one.T) return refused(kKrediTutariAz);
    if (one.T <= Money{}) return refused(kTarifeHatali);
    // The money buys at most the water a card holds; when that costs no more
    // than 1 m³ (only fixed charges), more water never costs more.
    const Money most = HESAPLA(tariff, kMostVolume).T;
    if (most <= one.T && a > one.T) return refused(kTarifeHatali);
    const auto guess = static_cast<double>(ratio(a, one.T));
    if (!litresFit(guess) || a > most) return refused(kGirisHatasi);
    Search search(tariff, make, a);
    Charge charge;
    if (!search.run(guess, charge)) return refused(kTarifeHatali);
    if (!litresFit(search.volume())) return refused(kGirisHatasi);
    // The sale totals exactly the money: the difference goes to line 1.
    const Money gap = a - charge.T;
    charge.lines.front().TUTAR += gap;
    charge.T += gap;
    return loadable(std::move(charge), a, commaText(search.volume(), 3));
}

}  // namespace

double searchStep(Make make, Direction direction, double r) {
    switch (make) {
    case Make::Manas:
        return manasStep(direction, r);
    case Make::Baylan:
        return bandStep(direction, r, false);
    case Make::Euromed:
        return bandStep(direction, r, true);
    }
    return 0.1;
}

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

std::optional<double> parseVolume(const QString& text) {
    const QString t = text.trimmed();
    if (!entryTextAccepted(t)) return std::nullopt;
    const std::optional<Money> m = parseMoney(t);  // the same digits and comma, up to four decimals
    if (!m || m->isNegative()) return std::nullopt;
    return static_cast<double>(m->units()) / static_cast<double>(Money::kUnitsPerLira);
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
