/*
 * Builds the fixed-width commands of the Manas entry points, lays them into each entry's buffer
 * and turns the answers back into texts and card states. Numbers go in as ten zero-padded digits
 * and come back without leading zeros. An answer starting with "Hata" carries a five-digit code
 * into the error table. A number or code of the wrong shape gives no command at all.
 */
#include "water/cardlib/manas.h"

#include <array>

namespace mrx::water::cardlib::manas {

namespace {

// entryPoint indexes this array by Entry's value, so the order here must follow the enum's order.
constexpr std::array<EntryPoint, 4> kEntries{{
    {"Kart_Oku", 499, 22},
    {"Abone_Oku", 11000, 227},
    {"Kredi_Yukle", 10999, 95},
    {"Kart_Yap", 10999, 59},
}};

// errorText indexes this array by the numeric code after "Hata": an entry's position is its code,
// "00000" to "00019".
const std::array<const char*, 20> kErrors{{
    "Kart Okuyucu Hatası. 1",
    "Abone Bilgisi Okunurken Hata oluştu. 2",
    "KartHeader Bilgisi okunurken Hata oluştu. 3",
    "Farklı Bölge kodu. 4",
    "Abone Kartı Değil. 5",
    "Takılı Kart Yok veya Yetki Hatası. 6",
    "Atr Hatası. 6",
    "Iade Kartı Okunamadı. 7",
    "Kart Oluşturma Hatası. 8",
    "Parametre Hatası. Geçersiz Yapı / Uzunluk. 9",
    "Personel Kartına işlem yapılmaz. 10",
    "Kart Yapma Başarısız. 11",
    "Kart Tipi Uygun Değil. 12",
    "Karttan İade Miktarı silinirken hata oluştu. 13",
    "İşaretleme yapılamadı. 14",
    "İade Kartı Değil. 15",
    "İade Kartındaki Kredi daha önceden alınmış. 16",
    "Kartta Olmayan Kredi Silinemez. 17",
    "Kredi Silinemedi. 18",
    "Exception. 19",
}};

struct TypeName {
    char letter;
    const char* name;
};
constexpr std::array<TypeName, 10> kTypes{{
    {'O', "Boş Kart"}, {'S', "Saat Kartı"}, {'B', "Bilgi Kartı"}, {'A', "Açma Kartı"},
    {'K', "Kapatma Kartı"}, {'I', "İade Kartı"}, {'C', "Cihazno Değişim"}, {'N', "Abone Kartı"},
    {'H', "Hiçbiri"}, {'G', "İadeli Abone"},
}};

bool allDigits(const QString& s) {
    // An empty text is not a number, so padded10 of "" or of spaces gives nothing.
    if (s.isEmpty()) return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

// A code pair: three digits, then four.
bool validPair(const QString& pair) { return pair.size() == 7 && allDigits(pair); }

std::optional<QString> cardCommand(const QString& cardNo, const QString& meterNo, QChar kind,
                                   const QDateTime& now, const QString& codePair) {
    const auto card = padded10(cardNo);
    const auto meter = padded10(meterNo);
    // The fields make 59 characters: card and meter number of ten digits each, the kind, ten
    // zeros, "3", a ten-digit time stamp, ten zeros and the seven-digit pair.
    if (!card || !meter || !validPair(codePair) || !now.isValid()) return std::nullopt;
    return *card + *meter + kind + QStringLiteral("0000000000") + QLatin1Char('3') +
           now.toString(QStringLiteral("ddMMyyhhmm")) + QStringLiteral("0000000000") + codePair;
}

// A ten-character number of an answer without leading zeros.
QString number(const QString& answer, int from, int length) {
    return withoutLeadingZeros(answer.mid(from, length));
}

}  // namespace

const EntryPoint& entryPoint(Entry entry) { return kEntries.at(static_cast<std::size_t>(entry)); }

std::optional<QString> padded10(qint64 number) {
    if (number < 0) return std::nullopt;
    return padded10(QString::number(number));
}

// " 0042 " becomes "0000000042"; an eleven-digit number, or one with a sign or a letter, gives
// nothing.
std::optional<QString> padded10(const QString& digits) {
    const QString t = withoutLeadingZeros(digits);
    if (!allDigits(t) || t.size() > 10) return std::nullopt;
    return t.rightJustified(10, QLatin1Char('0'));
}

std::optional<QString> loadCommand(qint64 litres, qint64 reserve, const QString& loadCode) {
    const auto l = padded10(litres);
    const auto r = padded10(reserve);
    if (!l || !r || loadCode.size() != 4 || !allDigits(loadCode)) return std::nullopt;
    // The command is ninety-five characters: ten for the litres, ten for the reserve, "P", seven
    // repeats of "0000000001" and the four-digit load code.
    return *l + *r + QLatin1Char('P') + QStringLiteral("0000000001").repeated(7) + loadCode;
}

std::optional<QString> deleteCommand(qint64 amount, qint64 reserve) {
    const auto a = padded10(amount);
    const auto r = padded10(reserve);
    if (!a || !r) return std::nullopt;
    return *a + *r + QLatin1Char('S');
}

std::optional<QString> makeCardCommand(const QString& cardNo, const QString& meterNo, const QDateTime& now,
                                       const QString& codePair) {
    return cardCommand(cardNo, meterNo, QLatin1Char('N'), now, codePair);
}

std::optional<QString> emptyCardCommand(const QDateTime& now, const QString& codePair) {
    // An emptied card gets card and meter number "0000000001" and kind "O", the letter that kTypes
    // names as an empty card.
    return cardCommand(QStringLiteral("1"), QStringLiteral("1"), QLatin1Char('O'), now, codePair);
}

QByteArray commandBuffer(Entry entry, const QString& command) {
    QByteArray buffer(entryPoint(entry).bufferSize, '\0');
    const QByteArray bytes = command.toLatin1();
    // A command longer than the buffer is cut at the buffer's size; the zero bytes that remain
    // mark the end for answerText.
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), buffer.size()), buffer.begin());
    return buffer;
}

