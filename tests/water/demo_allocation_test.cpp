// The demo municipality as the card-meter allocation finds it: ordinary
// subscriptions to allocate, free and allocated meters in stock, an
// allocation whose charges run in three instalments with the first one
// collected, the closed subscription that shares a card meter's number,
// and right "5" held by the water desk's cashier only.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>

#include "common/money.h"
#include "data/database.h"
#include "support/data_checks.h"
#include "support/test_db.h"

namespace mrx::water::test {
namespace {

using mrx::test::scalar;

class DemoAllocation : public ::testing::Test {
protected:
    mrx::test::TempDatabase demo{mrx::test::demoTemplate()};
    data::Transaction tr{demo.db(), {.readOnly = true}};

    std::int64_t count(const std::string& sql) { return scalar(tr, sql); }
};

TEST_F(DemoAllocation, RecordOnesTwoSubscriptionsCanBeAllocatedAndHaveReadings) {
    for (const int abone : {10001, 10002}) {
        const std::string n = std::to_string(abone);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ABONE WHERE ABONENO=" + n +
                        " AND TEKSICNO=1 AND SDKOD<>10 AND COALESCE(KDUR,'')<>'K'"),
                  1)
            << abone;
        EXPECT_GT(count("SELECT COUNT(*) FROM ENDEKS WHERE ABONENO=" + n + " AND TEKSICNO=1"), 0) << abone;
        EXPECT_EQ(count("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=" + n), 0) << abone;
    }
}

TEST_F(DemoAllocation, TheStockHoldsFreeMetersAndTheAllocatedOnes) {
    const std::string allocated = "EXISTS (SELECT 1 FROM KSISLEM K WHERE K.SAYACNO=CAST(H.SERINO AS VARCHAR(20)))";
    EXPECT_GE(count("SELECT COUNT(*) FROM SSTOKHAR H WHERE NOT " + allocated), 5);
    EXPECT_GE(count("SELECT COUNT(*) FROM SSTOKHAR H WHERE " + allocated), 5);
    // Every card meter of a subscription came from the stock.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ABONE A WHERE A.SDKOD=10 AND NOT EXISTS (SELECT 1 FROM SSTOKHAR H "
                    "WHERE CAST(H.SERINO AS VARCHAR(20))=A.SAYACNO)"),
              0);
    // The lowest free meter, which a double-click on the meter number takes, lies above the allocated ones.
    EXPECT_GT(count("SELECT MIN(CIHAZNO) FROM SSTOKHAR H WHERE NOT " + allocated),
              count("SELECT MIN(CIHAZNO) FROM SSTOKHAR H WHERE " + allocated));
}

TEST_F(DemoAllocation, OneAllocationRunsInThreeInstalmentsWithTheFirstCollectedAtTheWaterDesk) {
    data::Statement st(tr, "SELECT K.KAYNO,K.ABONENO,K.TUTAR,K.TAK,T.TUTAR THK,T.THKTUR,T.THSDUR,A.SAYKOD,"
                           "A.TEKSICNO FROM KSISLEM K JOIN TAHAK T ON T.TUR='1' AND "
                           "T.THKFISNO=CAST(K.THKFISNO AS INTEGER) AND T.MUKNO=K.ABONENO "
                           "JOIN ABONE A ON A.ABONENO=K.ABONENO WHERE K.THKFISNO<>'0'");
    st.one();
    const int abone = st.integer("ABONENO");
    const std::string voucher = "(SELECT CAST(THKFISNO AS INTEGER) FROM KSISLEM WHERE KAYNO=" +
                                std::to_string(st.integer("KAYNO")) + ")";
    EXPECT_EQ(abone, 15004);  // the subscription the README's walk corrects
    EXPECT_EQ(st.integer("TAK"), 3);
    EXPECT_EQ(st.integer("SAYKOD"), 1);  // a Manas meter: the correction opens the Manas screen
    EXPECT_EQ(st.text("THKTUR") + st.text("THSDUR"), "9A");
    EXPECT_EQ(st.money("TUTAR"), st.money("THK"));
    EXPECT_EQ(st.money("TUTAR"), Money::fromLira(1000));  // connection 750.00 for a home, deposit 250.00
    st.close();
    // It is the newest allocation of its subscription, which "Son İşlemi Düzelt" opens.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=" + std::to_string(abone)), 1);

    data::Statement lines(tr, "SELECT YHKOD,TAKNO,TUTAR,KDV,THSFISNO,VTAR FROM THKTHS WHERE TUR='1' AND THKFISNO=" +
                                  voucher + " ORDER BY YHKOD,TAKNO");
    lines.execute();
    QStringList seen;
    while (lines.next()) {
        seen << QStringLiteral("%1/%2/%3/%4").arg(lines.text("YHKOD"), QString::number(lines.integer("TAKNO")),
                                                 QString::number(lines.money("TUTAR").toDouble(), 'f', 2),
                                                 lines.integer("THSFISNO") > 0 ? "paid" : "open");
        EXPECT_EQ(lines.money("KDV"), Money());
    }
    EXPECT_EQ(seen, QStringList({"04/1/250.00/paid", "04/2/250.00/open", "04/3/250.00/open", "05/0/250.00/open"}));
    // The instalments fall due a month apart.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT EXTRACT(MONTH FROM VTAR)) FROM THKTHS WHERE TAKNO>0 AND THKFISNO=" +
                    voucher),
              3);

    // The collection: desk 2, its cashier, the instalment's amount, on a receipt of the desk.
    data::Statement paid(tr, "SELECT H.VEZNO,H.USRNO,H.TUTAR,H.MAKNO,V.MAKNO LAST FROM TAHSIL H JOIN THKTHS TH ON "
                             "TH.THSFISNO=H.THSFISNO AND TH.TEKSICNO=H.TEKSICNO JOIN VEZNE V ON V.VEZNO=H.VEZNO "
                             "WHERE TH.THKFISNO=" + voucher + " AND TH.TUR='1'");
    paid.one();
    EXPECT_EQ(paid.integer("VEZNO"), 2);
    EXPECT_EQ(paid.integer("USRNO"), 2);
    EXPECT_EQ(paid.money("TUTAR"), Money::fromLira(250));
    EXPECT_EQ(paid.integer("MAKNO"), paid.integer("LAST"));
}

TEST_F(DemoAllocation, AClosedSubscriptionSharesACardMetersNumber) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM ABONE C JOIN ABONE A ON A.SAYACNO=C.SAYACNO AND A.ABONENO<>C.ABONENO "
                    "WHERE C.KDUR='K' AND C.SDKOD<>10 AND A.SDKOD=10 AND COALESCE(A.KDUR,'')<>'K'"),
              1);
}

TEST_F(DemoAllocation, OnlyTheWaterDesksCashierMayChangeAnAllocation) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM TANIM WHERE UDUR='1'"), 1);
    // MCELIK (2) works at the water desk and holds "5" with D; AYILMAZ (1) has no row for it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RIGHTS WHERE HNO=2 AND KOD='5' AND D='E'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VEZUSR WHERE USRNO=2 AND VEZNO=2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RIGHTS WHERE HNO=1 AND KOD='5'"), 0);
}

}  // namespace
}  // namespace mrx::water::test
