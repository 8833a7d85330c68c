/*
 * Writes amounts in Turkish words and right-aligns them for printed forms. YAZIYLA pads the whole
 * lira to twelve characters and reads four groups of three digits, billions first. Each digit is
 * looked up in the hundreds, tens or units table, and only the first two digits after the comma
 * are read as kuruş.
 */
#include "common/words.h"

#include <array>

#include "common/money.h"

namespace mrx {

namespace {

using Table = std::array<const char*, 10>;
constexpr Table kUnits = {"", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
constexpr Table kTens = {"", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};
constexpr Table kHundreds = {"",        "Yüz",      "İkiyüz",  "Üçyüz",    "Dörtyüz",
                             "Beşyüz",  "Altıyüz",  "Yediyüz", "Sekizyüz", "Dokuzyüz"};

// A digit of the padded text; a space or a dash reads as 0.
std::size_t digit(QChar c) {
    const char16_t u = c.unicode();
    // Padding reads as 0, whose table entry is empty, so it adds no words.
    return (u >= '0' && u <= '9') ? static_cast<std::size_t>(u - '0') : 0;
}

QString word(const Table& table, QChar c) { return QString::fromUtf8(table[digit(c)]); }

}  // namespace

QString YAZIYLA(const QString& amountText) {
    const qsizetype comma = amountText.indexOf(',');
    const QString lira = comma < 0 ? amountText : amountText.left(comma);
    const QString kurus = comma < 0 ? QString() : amountText.mid(comma + 1, 4);
    const qsizetype n = lira.size();
    // "1234" becomes eight spaces and 1234, so positions 9 to 12 hold 1, 2, 3 and 4.
    const QString a = lira.rightJustified(12, ' ');
    auto at = [&a](int pos) { return a[pos - 1]; };  // 1-based, as on paper

    QString words;
    if (n > 9) words += word(kHundreds, at(1)) + word(kTens, at(2)) + word(kUnits, at(3)) + "Milyar";
    if (n > 6) {
        words += word(kHundreds, at(4)) + word(kTens, at(5)) + word(kUnits, at(6));
        if (a.mid(3, 3) != "000") words += "Milyon";
    }
    if (n > 3) {
        words += word(kHundreds, at(7)) + word(kTens, at(8));
        // A thousand alone reads "Bin", not "BirBin".
        if (!(at(8) == ' ' && at(9) == '1')) words += word(kUnits, at(9));
        // The group name is left out when its three digits are all zero: for 1000500, positions 7
        // to 9 are 000, so no thousands word follows.
        if (a.mid(6, 3) != "000") words += "Bin";
    }
    if (n > 0) words += word(kHundreds, at(10)) + word(kTens, at(11)) + word(kUnits, at(12));

    QString kurusWords;
    if (!kurus.isEmpty()) {
        const QString two = kurus.left(2).rightJustified(2, '-');
        kurusWords = word(kTens, two[0]) + word(kUnits, two[1]);
    }
    return kurusWords.isEmpty() ? words + ".TL" : words + ".TL " + kurusWords + ".KR";
}

QString TUTARHIZALA(const QString& amountText, int width) {
    if (amountText.isEmpty()) return "0";
    // Text that does not parse counts as zero.
    const Money amount = parseMoney(amountText).value_or(Money()).roundedToKurus();
    // Grouping works on the magnitude; the minus sign goes in front afterwards.
    const Money magnitude = amount.isNegative() ? -amount : amount;
    QString whole = QString::number(magnitude.wholeLira().units() / Money::kUnitsPerLira);
    // A dot goes before every third digit from the right: 1234567 gives 1.234.567.
    for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3) whole.insert(pos, '.');
    if (amount.isNegative()) whole.prepend('-');
    // The fraction as "0.00" writes it, without the leading zero: ",50".
    const QString fraction = formatMoney(magnitude.fraction(), MoneyFormat::Plain).mid(1);
    return whole.rightJustified(width, ' ') + fraction;
}

}  // namespace mrx
