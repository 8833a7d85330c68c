#pragma once
// The Manas card library at its own level: four entry points that take a
// byte buffer and its size and answer in the same buffer, one byte per
// character. Here: the buffer sizes, the command builders, the answer
// parsers and the tables of card types and error codes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

#include "water/cardlib/card_state.h"

namespace mrx::water::cardlib::manas {

inline const QString kLibraryFileName = QStringLiteral("MagLib.dll");

enum class Entry { ReadCard, ReadCredits, LoadCredit, MakeCard };

struct EntryPoint {
    const char* name;
    int bufferSize;
    int answerLength;   // characters read from the buffer
};
[[nodiscard]] const EntryPoint& entryPoint(Entry entry);

// The fixed codes of the installation, passed unchanged: the load code (four
// digits) and the allocation and maintenance code pairs (three digits, then
// four). They appear in no log nor message.
struct Codes {
    QString loadCode;
    QString allocationPair;
    QString maintenancePair;
};

// A number right-aligned in ten characters, left-padded with "0"; nothing
// when it is negative or does not fit.
[[nodiscard]] std::optional<QString> padded10(qint64 number);
[[nodiscard]] std::optional<QString> padded10(const QString& digits);

// The commands. Nothing when a number does not fit its ten digits or a code
// has the wrong shape.
[[nodiscard]] std::optional<QString> loadCommand(qint64 litres, qint64 reserve, const QString& loadCode);
[[nodiscard]] std::optional<QString> deleteCommand(qint64 amount, qint64 reserve);
[[nodiscard]] std::optional<QString> makeCardCommand(const QString& cardNo, const QString& meterNo,
                                                     const QDateTime& now, const QString& codePair);
[[nodiscard]] std::optional<QString> emptyCardCommand(const QDateTime& now, const QString& codePair);

// The buffer handed to an entry point: the command, then zero bytes up to
// the entry's size.
[[nodiscard]] QByteArray commandBuffer(Entry entry, const QString& command);
// The answer of a buffer: its characters up to the first zero byte, at most
// the entry's answer length.
[[nodiscard]] QString answerText(Entry entry, const QByteArray& buffer);

// "Hata00005" ... : the error's text; "Bilgi Alınamadı" for an empty answer;
// nothing for an answer that is not an error.
[[nodiscard]] std::optional<QString> answerFailure(const QString& answer);
// The text of an error code "00000" ... "00019"; an unknown code shows the
// answer's first nine characters.
[[nodiscard]] QString errorText(const QString& hataPrefix);

// Card type letters of "Kart_Oku".
[[nodiscard]] QString cardTypeName(const QString& letter);
// "E" "Kart Sayaca Takıldı", "H" "Kart Sayaca Takılmadı".
[[nodiscard]] QString cardStateText(const QString& letter);

// The 22-character answer of "Kart_Oku" and the 227-character answer of
// "Abone_Oku" onto a card state; nothing when the answer is too short.
[[nodiscard]] bool parseCardAnswer(const QString& answer, CardState& card);
[[nodiscard]] bool parseCreditsAnswer(const QString& answer, CardState& card);

}  // namespace mrx::water::cardlib::manas
