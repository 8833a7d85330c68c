// Closing an enforcement file at the desk: the file is marked closed and its
// lines are released once; a second closing only rewrites the description
// and the date; paid lines keep their surcharge; a bad date, a missing right
// and a missing file change nothing; two desks closing one file release its
// lines once.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "desk/desk_test_support.h"
#include "reports/lists/enforcement.h"
#include "reports/lists_fixture.h"
#include "support/hostile.h"
#include "support/rows_text.h"
#include "support/session_fixture.h"

namespace mrx::reports::lists {
namespace {

class ClosingTest : public mrx::test::SessionTest {
protected:
    void SetUp() override {
        test::insertEnforcementBooks(db.db());
        mrx::test::SessionTest::SetUp();
    }

    QStringList rows(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st);
    }
    // The file's row and every line of the record: HARNO, ICRANO, EICRNO, GEC, THSFISNO.
    QStringList file(int icrano) {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT DURUM,KACIK,CAST(KTARIH AS VARCHAR(10)) FROM ICRA WHERE ICRANO=:KN");
        st.bind("KN", icrano);
        return mrx::test::rowsAsText(st);
    }
    QStringList lines() {
        return rows("SELECT CAST(HARNO AS VARCHAR(9)),CAST(ICRANO AS VARCHAR(9)),CAST(EICRNO AS VARCHAR(9)),"
                    "CAST(CAST(GEC AS NUMERIC(18,2)) AS VARCHAR(20)),CAST(THSFISNO AS VARCHAR(9)) FROM THKTHS"
                    " ORDER BY HARNO");
    }
    QStringList audit() { return rows("SELECT BOLUM,TUR,CAST(KAYNO1 AS VARCHAR(9)),CAST(KAYNO2 AS VARCHAR(9)),ACIK FROM IZLEM"
                    " ORDER BY ACIK"); }

