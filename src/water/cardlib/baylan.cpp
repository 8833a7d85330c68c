/*
 * Turns a baylan card record into a CardState. cardState pulls each field through the record's
 * numbered getters. Type and battery codes become display text through small value tables, and
 * credit amounts go through toMoney, which rounds the library's single-precision values to whole
 * kuruş.
 */
#include "water/cardlib/baylan.h"

#include <QDate>

#include <array>

namespace mrx::water::cardlib::baylan {

namespace {

struct Named {
    int value;
    const char* name;
};
// Type codes are single bits, but lookUp matches whole values only. A combined code such as 3 (1
// and 2) therefore finds no row and yields an empty name.
constexpr std::array<Named, 8> kTypes{{
    {1, "Abone Kartı"}, {2, "Yetki Kartı"}, {4, "İade İşaretli Kart"}, {8, "İadeli Kart"},
    {16, "Tanımsız Kart"}, {32, "Kontrol Kartı"}, {64, "Test Kartı"}, {128, "Zaman Kartı"},
}};
constexpr std::array<Named, 4> kBattery{{
    {1, "Pil Tam Dolu"}, {2, "Pil Dolu"}, {3, "Pil Az"}, {4, "Pil Bitik"},
}};

// Scans the table in order and returns the first row whose value equals the argument; no match
// gives an empty QString.
template <std::size_t N>
QString lookUp(const std::array<Named, N>& table, int value) {
    for (const Named& n : table) {
        if (n.value == value) return QString::fromUtf8(n.name);
    }
    return {};
}

// Rounds through toMoney before formatting, so the text shows the same whole-kuruş amount that
// priceWrite compares against.
QString amount(const QVariant& single) { return formatMoney(toMoney(single), MoneyFormat::Plain); }

}  // namespace

QString cardTypeName(int type) { return lookUp(kTypes, type); }
QString batteryText(int state) { return lookUp(kBattery, state); }

Money toMoney(const QVariant& single) { return Money::fromDouble(single.toDouble()).roundedToKurus(); }
float toSingle(Money amount) { return static_cast<float>(amount.toDouble()); }

CardState cardState(CardRecord& record) {
    CardState c;
    // The subscriber and meter numbers are read as integers and printed unpadded, so any leading
    // zeros stored on the card are dropped.
    c.subscriberNo = QString::number(record.get(card::kGetSubscriber).toLongLong());
    c.meterNo = QString::number(record.get(card::kGetMeter).toLongLong());
    const int type = record.get(card::kGetType).toInt();
    c.typeCode = QString::number(type);
    c.typeName = cardTypeName(type);
    // The card number stays text and is only trimmed, so its leading zeros are kept, unlike the
    // meter number above.
    c.cardNo = record.get(card::kGetCardNo).toString().trimmed();
    c.unitPrice = amount(record.get(card::kGetUnitPrice));
    c.mainCredit = amount(record.get(card::kGetMain));
    c.reserveCredit = amount(record.get(card::kGetReserve));
    c.criticalCredit = amount(record.get(card::kGetCritical));
    const int battery = record.get(card::kGetBattery).toInt();
    c.stateCode = QString::number(battery);
    c.stateText = batteryText(battery);
    const QVariant last = record.get(card::kGetLastLoad);
    // A value that converts to a valid date is shown as day/month/two-digit year; anything else
    // passes through as its plain text.
    c.lastLoadDate = last.toDate().isValid() ? last.toDate().toString(QStringLiteral("dd/MM/yy")) : last.toString();
    return c;
}

}  // namespace mrx::water::cardlib::baylan
