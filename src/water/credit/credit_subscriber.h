#pragma once
// Who a card belongs to: the subscriptions of the meter a card names, the
// subscriber the credit screens show, the period of the sale's lines and
// the list of subscriber types. Reads only; no widgets.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "data/statement.h"
#include "water/tariff/tariff.h"

namespace mrx::water::credit {

// The joins every subscriber query of the card and meter screens shares
// (ABONE A: registry S, identity K, meter state C, quarter M, street D, type T).
inline constexpr const char* kSubscriberJoins =
    "LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO) "
    "LEFT JOIN KIMLIK K ON(S.TEKSICNO=K.TEKSICNO) "
    "LEFT JOIN SAYDRM C ON(C.SDKOD=A.SDKOD) "
    "LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD) "
    "LEFT JOIN CADDE D ON(D.TUR='1' AND D.MKOD=A.MKOD AND D.CKOD=A.CKOD) "
    "LEFT JOIN ATUR T ON(A.TKOD=T.TKOD) ";

// The name a subscriber query shows: KURUM for legal persons (SICIL TUR
// other than "G"), ADSOY otherwise.
[[nodiscard]] QString nameOf(const data::Statement& st);

// Texts of the subscriber search and load.
inline const QString kNoSubscriberManas =
    QStringLiteral("DİKKAT! Kartla İlişkilendirilmiş Abone Abone Sayaç No Bulunamadı.");
inline const QString kNoSubscriberOthers =
    QStringLiteral("DİKKAT! Kartla İlişkilendirilmiş Abone Sayaç No Bulunamadı.");
inline const QString kSharedMeterManas = QStringLiteral(
    "DİKKAT Bu Kartta Tanımlı Cihaz Numarası birden fazla Abonede tanımlıdır.\rAbone listesinden seçebilirsiniz.");
inline const QString kSharedMeterOthers = QStringLiteral(
    "DİKKAT Bu Kartta Tanımlı Sayaç Numarası birden fazla Abonede tanımlıdır.\rAbone listesinden seçebilirsiniz.");
inline const QString kNoneChosen = QStringLiteral("DİKKAT! Kartla İlişkilendirilmiş Abone Bulunamadı.");
inline const QString kUndefinedCard = QStringLiteral("DİKKAT Bu Kart Tanımsızdır.");
inline const QString kTypeMissing =
    QStringLiteral("Abone Tarife Türü Tanımlanmamış. MESKEN Olarak Ayarlandı.");
inline const QString kCardNotTheSubscribers = QStringLiteral("Dikkat! Kart Bu Aboneye Tanımlanmamıştır.");
inline const QString kNoTypeForCalculation =
    QStringLiteral("DİKKAT! Bu Abone İçin Abone Türü Belirtilmemiştir....");

// The subscriptions whose meter is `meterNo` (as the make compares it:
// without leading zeros for Manas, as read for the others): one query.
[[nodiscard]] std::vector<int> subscriptionsOfMeter(data::Transaction& tr, const QString& meterNo);

// What the search of a card read found.
struct MeterSearch {
    enum class Kind { One, None, Several, Undefined } kind = Kind::None;
    int ABONENO = 0;        // Kind::One
    QString message;        // None, Several (shown before the chooser), Undefined
};
[[nodiscard]] MeterSearch searchMeter(data::Transaction& tr, Make make, const QString& meterNo);

// A row of the chooser TFRMSUCHZLST.
struct ChooserRow {
    int ABONENO = 0;
    int TEKSICNO = 0;
    QString ADSOY;    // KURUM for legal persons
    QString ADRES;    // the composed address (column "Abone Türü")
    QString SAYACNO;
    QString KARTNO;
};
[[nodiscard]] std::vector<ChooserRow> chooserRows(data::Transaction& tr, const QString& meterNo);

// The subscriber the credit screen shows after a card read.
struct CreditSubscriber {
    int ABONENO = 0;
    int TEKSICNO = 0;
    int TKOD = 1;            // 1 when the row has none (typeMissing)
    bool typeMissing = false;
    QString ADSOY;           // institution name for legal persons
    QString TURADI;
    QString SAYACNO;
    QString ILGILI;
    QString KARTNO;
    QString ADRES;           // MAHALLE CADDE Apt: K.No: Kat: D:
    QString SGTAR;           // meter update date as shown
    QString ACIK;
    std::optional<QDate> lastCreditDate;  // last KREDI row
    Money lastCreditAmount;
    Money debt;              // open debt; Baylan and Euromed count accrued lines only
    int caliber = 1;         // SAYAC.CAP of the subscription's meter (Baylan)
    // "Abonenin " + debt + " TL. Borcu bulunmaktatır." (Baylan, Euromed, debt above 0)
    [[nodiscard]] QString debtNotice(Make make) const;
    // True when the card's number differs from the one stored for the subscriber.
    [[nodiscard]] bool cardDiffers(const QString& cardNo) const;
};
[[nodiscard]] std::optional<CreditSubscriber> loadSubscriber(data::Transaction& tr, Make make, int ABONENO);

// The month of the sale's lines: DONEM.DON of water period `held`, or the
// current month when there is none or it is 0. Read at each opening.
[[nodiscard]] int creditPeriod(data::Transaction& tr, int held, const QDate& today);

// "SELECT TURADI,TKOD FROM ATUR ORDER BY TKOD"
struct SubscriberType {
    int TKOD = 0;
    QString TURADI;
};
[[nodiscard]] std::vector<SubscriberType> subscriberTypes(data::Transaction& tr);

}  // namespace mrx::water::credit
