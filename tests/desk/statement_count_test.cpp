// Round trips that do not grow with the debts: a debt load sends as many
// statements for a record of 30 lines as for one of 3,000, and so does a
// recording for 5 lines and for 150. Also the rows sent together are the
// rows written one by one.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/packed_rows.h"
#include "desk/recording_fixture.h"
#include "support/rows_text.h"

namespace mrx::desk::test {
namespace {

constexpr int kSmall = 9101;  // 32 open lines
constexpr int kLarge = 9102;  // 3,000 open lines
// Twins of 24 open lines, one recorded with packed writes, one row by row.
constexpr int kTwinPacked = 9103;
constexpr int kTwinSingle = 9104;

// `vouchers` whole vouchers and as many line vouchers of four overdue lines
// each (25,00 to 28,00: 106,00 a voucher) for record `teksicno`, of forty subscribers (a TAHSIL row each);
// vouchers numbered from `first`, lines beyond the numbers the program
// draws for lines it splits.
void insertLines(data::Database& db, int teksicno, int vouchers, int first) {
    const std::string r = std::to_string(teksicno);
    exec(db, "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (" + r + ",'G','Toplu','Borclu')");
    exec(db, "EXECUTE BLOCK AS DECLARE V INTEGER = 0; DECLARE L INTEGER; DECLARE F INTEGER; BEGIN "
             "WHILE (V < " + std::to_string(2 * vouchers) + ") DO BEGIN F = " + std::to_string(first) + " + V; "
             "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR) VALUES ('6'," + r +
             ",:F,IIF(MOD(:V,2)=0,'T','A'),'2025-01-01',55+MOD(:V,40),'Kira '||:V,106); L = 0; "
             "WHILE (L < 4) DO BEGIN INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,VTAR,YIL,DONEM,YHKOD,"
             "TUTAR,KDV,GEC,THSFISNO) VALUES (" + r + ",1000000+:V*4+:L,:F,'6',55+MOD(:V,40),DATEADD(:V DAY TO DATE '2025-01-15'),"
             "'2025',:L+1,'12',25+:L,0,0,0); L = L + 1; END V = V + 1; END END");
}

// The columns cast to text, for rowsAsText().
std::string textColumns(std::initializer_list<const char*> columns) {
    std::string text;
    for (const char* c : columns) text += std::string(text.empty() ? "" : ",") + "CAST(" + c + " AS VARCHAR(60))";
    return text;
}

std::int64_t sent(const data::StatementCount& before) {
    const data::StatementCount after = data::statementCount();
    return (after.prepared - before.prepared) + (after.executed - before.executed);
}

class StatementCount : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        insertLines(db.db(), kSmall, 4, 50000);
        insertLines(db.db(), kLarge, 375, 60000);
    }

    // Work rows of the open screen, as its own transaction sees them.
    std::int64_t offeredRows() {
        data::Statement st(session.IBTransaction1(), "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G");
        st.bind("G", work->GECNO()).one();
        return st.int64(0);
    }

    // Statements of opening the collection screen on `teksicno`.
    std::int64_t load(int teksicno) {
        const data::StatementCount before = data::statementCount();
        work = std::make_unique<CollectionWork>(session, HandOver{teksicno, 0, false}, paymentMoment());
        const std::int64_t count = sent(before);
        EXPECT_TRUE(work->load().error.isEmpty()) << work->load().error.toStdString();
        return count;
    }

    // Statements of recording the first `lines` line rows of kLarge, in full
    // or half of them.
    std::int64_t recordLines(int lines, bool partial) {
        (void)load(kLarge);
        data::Statement st(session.IBTransaction1(), "SELECT FIRST " + std::to_string(lines) +
                                                         " KAYNO FROM GECTHK WHERE USRNO=:G AND THSDUR='A' ORDER BY KAYNO");
        st.bind("G", work->GECNO());
        std::vector<int> kaynos;
        while (st.next()) kaynos.push_back(st.integer("KAYNO"));
        EXPECT_EQ(static_cast<int>(kaynos.size()), lines);
        EXPECT_TRUE(work->picker().pickAll(kaynos).done);
        RecordingInput in = input();
        in.handOver.THSTEKSICNO = kLarge;
        if (partial) in.THSTUTAR = work->picker().pickedTotals().TOPLAM().multipliedBy(0.5L).roundedToKurus();
        const data::StatementCount before = data::statementCount();
        const RecordingResult r = record(in);
        const std::int64_t count = sent(before);
        EXPECT_TRUE(r.done) << r.message.toStdString();
        closeScreen();
        return count;
    }

