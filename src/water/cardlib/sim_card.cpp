/*
 * Keeps simulated cards as text files of NAME=value lines in one folder, plus a reader file in
 * that folder that names the inserted card. readCardFile and writeCardFile map lines to and from
 * SimCard members through one table of names and member pointers, so both directions use the same
 * names. SimReader builds every path from its folder: insertCard writes the reader file, and
 * insertedFile reads it back and checks the name again. insertedCard and store reach the card file
 * through insertedFile. SimHook holds injected faults by method name and hands each one out once,
 * and takeFault turns a card-pulling fault into removing the card.
 */
#include "water/cardlib/sim_card.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <array>

namespace mrx::water::cardlib::sim {

namespace {

// The reader file sits in the same folder as the cards, so plainName and cardFiles both keep it
// out of card names.
const QString kReaderFile = QStringLiteral("okuyucu.txt");

// Pairs a line name with the SimCard member it fills; the member pointer lets reading and writing
// share one loop over the table.
struct Field {
    const char* name;
    QString SimCard::*member;
};
// The table order is the order in which lines are written; a SimCard member missing from this
// table is neither read nor written.
const std::array<Field, 13> kFields{{
    {"MARKA", &SimCard::make}, {"KARTNO", &SimCard::cardNo}, {"SAYACNO", &SimCard::meterNo},
    {"ABONENO", &SimCard::subscriberNo}, {"TIP", &SimCard::type}, {"DURUM", &SimCard::state},
    {"ANA", &SimCard::main}, {"YEDEK", &SimCard::reserve}, {"KRITIK", &SimCard::critical},
    {"SONTAR", &SimCard::lastLoadDate}, {"SONMIK", &SimCard::lastLoadAmount},
    {"FIYAT", &SimCard::unitPrice}, {"PIL", &SimCard::battery},
}};

// Empty text does not count as digits, so createBlankCard refuses an empty card number.
bool isDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s) {
        if (!c.isDigit()) return false;
    }
    return true;
}

// A file name of the folder itself: no folder part, not the reader's file.
bool plainName(const QString& name) {
    // With no separator and neither dot name, QDir::filePath joins the name to a direct entry of
    // the folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..") && name != kReaderFile;
}

}  // namespace

std::optional<SimCard> readCardFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives nothing, while an empty file still gives a card holding
    // the SimCard defaults.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    SimCard card;
    // On read, Text mode turns line ends into '\n', so splitting on '\n' alone also covers CRLF
    // files.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=' or with '=' first has no name and is skipped; unknown names match no
        // field, and a repeated name keeps its last value.
        if (eq <= 0) continue;
        const QString name = line.left(eq).trimmed();
        for (const Field& f : kFields) {
            // Only the first '=' splits the line, so a value may itself contain '='; e.g. "FIYAT=
            // 12.50 " sets unitPrice to "12.50".
            if (name == QLatin1String(f.name)) card.*f.member = line.mid(eq + 1).trimmed();
        }
    }
    return card;
}

bool writeCardFile(const QString& path, const SimCard& card) {
    // QSaveFile replaces the target only on commit, so a failed write leaves the earlier card file
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QString text;
    // Every field of the table is written on its own line, even when it still holds its default.
    for (const Field& f : kFields) text += QLatin1String(f.name) + QLatin1Char('=') + card.*f.member + QLatin1Char('\n');
    file.write(text.toUtf8());
    return file.commit();
}

bool SimReader::insertCard(const QString& fileName) {
    // The card file must already exist in the folder; the reader file then holds only its bare
    // name.
    if (!plainName(fileName) || !QFile::exists(QDir(folder_).filePath(fileName))) return false;
    QSaveFile file(QDir(folder_).filePath(kReaderFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write(fileName.toUtf8());
    return file.commit();
}

// Taking the card out means deleting the reader file; the result of the removal is ignored.
void SimReader::removeCard() { QFile::remove(QDir(folder_).filePath(kReaderFile)); }

std::optional<QString> SimReader::createBlankCard(Make make, const QString& cardNo) {
    // A number longer than ten digits is refused; e.g. "12345678901" gives nothing, while "42"
    // makes kart_42.txt.
    if (!isDigits(cardNo) || cardNo.size() > 10) return std::nullopt;
    const QString name = QStringLiteral("kart_%1.txt").arg(cardNo);
    const QString path = QDir(folder_).filePath(name);
    // An existing file with that name means the number is taken.
    if (QFile::exists(path)) return std::nullopt;
    SimCard card;
    card.cardNo = cardNo;
    card.meterNo = QStringLiteral("0");
    card.subscriberNo = QStringLiteral("0");
    // A blank card keeps SimCard's default state, credits and date; only make and type depend on
    // the make.
    switch (make) {
    case Make::Manas: card.make = QStringLiteral("M"); card.type = QStringLiteral("O"); break;
    case Make::Baylan: card.make = QStringLiteral("B"); card.type = QStringLiteral("16"); break;
    case Make::Euromed: card.make = QStringLiteral("E"); card.type = QStringLiteral("0"); break;
    }
    if (!writeCardFile(path, card)) return std::nullopt;
    return name;
}

QString SimReader::insertedFile() const {
    QFile file(QDir(folder_).filePath(kReaderFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString name = QString::fromUtf8(file.readAll()).trimmed();
    // The name read back gets the same check as on insert, so a reader file naming anything but a
    // plain card file reads as an empty reader.
    return plainName(name) ? QDir(folder_).filePath(name) : QString();
}

std::optional<SimCard> SimReader::insertedCard() const {
    const QString path = insertedFile();
    if (path.isEmpty()) return std::nullopt;
    return readCardFile(path);
}

bool SimReader::store(const SimCard& card) {
    const QString path = insertedFile();
    // With no card in the reader nothing is written and the result is false.
    return !path.isEmpty() && writeCardFile(path, card);
}

QStringList SimReader::cardFiles() const {
    // The list is sorted by name; the reader file also matches *.txt, so it is removed.
    QStringList names = QDir(folder_).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    names.removeAll(kReaderFile);
    return names;
}

// Each call removes the fault it finds, so a fault injected twice for one method is met by two
// calls.
std::optional<Fault> SimHook::take(const QString& method) {
    const auto it = faults_.find(method);
    if (it == faults_.end()) return std::nullopt;
    Fault f = it->second;
    faults_.erase(it);
    return f;
}

std::shared_ptr<SimHook> orNew(std::shared_ptr<SimHook> hook) {
    // A service given no hook still gets its own, so its record and take calls need no null check.
    return hook ? std::move(hook) : std::make_shared<SimHook>();
}

std::optional<Fault> takeFault(SimHook& hook, SimReader& reader, const QString& method) {
    auto fault = hook.take(method);
    // A PullCard fault acts before the call: the card leaves the reader, and the call then goes on
    // without a fault against the empty reader.
    if (fault && fault->kind == FaultKind::PullCard) {
        reader.removeCard();
        return std::nullopt;
    }
    return fault;
}

}  // namespace mrx::water::cardlib::sim
