// The demo municipality as the card credit sale finds it: the card settings
// and receipt layout of TANIM, and the simulated cards beside the database,
// one per card-meter subscription of its make and numbers, two blank ones
// and one that is not its subscription's.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <map>

#include "admin/receipt_layout.h"
#include "data/database.h"
#include "sample/demo_cards.h"
#include "support/data_checks.h"
#include "support/test_db.h"
#include "water/cardlib/sim_card.h"

namespace mrx::water::test {
namespace {

using cardlib::sim::SimCard;

// One card-meter subscription as stored in ABONE: its make code (SAYKOD), meter number and card
// number.
struct Subscription {
    int saykod = 0;
    QString sayacno;
    QString kartno;
};

// Keyed by ABONENO, covering SDKOD=10 rows only. Because std::map iterates in ascending key order,
// begin() is the lowest subscription number.
std::map<int, Subscription> cardSubscriptions(data::Database& db) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, "SELECT ABONENO,SAYKOD,SAYACNO,KARTNO FROM ABONE WHERE SDKOD=10 ORDER BY ABONENO");
    st.execute();
    std::map<int, Subscription> out;
    while (st.next()) out[st.integer("ABONENO")] = {st.integer("SAYKOD"), st.text("SAYACNO"), st.text("KARTNO")};
    return out;
}

// Each call opens its own read-only transaction, so it also sees rows written earlier by
// writeDemoCards.
std::int64_t count(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    return mrx::test::scalar(tr, sql);
}

// TANIM holds a single settings row here; one() reads it, and it is closed before the receipt
// layout is read in the same transaction.
TEST(DemoCards, TheDemoSellsCreditOnManasMetersWithItsOwnReceiptLayout) {
    mrx::test::TempDatabase demo(mrx::test::demoTemplate());
    data::Transaction tr(demo.db(), {.readOnly = true});
    data::Statement st(tr, "SELECT SAYTUR,SAYTIP,KADEME,BFORM FROM TANIM");
    st.one();
    EXPECT_EQ(QStringList({st.text("SAYTUR"), st.text("SAYTIP"), st.text("KADEME"), st.text("BFORM")}).join(','),
              "K,M,E,F");
    st.close();
    const std::optional<admin::LayoutRow> layout = admin::readReceiptLayout(tr);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->numbers.at("TOPTUT1"), admin::defaultReceiptLayout().numbers.at("TOPTUT1"));
    EXPECT_GT(layout->numbers.at("HBASSAT"), 0);
}

// writeDemoCards returns the number of card files it wrote. That is expected to equal the files
// the reader lists, which is one per card-meter subscription plus two blanks.
TEST(DemoCards, EveryCardMeterHasItsCardOfItsMakeBesideTwoBlankOnes) {
    mrx::test::TempDatabase demo(mrx::test::demoTemplate());
    QTemporaryDir folder;
    const QString cards = QDir(folder.path()).filePath("KARTSIM");
    const std::map<int, Subscription> subscriptions = cardSubscriptions(demo.db());
    ASSERT_GE(subscriptions.size(), 6U);

    const int written = sample::writeDemoCards(demo.db(), cards);
    const cardlib::sim::SimReader reader(cards);
    const QStringList files = reader.cardFiles();
    EXPECT_EQ(written, files.size());
    EXPECT_EQ(files.size(), static_cast<qsizetype>(subscriptions.size()) + 2);

    std::map<int, SimCard> bySubscriber;
    int blanks = 0;
    for (const QString& name : files) {
        const std::optional<SimCard> card = cardlib::sim::readCardFile(QDir(cards).filePath(name));
        ASSERT_TRUE(card.has_value()) << name.toStdString();
        // A blank card carries subscriber "0", make "M", type "O" and meter "0".
        if (card->subscriberNo == "0") {
            ++blanks;
            EXPECT_EQ(card->make + card->type + card->meterNo, "MO0");
        } else {
            bySubscriber[card->subscriberNo.toInt()] = *card;
        }
    }
    EXPECT_EQ(blanks, 2);
    int otherCardNumbers = 0;
    for (const auto& [abone, s] : subscriptions) {
        ASSERT_TRUE(bySubscriber.count(abone)) << abone;
        const SimCard& card = bySubscriber[abone];
        // SAYKOD picks the make letter from "MBE": for example, 2 selects "B". Only Manas (1)
        // cards have type "N"; the other makes have "1".
        EXPECT_EQ(card.make, QString("MBE").mid(s.saykod - 1, 1)) << abone;
        EXPECT_EQ(card.type, s.saykod == 1 ? "N" : "1") << abone;
        EXPECT_EQ(card.meterNo, s.sayacno) << abone;
        EXPECT_GT(card.main.toDouble(), 0) << abone;
        EXPECT_NE(card.lastLoadDate, "000000") << abone;
        // Exactly one subscription's card holds a card number other than its stored KARTNO.
        if (card.cardNo != s.kartno) ++otherCardNumbers;
    }
    EXPECT_EQ(otherCardNumbers, 1);
    // Every make is there, and the first card meter names two subscriptions.
    EXPECT_EQ(count(demo.db(), "SELECT COUNT(DISTINCT SAYKOD) FROM ABONE WHERE SDKOD=10"), 3);
    // The lowest-numbered card subscription shares its meter number with one other ABONE row.
    const Subscription& first = subscriptions.begin()->second;
    EXPECT_EQ(count(demo.db(), "SELECT COUNT(*) FROM ABONE WHERE SAYACNO='" + first.sayacno.toStdString() + "'"), 2);
    // The cards agree with the allocations of their subscriptions.
    EXPECT_EQ(count(demo.db(), "SELECT COUNT(*) FROM ABONE A WHERE A.SDKOD=10 AND NOT EXISTS (SELECT 1 FROM KSISLEM K "
                               "WHERE K.ABONENO=A.ABONENO AND K.KARTNO=A.KARTNO AND K.SAYACNO=A.SAYACNO)"),
              0);

    // Made again over the same folder, the blank cards are blank again.
    SimCard used = *cardlib::sim::readCardFile(QDir(cards).filePath("kart_5199001.txt"));
    // Marking this blank card with type "N" and running writeDemoCards again must return the same
    // count and turn the card back to type "O".
    used.type = "N";
    ASSERT_TRUE(cardlib::sim::writeCardFile(QDir(cards).filePath("kart_5199001.txt"), used));
    EXPECT_EQ(sample::writeDemoCards(demo.db(), cards), written);
    EXPECT_EQ(cardlib::sim::readCardFile(QDir(cards).filePath("kart_5199001.txt"))->type, "O");
}

}  // namespace
}  // namespace mrx::water::test
