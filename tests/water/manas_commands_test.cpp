// The Manas commands at a fixed clock, the answer layouts and the error table.

#include <gtest/gtest.h>

#include "water/cardlib/manas.h"

namespace mrx::water::cardlib::manas {
namespace {

// Fixed moment for the commands that carry a time. The expected make and empty commands show it as
// the ten characters "1403260905": day, month, two-digit year, hour, minute.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 5));

// Expected layout: a ten-digit amount (25000), a ten-digit reserve (3000), "P", seven "0000000001"
// fields and the four-digit code, so 10 + 10 + 1 + 70 + 4 = 95 characters.
TEST(ManasCommands, LoadIsNinetyFiveCharacters) {
    const auto command = loadCommand(25000, 3000, QStringLiteral("4711"));
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command,
              "0000025000" "0000003000" "P"
              "0000000001" "0000000001" "0000000001" "0000000001" "0000000001" "0000000001" "0000000001"
              "4711");
    EXPECT_EQ(command->size(), 95);
}

// value_or turns a missing command into an empty string, so a failure shows up as a mismatch
// instead of a bad dereference. The result is 10 + 10 + 1 = 21 characters.
TEST(ManasCommands, DeleteCarriesAmountReserveAndS) {
    EXPECT_EQ(deleteCommand(1500, 3000).value_or(QString()), "0000001500" "0000003000" "S");
}

// Both commands have the same eight fields: two ten-digit numbers, the type letter, ten zeros,
// "3", the time stamp, ten zeros and a seven-digit code, so 10 + 10 + 1 + 10 + 1 + 10 + 10 + 7 =
// 59. The make command zero-pads "0005678" to ten digits, and the empty command uses "0000000001"
// for both numbers with type "O".
TEST(ManasCommands, MakeAndEmptyCardAreFiftyNineCharacters) {
    const auto make = makeCardCommand(QStringLiteral("1234"), QStringLiteral("0005678"), kNow, QStringLiteral("1234567"));
    ASSERT_TRUE(make.has_value());
    EXPECT_EQ(*make, "0000001234" "0000005678" "N" "0000000000" "3" "1403260905" "0000000000" "1234567");
    EXPECT_EQ(make->size(), 59);
    const auto empty = emptyCardCommand(kNow, QStringLiteral("7654321"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "0000000001" "0000000001" "O" "0000000000" "3" "1403260905" "0000000000" "7654321");
    EXPECT_EQ(empty->size(), 59);
}

// A number field takes at most ten digits: 9,999,999,999 is accepted and 10,000,000,000 is
// refused. Negatives are refused. A load code must be exactly four digits, a make code exactly
// seven, and a card number may hold nothing but digits.
TEST(ManasCommands, NumbersThatDoNotFitAndBadCodesBuildNothing) {
    EXPECT_FALSE(loadCommand(10'000'000'000LL, 3000, QStringLiteral("4711")));  // eleven digits
    EXPECT_FALSE(loadCommand(-1, 3000, QStringLiteral("4711")));
    EXPECT_FALSE(loadCommand(25000, 3000, QStringLiteral("471")));
    EXPECT_FALSE(loadCommand(25000, 3000, QStringLiteral("47a1")));
    EXPECT_FALSE(makeCardCommand(QStringLiteral("12 4"), QStringLiteral("1"), kNow, QStringLiteral("1234567")));
    EXPECT_FALSE(makeCardCommand(QStringLiteral("1"), QStringLiteral("1"), kNow, QStringLiteral("123456")));
    EXPECT_TRUE(loadCommand(9'999'999'999LL, 0, QStringLiteral("0000")));
}

// Each entry has its own buffer size: LoadCredit and MakeCard take 10999, ReadCard 499 and
// ReadCredits 11000. The command sits at the front and zero bytes fill the rest, here 10999 - 21 =
// 10978 of them.
TEST(ManasCommands, BufferIsZeroPaddedToTheEntrysSize) {
    const QByteArray buffer = commandBuffer(Entry::LoadCredit, QStringLiteral("0000001500" "0000003000" "S"));
    EXPECT_EQ(buffer.size(), 10999);
    EXPECT_EQ(buffer.left(21), QByteArray("0000001500" "0000003000" "S"));
    EXPECT_EQ(buffer.count('\0'), 10999 - 21);
    EXPECT_EQ(commandBuffer(Entry::ReadCard, {}).size(), 499);
    EXPECT_EQ(commandBuffer(Entry::ReadCredits, {}).size(), 11000);
    EXPECT_EQ(commandBuffer(Entry::MakeCard, {}).size(), 10999);
}

// A card answer is a ten-digit card number, a ten-digit meter number, the type letter and the
// state letter. Leading zeros are dropped, so "0000001234" becomes "1234". An answer of 21
// characters is refused.
TEST(ManasAnswers, CardAnswerOfTwentyTwoCharacters) {
    CardState card;
    ASSERT_TRUE(parseCardAnswer(QStringLiteral("00000012340000005678NE"), card));
    EXPECT_EQ(card.cardNo, "1234");
    EXPECT_EQ(card.meterNo, "5678");
    EXPECT_EQ(card.typeCode, "N");
    EXPECT_EQ(card.typeName, "Abone Kartı");
    EXPECT_EQ(card.stateText, "Kart Sayaca Takıldı");
    EXPECT_FALSE(parseCardAnswer(QStringLiteral("00000012340000005678N"), card));
}

// The offsets used here: main credit 0–9, reserve 10–19, critical 20–29, last load date at 52
// ("140326" shown as "14/03/26") and last load amount at 59–68. A 226-character answer is refused.
TEST(ManasAnswers, CreditsAnswerOfTwoHundredTwentySevenCharacters) {
    QString answer(227, QLatin1Char('0'));
    answer.replace(0, 30, QStringLiteral("000001250000000030000000000500"));
    answer.replace(52, 6, QStringLiteral("140326"));
    answer.replace(59, 10, QStringLiteral("0000025000"));
    CardState card;
    ASSERT_TRUE(parseCreditsAnswer(answer, card));
    EXPECT_EQ(card.mainCredit, "12500");
    EXPECT_EQ(card.reserveCredit, "3000");
    EXPECT_EQ(card.criticalCredit, "500");
    EXPECT_EQ(card.lastLoadDate, "14/03/26");
    EXPECT_EQ(card.lastLoadAmount, "25000");
    EXPECT_FALSE(parseCreditsAnswer(answer.left(226), card));
}

// The characters after the first 22 are not zero bytes, yet they are dropped, so ReadCard's answer
// is also cut at its own length. A buffer that is all zeros gives an empty answer.
TEST(ManasAnswers, AnswerEndsAtTheFirstZeroByteOrItsLength) {
    QByteArray buffer(499, '\0');
    buffer.replace(0, 30, "00000012340000005678NEXXXXXXXX");
    EXPECT_EQ(answerText(Entry::ReadCard, buffer), "00000012340000005678NE");
    EXPECT_EQ(answerText(Entry::ReadCard, QByteArray(499, '\0')), "");
}

// Only the first nine characters are looked up. A code that is not in the table returns those nine
// characters as the message. An empty answer reports that no information came back. A normal card
// answer is not a failure.
TEST(ManasAnswers, EveryErrorCodeHasItsText) {
    const std::vector<std::pair<const char*, const char*>> table{
        {"Hata00000", "Kart Okuyucu Hatası. 1"},
        {"Hata00001", "Abone Bilgisi Okunurken Hata oluştu. 2"},
        {"Hata00002", "KartHeader Bilgisi okunurken Hata oluştu. 3"},
        {"Hata00003", "Farklı Bölge kodu. 4"},
        {"Hata00004", "Abone Kartı Değil. 5"},
        {"Hata00005", "Takılı Kart Yok veya Yetki Hatası. 6"},
        {"Hata00006", "Atr Hatası. 6"},
        {"Hata00007", "Iade Kartı Okunamadı. 7"},
        {"Hata00008", "Kart Oluşturma Hatası. 8"},
        {"Hata00009", "Parametre Hatası. Geçersiz Yapı / Uzunluk. 9"},
        {"Hata00010", "Personel Kartına işlem yapılmaz. 10"},
        {"Hata00011", "Kart Yapma Başarısız. 11"},
        {"Hata00012", "Kart Tipi Uygun Değil. 12"},
        {"Hata00013", "Karttan İade Miktarı silinirken hata oluştu. 13"},
        {"Hata00014", "İşaretleme yapılamadı. 14"},
        {"Hata00015", "İade Kartı Değil. 15"},
        {"Hata00016", "İade Kartındaki Kredi daha önceden alınmış. 16"},
        {"Hata00017", "Kartta Olmayan Kredi Silinemez. 17"},
        {"Hata00018", "Kredi Silinemedi. 18"},
        {"Hata00019", "Exception. 19"},
        // An unknown code shows the answer's first nine characters.
        {"Hata00020xyz", "Hata00020"},
        // Anything after the nine characters is not part of the code.
        {"Hata00005    ", "Takılı Kart Yok veya Yetki Hatası. 6"},
        {"", "Bilgi Alınamadı"},
    };
    // SCOPED_TRACE puts the answer being tried into any failure message from this pass of the
    // loop.
    for (const auto& [answer, text] : table) {
        SCOPED_TRACE(answer);
        const auto failure = answerFailure(QString::fromUtf8(answer));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, QString::fromUtf8(text));
    }
    EXPECT_FALSE(answerFailure(QStringLiteral("00000012340000005678NE")).has_value());
}

// A letter that is not in the table gets an empty name. The state letter "H" gets its own text,
// just as "E" did in the card answer test.
TEST(ManasAnswers, CardTypeLetters) {
    const std::vector<std::pair<const char*, const char*>> table{
        {"O", "Boş Kart"}, {"S", "Saat Kartı"}, {"B", "Bilgi Kartı"}, {"A", "Açma Kartı"},
        {"K", "Kapatma Kartı"}, {"I", "İade Kartı"}, {"C", "Cihazno Değişim"}, {"N", "Abone Kartı"},
        {"H", "Hiçbiri"}, {"G", "İadeli Abone"}, {"Z", ""},
    };
    for (const auto& [letter, name] : table) EXPECT_EQ(cardTypeName(QString::fromUtf8(letter)), QString::fromUtf8(name));
    EXPECT_EQ(cardStateText(QStringLiteral("H")), "Kart Sayaca Takılmadı");
}

}  // namespace
}  // namespace mrx::water::cardlib::manas
