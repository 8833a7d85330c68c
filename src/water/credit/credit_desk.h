#pragma once
// One card credit sale at the desk, without widgets: the steps the credit
// screen runs (opening, card read, calculation, load, undo, delete, record,
// leave) over the card device, the tariff and the credit movements, and the
// state each step leaves. A step answers what the cashier is to be told;
// questions are the screen's business.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "water/cardlib/card_device.h"
#include "water/credit/credit_ledger.h"
#include "water/credit/credit_sale.h"
#include "water/credit/credit_subscriber.h"
#include "water/make.h"
#include "water/tariff/tariff.h"

namespace mrx {
class Clock;
}
namespace mrx::session {
class Session;
}

namespace mrx::water::credit {

// What the differences between the makes come to on the screen.
struct MakeTraits {
    const char* screen;        // TFRMKREDIGIR, TFRMKREDIGIR1, TFRMKREDIGIR2
    QString caption;           // "KART KREDİ GİRİŞİLERİ (MANAS)" ...
    QString reserveLabel;      // "3000", "5 TL", "0"
    qint64 reserve = 0;        // reserve credit loaded with the main credit
    bool undoAndDelete = false;  // SBSIL and SBSIL1
    QString exitQuestion;
};
[[nodiscard]] const MakeTraits& makeTraits(Make make);
// The make of a screen name; nothing for another name.
[[nodiscard]] std::optional<Make> makeOfScreen(const QString& screen);

// The card the Manas screen shows with its library switched off: a
// subscriber card of the library's layout, not in a meter, without credit.
[[nodiscard]] cardlib::CardState sampleCard(const QString& meterNo = QStringLiteral("1"));

// The screen's entry values of a sale (what the cashier set).
struct SaleEntries {
    QDate TARIH;
    bool PESIN = true;
    QDate VTAR;
    QString ODEME = QStringLiteral("Nakit");
};

// What a step says: the texts to show in order, and whether it went through.
struct DeskAnswer {
    bool done = false;
    QStringList messages;
};

class CreditDesk {
public:
    // `chooser` gets the meter number and answers the chosen ABONENO.
    using Chooser = std::function<std::optional<int>(const QString& meterNo)>;

    CreditDesk(session::Session& session, Make make, std::unique_ptr<cardlib::CardDevice> device,
               PendingMovements pending, const Clock& clock);
    ~CreditDesk();

    [[nodiscard]] Make make() const { return make_; }
    [[nodiscard]] bool libraryOn() const { return libraryOn_; }
    [[nodiscard]] bool hasDevice() const { return device_ != nullptr; }
    // "GEC" on the Manas screen.
    void toggleLibrary() { libraryOn_ = !libraryOn_; }
    void setLibrary(bool on) { libraryOn_ = on; }

    // A new sale: period, types, rows the card took but the database did not.
    DeskAnswer open();
    // Reads the card and finds its subscriber (done: a subscriber is loaded).
    DeskAnswer readCard(const Chooser& chooser);
    // The virtual card of the other makes' "GEC": subscriber, card and meter given.
    DeskAnswer takeVirtualCard(int ABONENO, const QString& cardNo, const QString& meterNo);
    // Prices the entry fields (ETUT money, ETON m³ when not empty).
    const CreditPrice& calculate(const QString& etut, const QString& eton);
    // An entry field was edited: the price no longer stands.
    void clearPrice();
    // Writes the priced credit onto the card with its uncollected row,
    // dated by the operation date TARIH.
    DeskAnswer load(const QDate& TARIH);
    // Takes the load back off the card and deletes its row.
    DeskAnswer undo();
    // Deletes the main credit on the card ("Kredi Silme" row dated TARIH).
    DeskAnswer deleteCardCredit(const QDate& TARIH);
    // Leaving with a load not recorded: its row must be in the books (a lost
    // one is written now, or the cashier is told again what to book).
    DeskAnswer leave();
    // Records the loaded sale (its own transaction) and writes the audit entry.
    CreditSaleResult record(const SaleEntries& entries);
    // The values the recording and the receipt are made of.
    [[nodiscard]] CreditSaleInput saleInput(const SaleEntries& entries) const;

    [[nodiscard]] const std::optional<cardlib::CardState>& card() const { return card_; }
    [[nodiscard]] const std::optional<CreditSubscriber>& subscriber() const { return subscriber_; }
    [[nodiscard]] const std::vector<SubscriberType>& types() const { return types_; }
    [[nodiscard]] const CreditPrice& price() const { return price_; }
    [[nodiscard]] const Grid& grid() const { return grid_; }
    [[nodiscard]] int period() const { return DON_; }
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] int uncollectedKAYNO() const { return uncollectedKAYNO_; }
    // The load's row reached neither the database nor the pending file.
    [[nodiscard]] bool loadLost() const { return lost_.has_value(); }
    // True when the card's main credit is above 0 (SBSIL1 has something to delete).
    [[nodiscard]] bool cardHoldsCredit() const;

private:
    cardlib::CardOutcome deviceRead();
    DeskAnswer findSubscriber(const Chooser& chooser);
    DeskAnswer loadSubscriberOf(int ABONENO);
    DeskAnswer afterWrite(const GuardedWrite& w);
    void readAgain(DeskAnswer& answer);
    void writeUnitPrice(DeskAnswer& answer);
    // A lost load's row written now, when the database takes it.
    bool rescueLost();
    [[nodiscard]] CreditMovement movement(const QString& acik, Money amount, qint64 litres,
                                          const QDate& TARIH) const;
    [[nodiscard]] cardlib::LoadRequest loadRequest() const;

    session::Session& session_;
    Make make_;
    std::unique_ptr<cardlib::CardDevice> device_;
    PendingMovements pending_;
    const Clock& clock_;
    bool libraryOn_ = true;
    int DON_ = 0;
    std::vector<SubscriberType> types_;
    std::optional<TariffSnapshot> tariff_;
    std::optional<cardlib::CardState> card_;
    std::optional<CreditSubscriber> subscriber_;
    CreditPrice price_;
    Grid grid_;
    bool loaded_ = false;
    int uncollectedKAYNO_ = 0;
    std::optional<CreditMovement> lost_;
};

}  // namespace mrx::water::credit
