// The first desk of a new work year and the users an operator adds.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/names.h"
#include "common/scramble.h"
#include "data/desk_setup.h"
#include "support/test_db.h"

namespace mrx::data {
namespace {

// Runs the query in its own read-only transaction and folds the result into one string, cells
// joined by '|' and rows by ';', so two rows (1,0) and (1,1) read "1|0;1|1"; a query with no rows
// gives an empty string.
QString rowsOf(Database& db, const char* sql) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr, sql);
    QStringList rows;
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c) cells << st.text(c);
        rows << cells.join('|');
    }
    tr.commit();
    return rows.join(';');
}

// A user that addUser accepts, given the "cashier" rights set and password "4321"; each refusal
// case below changes one field of it. After the first add its login name VEZNEDAR is taken.
NewUser cashier() {
    return {"VEZNEDAR", "Yeni Veznedar", "Veznedar", kFirstDesk, "cashier", "4321", kDefaultPasswordOffset};
}

class DeskSetupTest : public testing::Test {
protected:
    // Every test starts from a database whose first desk is already written and committed.
    void SetUp() override {
        Transaction tr(db.db());
        writeFirstDesk(tr);
        tr.commit();
    }
    // Commits each addition on its own, so the next rowsOf, in a transaction of its own, sees it.
    AddedUser add(const NewUser& user) {
        Transaction tr(db.db());
        const AddedUser added = addUser(tr, user);
        tr.commit();
        return added;
    }
    mrx::test::TempDatabase db;
};

// The first desk is VEZNO 1 in series A with MAKNO 0, tied to user 0 in VEZUSR; a second
// writeFirstDesk must leave both counts at 1.
TEST_F(DeskSetupTest, FirstDeskOpensWithLoginOffAndIsWrittenOnce) {
    EXPECT_EQ(rowsOf(db.db(), "SELECT VEZNO,VEZNE,SERI,MAKNO FROM VEZNE"), "1|Merkez Vezne|A|0");
    EXPECT_EQ(rowsOf(db.db(), "SELECT VEZNO,USRNO FROM VEZUSR"), "1|0");
    Transaction tr(db.db());
    writeFirstDesk(tr);  // a desk exists: nothing more
    tr.commit();
    EXPECT_EQ(rowsOf(db.db(), "SELECT COUNT(*) FROM VEZNE"), "1");
    EXPECT_EQ(rowsOf(db.db(), "SELECT COUNT(*) FROM VEZUSR"), "1");
}

// TANIM.UDUR is 0 before any user and 1 after the first, which is why only the first add reports
// loginSwitchedOn; HNO numbers users from 1.
TEST_F(DeskSetupTest, AddedUserGetsTheNextNumberScrambledPasswordRightsDeskAndLogin) {
    EXPECT_EQ(rowsOf(db.db(), "SELECT UDUR FROM TANIM"), "0");
    const AddedUser first = add(cashier());
    EXPECT_EQ(first.HNO, 1);
    EXPECT_TRUE(first.loginSwitchedOn);
    EXPECT_EQ(rowsOf(db.db(), "SELECT UDUR FROM TANIM"), "1");
    EXPECT_EQ(rowsOf(db.db(), "SELECT HNO,USR,ACIK,ACIK1 FROM USERS"), "1|VEZNEDAR|Yeni Veznedar|Veznedar");
    {
        Transaction tr(db.db(), {.readOnly = true});
        Statement st(tr, "SELECT PSSWD FROM USERS WHERE HNO=1");
        st.one();
        // The stored bytes are the password scrambled with the default offset, never the plain
        // "4321".
        EXPECT_EQ(st.bytes("PSSWD"), scramblePassword("4321", kDefaultPasswordOffset));
        EXPECT_NE(st.bytes("PSSWD"), QByteArray("4321"));
        tr.commit();
    }
    // The cashier set gives exactly four codes, each with its own G, K, D and S flags.
    EXPECT_EQ(rowsOf(db.db(), "SELECT KOD,G,K,D,S FROM RIGHTS WHERE HNO=1 ORDER BY KOD"),
              "21|E|E|E|H;23|E|E|E|E;24|E|E|H|H;50|E|E|E|E");
    // The new user is allowed at desk 1 in that desk's series A, beside user 0 from the first
    // desk.
    EXPECT_EQ(rowsOf(db.db(), "SELECT VEZNO,USRNO,SERI FROM VEZUSR ORDER BY USRNO"), "1|0|A;1|1|A");

    // Only the login name and the rights set differ from the cashier, so the checks that follow
    // show what "all" grants.
    NewUser chief = cashier();
    chief.USR = "SEF";
    chief.rights = "all";
    const AddedUser second = add(chief);
    EXPECT_EQ(second.HNO, 2);
    EXPECT_FALSE(second.loginSwitchedOn);
    // Every right that namedRights("all") names is written with all four flags 'E'.
    EXPECT_EQ(rowsOf(db.db(), "SELECT COUNT(*) FROM RIGHTS WHERE HNO=2 AND G='E' AND K='E' AND D='E' AND S='E'"),
              QString::number(namedRights("all").size()));
    EXPECT_EQ(rowsOf(db.db(), "SELECT KOD FROM RIGHTS WHERE HNO=2 AND KOD IN ('23','53')"), "23;53");
}