    void giveRight(const char* d) {
        desk::test::exec(db.db(), std::string("INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'241','E','E','") + d +
                                      "','E')");
        setTanim("UDUR='1'");
        session.TANIMOKU();
        session.run.USRNO = 1;
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    }
};

TEST_F(ClosingTest, TheFirstClosingReleasesTheLinesTheSecondOnlyRewritesTheText) {
    setTanim("IZL='E'");
    session.TANIMOKU();
    const ClosingResult first = EnforcementClosing(session).close({17, "Borç ödendi", "20.06.2026"});
    ASSERT_TRUE(first.done) << first.message.toStdString();
    EXPECT_TRUE(first.linesReleased);
    EXPECT_EQ(first.lines, 5);
    EXPECT_EQ(file(17), QStringList({"K|Borç ödendi|2026-06-20|"}));
    // Every line of the file keeps its number in EICRNO; the open ones lose
    // their surcharge, the paid one keeps the 37,50 its voucher holds. File
    // 18 and the line under no file stay as they were.
    EXPECT_EQ(lines(), QStringList({"1|0|17|0.00|0|", "2|0|17|0.00|0|", "3|0|17|37.50|900|", "4|0|17|0.00|0|",
                                    "5|0|17|0.00|0|", "6|18|<null>|0.00|0|", "7|0|<null>|0.00|0|"}));
    // A line written with the file's number after it was closed is no
    // business of a second closing.
    desk::test::exec(db.db(), "UPDATE THKTHS SET ICRANO=17,GEC=4 WHERE HARNO=7");
    const QStringList before = lines();
    const ClosingResult second = EnforcementClosing(session).close({17, "Dosya arşive kaldırıldı", "1.7.2026"});
    ASSERT_TRUE(second.done) << second.message.toStdString();
    EXPECT_FALSE(second.linesReleased);
    EXPECT_EQ(second.lines, 0);
    EXPECT_EQ(file(17), QStringList({"K|Dosya arşive kaldırıldı|2026-07-01|"}));
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(audit(), QStringList({"İCRA|D|17|9201|İcra No:17 Sicil No:9201 Kapatma Tarihi:01.07.2026 Açıklama:Dosya "
                                    "arşive kaldırıldı|",
                                    "İCRA|D|17|9201|İcra No:17 Sicil No:9201 Kapatma Tarihi:20.06.2026 Açıklama:Borç ödendi|"}));
}

TEST_F(ClosingTest, TheDescriptionIsCutToItsWidth) {
    const QString longText = QString(60, QChar('x'));
    ASSERT_TRUE(EnforcementClosing(session).close({18, longText, "20.06.2026"}).done);
    EXPECT_EQ(file(18), QStringList({"K|" + QString(kClosingTextWidth, QChar('x')) + "|2026-06-20|"}));
}

TEST_F(ClosingTest, ABadDateAMissingRightOrFileChangeNothing) {
    const QStringList books = lines() + file(17);
    const struct {
        const char* why;
        ClosingInput input;
        QString message;
    } cases[] = {
        {"no date", {17, "x", ""}, EnforcementClosing::kBadDate},
        {"half typed", {17, "x", "12.__.____"}, EnforcementClosing::kBadDate},
        {"no such day", {17, "x", "31.02.2026"}, EnforcementClosing::kBadDate},
        {"month and day swapped", {17, "x", "12.13.2026"}, EnforcementClosing::kBadDate},
        {"words", {17, "x", "yarın"}, EnforcementClosing::kBadDate},
        {"a file nobody made", {99, "x", "20.06.2026"}, EnforcementClosing::kNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const ClosingResult r = EnforcementClosing(session).close(c.input);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(lines() + file(17), books);
    }
    EXPECT_EQ(EnforcementClosing(session).rightRefusal(), "");  // rights not in force
    giveRight("H");
    EXPECT_EQ(EnforcementClosing(session).rightRefusal(), "Dikkat! İşlem Yetkiniz Yoktur..");
    const ClosingResult refused = EnforcementClosing(session).close({17, "x", "20.06.2026"});
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, "Dikkat! İşlem Yetkiniz Yoktur..");
    EXPECT_EQ(lines() + file(17), books);
}

// Whatever is typed goes in as a value: a description is stored as typed
// (cut to its width) or refused for letters the code page lacks; no date
// field text but a date closes the file.
TEST_F(ClosingTest, HostileTextsAreValuesOrRefused) {
    for (const QString& typed : mrx::test::hostileValues()) {
        SCOPED_TRACE(typed.left(40).toStdString());
        const QStringList before = file(18);
        const ClosingResult asDate = EnforcementClosing(session).close({18, "x", typed});
        EXPECT_EQ(asDate.message, EnforcementClosing::kBadDate);
        EXPECT_EQ(file(18), before);
        const ClosingResult asText = EnforcementClosing(session).close({18, typed, "20.06.2026"});
        if (mrx::test::inCodePage(typed.left(kClosingTextWidth))) {
            ASSERT_TRUE(asText.done) << asText.message.toStdString();
            data::Transaction tr(db.db());
            data::Statement st(tr, "SELECT KACIK FROM ICRA WHERE ICRANO=18");
            st.one();
            EXPECT_EQ(st.text("KACIK"), typed.left(kClosingTextWidth));
        } else {
            EXPECT_FALSE(asText.done);
            EXPECT_EQ(asText.message, EnforcementClosing::kForeignLetters);
            EXPECT_EQ(file(18), before);
        }
    }
    EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ICRA"), QStringList({"2|"}));
}

TEST_F(ClosingTest, RightD241ClosesWithRightsInForce) {
    giveRight("E");
    EXPECT_EQ(EnforcementClosing(session).rightRefusal(), "");
    const ClosingResult r = EnforcementClosing(session).close({17, "x", "20.06.2026"});
    EXPECT_TRUE(r.done) << r.message.toStdString();
    EXPECT_TRUE(r.linesReleased);
}

// Another desk closes the file while this one waits for its row: this one
// then finds it closed and only rewrites the text.
TEST_F(ClosingTest, AClosingHeldByAnotherDeskIsSeenAfterItsCommit) {
    data::Transaction foreign(db.db());
    data::executeImmediate(foreign, "UPDATE ICRA SET DURUM='K',KACIK='öteki vezne' WHERE ICRANO=17");
    data::executeImmediate(foreign,
                           "UPDATE THKTHS SET EICRNO=ICRANO,ICRANO=0,GEC=CASE WHEN THSFISNO=0 THEN 0 ELSE GEC END"
                           " WHERE ICRANO=17");
    ClosingResult r;
    std::thread desk([&] { r = EnforcementClosing(session).close({17, "bu vezne", "20.06.2026"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    foreign.commit();
    desk.join();
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_FALSE(r.linesReleased);
    EXPECT_EQ(file(17), QStringList({"K|bu vezne|2026-06-20|"}));
}

// Two desks press F5 on one file at the same moment: both go through, and
// the lines are released by exactly one of them.
TEST_F(ClosingTest, TwoDesksAtOnceReleaseTheLinesOnce) {
    QTemporaryDir otherDir{mrx::test::testTempRoot() + "/desk2-XXXXXX"};
    session::Session other{mrx::test::storeFor(otherDir, db.folder())};
    other.IBASEAC();
    ASSERT_TRUE(other.connected());
    ClosingResult mine, theirs;
    std::thread second([&] { theirs = EnforcementClosing(other).close({17, "öteki", "20.06.2026"}); });
    mine = EnforcementClosing(session).close({17, "bu", "20.06.2026"});
    second.join();
    ASSERT_TRUE(mine.done) << mine.message.toStdString();
    ASSERT_TRUE(theirs.done) << theirs.message.toStdString();
    EXPECT_NE(mine.linesReleased, theirs.linesReleased);
    EXPECT_EQ(mine.lines + theirs.lines, 5);
    EXPECT_EQ(rows("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM THKTHS WHERE EICRNO=17 AND ICRANO=0"), QStringList({"5|"}));
    EXPECT_EQ(rows("SELECT CAST(CAST(GEC AS NUMERIC(18,2)) AS VARCHAR(20)) FROM THKTHS WHERE HARNO=3"), QStringList({"37.50|"}));
}

}  // namespace
}  // namespace mrx::reports::lists