    // What a partial payment of every open row of `teksicno` (its half, so that
    // lines and vouchers are split) leaves for that record: its lines, accrual
    // and collection vouchers, with every drawn number as its rank among the
    // record's own, as the twin records draw different numbers.
    QStringList recordedRows(int teksicno) {
        work = std::make_unique<CollectionWork>(session, HandOver{teksicno, 0, false}, paymentMoment());
        EXPECT_TRUE(work->load().error.isEmpty()) << work->load().error.toStdString();
        std::vector<int> kaynos;
        {
            data::Statement st(session.IBTransaction1(), "SELECT KAYNO FROM GECTHK WHERE USRNO=:G ORDER BY KAYNO");
            st.bind("G", work->GECNO());
            while (st.next()) kaynos.push_back(st.integer("KAYNO"));
        }
        EXPECT_TRUE(work->picker().pickAll(kaynos).done);
        RecordingInput in = input();
        in.handOver.THSTEKSICNO = teksicno;
        in.THSTUTAR = work->picker().pickedTotals().TOPLAM().multipliedBy(0.5L).roundedToKurus();
        const RecordingResult r = CollectionRecording(session).KAYITISLEMI(in);
        EXPECT_TRUE(r.done) << r.message.toStdString();
        const std::string where = " WHERE TEKSICNO=" + std::to_string(teksicno);
        QStringList rows;
        for (const std::string& sql : {
                 "SELECT " +
                     textColumns({"DENSE_RANK() OVER (ORDER BY HARNO)", "DENSE_RANK() OVER (ORDER BY THKFISNO)",
                                  "DENSE_RANK() OVER (ORDER BY THSFISNO)", "TUR", "MUKNO", "VTAR", "YIL", "DONEM",
                                  "YHKOD", "TUTAR", "KDV", "GEC", "TAKNO", "YFISNO"}) +
                     " FROM THKTHS" + where + " ORDER BY HARNO",
                 "SELECT " +
                     textColumns({"DENSE_RANK() OVER (ORDER BY THKFISNO)", "THSDUR", "TARIH", "MUKNO", "ACIK", "TUTAR"}) +
                     " FROM TAHAK" + where + " ORDER BY THKFISNO",
                 "SELECT " +
                     textColumns({"DENSE_RANK() OVER (ORDER BY THSFISNO)", "TUR", "MUKNO", "TARIH", "TUTAR", "SERI"}) +
                     " FROM TAHSIL" + where + " ORDER BY THSFISNO,TUR,MUKNO",
             }) {
            data::Transaction tr(db.db(), {.readOnly = true});
            data::Statement st(tr, sql);
            st.execute();
            rows += mrx::test::rowsAsText(st);
        }
        return rows;
    }
};

TEST_F(StatementCount, ADebtLoadSendsAsManyStatementsForThreeThousandLinesAsForThirty) {
    const std::int64_t small = load(kSmall);
    EXPECT_EQ(offeredRows(), 4 + 16);
    closeScreen();
    const std::int64_t large = load(kLarge);
    EXPECT_EQ(offeredRows(), 375 + 1500);
    closeScreen();
    EXPECT_EQ(small, large);
}

TEST_F(StatementCount, ARecordingSendsAsManyStatementsForOneHundredFiftyLinesAsForFive) {
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "partial" : "full");
        const std::int64_t five = recordLines(5, partial);
        const std::int64_t fifty = recordLines(50, partial);
        const std::int64_t hundredFifty = recordLines(150, partial);
        EXPECT_EQ(five, fifty);
        EXPECT_EQ(fifty, hundredFifty);
    }
}

// The load and a recording written row by row give the same rows as the
// packed and blocked writes.
TEST_F(StatementCount, RowsSentTogetherAreTheRowsWrittenOneByOne) {
    auto offered = [this] {
        data::Statement st(session.IBTransaction1(),
                           "SELECT " +
                               textColumns({"KAYNO", "TARIH", "ACIK", "HARNO", "THKFISNO", "THSDUR", "VTAR", "YIL",
                                            "DONEM", "YHKOD", "TUTAR", "KDV", "GEC", "MUKNO", "TUR", "TAKNO", "YED",
                                            "YFISNO", "TAKFISNO", "TUT2", "TUT3"}) +
                               " FROM GECTHK WHERE USRNO=:G ORDER BY KAYNO");
        st.bind("G", work->GECNO()).execute();
        return mrx::test::rowsAsText(st);
    };
    exec(db.db(), "UPDATE TAHAK SET ACIK='Şükrü''nün kira|borcu ğİı' WHERE TEKSICNO=8001 AND THSDUR<>'A'");
    (void)load(kRecord);  // every kind of debt of the debt fixture
    const QStringList packed = offered();
    closeScreen();
    data::setRowByRowWrites(true);
    (void)load(kRecord);
    const QStringList single = offered();
    closeScreen();
    data::setRowByRowWrites(false);
    EXPECT_FALSE(packed.isEmpty());
    EXPECT_EQ(packed, single);

    insertLines(db.db(), kTwinPacked, 3, 70000);
    insertLines(db.db(), kTwinSingle, 3, 80000);
    const QStringList packedRecording = recordedRows(kTwinPacked);
    closeScreen();
    data::setRowByRowWrites(true);
    const QStringList singleRecording = recordedRows(kTwinSingle);
    closeScreen();
    data::setRowByRowWrites(false);
    // 24 lines, some split, 6 accrual vouchers and at least one collection.
    EXPECT_GT(packedRecording.size(), 24 + 6);
    EXPECT_EQ(packedRecording, singleRecording);
}

}  // namespace
}  // namespace mrx::desk::test
