// The make-neutral card operations on the simulated readers: what each does
// to the card file, the card-changed check and the faults a reader can meet.

#include <gtest/gtest.h>

#include "card_fixture.h"

namespace mrx::water::cardlib::test {
namespace {

using Cards = CardFixture;

// Drives each make's CardDevice against the simulated readers in the fixture's temporary folder.
// Each test checks three things together: the calls the hook records, the failure texts a
// CardOutcome carries, and the fields of the card file left in the reader. The Manas tests go
// through the whole life of a card (read, load, undo, delete, make and empty) and through its
// library's Hata codes, and KeepingPort stands in for the Manas port to capture the exact commands
// sent. Shared tests cover the card-changed check on every make, the operations only Manas has,
// and the simulator's window functions; a last test outside the fixture maps meter make codes to
// makes.
TEST_F(Cards, ManasReadLoadUndoAndDelete) {
    insertSubscriberCard(Make::Manas, QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("1000"));
    const auto manas = device(Make::Manas);
    // A Manas subscriber card is read in two steps, with the fixture's pause between them.
    const CardOutcome read = manas->read();
    ASSERT_TRUE(read.ok()) << read.failure->text.toStdString();
    EXPECT_EQ(read.card->cardNo, "1234");
    EXPECT_EQ(read.card->typeName, "Abone Kartı");
    EXPECT_EQ(read.card->mainCredit, "1000");
    EXPECT_EQ(hook->calls(), QStringList({"Kart_Oku", "pause", "Abone_Oku"}));

    hook->clear();
    ASSERT_TRUE(manas->load(*read.card, LoadRequest{25000, 3000, {}, {}, 1, {}}).ok());
    // The card is read again just before the write; the code stays out of the record.
    EXPECT_EQ(hook->calls(), QStringList({"Kart_Oku", "Kredi_Yukle(0000025000" "0000003000" "P" +
                                                           QStringLiteral("0000000001").repeated(7) + "****)"}));
    sim::SimCard card = cardInReader();
    // 1000 on the card plus the 25000 loaded gives 26000; the 3000 passed second lands as the
    // reserve.
    EXPECT_EQ(card.main, "26000");
    EXPECT_EQ(card.reserve, "3000");
    EXPECT_EQ(card.lastLoadAmount, "25000");
    // The load date is the fixed clock's 14 March 2026, written as day, month and two-digit year.
    EXPECT_EQ(card.lastLoadDate, "140326");

    // undoLoad takes back the same 25000 and 3000, which returns the main credit to 1000.
    ASSERT_TRUE(manas->undoLoad(*read.card, 25000, 3000).ok());
    EXPECT_EQ(cardInReader().main, "1000");

    const CardOutcome again = manas->read();
    ASSERT_TRUE(again.ok());
    // deleteCredit is given the state from a fresh read and takes the main credit to 0.
    ASSERT_TRUE(manas->deleteCredit(*again.card).ok());
    EXPECT_EQ(cardInReader().main, "0");
    // Nothing left on the card: no command goes out.
    hook->clear();
    const CardOutcome empty = manas->deleteCredit(*manas->read().card);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.failure->text, "Silinecek Kredi Bulunamadı");
    EXPECT_FALSE(hook->calls().join(' ').contains(QStringLiteral("Kredi_Yukle")));
}

TEST_F(Cards, ManasMakesAndEmptiesACard) {
    const auto name = reader.createBlankCard(Make::Manas, QStringLiteral("4321"));
    ASSERT_TRUE(name && reader.insertCard(*name));
    const auto manas = device(Make::Manas);
    const CardOutcome blank = manas->read();
    ASSERT_TRUE(blank.ok());
    EXPECT_EQ(blank.card->typeName, "Boş Kart");
    // A blank card has no credits to read.
    EXPECT_EQ(hook->calls(), QStringList({"Kart_Oku"}));

    NewCard c;
    c.cardNo = QStringLiteral("4321");
    c.meterNo = QStringLiteral("8765");
    // Only the card and meter numbers are set, and the made card reports the meter given.
    const CardOutcome made = manas->makeCard(c);
    ASSERT_TRUE(made.ok()) << made.failure->text.toStdString();
    EXPECT_EQ(made.card->meterNo, "8765");
    EXPECT_EQ(cardInReader().type, "N");
    EXPECT_EQ(cardInReader().meterNo, "8765");
    // The make command ends with the clock's date and time, 14.03.26 09:05, written as 1403260905.
    EXPECT_TRUE(hook->calls().last().endsWith(QStringLiteral("1403260905" "0000000000" "*******)")));

    ASSERT_TRUE(manas->emptyCard().ok());
    // Emptying turns type N into O and clears the main credit.
    EXPECT_EQ(cardInReader().type, "O");
    EXPECT_EQ(cardInReader().main, "0");
}

TEST_F(Cards, ManasFaultsAndCodes) {
    struct Case {
        const char* method;
        sim::Fault fault;
        const char* text;
    };
    const std::vector<Case> cases{
        {"Kredi_Yukle", {sim::FaultKind::Hata, QStringLiteral("Hata00005")}, "Takılı Kart Yok veya Yetki Hatası. 6"},
        {"Kredi_Yukle", {sim::FaultKind::Hata, QStringLiteral("Hata00018")}, "Kredi Silinemedi. 18"},
        {"Kredi_Yukle", {sim::FaultKind::EmptyAnswer, {}}, "Bilgi Alınamadı"},
        {"Kredi_Yukle", {sim::FaultKind::MissingEntry, {}}, "MagLib.dll dosyasında gereken \"Kredi_Yukle\" fonsiyon bulunamadı..."},
        {"Kredi_Yukle", {sim::FaultKind::Exception, QStringLiteral("erişim ihlali")}, "MagLib.dll dosyası tanımlanamdı...\r\nerişim ihlali"},
        // Taken out between the check read and the write: the reader has no card.
        {"Kredi_Yukle", {sim::FaultKind::PullCard, {}}, "Takılı Kart Yok veya Yetki Hatası. 6"},
        {"Kart_Oku", {sim::FaultKind::PullCard, {}}, "Takılı Kart Yok veya Yetki Hatası. 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A blank card file sits in the folder alongside the inserted subscriber card 1235, so the
        // check below reads 1235's file by name and the cleanup removes every file.
        const auto name = reader.createBlankCard(Make::Manas, QStringLiteral("1234"));
        ASSERT_TRUE(name);
        const sim::SimCard card = insertSubscriberCard(Make::Manas, QStringLiteral("1235"), QStringLiteral("5678"), QStringLiteral("1000"));
        const CardState wasRead = *device(Make::Manas)->read().card;
        // The fault is set after the read, so only the load's own call meets it.
        hook->inject(QString::fromLatin1(c.method), c.fault);
        const CardOutcome load = device(Make::Manas)->load(wasRead, LoadRequest{25000, 3000, {}, {}, 1, {}});
        ASSERT_FALSE(load.ok());
        EXPECT_EQ(load.failure->text, QString::fromUtf8(c.text));
        // Every failure leaves kart_1235.txt at its 1000.
        EXPECT_EQ(sim::readCardFile(QDir(folder.path()).filePath(QStringLiteral("kart_1235.txt")))->main, "1000");
        for (const QString& f : reader.cardFiles()) QFile::remove(QDir(folder.path()).filePath(f));
        // The card is also taken out, so the next round starts with an empty reader.
        reader.removeCard();
    }
}

TEST_F(Cards, SimulatedManasKeepsTheLibrarysCodes) {
    insertSubscriberCard(Make::Manas, QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("1000"));
    const CardState wasRead = *device(Make::Manas)->read().card;
    // More than the card holds.
    const CardOutcome tooMuch = device(Make::Manas)->undoLoad(wasRead, 1001, 0);
    ASSERT_FALSE(tooMuch.ok());
    // Undoing 1001 against the 1000 on the card fails with the library's code 17, and the card
    // keeps 1000.
    EXPECT_EQ(tooMuch.failure->text, "Kartta Olmayan Kredi Silinemez. 17");
    EXPECT_EQ(cardInReader().main, "1000");
    // A malformed command.
    sim::SimManasPort port(folder.path(), hook, clock);
    EXPECT_EQ(port.call(manas::Entry::LoadCredit, QStringLiteral("0000001000")).answer, "Hata00009");
    EXPECT_EQ(port.call(manas::Entry::MakeCard, QStringLiteral("00000012340000005678X")).answer, "Hata00009");
    // No card.
    reader.removeCard();
    // With no card in the reader, ReadCard answers Hata00005, which the device shows as the text
    // ending in 6.
    EXPECT_EQ(port.call(manas::Entry::ReadCard, {}).answer, "Hata00005");
    const CardOutcome none = device(Make::Manas)->read();
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.failure->text, "Takılı Kart Yok veya Yetki Hatası. 6");
    // Taken out during the pause between the two reads.
    ASSERT_TRUE(reader.insertCard(QStringLiteral("kart_1234.txt")));
    // The card is pulled at the second read, Abone_Oku, after Kart_Oku has succeeded; the device
    // still reports no card.
    hook->inject(QStringLiteral("Abone_Oku"), {sim::FaultKind::PullCard, {}});
    const CardOutcome half = device(Make::Manas)->read();
    ASSERT_FALSE(half.ok());
    EXPECT_EQ(half.failure->text, "Takılı Kart Yok veya Yetki Hatası. 6");
}

// A port that keeps the commands as sent, codes included, and answers as
// the library does on success.
class KeepingPort final : public manas::Port {
public:
    // The port keeps a reference, so the list must outlive it; the test below owns the list on its
    // stack.
    explicit KeepingPort(QStringList& sent) : sent_(sent) {}
    manas::PortAnswer call(manas::Entry entry, const QString& command) override {
        sent_.append(command);
        // The read answer is fixed, so the card-changed check before a load compares it with the
        // card and meter numbers that wasRead holds below.
        if (entry == manas::Entry::ReadCard) return {QStringLiteral("00000012340000005678NH"), std::nullopt};
        // Every other command comes back as its own answer.
        return {command, std::nullopt};
    }

private:
    QStringList& sent_;
};

TEST_F(Cards, ManasCodesAndLitresBeyondTenDigits) {
    QStringList sent;
    // The device builds its port through the factory, takes the three codes from setup(), and gets
    // a pause that does nothing.
    const auto manas = manasDevice([&sent] { return std::make_unique<KeepingPort>(sent); }, setup().codes, [] {}, clock);
    NewCard c{QStringLiteral("1234"), QStringLiteral("5678"), {}, 1, {}, false};
    ASSERT_TRUE(manas->makeCard(c).ok());
    c.maintenance = true;
    ASSERT_TRUE(manas->makeCard(c).ok());
    ASSERT_EQ(sent.size(), 2);
    // Without maintenance the make command ends with the second code; with maintenance it ends
    // with the third.
    EXPECT_TRUE(sent.at(0).endsWith(QStringLiteral("1234567")));
    EXPECT_TRUE(sent.at(1).endsWith(QStringLiteral("7654321")));

    CardState wasRead;
    wasRead.cardNo = QStringLiteral("1234");
    wasRead.meterNo = QStringLiteral("5678");
    sent.clear();
    // 10'000'000'000 has eleven digits, one more than the ten-digit field holds, so the device
    // refuses with an input error before sending anything.
    const CardOutcome tooLong = manas->load(wasRead, LoadRequest{10'000'000'000LL, 3000, {}, {}, 1, {}});
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.failure->text, "Giriş Hatası !");
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_TRUE(manas->load(wasRead, LoadRequest{25000, 3000, {}, {}, 1, {}}).ok());
    // A load ends with the first code.
    EXPECT_TRUE(sent.last().endsWith(QStringLiteral("4711")));
}

TEST_F(Cards, AWriteGoesOnlyOntoTheCardThatWasRead) {
    for (const Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
        SCOPED_TRACE(static_cast<int>(make));
        // Card 1111 is read, then card 2222 of meter 9999 is inserted in its place.
        insertSubscriberCard(make, QStringLiteral("1111"), QStringLiteral("5678"), QStringLiteral("100"));
        const CardOutcome read = device(make)->read();
        ASSERT_TRUE(read.ok()) << read.failure->text.toStdString();
        // Another card of another meter goes into the reader.
        insertSubscriberCard(make, QStringLiteral("2222"), QStringLiteral("9999"), QStringLiteral("100"));
        LoadRequest r{500, 3000, *parseMoney(QStringLiteral("10")), *parseMoney(QStringLiteral("4,50")), 1, QStringLiteral("MESKEN")};
        const CardOutcome load = device(make)->load(*read.card, r);
        ASSERT_FALSE(load.ok());
        EXPECT_EQ(load.failure->text, "DİKKAT! Okuyucudaki Kart Değişmiştir. Kartı Tekrar Okutunuz..");
        // The refusal leaves the card in the reader untouched: still card 2222 holding 100.
        EXPECT_EQ(cardInReader().cardNo, "2222");
        EXPECT_EQ(cardInReader().main, "100");
        // Removing the files lets the next make reuse card numbers 1111 and 2222.
        for (const QString& f : reader.cardFiles()) QFile::remove(QDir(folder.path()).filePath(f));
    }
}

TEST_F(Cards, OperationsAMakeDoesNotHave) {
    for (const Make make : {Make::Baylan, Make::Euromed}) {
        const auto d = device(make);
        // Baylan and Euromed refuse undo and empty with the same text and send no call at all.
        EXPECT_FALSE(d->deletesCredit());
        EXPECT_EQ(d->undoLoad({}, 1, 1).failure->text, "DİKKAT! Bu İşlem Bu Sayaç Markasında Yapılamaz..");
        EXPECT_EQ(d->emptyCard().failure->text, "DİKKAT! Bu İşlem Bu Sayaç Markasında Yapılamaz..");
        EXPECT_EQ(hook->calls(), QStringList());
    }
    EXPECT_TRUE(device(Make::Manas)->deletesCredit());
    // Without a simulated reader only Manas has a device off Windows.
    CardSetup real = setup();
    // Clearing KARTSIM takes away the simulated reader.
    real.KARTSIM.clear();
    EXPECT_NE(openCardDevice(Make::Manas, real, clock), nullptr);
#ifndef Q_OS_WIN
    // Off Windows, Baylan and Euromed have no device, so openCardDevice returns null.
    EXPECT_EQ(openCardDevice(Make::Baylan, real, clock), nullptr);
    EXPECT_EQ(openCardDevice(Make::Euromed, real, clock), nullptr);
#endif
}

TEST_F(Cards, TheSimulatorsWindowFunctions) {
    const auto name = reader.createBlankCard(Make::Euromed, QStringLiteral("42"));
    ASSERT_TRUE(name.has_value());
    // A second card with the same number is refused, and so is a number holding a slash.
    EXPECT_FALSE(reader.createBlankCard(Make::Euromed, QStringLiteral("42")).has_value());
    EXPECT_FALSE(reader.createBlankCard(Make::Euromed, QStringLiteral("4/2")).has_value());
    // A name that leads out of the folder is refused as well.
    EXPECT_FALSE(reader.insertCard(QStringLiteral("../kart_42.txt")));
    EXPECT_FALSE(reader.insertedCard().has_value());
    ASSERT_TRUE(reader.insertCard(*name));
    EXPECT_EQ(reader.insertedCard()->cardNo, "42");
    // cardFiles lists the one file made.
    EXPECT_EQ(reader.cardFiles(), QStringList({*name}));
    reader.removeCard();
    EXPECT_FALSE(reader.insertedCard().has_value());
}

}  // namespace
}  // namespace mrx::water::cardlib::test

namespace mrx::water::cardlib {
namespace {

TEST(CardMakes, FromTheMeterMakeSetting) {
    EXPECT_EQ(makeFromCode(QStringLiteral("M")), Make::Manas);
    // Codes are trimmed and their case is ignored.
    EXPECT_EQ(makeFromCode(QStringLiteral(" b ")), Make::Baylan);
    EXPECT_EQ(makeFromCode(QStringLiteral("E")), Make::Euromed);
    EXPECT_FALSE(makeFromCode(QStringLiteral("X")).has_value());
    // An unknown code and an empty string give no make.
    EXPECT_FALSE(makeFromCode(QString()).has_value());
}

}  // namespace
}  // namespace mrx::water::cardlib
