#pragma once
// Amounts of money: integer ten-thousandths of a lira. Arithmetic on amounts
// never goes through double; doubles appear only where the database's
// floating amount columns are read or written, and are converted there once.

#include <compare>
#include <cstdint>

namespace mrx {

class Money {
public:
    static constexpr std::int64_t kUnitsPerLira = 10000;

    constexpr Money() = default;
    [[nodiscard]] static constexpr Money fromUnits(std::int64_t units) {
        Money m;
        m.units_ = units;
        return m;
    }
    [[nodiscard]] static constexpr Money fromKurus(std::int64_t kurus) {
        return fromUnits(kurus * 100);
    }
    // A floating amount of the database, rounded to the nearest
    // ten-thousandth (the stored doubles carry at most four decimals).
    [[nodiscard]] static Money fromDouble(double lira);
    [[nodiscard]] double toDouble() const;

    [[nodiscard]] constexpr std::int64_t units() const { return units_; }

    constexpr Money& operator+=(Money o) { units_ += o.units_; return *this; }
    constexpr Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    [[nodiscard]] friend constexpr Money operator+(Money a, Money b) { return a += b; }
    [[nodiscard]] friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    [[nodiscard]] friend constexpr Money operator-(Money a) { return fromUnits(-a.units_); }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    std::int64_t units_ = 0;
};

}  // namespace mrx
