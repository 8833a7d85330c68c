// The Euromed answer file and the credit write through the simulated reader.

#include <gtest/gtest.h>

#include <QFile>

#include "card_fixture.h"

namespace mrx::water::cardlib::test {
namespace {

// answerPath is the aoku.txt answer file in the private folder. writeStaleAnswer leaves one behind
// for another card (555, meter 999) so that tests can show a read never takes those values.
class EuromedCards : public CardFixture {
protected:
    const QString answerPath = QDir(privateAnswerFolder()).filePath(QStringLiteral("aoku.txt"));
    void writeStaleAnswer() {
        sim::SimCard other;
        other.cardNo = QStringLiteral("555");
        other.meterNo = QStringLiteral("999");
        QFile file(answerPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The 32 lines are all "0" except indices 2 and 3, which hold the card and meter numbers.
        QStringList lines(32, QStringLiteral("0"));
        lines[2] = other.cardNo;
        lines[3] = other.meterNo;
        file.write(lines.join('\n').toUtf8());
    }
};

TEST_F(EuromedCards, ReadParsesTheUsedLines) {
    insertSubscriberCard(Make::Euromed, QStringLiteral("3001"), QStringLiteral("5678"), QStringLiteral("1000"));
    const CardOutcome read = device(Make::Euromed)->read();
    ASSERT_TRUE(read.ok()) << read.failure->text.toStdString();
    // The type is the credit screen's to name; the reader leaves it empty.
    EXPECT_EQ(shown(*read.card), "3001|5678|77||1000|4.50|Pil Dolu");
    // The answer file does not outlive the read.
    EXPECT_FALSE(QFile::exists(answerPath));
}

// Each fault is injected on the reader's "4" call with a stale file already in place. The failure
// text must come from the fault, and the stale file must be gone afterwards.
TEST_F(EuromedCards, AStaleAnswerFileIsNeverRead) {
    insertSubscriberCard(Make::Euromed, QStringLiteral("3001"), QStringLiteral("5678"), QStringLiteral("1000"));
    const std::vector<std::pair<sim::Fault, QString>> cases{
        {{sim::FaultKind::FalseStatus, QStringLiteral("Kart Yok")}, QStringLiteral("Hata:Kart Yok")},
        {{sim::FaultKind::EmptyAnswer, {}}, QStringLiteral("Bilgi Alınamadı")},
    };
    for (const auto& [fault, text] : cases) {
        writeStaleAnswer();
        hook->inject(QStringLiteral("4"), fault);
        const CardOutcome read = device(Make::Euromed)->read();
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.failure->text, text);
        EXPECT_FALSE(QFile::exists(answerPath));
    }
}

// The card holds 1000, so loading 5000 litres writes 6000. The calls are a "4" read followed by
// "3(5678,6000)", which carries the meter number and the new total. The load amount of 5000 is
// kept separately.
TEST_F(EuromedCards, LoadWritesLitresPlusTheCardsCredit) {
    const CardState wasRead = readFreshCard(Make::Euromed, QStringLiteral("1000"));
    LoadRequest r;
    r.litres = 5000;
    const CardOutcome load = device(Make::Euromed)->load(wasRead, r);
    ASSERT_TRUE(load.ok()) << load.failure->text.toStdString();
    EXPECT_EQ(load.notice, "Kredi Yukleme basarili");
    EXPECT_EQ(hook->calls(), QStringList({"4", "3(5678,6000)"}));
    EXPECT_EQ(cardInReader().main, "6000");
    EXPECT_EQ(cardInReader().lastLoadAmount, "5000");
}

// A main credit the answer file does not give as a whole number of litres
// is no reading: never taken as 0 (and the card never written over it).
TEST_F(EuromedCards, MainCreditThatIsNoWholeNumberIsRefused) {
    const CardState wasRead = readFreshCard(Make::Euromed, QStringLiteral("1000"));
    // Decimals with a point or a comma, a thousands separator, letters, empty text, a negative
    // number and exponent notation all fail the read and the load.
    for (const char* main : {"12.5", "12,5", "1.000", "abc", "", "-5", "1e3"}) {
        SCOPED_TRACE(main);
        sim::SimCard card = cardInReader();
        card.main = QString::fromLatin1(main);
        ASSERT_TRUE(reader.store(card));
        const CardOutcome read = device(Make::Euromed)->read();
        EXPECT_FALSE(read.ok());
        // Clearing the call log leaves only this load's calls, so the check below proves that no
        // "3(" write was issued.
        hook->clear();
        LoadRequest r;
        r.litres = 5000;
        const CardOutcome load = device(Make::Euromed)->load(wasRead, r);
        EXPECT_FALSE(load.ok());
        EXPECT_EQ(cardInReader().main, QString::fromLatin1(main));
        for (const QString& call : hook->calls()) EXPECT_FALSE(call.startsWith(QStringLiteral("3("))) << call.toStdString();
    }
}

// Each fault injected on the "3" write call has its own failure text. An exception text is wrapped
// between "Kart Bilgileri Yazılamadı:\r" and "\r\nEOleException". In every case the card keeps its
// 1000.
TEST_F(EuromedCards, WriteFailures) {
    struct Case {
        sim::Fault fault;
        const char* text;
    };
    const std::vector<Case> cases{
        {{sim::FaultKind::FalseStatus, QStringLiteral("Yazma Hatası")}, "Hata:Yazma Hatası"},
        {{sim::FaultKind::Hata, QStringLiteral("7")}, "Hata:7"},
        {{sim::FaultKind::Exception, QStringLiteral("erişim reddedildi")},
         "Kart Bilgileri Yazılamadı:\rerişim reddedildi\r\nEOleException"},
    };
    insertSubscriberCard(Make::Euromed, QStringLiteral("3001"), QStringLiteral("5678"), QStringLiteral("1000"));
    // The card is read once, and that same state is passed to every load in the loop.
    const CardState wasRead = *device(Make::Euromed)->read().card;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hook->inject(QStringLiteral("3"), c.fault);
        LoadRequest r;
        r.litres = 5000;
        const CardOutcome load = device(Make::Euromed)->load(wasRead, r);
        ASSERT_FALSE(load.ok());
        EXPECT_EQ(load.failure->text, QString::fromUtf8(c.text));
        EXPECT_EQ(cardInReader().main, "1000");
    }
    // An exception on the read gives the same wrapping but with "Okunamadı".
    hook->inject(QStringLiteral("4"), {sim::FaultKind::Exception, QStringLiteral("okuyucu yok")});
    const CardOutcome read = device(Make::Euromed)->read();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure->text, "Kart Bilgileri Okunamadı:\rokuyucu yok\r\nEOleException");
    // The error text itself raises after a failed read.
    hook->inject(QStringLiteral("4"), {sim::FaultKind::FalseStatus, {}});
    // Both faults are queued before the read. The "1" call that fetches the error text throws, so
    // the failure uses the "DİKKAT! Hata Oluştu.." prefix instead.
    hook->inject(QStringLiteral("1"), {sim::FaultKind::Exception, QStringLiteral("bağlantı koptu")});
    const CardOutcome broken = device(Make::Euromed)->read();
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.failure->text, "DİKKAT! Hata Oluştu..\rbağlantı koptu\r\nEOleException");
}

}  // namespace
}  // namespace mrx::water::cardlib::test
