/*
 * Holds the widget-free rules of the collection screen's three small dialogs. These rules cover
 * what the amount, surcharge and deposit boxes accept, how typed text becomes Money, the surcharge
 * of one picked line, and the subscriber's earlier deposit balance. The functions share no state;
 * only previousDeposits reads the database, through the caller's transaction.
 */
#include "desk/debts/collection_handover.h"

#include "data/database.h"

namespace mrx::desk {

// Works on the magnitude and puts the sign back at the end. The fraction is padded to four digits
// and its trailing zeros are chopped, so a remainder of 500 becomes "0500" and then "05", and a
// remainder of 0 leaves no comma at all.
QString plainAmount(Money amount) {
    const std::int64_t units = amount.units();
    const std::int64_t magnitude = units < 0 ? -units : units;
    QString text = QString::number(magnitude / Money::kUnitsPerLira);
    QString decimals = QStringLiteral("%1").arg(magnitude % Money::kUnitsPerLira, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    if (!decimals.isEmpty()) text += QLatin1Char(',') + decimals;
    return units < 0 ? QLatin1Char('-') + text : text;
}

bool isBlankAmount(const QString& boxText) { return boxText.isEmpty() || boxText == QLatin1String("0"); }

// While the box is blank only a digit passes, so a comma, sign or backspace is refused until a
// non-zero value is there.
bool amountBoxTakes(const QString& boxText, QChar key) { return !isBlankAmount(boxText) || key.isDigit(); }

bool surchargeBoxTakes(QChar key) { return key.isDigit() || key == QLatin1Char('\b') || key == QLatin1Char(','); }

bool depositBoxTakes(QChar key) { return key.isDigit() || key == QLatin1Char('\b'); }

std::optional<Money> boxAmount(const QString& text) {
    const std::optional<Money> amount = parseMoney(text);
    if (!amount || amount->isNegative()) return std::nullopt;
    return amount;
}

// Whitespace-only text also counts as empty and yields 0; anything else goes through boxAmount, so
// negative or unparsable text yields nothing.
std::optional<Money> amountToCollect(const QString& text) {
    if (text.trimmed().isEmpty()) return Money{};
    return boxAmount(text);
}

AmountToCollectLabel amountToCollectLabel(Money THSTUTAR) {
    if (THSTUTAR > Money{}) return {true, formatMoney(THSTUTAR)};
    return {false, QStringLiteral("0")};
}

Surcharge lineSurcharge(const SurchargeRules& rules, const SurchargeLine& line, Money amount,
                        const QDate& dueDate, DateTime now) {
    return GECIKMEBEDELI(rules, line.TUR, line.YHKOD, amount, DateTime::of(dueDate), now, now);
}

Money previousDeposits(data::Transaction& tr, int mukno) {
    data::Statement st(tr,
                       "SELECT SUM(TUTAR) TUTAR FROM EMANET"
                       " WHERE TUR='2' AND MUKNO=:MN AND ISTUR=:IS");
    // The subscriber is bound once; the lambda rebinds only ISTUR and reruns the same statement,
    // 'E' first and 'K' second.
    st.bind("MN", mukno);
    const auto sum = [&st](const char* istur) {
        st.bind("IS", istur).one();
        return st.money("TUTAR");
    };
    const Money open = sum("E");  // deposits taken
    return open - sum("K");       // minus the ones closed
}

bool depositOffered(bool changingVoucher, int paymentTypeIndex) { return changingVoucher && paymentTypeIndex >= 3; }

std::optional<Money> acceptedDeposit(Money grandTotal, Money depositTotal) {
    // A deposit equal to the grand total is accepted; only a strictly larger total refuses it.
    if (grandTotal > depositTotal) return std::nullopt;
    return depositTotal;
}

}  // namespace mrx::desk
