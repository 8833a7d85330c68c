#pragma once
// The late-payment surcharge (gecikme bedeli) of one overdue debt item.
//
// The rules depend on the account (does it bear a surcharge, fixed rate or
// the rate table), on the rate table itself and on three settings. A debt
// load reads them once into SurchargeRules and computes every line from
// there; nothing here touches the database.

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"

namespace mrx {

// HESKOD switches of one account.
struct AccountSwitches {
    QString GEC;  // "E": overdue amounts bear a surcharge
    QString YOR;  // "1": fixed 0.75 % a month; anything else: the rate table
};

// A rate in percent held exactly, in ten-thousandths of a percent (2,5 %
// is 25 000). The database keeps FAIZ.ORAN as a floating column; it is read
// into this once, where the row is read.
class RatePercent {
public:
    static constexpr std::int64_t kUnitsPerPercent = 10000;

    constexpr RatePercent() = default;
    [[nodiscard]] static constexpr RatePercent fromUnits(std::int64_t units) {
        RatePercent r;
        r.units_ = units;
        return r;
    }
    // The nearest ten-thousandth of a percent; a value that is no number
    // reads as 0.
    [[nodiscard]] static RatePercent fromDouble(double percent);

    [[nodiscard]] constexpr std::int64_t units() const { return units_; }
    friend constexpr auto operator<=>(RatePercent, RatePercent) = default;

private:
    std::int64_t units_ = 0;
};

// A FAIZ row: the monthly rate that applies from a date on.
struct RateRow {
    QDate TAR;
    RatePercent ORAN;
};

struct SurchargeSettings {
    QString GBSEK = "A";  // "A" last segment by whole months, "G" by days
    int GBIND = 0;        // discount percent; 100 and above: no surcharge at all,
                          // below 0: no discount
    Money GYUV;           // rounding step; 0: none
};

class SurchargeRules {
public:
    SurchargeRules() = default;
    SurchargeRules(SurchargeSettings settings, std::vector<RateRow> rates);

    // Accounts in the order the database gives them; the first row of a
    // code stands for it when the revenue type does not match.
    void addAccount(const QString& tur, const QString& yhkod, AccountSwitches switches);
    // The switches of (revenue type, account code), falling back to the
    // account code alone; nothing when no row has the code.
    [[nodiscard]] const AccountSwitches* account(const QString& tur, const QString& yhkod) const;

    [[nodiscard]] const SurchargeSettings& settings() const { return settings_; }
    // Sorted by date.
    [[nodiscard]] const std::vector<RateRow>& rates() const { return rates_; }

private:
    SurchargeSettings settings_;
    std::vector<RateRow> rates_;
    std::map<std::pair<QString, QString>, AccountSwitches> byTypeAndCode_;
    std::map<QString, AccountSwitches> byCode_;
};

struct Surcharge {
    Money fee;       // rounded to two decimals
    Money discount;  // taken off by the discount percent
};

// The surcharge of `amount` due at `dueDate`, computed at `calcDate`; `now`
// is the clock's moment (less than a month overdue counts as one month once
// the clock is past the due date).
[[nodiscard]] Surcharge GECIKMEBEDELI(const SurchargeRules& rules, const QString& tur,
                                      const QString& yhkod, Money amount, DateTime dueDate,
                                      DateTime calcDate, DateTime now);

// The same computation for one account's switches, already looked up.
[[nodiscard]] Surcharge computeSurcharge(const AccountSwitches* account, const SurchargeSettings& settings,
                                         const std::vector<RateRow>& rates, Money amount,
                                         DateTime dueDate, DateTime calcDate, DateTime now);

// Rounds an amount up to the next step: with a step of 0,50, 12,30 becomes
// 12,50, 12,50 becomes 13,00 and 12,00 becomes 12,50. A zero step leaves it.
[[nodiscard]] Money roundUpToStep(Money amount, Money step);

}  // namespace mrx