QString answerText(Entry entry, const QByteArray& buffer) {
    // The answer ends at the first zero byte, or at the buffer's end when there is none, and is
    // capped at answerLength: at most 22 characters for Kart_Oku out of its 499-byte buffer.
    const qsizetype end = std::min<qsizetype>(buffer.indexOf('\0') < 0 ? buffer.size() : buffer.indexOf('\0'),
                                              entryPoint(entry).answerLength);
    return QString::fromLatin1(buffer.left(end));
}

std::optional<QString> answerFailure(const QString& answer) {
    if (answer.isEmpty()) return kNoInformation;
    if (answer.startsWith(QLatin1String("Hata"))) return errorText(answer.left(9));
    return std::nullopt;
}

QString errorText(const QString& hataPrefix) {
    const QString code = hataPrefix.mid(4, 5);
    bool ok = false;
    const int n = code.toInt(&ok);
    // "Hata00042" is out of range and "Hata-0001" parses as -1, so both are shown as their nine
    // characters unchanged.
    if (code.size() == 5 && ok && n >= 0 && n < static_cast<int>(kErrors.size())) {
        return QString::fromUtf8(kErrors.at(static_cast<std::size_t>(n)));
    }
    return hataPrefix.left(9);
}

QString cardTypeName(const QString& letter) {
    for (const TypeName& t : kTypes) {
        if (letter == QLatin1Char(t.letter)) return QString::fromUtf8(t.name);
    }
    return {};
}

QString cardStateText(const QString& letter) {
    if (letter == QLatin1String("E")) return QStringLiteral("Kart Sayaca Takıldı");
    if (letter == QLatin1String("H")) return QStringLiteral("Kart Sayaca Takılmadı");
    return {};
}

bool parseCardAnswer(const QString& answer, CardState& card) {
    // Card number at 0 and meter number at 10, ten characters each; type letter at 20 and state
    // letter at 21.
    if (answer.size() < 22) return false;
    card.cardNo = number(answer, 0, 10);
    card.meterNo = number(answer, 10, 10);
    card.typeCode = answer.mid(20, 1);
    card.typeName = cardTypeName(card.typeCode);
    card.stateCode = answer.mid(21, 1);
    card.stateText = cardStateText(card.stateCode);
    return true;
}

bool parseCreditsAnswer(const QString& answer, CardState& card) {
    // All 227 characters are required though only the first 69 are read: three ten-digit credits
    // from 0, a ddmmyy date at 52 shown as dd/mm/yy, and the last load amount at 59.
    if (answer.size() < 227) return false;
    card.mainCredit = number(answer, 0, 10);
    card.reserveCredit = number(answer, 10, 10);
    card.criticalCredit = number(answer, 20, 10);
    const QString d = answer.mid(52, 6);
    card.lastLoadDate = d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 2);
    card.lastLoadAmount = number(answer, 59, 10);
    return true;
}

}  // namespace mrx::water::cardlib::manas
