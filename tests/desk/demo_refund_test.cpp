// The demo as `mrx-admin create --demo` builds it, the dispatches to
// accounting and the accounting database included: its books keep the
// ledger's rules (one refund per deposit among them), and the README's
// refund walk finds subscriber 15017's deposit to pay back.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "data/schema.h"
#include "data/statement.h"
#include "desk/refund/deposit_refund.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/test_db.h"

namespace mrx::desk {
namespace {

constexpr int kWalkSubscriber = 15017;     // the README's "İade" walk
constexpr int kRefundedSubscriber = 15018;  // refunded before the demo's last days

class AdminDemo : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir(test::testTempRoot() + "/admin-demo-XXXXXX");
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        admin.start(QStringLiteral(MRX_ADMIN_PATH), {"create", "--year", QString::number(today().year()), "--folder",
                                                     folder_->path(), "--demo"});
        admin.waitForFinished(180000);
        exitCode_ = admin.exitCode();
        output_ = new QString(QString::fromUtf8(admin.readAll()));
    }
    static void TearDownTestSuite() {
        delete folder_;
        delete output_;
    }
    void SetUp() override {
        ASSERT_EQ(exitCode_, 0) << output_->toStdString();
        data::ConnectParams p;
        p.win1254 = true;
        p.database = QDir(folder_->path()).filePath(QString::fromStdString(data::databaseFileName(today().year())))
                         .toStdString();
        db_ = data::Database::attach(p);
    }
    static QDate today() { return QDate::currentDate(); }
    static RefundInputs walk(data::Transaction& tr, int mukno) {
        data::Statement st(tr, "SELECT A.TEKSICNO,T.DHKOD,T.THK FROM ABONE A CROSS JOIN TANIM T WHERE A.ABONENO=:AB");
        st.bind("AB", mukno).one();
        return {st.text("DHKOD").trimmed(), st.integer("TEKSICNO"), mukno, 1, 3, st.text("THK").trimmed(), today()};
    }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString* output_ = nullptr;
    static inline int exitCode_ = -1;
    data::Database db_;
};

TEST_F(AdminDemo, TheBooksKeepTheLedgerRulesWithTheDispatches) {
    EXPECT_TRUE(output_->contains(QStringLiteral("Muhasebeye aktarılmış irsaliyeler"))) << output_->toStdString();
    data::Transaction tr(db_, {.readOnly = true});
    test::expectNoRowBreaks(tr, test::ledgerRules());
    test::expectNoRowBreaks(tr, test::workYearRules());
    test::expectControlFindsNothing(tr);
    // The refund list of the README: one refund on each of the last three days.
    data::Statement days(tr, "SELECT COUNT(DISTINCT TARIH),COUNT(*) FROM ODEME WHERE TARIH BETWEEN :D1 AND :D2");
    days.bind("D1", today().addDays(-2)).bind("D2", today()).one();
    EXPECT_EQ(days.integer(0), 3);
    EXPECT_EQ(days.integer(1), 3);
}

TEST_F(AdminDemo, TheReadmeRefundsSubscriber15017sDepositOnce) {
    data::Transaction tr(db_);
    DepositRefundForm refund(tr, walk(tr, kWalkSubscriber));
    ASSERT_TRUE(refund.deposit().has_value()) << refund.openingMessage().toStdString();
    EXPECT_EQ(formatMoney(*refund.deposit()), "500,00");
    EXPECT_EQ(refund.save(tr), QString());
    EXPECT_GT(refund.row.ODENO, 0);
    tr.commitRetaining();
    for (const int mukno : {kWalkSubscriber, kRefundedSubscriber}) {
        SCOPED_TRACE(mukno);
        const DepositRefundForm again(tr, walk(tr, mukno));
        EXPECT_EQ(again.openingMessage(), DepositRefundForm::kNoDepositLine);
    }
    test::expectNoRowBreaks(tr, test::ledgerRules());
    tr.commit();
}

}  // namespace
}  // namespace mrx::desk
