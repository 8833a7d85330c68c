#pragma once
// What a card operation hands back, whatever the make: the card's content as
// the reader reported it, or the text that says why there is none.

#include <QString>

#include <optional>
#include <stdexcept>

#include "water/make.h"

namespace mrx::water::cardlib {

// The card as read. Numbers are the card's texts without leading zeros;
// credits are litres for Manas and Euromed and lira for Baylan.
struct CardState {
    QString cardNo;
    QString meterNo;
    QString subscriberNo;   // Baylan and Euromed cards carry it
    QString typeCode;       // Manas letter or Baylan number
    QString typeName;
    QString stateCode;      // Manas "E"/"H"; Euromed line 19
    QString stateText;      // Manas state or the battery state of the others
    QString mainCredit;
    QString reserveCredit;
    QString criticalCredit;
    QString lastLoadDate;   // "dd/mm/yy"
    QString lastLoadAmount;
    QString unitPrice;      // Baylan and Euromed
};

// A failure is one text shown to the cashier in a warning box; `title` is
// set for the library loader's messages ("Lütfen Dikkat...").
struct CardFailure {
    QString text;
    QString title;
};

struct CardOutcome {
    std::optional<CardState> card;      // set on success (reads; the card after a write)
    std::optional<CardFailure> failure; // set on failure
    QString notice;                     // a success text to show ("Kredi Yukleme basarili", ...)
    [[nodiscard]] bool ok() const { return !failure.has_value(); }
};

[[nodiscard]] CardOutcome failed(QString text, QString title = {});

// A COM method whose status reported failure, or an exception inside a
// component; `className` names the error's kind.
class ComponentFault : public std::runtime_error {
public:
    ComponentFault(const QString& text, QString className)
        : std::runtime_error(text.toStdString()), className_(std::move(className)) {}
    [[nodiscard]] const QString& className() const { return className_; }
    [[nodiscard]] QString text() const { return QString::fromStdString(what()); }

private:
    QString className_;
};

// Texts of every make.
inline const QString kNoInformation = QStringLiteral("Bilgi Alınamadı");
inline const QString kCardChanged =
    QStringLiteral("DİKKAT! Okuyucudaki Kart Değişmiştir. Kartı Tekrar Okutunuz..");
inline const QString kLoadSucceeded = QStringLiteral("Kredi Yukleme basarili");
// The unit price the card was to take at a read; written at its next read.
inline const QString kPriceNotWrittenOnRead =
    QStringLiteral("DİKKAT! Birim Fiyat Karta Yazılamadı. Kart Tekrar Okutulduğunda Yazılacaktır..\r");
// The credit is on the card, its unit price is not: written on the card's next read.
inline const QString kPriceNotWritten = QStringLiteral(
    "DİKKAT! Kredi Karta Yüklendi Ancak Birim Fiyat Karta Yazılamadı.\rKart Tekrar Okutulduğunda Yazılacaktır..\r");
inline const QString kNothingToDelete = QStringLiteral("Silinecek Kredi Bulunamadı");
inline const QString kNotOnThisMake = QStringLiteral("DİKKAT! Bu İşlem Bu Sayaç Markasında Yapılamaz..");

// Card and meter numbers as the readers compare them: trimmed, without
// leading zeros ("0000001234" and "1234" are the same card).
[[nodiscard]] QString withoutLeadingZeros(const QString& number);
// True when `now` is the card `before` (same card and meter number).
[[nodiscard]] bool sameCard(const CardState& before, const CardState& now);

}  // namespace mrx::water::cardlib
