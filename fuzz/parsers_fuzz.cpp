// The text parsers under random input: amounts, dates, version codes,
// amounts in words and right-aligned amounts. The first byte picks the
// parser; the rest is the text. Besides not crashing, what a parser accepts
// must come back the same through its own formatter.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "session/version.h"
#include "common/datetime.h"
#include "common/money.h"
#include "common/words.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (data[0] % 5) {
        case 0:
            if (const std::optional<mrx::Money> m = mrx::parseMoney(text)) {
                const mrx::Money cents = m->roundedToKurus();
                require(mrx::parseMoney(mrx::formatMoney(cents, mrx::MoneyFormat::Plain)) == cents);
                require(mrx::parseMoney(mrx::formatMoney(cents)) == cents);
            }
            break;
        case 1:
            if (const QDate d = mrx::parseDate(text); d.isValid()) require(mrx::parseDate(mrx::formatDate(d)) == d);
            break;
        case 2: {
            const std::array<QString, 4> pieces = mrx::session::KODCOZ(text);
            for (int i = 0; i < 3; ++i) require(!pieces[static_cast<std::size_t>(i)].contains(QLatin1Char('.')));
            (void)mrx::session::versionNumber(text);
            break;
        }
        case 3: (void)mrx::YAZIYLA(text); break;
        default: {
            const int width = size > 1 ? data[1] % 24 : 0;
            (void)mrx::TUTARHIZALA(text.mid(1), width);
            break;
        }
    }
    return 0;
}
