// Desk checks of the start sequence and the rules of which rights apply.

#include <gtest/gtest.h>

#include "support/qt_print.h"

#include "app/desk_checks.h"
#include "app/rights_rules.h"
#include "app_fixture.h"
#include "data/generators.h"


namespace mrx::app {

namespace {

class DeskChecks : public test::SessionTest {
protected:
    void addDesk(int vezno, int allowedUser) {
        test::execute(db.db(), "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (" + std::to_string(vezno) +
                                   ",'Vezne " + std::to_string(vezno) + "','S" + std::to_string(vezno) + "',7)");
        test::execute(db.db(), "INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (" + std::to_string(vezno) + "," +
                                   std::to_string(allowedUser) + ")");
    }
};

QString msg(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST_F(DeskChecks, MessagesAndOutcomes) {
    addDesk(1, 0);
    addDesk(2, 5);
    struct Case {
        const char* why;
        int vezno;       // the workstation's desk
        int usrno;       // the logged-in user (0: login off)
        int chosen;      // what the desk choice returns (-1: not shown)
        bool ready;
        QStringList shown;
    };
    const Case cases[] = {
        {"desk and desk user exist", 1, 0, -1, true, {}},
        {"no desk: the cashier chooses one", 0, 0, 1, true, {msg(kChooseDeskMessage)}},
        {"no desk and the choice left with Esc", 0, 0, 0, false, {msg(kChooseDeskMessage), msg(kNoDeskMessage)}},
        {"a desk that no longer exists, kept by Esc", 9, 0, 9, false,
         {msg(kChooseDeskMessage), msg(kNoDeskMessage)}},
        {"login off needs a desk user 0", 2, 0, -1, false, {msg(kNotAtDeskMessage)}},
        {"the logged-in user is allowed at desk 2", 2, 5, -1, true, {}},
        {"the logged-in user is not allowed at desk 1", 1, 5, -1, false, {msg(kNotAtDeskMessage)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.clear();
        session.settings.VEZNO = c.vezno;
        session.run.USRNO = c.usrno;
        bool asked = false;
        DeskInfo desk;
        const bool ready = runDeskChecks(session, messages, nullptr,
                                         [&](int) {
                                             asked = true;
                                             return c.chosen;
                                         },
                                         desk);
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(asked, c.chosen >= 0);
        EXPECT_EQ(messages.shown(), c.shown);
        if (ready) {
            EXPECT_EQ(desk.LVEZNE, QString("%1 / Vezne %1").arg(session.settings.VEZNO));
            EXPECT_EQ(session.run.SERI, QString("S%1").arg(session.settings.VEZNO));
            EXPECT_EQ(session.run.MAKNO, 7);
        }
    }
}

TEST_F(DeskChecks, GeneratorModeShowsTheSharedCounter) {
    addDesk(1, 0);
    session.settings.VEZNO = 1;
    session.definitions.MAKNODUR = "G";
    data::setGenerator(session.IBTransaction1(), data::Generator::MAKNO, 880);
    DeskInfo desk;
    ASSERT_TRUE(runDeskChecks(session, messages, nullptr, {}, desk));
    EXPECT_EQ(desk.MAKNO, 880);
    EXPECT_EQ(data::currentId(session.IBTransaction1(), data::Generator::MAKNO), 880);  // only read
}

TEST_F(DeskChecks, RightsFollowTheirRules) {
    test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'23','H','E','E','E')");
    test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'201','E','E','H','H')");
    test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'228','E','E','E','E')");
    test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (2,'1','E','E','E','E')");
    test::execute(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (2,'50','E','H','E','H')");
    Rights none;  // login off, or a user without rows
    Rights first;
    first.RIGHTSAKTAR(session.IBTransaction1(), 1);
    Rights second;
    second.RIGHTSAKTAR(session.IBTransaction1(), 2);

    // Collection entry: refused only by G "H", also with login off.
    EXPECT_TRUE(mayEnterCollectionEntry(none));
    EXPECT_FALSE(mayEnterCollectionEntry(first));
    EXPECT_TRUE(mayEnterCollectionEntry(second));
    // Registry items: "1" when the user has it with a K letter, else "201".
    EXPECT_FALSE(registryItemRights(first).mayChange());  // from "201"
    EXPECT_TRUE(registryItemRights(second).mayChange());  // from "1"
    EXPECT_FALSE(registryItemRights(none).mayAdd());
    // Password change saves with K or D.
    const RightLetters pasdeg = second.HAKBUL("50");
    EXPECT_TRUE(pasdeg.mayAdd() || pasdeg.mayChange());
    // With login off a screen keeps its designed state, except codes 11 and 23.
    EXPECT_FALSE(applicableRights(none, false, "21").has_value());
    ASSERT_TRUE(applicableRights(none, false, "11").has_value());
    EXPECT_FALSE(applicableRights(none, false, "11")->mayAdd());  // no rows: saving refused
    EXPECT_TRUE(applicableRights(first, true, "21").has_value());
    // Ticket cancellation is refused with login off whatever the rows say.
    EXPECT_FALSE(mayCancelTicketCollection(first, false));
    EXPECT_TRUE(mayCancelTicketCollection(first, true));
    EXPECT_FALSE(mayCancelTicketCollection(second, true));
}

}  // namespace mrx::app
