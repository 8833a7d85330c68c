#pragma once
// The Baylan card service at its own level: its methods by number (counted
// from 1 after the seven inherited dispatch methods), the card record's
// getters and setters by number and the tables of card types and battery
// states. Every method raises `Failure` when its status reports failure. The
// COM server "Baylan.EKSAPI" exists only on Windows; elsewhere only the
// simulated service stands behind this interface.

#include <QString>
#include <QVariant>

#include <memory>

#include "common/money.h"
#include "water/cardlib/card_state.h"

namespace mrx::water::cardlib::baylan {

inline const QString kProgId = QStringLiteral("Baylan.EKSAPI");
inline const QString kNotSubscriberCard = QStringLiteral("Dikkat Bu kart Abone Kartı değildir");
inline const QString kReadFault = QStringLiteral("Kart Bilgileri Okunamadı:");

// Every method raises this when its status reports failure.
using Failure = ComponentFault;

// Card record methods (IKartBilgisi).
namespace card {
inline constexpr int kGetSubscriber = 1, kSetSubscriber = 2, kGetMeter = 3, kSetMeter = 4;
inline constexpr int kGetType = 5, kSetType = 6, kGetCardNo = 7;
inline constexpr int kGetUnitPrice = 19, kSetUnitPrice = 20;
inline constexpr int kGetMain = 29, kSetMain = 30, kGetReserve = 31, kSetReserve = 32;
inline constexpr int kGetCritical = 35, kGetBattery = 37, kGetLastLoad = 41;
inline constexpr int kSetBeforeLoad = 12;  // set to 0 before each load
}  // namespace card

class CardRecord {
public:
    virtual ~CardRecord() = default;
    [[nodiscard]] virtual QVariant get(int method) = 0;
    virtual void set(int method, const QVariant& value) = 0;
};

// The subscriber-type record of service method 9; its method 2 takes the
// type name.
class TypeRecord {
public:
    virtual ~TypeRecord() = default;
    virtual void setTypeName(const QString& name) = 0;  // method 2
};

class Service {
public:
    virtual ~Service() = default;
    virtual void m4SetCaliber(int caliber) = 0;               // first in every operation
    virtual void m2Open(int one) = 0;                         // second, with 1
    [[nodiscard]] virtual int m13MeterModels(int one) = 0;    // how many models
    [[nodiscard]] virtual bool m18ReadCard() = 0;
    [[nodiscard]] virtual CardRecord& m7Card() = 0;
    [[nodiscard]] virtual TypeRecord& m9TypeRecord() = 0;
    [[nodiscard]] virtual bool m20LoadCredit(float lira, float reserve) = 0;
    [[nodiscard]] virtual bool m19WriteCard() = 0;
    [[nodiscard]] virtual QString m11LastError() = 0;
};

// 1 "Abone Kartı" ... 128 "Zaman Kartı"; empty for another value.
[[nodiscard]] QString cardTypeName(int type);
// 1 "Pil Tam Dolu" ... 4 "Pil Bitik".
[[nodiscard]] QString batteryText(int state);

// The card record onto a card state.
[[nodiscard]] CardState cardState(CardRecord& record);

// A single of the library as an amount, rounded to whole kuruş.
[[nodiscard]] Money toMoney(const QVariant& single);
[[nodiscard]] float toSingle(Money amount);

}  // namespace mrx::water::cardlib::baylan
