#pragma once
// The card operations the credit and meter screens use, the same for every
// make: read, load, undo a load, delete the credit on the card, make a
// subscriber card, empty a card. Each returns the card or the text that
// says why not; none shows anything. A write goes only onto the card that
// was read: Manas and Euromed read the card again just before writing,
// Baylan compares the card record it reads anyway.

#include <QString>

#include <functional>
#include <memory>

#include "common/money.h"
#include "water/cardlib/baylan.h"
#include "water/cardlib/card_state.h"
#include "water/cardlib/euromed.h"
#include "water/cardlib/manas_library.h"
#include "water/cardlib/sim_card.h"

namespace mrx {
class Clock;
}

namespace mrx::water::cardlib {

inline const QString kInputError = QStringLiteral("Giriş Hatası !");

struct LoadRequest {
    qint64 litres = 0;    // main credit to load (Manas, Euromed)
    qint64 reserve = 0;   // reserve credit to load (Manas)
    Money amount;         // money loaded (Baylan)
    Money unitPrice;      // price per m³ of the subscriber's tariff (Baylan)
    int caliber = 1;      // the meter's caliber (Baylan)
    QString typeName;     // the subscriber type's name (Baylan)
};

struct NewCard {
    QString cardNo;
    QString meterNo;
    QString subscriberNo;        // Baylan
    int caliber = 1;             // Baylan
    QString typeName;            // Baylan
    bool maintenance = false;    // Manas: the maintenance code pair instead of the allocation pair
};

class CardDevice {
public:
    virtual ~CardDevice() = default;
    [[nodiscard]] virtual Make make() const = 0;
    // Undo and delete exist for Manas only; making and emptying a card for
    // Manas (and making for Baylan).
    [[nodiscard]] virtual bool deletesCredit() const { return false; }

    [[nodiscard]] virtual CardOutcome read(int caliber = 1) = 0;
    // `wasRead` is the card the operation was prepared for.
    [[nodiscard]] virtual CardOutcome load(const CardState& wasRead, const LoadRequest& request) = 0;
    [[nodiscard]] virtual CardOutcome undoLoad(const CardState& wasRead, qint64 litres, qint64 reserve);
    // Deletes the main and reserve credit of `wasRead`.
    [[nodiscard]] virtual CardOutcome deleteCredit(const CardState& wasRead);
    // Writes the tariff's unit price onto `wasRead` when the card carries
    // another (Baylan); succeeds without a word when it carries this one.
    [[nodiscard]] virtual CardOutcome writeUnitPrice(const CardState& wasRead, const LoadRequest& request);
    // On success the outcome's card holds the new card's card and meter number.
    [[nodiscard]] virtual CardOutcome makeCard(const NewCard& card);
    [[nodiscard]] virtual CardOutcome emptyCard();
};

// Where the devices come from: KARTLIB (the Manas library's full path),
// KARTSIM (a folder: simulated readers of every make), the Manas codes, the
// pause between the two Manas reads (two seconds keeping events running
// when not given) and, for tests, the simulators' hook.
struct CardSetup {
    QString KARTLIB;
    QString KARTSIM;
    manas::Codes codes;
    std::function<void()> pause;
    std::shared_ptr<sim::SimHook> hook;
    // Told between the two Manas reads: "Kart No:" and the card's number.
    std::function<void(const QString&)> tell;
};

using ManasPortFactory = std::function<std::unique_ptr<manas::Port>()>;
using BaylanFactory = std::function<std::unique_ptr<baylan::Service>()>;
using EuromedFactory = std::function<std::unique_ptr<euromed::Service>()>;

[[nodiscard]] std::unique_ptr<CardDevice> manasDevice(ManasPortFactory ports, manas::Codes codes,
                                                      std::function<void()> pause, const Clock& clock,
                                                      std::function<void(const QString&)> tell = {});
[[nodiscard]] std::unique_ptr<CardDevice> baylanDevice(BaylanFactory services);
// `answerFolder` is where method 4 writes its answer file: a folder of this
// process only.
[[nodiscard]] std::unique_ptr<CardDevice> euromedDevice(EuromedFactory services, QString answerFolder);

// A private folder of this process for answer files, made on first use and
// removed when the process ends.
[[nodiscard]] QString privateAnswerFolder();

// The device of a make: simulated when KARTSIM is set; else the Manas
// library of KARTLIB. The COM servers of Baylan and Euromed exist only on
// Windows: elsewhere there is no real device of those makes (nullptr).
[[nodiscard]] std::unique_ptr<CardDevice> openCardDevice(Make make, const CardSetup& setup, const Clock& clock);

}  // namespace mrx::water::cardlib
