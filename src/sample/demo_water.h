#pragma once
// The water side of the demo municipality: subscriptions with their meters,
// the subscriber types, meter states and makes, the credit tariff, a few
// card-meter subscriptions with their allocations and credits, the meter
// stock and the index readings behind the water bills; and the helpers the
// demo's two files share. Used by demo.cpp only.

#include <QDate>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/database.h"

namespace mrx::sample::demo {

// Deterministic pseudo-random numbers: the same demo on every machine.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // A whole number from lo to hi, both included.
    int between(int lo, int hi) {
        const auto span = static_cast<std::uint64_t>(hi - lo + 1);
        return lo + static_cast<int>(static_cast<std::uint64_t>(engine_()) % span);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <std::size_t N>
    const char* pick(const char* const (&items)[N]) {
        return items[between(0, static_cast<int>(N) - 1)];
    }

private:
    std::mt19937 engine_;
};

// A registry record as the water demo needs it.
struct Holder {
    int teksicno = 0;
    char tur = 'G';   // "G" person, "T" company, "K" public body
    int quarter = 0;  // MKOD - 1
    int street = 0;   // CKOD - 1
};

// An ordinary (read) meter subscription whose monthly bills the demo raises.
struct Subscription {
    int abone = 0;
    Holder holder;
    bool second = false;  // the holder's second subscription (a shop, a garden)
};

// One monthly water bill: the reading behind it.
struct WaterBill {
    int abone = 0;
    int teksicno = 0;
    int thkfisno = 0;
    QDate date;   // accrual date
    int year = 0;
    int month = 0;
    int volume = 0;  // m³
};

struct WaterPlan {
    std::vector<Holder> registry;
    std::vector<Subscription> subscriptions;
    std::vector<WaterBill> bills;  // in date order per subscription
};

// "INSERT INTO table(A,B) VALUES(:A,:B)": one parameter per column, by name.
[[nodiscard]] std::string insertSql(std::string_view table,
                                    std::initializer_list<std::string_view> columns);

// Kuruş of a card credit of `m3` at the first step of type `tkod`, with VAT.
[[nodiscard]] std::int64_t creditValue(int m3, int tkod);

// The water definitions alone: subscriber types, meter states and makes,
// the credit tariff, the accrual templates and their prices, and the card
// meters' settings of TANIM (SAYTUR "K", SAYTIP "M", KADEME "E").
void writeWaterDefinitions(data::Transaction& tr);

// Writes every water row of the demo (its definitions too) in the caller's
// transaction and sets GEN_KSKAYNO past the numbers used.
void writeWater(data::Transaction& tr, const WaterPlan& plan, const QDate& today);

}  // namespace mrx::sample::demo
