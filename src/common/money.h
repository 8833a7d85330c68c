#pragma once
// Amounts of money: integer ten-thousandths of a lira. Arithmetic on amounts
// never goes through double; doubles appear only where the database's
// floating amount columns are read or written, and are converted there once.
//
// Rounding happens at named points:
//  - a product of an amount and a rate is rounded to the ten-thousandth with
//    ties to even (multipliedExactly for exact rates, multipliedBy for the
//    rest);
//  - "rounded to two decimals" means formatted with two decimals, halves away
//    from zero, and read back (roundedToKurus).

#include <QString>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace mrx {

class Money {
public:
    static constexpr std::int64_t kUnitsPerLira = 10000;
    static constexpr std::int64_t kUnitsPerKurus = 100;
    static constexpr std::int64_t kLargestUnits = std::numeric_limits<std::int64_t>::max();

    constexpr Money() = default;
    // The largest amount; sums and products beyond it stop there (and at
    // its negative) instead of wrapping round.
    [[nodiscard]] static constexpr Money largest() { return fromUnits(kLargestUnits); }
    [[nodiscard]] static constexpr Money fromUnits(std::int64_t units) {
        Money m;
        m.units_ = units;
        return m;
    }
    [[nodiscard]] static constexpr Money fromKurus(std::int64_t kurus) {
        return fromUnits(kurus * kUnitsPerKurus);
    }
    [[nodiscard]] static constexpr Money fromLira(std::int64_t lira) {
        return fromUnits(lira * kUnitsPerLira);
    }
    // A floating amount of the database, rounded to the nearest
    // ten-thousandth (the stored doubles carry at most four decimals).
    [[nodiscard]] static Money fromDouble(double lira);
    [[nodiscard]] double toDouble() const;

    [[nodiscard]] constexpr std::int64_t units() const { return units_; }
    [[nodiscard]] constexpr bool isZero() const { return units_ == 0; }
    [[nodiscard]] constexpr bool isNegative() const { return units_ < 0; }

    // amount × factor, rounded to the ten-thousandth, ties to even. The
    // product is taken in extended precision.
    [[nodiscard]] Money multipliedBy(long double factor) const;
    // amount × count × numerator / denominator (denominator above 0), taken
    // exactly in 128 bits and rounded once to the ten-thousandth, ties to
    // even; beyond the largest amount it stops there.
    [[nodiscard]] Money multipliedExactly(std::int64_t count, std::int64_t numerator,
                                          std::int64_t denominator) const;
    // The sum, stopping at the largest amount (or its negative).
    [[nodiscard]] Money plusSaturated(Money other) const;
    // Rounded to whole kuruş, halves away from zero (the "0.00" format).
    [[nodiscard]] Money roundedToKurus() const;
    // Whole-lira part (towards zero) and the fraction that remains.
    [[nodiscard]] Money wholeLira() const;
    [[nodiscard]] Money fraction() const { return *this - wholeLira(); }

    constexpr Money& operator+=(Money o) { units_ += o.units_; return *this; }
    constexpr Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    [[nodiscard]] friend constexpr Money operator+(Money a, Money b) { return a += b; }
    [[nodiscard]] friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    [[nodiscard]] friend constexpr Money operator-(Money a) { return fromUnits(-a.units_); }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    std::int64_t units_ = 0;
};

// Text forms of an amount, always the Turkish way (decimal comma, thousands
// full stop) whatever the machine's locale; all round halves away from zero.
enum class MoneyFormat {
    Plain,          // "0.00":   1234,50   0,50
    Grouped,        // "#,0.00": 1.234,50  0,50
    NoLeadingZero,  // "#.00":   1234,50   ,50
};
[[nodiscard]] QString formatMoney(Money amount, MoneyFormat format = MoneyFormat::Grouped);

// Reads an amount the way a Turkish cashier writes it: "1234,5", "-0,50",
// ",50", "1.234,56". The comma is the decimal separator; a full stop only
// separates groups of three digits of the lira part. Up to four decimals.
// Nothing when the text is not such an amount: "150.50", "1.5", "1,2,3",
// "1,23456", "", letters.
[[nodiscard]] std::optional<Money> parseMoney(const QString& text);

// The sum of the TUTAR of rows (a list's total).
template <typename Rows>
[[nodiscard]] Money sumOfTUTAR(const Rows& rows) {
    Money sum;
    for (const auto& row : rows) sum += row.TUTAR;
    return sum;
}

}  // namespace mrx
