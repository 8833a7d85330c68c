/*
 * Reads the Euromed answer file into a card state by fixed, one-based line numbers, each trimmed,
 * and words a component's exception for the cashier. The two battery lines become one battery
 * text.
 */
#include "water/cardlib/euromed.h"

#include <QRegularExpression>
#include <QStringList>

namespace mrx::water::cardlib::euromed {

namespace {

QString batteryText(const QString& line31, const QString& line32) {
    if (line32 == QLatin1String("1")) return QStringLiteral("Pil Bitmiş");
    if (line31 == QLatin1String("0")) return QStringLiteral("Pil Dolu");
    if (line31 == QLatin1String("1")) return QStringLiteral("Pil Zayıf");
    return {};
}

}  // namespace

std::optional<CardState> parseAnswer(const QString& content) {
    QStringList lines = content.split(QLatin1Char('\n'));
    if (lines.size() < 32) return std::nullopt;
    const auto line = [&lines](int n) { return lines.at(n - 1).trimmed(); };
    CardState c;
    c.subscriberNo = line(2);
    c.cardNo = line(3);
    c.meterNo = line(4);
    // The main credit is a whole number of litres; anything else is no
    // reading (never taken as 0 and written over).
    c.mainCredit = line(7);
    static const QRegularExpression kLitres(QStringLiteral("^[0-9]{1,10}$"));
    if (!kLitres.match(c.mainCredit).hasMatch()) return std::nullopt;
    c.reserveCredit = line(8);
    c.unitPrice = line(14);
    c.stateCode = line(19);
    c.criticalCredit = line(22);
    c.lastLoadDate = line(24);
    c.stateText = batteryText(line(31), line(32));
    return c;
}

QString faultText(const QString& lead, const ComponentFault& fault) {
    return lead + fault.text() + QStringLiteral("\r\n") + fault.className();
}

}  // namespace mrx::water::cardlib::euromed
