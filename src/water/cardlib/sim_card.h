#pragma once
// The simulated card reader: a folder (the setting KARTSIM) holding one text
// file per card and the file "okuyucu.txt" naming the card in the reader.
// The simulator's window inserts, takes out and creates blank cards through
// `SimReader`; the simulated services read and write the inserted card. A
// shared `SimHook` records every call the services receive and injects the
// faults a test asks for.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

#include "water/cardlib/card_state.h"

namespace mrx::water::cardlib::sim {

// One card file: "NAME=value" lines. Credits and amounts are plain numbers
// ("25000", "12.50"); the date of the last load is "ddmmyy".
struct SimCard {
    QString make;       // "M", "B", "E"
    QString cardNo;
    QString meterNo;
    QString subscriberNo;
    QString type;       // Manas letter, Baylan number, Euromed "1" subscriber card / "0" blank
    QString state = QStringLiteral("H");
    QString main = QStringLiteral("0");
    QString reserve = QStringLiteral("0");
    QString critical = QStringLiteral("0");
    QString lastLoadDate = QStringLiteral("000000");
    QString lastLoadAmount = QStringLiteral("0");
    QString unitPrice = QStringLiteral("0");
    QString battery = QStringLiteral("1");
};

[[nodiscard]] std::optional<SimCard> readCardFile(const QString& path);
[[nodiscard]] bool writeCardFile(const QString& path, const SimCard& card);

class SimReader {
public:
    explicit SimReader(QString folder) : folder_(std::move(folder)) {}
    [[nodiscard]] const QString& folder() const { return folder_; }
    // Puts the card file (a name in the folder) into the reader.
    [[nodiscard]] bool insertCard(const QString& fileName);
    void removeCard();
    // A blank card of the make with this number, in a new file of the folder;
    // its file name, or nothing when the number is not digits or taken.
    [[nodiscard]] std::optional<QString> createBlankCard(Make make, const QString& cardNo);
    // The card in the reader and its file, nothing when the reader is empty.
    [[nodiscard]] std::optional<SimCard> insertedCard() const;
    [[nodiscard]] QString insertedFile() const;
    [[nodiscard]] bool store(const SimCard& card);
    [[nodiscard]] QStringList cardFiles() const;

private:
    QString folder_;
};

enum class FaultKind {
    Hata,          // the answer or status is the given "Hata" code (Manas) or text
    EmptyAnswer,   // nothing comes back
    MissingEntry,  // the entry point is not in the library (Manas)
    FalseStatus,   // false or "0"
    Exception,     // the component raises
    PullCard,      // the card is taken out just before this call
};

struct Fault {
    FaultKind kind = FaultKind::Hata;
    QString code;  // "Hata00017", an error text or a status
};

class SimHook {
public:
    // The next call of `method` ("Kredi_Yukle", "18", "card.32", ...) meets
    // this fault; one fault per call.
    void inject(const QString& method, Fault fault) { faults_.emplace(method, std::move(fault)); }
    [[nodiscard]] std::optional<Fault> take(const QString& method);
    void record(const QString& call) { calls_.append(call); }
    [[nodiscard]] const QStringList& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::multimap<QString, Fault> faults_;
    QStringList calls_;
};

// A hook for a service that was given none.
[[nodiscard]] std::shared_ptr<SimHook> orNew(std::shared_ptr<SimHook> hook);

// Applies a card-pulling fault of `method` when there is one; returns the
// other fault, if any.
[[nodiscard]] std::optional<Fault> takeFault(SimHook& hook, SimReader& reader, const QString& method);

}  // namespace mrx::water::cardlib::sim
