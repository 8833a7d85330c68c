#pragma once
// The subscription card (read only) and the meter data of a subscription
// with the card operations done on it directly: read a card into the
// fields, make a card with the maintenance code pair, empty a card, and the
// one update that stores the fields. No widgets.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "water/cardlib/card_device.h"
#include "water/credit/credit_ledger.h"

namespace mrx::water::meter {

inline const QString kNoSubscription = QStringLiteral("Abone Kaydı Bulunmamaktadır.");
inline const QString kNoType = QStringLiteral("Abone Tarife Türü Tanımlanmamış.");
inline const QString kConfirmRead =
    QStringLiteral("DİKKAT!  Bu Kart Bilgileri Abone Kayıtlarına Getirilecektir.\rOnaylıyormusunuz.");
inline const QString kConfirmRemake = QStringLiteral(
    "DİKKAT!  Bu Abone İçin Daha Önce Kart Yapılmıştır. Tekrar Yapmanızda Hata Alabilirsiniz.");
inline const QString kConfirmEmpty =
    QStringLiteral("DİKKAT!  Bu Abone Kart Bilgileri Boşaltılacaktır. Onaylıyormusunuz.");
inline const QString kNotWritten = QStringLiteral("Bilgi Yazılamadı");
inline const QString kSaveFailed = QStringLiteral("DİKKAT! Hata oluştuğundan kayıt işlemi yapılamadı");

inline const QString kClosedSubscription = QStringLiteral("DİKKAT! Bu Su Abonesi Kapalıdır.");

// Which history a subscription's meter has: KDUR "K" is closed (warned,
// shown anyway); SDKOD 10 is a card meter (credit history), else index readings.
struct MeterKind {
    bool closed = false;
    bool cardMeter = false;
};
[[nodiscard]] std::optional<MeterKind> meterKind(data::Transaction& tr, int ABONENO);

// "SU ABONE BİLGİLERİ"
struct SubscriptionCard {
    int ABONENO = 0;
    int TEKSICNO = 0;
    QString KARTNO;
    QString ADSOY;    // KURUM for legal persons
    QString ADRES;    // MAHALLE CADDE Apt: Bl: K.No: Kat: D: /DAIRE
    QString TURADI;   // kNoType when the subscription has none
    QString SAYACNO;
    QString ILGILI;
    QString SAYDRM;
    QString ACIK;
    Money debt;       // open water lines of this subscription and registry record
};
// `TEKSICNO` 0: the subscription's own.
[[nodiscard]] std::optional<SubscriptionCard> subscriptionCard(data::Transaction& tr, int ABONENO, int TEKSICNO);

// A code and its name (meter states, subscriber types).
struct Choice {
    int code = 0;
    QString name;
};
[[nodiscard]] std::vector<Choice> meterStates(data::Transaction& tr);
[[nodiscard]] std::vector<Choice> subscriberTypes(data::Transaction& tr);
// The code of a chosen name; nothing for an unknown name.
[[nodiscard]] std::optional<int> meterStateCode(data::Transaction& tr, const QString& SAYDRM);
[[nodiscard]] std::optional<int> subscriberTypeCode(data::Transaction& tr, const QString& TURADI);

// Widths of the fields, digits only: the columns' widths, and the ten
// digits a Manas card carries for its number (a meter number longer than
// ten is stored, but no card is made with it).
inline constexpr int kMeterDigits = 15;
inline constexpr int kDeviceDigits = 15;
inline constexpr int kCardDigits = 10;
// True when `text` is digits only and at most `width` long (empty allowed).
[[nodiscard]] bool digitsWithin(const QString& text, int width);

// "Sayaç Bilgileri Düzenle"
struct MeterData {
    int ABONENO = 0;
    int TEKSICNO = 0;
    QString ADSOY;
    QString ADRES;
    std::optional<int> SDKOD;
    std::optional<int> TKOD;
    QString SAYACNO;
    QString CIHAZNO;
    QString KARTNO;
    [[nodiscard]] QString title() const;  // ABONENO / TEKSICNO
};
[[nodiscard]] std::optional<MeterData> loadMeterData(data::Transaction& tr, int ABONENO);

// Stores state, type and the three numbers in `tr` (the caller commits);
// false when a number is not digits within its width or no row of this
// subscription and registry record was there to update.
[[nodiscard]] bool saveMeterData(data::Transaction& tr, const MeterData& d);

// True when the newest allocation record of the subscription made its card.
[[nodiscard]] bool cardMadeBefore(data::Transaction& tr, int ABONENO);

// "Kart Oku": the card's card and meter number (without leading zeros) put
// into `d`; nothing is stored. The failure's text otherwise.
[[nodiscard]] std::optional<QString> readCardInto(cardlib::CardDevice& device, MeterData& d);
// Making or emptying a card takes its credit with it: the card is read
// first, and one that holds credit is written inside the "Kredi Silme"
// movement of that credit (dated TARIH), as every card write that moves
// credit is.
struct CreditTrace {
    data::Database& db;
    credit::PendingMovements& pending;
    QDate TARIH;
    QString DUZ;
};
// "Kart Yap" with the fields' numbers and the maintenance code pair: the
// text shown after it ("Yapılan Kart Bilgisi ..." or why not) and whether it succeeded.
struct CardAnswer {
    bool ok = false;
    QString text;
};
[[nodiscard]] CardAnswer makeMaintenanceCard(cardlib::CardDevice& device, const MeterData& d,
                                             const CreditTrace& trace);
// "Kart Boşalt": empty text on success.
[[nodiscard]] CardAnswer emptyTheCard(cardlib::CardDevice& device, const MeterData& d, const CreditTrace& trace);

}  // namespace mrx::water::meter