// Each case starts from the valid cashier, expects addUser to throw UserRefused with the exact
// message, and rolls back; comparing the USERS, RIGHTS and VEZUSR snapshot before and after shows
// no case leaves a row behind.
TEST_F(DeskSetupTest, RefusesBadUsersAndWritesNothing) {
    add(cashier());
    struct Case {
        const char* why;
        std::function<void(NewUser&)> change;
        const char* message;
    };
    const char* const badLogin = "DİKKAT! Kullanıcı adı boşluksuz 1 ile 10 karakter olmalı..";
    const char* const badName = "DİKKAT! Adı Soyadı 1 ile 30, unvanı en çok 30 karakter olmalı..";
    const char* const badPassword = "DİKKAT! Şifre 1 ile 5 karakter olmalı..";
    // Most cases also set the login name to "B", so a taken login name is not what refuses them;
    // the first case changes nothing and is refused for VEZNEDAR alone.
    const std::vector<Case> cases{
        {"login name taken", [](NewUser&) {}, "DİKKAT! Bu kullanıcı adı zaten var.."},
        {"no desk of that number", [](NewUser& u) { u.USR = "B"; u.desk = 9; }, "DİKKAT! Vezne bulunamadı.."},
        {"empty login name", [](NewUser& u) { u.USR = ""; }, badLogin},
        {"login name of 11 characters", [](NewUser& u) { u.USR = "ABCDEFGHIJK"; }, badLogin},
        {"blank around the login name", [](NewUser& u) { u.USR = " VEZ"; }, badLogin},
        {"no name", [](NewUser& u) { u.USR = "B"; u.ACIK = ""; }, badName},
        {"name of 31 characters", [](NewUser& u) { u.USR = "B"; u.ACIK = QString(31, 'A'); }, badName},
        {"a letter outside the Turkish code page", [](NewUser& u) { u.USR = "B"; u.ACIK = "Ωmega"; }, badName},
        {"a tab inside the login name", [](NewUser& u) { u.USR = "VE\tZ"; }, kControlInName},
        {"a line break in the name", [](NewUser& u) { u.USR = "B"; u.ACIK = "Ali\nVeli"; }, kControlInName},
        {"a C1 control in the title",
         [](NewUser& u) { u.USR = "B"; u.ACIK1 = QStringLiteral("Şef") + QChar(0x85); }, kControlInName},
        {"empty password", [](NewUser& u) { u.USR = "B"; u.password = ""; }, badPassword},
        {"password of 6 characters", [](NewUser& u) { u.USR = "B"; u.password = "123456"; }, badPassword},
        {"unknown rights", [](NewUser& u) { u.USR = "B"; u.rights = "admin"; },
         "DİKKAT! Yetki takımı all veya cashier olmalı.."},
    };
    const QString before = rowsOf(db.db(), "SELECT HNO,USR FROM USERS") + '/' +
                           rowsOf(db.db(), "SELECT COUNT(*) FROM RIGHTS") + '/' +
                           rowsOf(db.db(), "SELECT COUNT(*) FROM VEZUSR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NewUser user = cashier();
        c.change(user);
        Transaction tr(db.db());
        try {
            (void)addUser(tr, user);
            ADD_FAILURE() << "accepted";
        } catch (const UserRefused& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        tr.rollback();
    }
    EXPECT_EQ(rowsOf(db.db(), "SELECT HNO,USR FROM USERS") + '/' + rowsOf(db.db(), "SELECT COUNT(*) FROM RIGHTS") +
                  '/' + rowsOf(db.db(), "SELECT COUNT(*) FROM VEZUSR"),
              before);
}

}  // namespace
}  // namespace mrx::data
