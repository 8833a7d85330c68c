// The Baylan service's call order and the load through the simulated reader.

#include <gtest/gtest.h>

#include "card_fixture.h"
#include "water/cardlib/sim_baylan.h"

namespace mrx::water::cardlib::test {
namespace {

// Tests the simulated Baylan service through the make-neutral device and directly. The hook's
// record of calls shows the order of service calls, and cardInReader shows what ended up in the
// card file. request builds a load of 50,00 at a given unit price, with caliber 3 and type MESKEN.
// at finds a call's position in the record, or -1 when the call is absent, so tests can compare
// positions to prove that one call came before another. readFreshCard clears the record after its
// read, so a load's record starts with the load's own calls.
class BaylanCards : public CardFixture {
protected:
    LoadRequest request(const char* price) const {
        LoadRequest r;
        r.amount = *parseMoney(QStringLiteral("50,00"));
        r.unitPrice = *parseMoney(QString::fromLatin1(price));
        r.caliber = 3;
        r.typeName = QStringLiteral("MESKEN");
        return r;
    }
    qsizetype at(const QString& call) const { return hook->calls().indexOf(call); }
};

TEST_F(BaylanCards, ReadOpensWithFourTwoEighteen) {
    insertSubscriberCard(Make::Baylan, QStringLiteral("900001"), QStringLiteral("5678"), QStringLiteral("12.5"));
    // read(3) passes the caliber, and the record shows it as the first call, 4(3).
    const CardOutcome read = device(Make::Baylan)->read(3);
    ASSERT_TRUE(read.ok()) << read.failure->text.toStdString();
    EXPECT_EQ(hook->calls().mid(0, 5), QStringList({"4(3)", "2(1)", "13(1)", "18", "7"}));
    // 12.5 on the card shows as 12,50; the unit price is the 4.50 the fixture writes onto every
    // subscriber card.
    EXPECT_EQ(shown(*read.card), "900001|5678|77|Abone Kartı|12,50|4,50|Pil Tam Dolu");
}

TEST_F(BaylanCards, LoadPreparesTheRecordBeforeServiceTwenty) {
    const CardState wasRead = readFreshCard(Make::Baylan, QStringLiteral("12.5"));
    const CardOutcome load = device(Make::Baylan)->load(wasRead, request("4,50"));
    ASSERT_TRUE(load.ok()) << load.failure->text.toStdString();
    EXPECT_EQ(load.notice, "Kredi Yukleme basarili");
    // The load reads the card again first (4, 2, 18), but unlike the read it goes straight on from
    // 18 without 13 or 7.
    EXPECT_EQ(hook->calls().mid(0, 3), QStringList({"4(3)", "2(1)", "18"}));
    const qsizetype load20 = at(QStringLiteral("20(50.00,5.0)"));
    ASSERT_GE(load20, 0);
    EXPECT_LT(at(QStringLiteral("card.12(0)")), load20);
    EXPECT_LT(at(QStringLiteral("card.32(5)")), load20);
    EXPECT_LT(at(QStringLiteral("9.2(MESKEN)")), load20);
    // This check that card.12 was found at all keeps a -1 position from passing the less-than test
    // above.
    EXPECT_GE(at(QStringLiteral("card.12(0)")), 0);
    // The price on the card is the tariff's: nothing written back.
    EXPECT_EQ(at(QStringLiteral("19")), -1);
    EXPECT_FALSE(hook->calls().join(' ').contains(QStringLiteral("card.20")));
    // 12.50 on the card plus the 50,00 loaded gives 62.50.
    EXPECT_EQ(cardInReader().main, "62.50");
    EXPECT_EQ(cardInReader().unitPrice, "4.50");
}

TEST_F(BaylanCards, ANewPriceIsWrittenBackAfterTheLoad) {
    const CardState wasRead = readFreshCard(Make::Baylan, QStringLiteral("0"));
    const CardOutcome load = device(Make::Baylan)->load(wasRead, request("5,10"));
    ASSERT_TRUE(load.ok()) << load.failure->text.toStdString();
    // The card held 4.50 and the request asks for 5,10, so the price is written back and the
    // notice gains a second line after a carriage return.
    EXPECT_EQ(load.notice, "Kredi Yukleme basarili\rTarife Değiştirildi.(5,10)");
    const qsizetype load20 = at(QStringLiteral("20(50.00,5.0)"));
    // The write-back comes after service 20: first card.20 with the new price, then service 19.
    EXPECT_GT(at(QStringLiteral("card.20(5.1)")), load20);
    EXPECT_GT(at(QStringLiteral("19")), at(QStringLiteral("card.20(5.1)")));
    EXPECT_EQ(cardInReader().unitPrice, "5.10");
    // The card started at 0, so 0 plus 50,00 leaves 50.00.
    EXPECT_EQ(cardInReader().main, "50.00");
}

TEST_F(BaylanCards, CallsOutOfOrderRaise) {
    insertSubscriberCard(Make::Baylan, QStringLiteral("900001"), QStringLiteral("5678"), QStringLiteral("0"));
    // Each service object is built fresh so that one wrong step leaves no state for the next;
    // m2Open without m4SetCaliber first raises.
    sim::SimBaylanService before4(folder.path(), hook, clock);
    EXPECT_THROW(before4.m2Open(1), ComponentFault);
    sim::SimBaylanService before18(folder.path(), hook, clock);
    before18.m4SetCaliber(1);
    before18.m2Open(1);
    // m7Card before m18ReadCard raises even though 4 and 2 were called.
    EXPECT_THROW((void)before18.m7Card(), ComponentFault);
    // Service 20 on a record not prepared for it.
    ASSERT_TRUE(before18.m18ReadCard());
    EXPECT_THROW((void)before18.m20LoadCredit(50.0F, 5.0F), ComponentFault);
    // The refused service 20 leaves the card's main credit at 0.
    EXPECT_EQ(cardInReader().main, "0");
}

TEST_F(BaylanCards, FaultsComeBackAsTheServicesTexts) {
    struct Case {
        const char* method;
        sim::Fault fault;
        bool onRead;
        const char* text;
    };
    const std::vector<Case> cases{
        {"18", {sim::FaultKind::FalseStatus, QStringLiteral("Kart Okunamadı")}, true, "Kart Okunamadı"},
        {"4", {sim::FaultKind::Exception, QStringLiteral("COM hatası")}, true, "Kart Bilgileri Okunamadı:COM hatası"},
        {"20", {sim::FaultKind::FalseStatus, QStringLiteral("Yükleme Hatası")}, false, "Yükleme Hatası"},
        // The card taken out before the load: the service says so, nothing is loaded.
        {"20", {sim::FaultKind::PullCard, {}}, false, "Okuyucuda Kart Yok"},
        {"20", {sim::FaultKind::Exception, QStringLiteral("COM hatası")}, false,
         "Kart Bilgileri Yazılamadı:\rCOM hatası\r\nEOleException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The card is created again each round under the same number, which works only because its
        // file is removed at the end of the round; creating a card number that already exists is
        // refused.
        insertSubscriberCard(Make::Baylan, QStringLiteral("900001"), QStringLiteral("5678"), QStringLiteral("0"));
        const CardState wasRead = *device(Make::Baylan)->read().card;
        // The fault is injected after the good read, so only the read or load under test meets it.
        hook->inject(QString::fromLatin1(c.method), c.fault);
        const CardOutcome out = c.onRead ? device(Make::Baylan)->read() : device(Make::Baylan)->load(wasRead, request("4,50"));
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(out.failure->text, QString::fromUtf8(c.text));
        const auto name = reader.cardFiles().value(0);
        // Whatever the fault, the card file keeps main credit 0.
        EXPECT_EQ(sim::readCardFile(QDir(folder.path()).filePath(name))->main, "0");
        QFile::remove(QDir(folder.path()).filePath(name));
    }
}

TEST_F(BaylanCards, MakeCardWritesTheSubscriberOntoABlankCard) {
    // The card number comes from the blank card; NewCard leaves cardNo unset, and the made card
    // reports 900002.
    const auto name = reader.createBlankCard(Make::Baylan, QStringLiteral("900002"));
    ASSERT_TRUE(name && reader.insertCard(*name));
    NewCard c;
    c.subscriberNo = QStringLiteral("77");
    c.meterNo = QStringLiteral("5678");
    c.caliber = 2;
    c.typeName = QStringLiteral("MESKEN");
    const CardOutcome made = device(Make::Baylan)->makeCard(c);
    ASSERT_TRUE(made.ok()) << made.failure->text.toStdString();
    EXPECT_EQ(made.card->cardNo, "900002");
    EXPECT_EQ(made.card->meterNo, "5678");
    const sim::SimCard card = cardInReader();
    EXPECT_EQ(card.subscriberNo, "77");
    EXPECT_EQ(card.meterNo, "5678");
    // Type 1 and unit price 1.00 are what makeCard writes; neither comes from NewCard.
    EXPECT_EQ(card.type, "1");
    EXPECT_EQ(card.unitPrice, "1.00");
    // Caliber 2 from NewCard is the argument of the first call.
    EXPECT_EQ(hook->calls().mid(0, 3), QStringList({"4(2)", "2(1)", "18"}));
}

}  // namespace
}  // namespace mrx::water::cardlib::test
