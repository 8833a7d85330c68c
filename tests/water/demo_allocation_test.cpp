// The demo municipality as the card-meter allocation finds it: ordinary
// subscriptions to allocate, free and allocated meters in stock, an
// allocation whose charges run in three instalments with the first one
// collected, the closed subscription that shares a card meter's number,
// and right "5" held by the water desk's cashier only; then the same as the
// allocation's logic and the stock list read them.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>

#include "common/clock.h"
#include "common/money.h"
#include "data/database.h"
#include "session/rights.h"
#include "support/data_checks.h"
#include "support/test_db.h"
#include "water/allocation/allocation.h"
#include "water/meter/meter_history.h"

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

// The same facts as the allocation screens meet them.
class DemoAllocationScreens : public ::testing::Test {
protected:
    allocation::AllocationSettings settingsOf(int usrno) {
        data::Transaction tr(demo.db(), {.readOnly = true});
        session::Rights rights;
        rights.RIGHTSAKTAR(tr, usrno);
        allocation::AllocationSettings s;
        s.YIL = QStringLiteral("2026");
        s.USRNO = usrno;
        s.UDUR = scalar(tr, "SELECT COUNT(*) FROM TANIM WHERE UDUR='1'") == 1;
        s.right5 = rights.HAKBUL(QStringLiteral("5"));
        return s;
    }

    mrx::test::TempDatabase demo{mrx::test::demoTemplate()};
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
};

// Rights apply (UDUR "1"): MCELIK (2), the water desk's cashier, holds "5"
// with D; AYILMAZ (1) has no row for it.
TEST_F(DemoAllocationScreens, RightFiveLetsTheWaterCashierSaveAndNotTheOther) {
    EXPECT_TRUE(settingsOf(2).UDUR);
    EXPECT_TRUE(settingsOf(2).maySave());
    EXPECT_FALSE(settingsOf(1).maySave());
    data::Transaction tr(demo.db(), {.readOnly = true});
    EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM VEZUSR WHERE USRNO=2 AND VEZNO=2"), 1);
}

TEST_F(DemoAllocationScreens, TheGatesAnswerEachDemoSubscription) {
    int closed = 0;
    {
        data::Transaction tr(demo.db(), {.readOnly = true});
        closed = static_cast<int>(scalar(tr, "SELECT ABONENO FROM ABONE WHERE KDUR='K' AND SAYACNO=(SELECT SAYACNO "
                                             "FROM ABONE WHERE ABONENO=15001)"));
    }
    struct Case {
        int abone;
        QString correction;  // the gate of "Son İşlemi Düzelt"; empty: it opens
        QString allocation;  // the refusal of "Yeni Tahsis"; empty: it opens
    };
    const Case cases[] = {
        {10001, allocation::kGateNoCardMeter, {}},
        {10002, allocation::kGateNoCardMeter, {}},
        {15004, {}, allocation::kAllocatedAlready},
        {closed, allocation::kGateClosed, allocation::kClosed},
    };
    for (const Case& c : cases) {
        data::Transaction tr(demo.db(), {.readOnly = true});
        data::Statement st(tr, "SELECT TEKSICNO FROM ABONE WHERE ABONENO=:A");
        st.bind("A", c.abone).one();
        const int teksicno = st.integer(0);
        st.close();
        EXPECT_EQ(allocation::lastAllocation(tr, c.abone).message, c.correction) << c.abone;
        tr.rollback();
        const allocation::Opened opened =
            allocation::openNew(demo.db(), Make::Manas, teksicno, c.abone, settingsOf(2), clock);
        EXPECT_EQ(opened.message, c.allocation) << c.abone;
        EXPECT_EQ(opened.work.has_value(), c.allocation.isEmpty()) << c.abone;
        if (opened.work) {
            // The charges of template 4: the connection fee and the deposit.
            ASSERT_EQ(opened.work->lines.size(), 2U) << c.abone;
            EXPECT_EQ(opened.work->lines[0].YHKOD + opened.work->lines[1].YHKOD, "0405") << c.abone;
        }
    }
}

TEST_F(DemoAllocationScreens, TheCorrectionOfTheInstalmentAllocationRefusesThePaidLineOnly) {
    data::Transaction tr(demo.db(), {.readOnly = true});
    const allocation::LastAllocation last = allocation::lastAllocation(tr, 15004);
    tr.rollback();
    ASSERT_TRUE(last.message.isEmpty()) << last.message.toStdString();
    const allocation::Opened opened =
        allocation::openCorrection(demo.db(), Make::Manas, last.KAYNO, settingsOf(2), clock);
    ASSERT_TRUE(opened.work.has_value()) << opened.message.toStdString();
    EXPECT_EQ(opened.work->remark, "SAYAÇ/KART TAHSİSİ");
    EXPECT_EQ(opened.work->total(), Money::fromLira(1000));
    QStringList refusals;
    for (const allocation::AllocationLine& line : opened.work->lines) {
        refusals << QStringLiteral("%1/%2:%3|%4").arg(line.YHKOD).arg(line.TAKNO)
                        .arg(allocation::editRefusal(line), allocation::deleteRefusal(line));
    }
    EXPECT_EQ(refusals, QStringList({"04/1:DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız.|"
                                     "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz",
                                     "04/2:|", "04/3:|", "05/0:|"}));
}

TEST_F(DemoAllocationScreens, TheStockListAndTheMeterDoubleClickOfferOnlyFreeMeters) {
    data::Transaction tr(demo.db(), {.readOnly = true});
    const std::vector<meter::StockRow> stock = meter::freeStock(tr);
    ASSERT_FALSE(stock.empty());
    EXPECT_EQ(static_cast<std::int64_t>(stock.size()),
              scalar(tr, "SELECT COUNT(*) FROM SSTOKHAR") - scalar(tr, "SELECT COUNT(*) FROM ABONE WHERE SDKOD=10"));
    EXPECT_EQ(allocation::lowestFreeStockMeter(tr), stock.front().SERINO);
    for (const meter::StockRow& row : stock) {
        EXPECT_EQ(scalar(tr, "SELECT COUNT(*) FROM KSISLEM WHERE SAYACNO='" + row.SERINO.toStdString() + "'"), 0)
            << row.SERINO.toStdString();
    }
}

}  // namespace
}  // namespace mrx::water::test
