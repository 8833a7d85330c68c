/*
 * Builds failed outcomes and compares card and meter numbers as texts that are trimmed and
 * stripped of leading zeros.
 */
#include "water/cardlib/card_state.h"

namespace mrx::water::cardlib {

CardOutcome failed(QString text, QString title) {
    CardOutcome out;
    out.failure = CardFailure{std::move(text), std::move(title)};
    return out;
}

QString withoutLeadingZeros(const QString& number) {
    const QString t = number.trimmed();
    // The loop stops before the last character, so one zero is always kept: "000" gives "0", and "
    // 0042 " gives "42".
    qsizetype i = 0;
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0')) ++i;
    return t.mid(i);
}

bool sameCard(const CardState& before, const CardState& now) {
    return withoutLeadingZeros(before.cardNo) == withoutLeadingZeros(now.cardNo) &&
           withoutLeadingZeros(before.meterNo) == withoutLeadingZeros(now.meterNo);
}

}  // namespace mrx::water::cardlib
