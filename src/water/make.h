#pragma once
// The card-meter makes. The tariff searches with each make's step table,
// the card layer speaks each make's library, the credit screen differs by
// make; the definitions' SAYTIP says which one an installation has.

#include <QString>

#include <optional>

namespace mrx::water {

enum class Make { Manas, Baylan, Euromed };

// SAYTIP: "M" Manas, "B" Baylan, "E" Euromed; nothing for any other value.
[[nodiscard]] inline std::optional<Make> makeFromCode(const QString& SAYTIP) {
    const QString code = SAYTIP.trimmed().toUpper();
    if (code == QLatin1String("M")) return Make::Manas;
    if (code == QLatin1String("B")) return Make::Baylan;
    if (code == QLatin1String("E")) return Make::Euromed;
    return std::nullopt;
}

}  // namespace mrx::water
