// mrx-tariff-bench: the money search of the credit screens (money to
// volume) at the largest purchases, timed beside the plain walk of the same
// search one round at a time, where that walk ends in reasonable time.
//
//   mrx-tariff-bench [--runs 5]
//
// The search touches no database: the figures are the calculation alone.
// Prints one Markdown table row per case: the search's median ms, the plain
// walk's median ms (or "—" when it would take hours), whether both came to
// the same litre and total, and the target (< 50 ms). Exits 1 when a
// purchase was refused or sold elsewhere than the walk ends.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "water/tariff_fixture.h"

namespace {

using namespace mrx;
using namespace mrx::water;
using namespace mrx::water::test;

constexpr double kTargetMs = 50;

struct Case {
    std::string name;
    TariffSnapshot tariff;
    Make make;
    Money a;
    bool walkable;  // the plain walk ends within seconds
};

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

const char* makeName(Make make) {
    switch (make) {
    case Make::Manas: return "Manas";
    case Make::Baylan: return "Baylan";
    case Make::Euromed: return "Euromed";
    }
    return "";
}

std::vector<Case> cases() {
    const TariffSnapshot fixed50 = tariff("H", {step(1, 0, "1")}, {line("01"), line("04", "50")});
    std::vector<Case> out = {
        {"water 5,00 + 8 % VAT + fixed 10,00, 6.000 TL", vatAndFixed(), Make::Manas, m("6000"), true},
        {"water 1,00 + fixed 50,00, 20.000 TL", fixed50, Make::Baylan, m("20000"), true},
    };
    // The most water a card holds (a lira short of it), for each make.
    const double most = static_cast<double>(kMostLitres) / 1000.0;
    for (Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
        for (const auto& [name, t] : {std::pair{"water 5,00 + 8 % VAT + fixed 10,00", vatAndFixed()},
                                      std::pair{"water 1,00 + fixed 50,00", fixed50}}) {
            out.push_back({std::string(name) + ", the largest purchase (" +
                               formatMoney(HESAPLA(t, most).T - m("1")).toStdString() + " TL)",
                           t, make, HESAPLA(t, most).T - m("1"), false});
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 5;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size()) {
        runs = std::max(1, args.at(i + 1).toInt());
    }
    // The exit status says only whether every purchase was sold where the
    // walk ends: the time is the table's to tell (a busy machine is slow).
    bool allSold = true;
    std::printf("| Case | Make | Search ms | Plain walk ms | Same litre and total | Target | Met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Case& c : cases()) {
        const QString money = formatMoney(c.a, MoneyFormat::Plain);
        CreditPrice price;
        const double searchMs = medianMs(runs, [&] { price = SGHESAPLA(c.tariff, c.make, money, {}); });
        std::string walkMs = "—";
        std::string same = "—";
        if (c.walkable) {
            std::optional<double> walked;
            walkMs = std::to_string(medianMs(runs, [&] { walked = walkedVolume(c.tariff, c.make, c.a); }));
            walkMs = walkMs.substr(0, walkMs.find('.') + 2);
            same = walked && price.priced && price.litres == std::llround(*walked * 1000) &&
                           HESAPLA(c.tariff, price.V).T == HESAPLA(c.tariff, *walked).T
                       ? "yes"
                       : "no";
        }
        const bool met = price.priced && searchMs < kTargetMs && same != "no";
        allSold = allSold && price.priced && same != "no";
        std::printf("| %s | %s | %.2f | %s | %s | < %.0f ms | %s |\n", c.name.c_str(), makeName(c.make), searchMs,
                    walkMs.c_str(), same.c_str(), kTargetMs, met ? "yes" : price.priced ? "no" : "refused");
    }
    return allSold ? 0 : 1;
}
