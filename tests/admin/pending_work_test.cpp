// The definitions and password screens commit what they save at once and
// nothing else: work pending in the screens' shared transaction (a collection
// being entered) is not theirs to commit.

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

#include "admin/frm_formtan.h"
#include "admin/frm_gentan.h"
#include "admin/frm_veztan.h"
#include "admin_fixture.h"
#include "app/frm_pasdeg.h"
#include "session/passwords.h"

namespace mrx::admin {
namespace {

class PendingWork : public test::AdminTest {
protected:
    // AYILMAZ with password 1234 is stored and committed on its own transaction before any screen
    // runs, so only the password screen changes it.
    void SetUp() override {
        test::AdminTest::SetUp();
        mrx::test::addDesk(db.db());  // desk 1, counter 41
        session.run.MAKNO = 41;
        run("INSERT INTO USERS (HNO,USR,ACIK) VALUES (1,'AYILMAZ','Ayşe Yılmaz')");
        data::Transaction tr(db.db());
        ASSERT_TRUE(session::storePassword(tr, "AYILMAZ", "1234", session.settings.SFRKAY));
        tr.commit();
    }
    QString storedPassword() {
        data::Transaction tr(db.db(), {.readOnly = true});
        // The stored bytes as hex, or "(none)" when there is no password, give a text that changes
        // when the password does.
        return QString::fromLatin1(session::storedPassword(tr, "AYILMAZ").value_or("(none)").toHex());
    }
};

TEST_F(PendingWork, SavingScreensCommitOnlyTheirOwnWrite) {
    struct Screen {
        const char* name;
        std::function<void()> save;  // opens the screen, changes one thing and saves
        std::function<bool()> saved;  // the change as another desk sees it
    };
    // Taken once before the loop; the password case is the only one that changes it.
    const QString passwordBefore = storedPassword();
    const Screen screens[] = {
        {"general definitions: the desk's counter",
         [&] {
             TFRMGENTAN screen(session);
             screen.prepare();
             test::child<QLineEdit>(screen, "MaskEdit1")->setText("120");
             test::child<QPushButton>(screen, "BitBtn1")->click();
         },
         [&] { return committed("SELECT MAKNO FROM VEZNE WHERE VEZNO=1") == "120"; }},
        {"desk definitions: a new desk",
         [&] {
             TFRMVEZTAN screen(session);
             screen.prepare();
             auto* grid = test::child<QTableWidget>(screen, "DBGrid1");
             const int row = grid->rowCount() - 1;
             const QStringList cells{"7", "Yeni", "Z", "5"};
             for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
                 grid->setCurrentCell(row, c);
                 grid->item(row, c)->setText(cells[c]);
             }
             screen.BitBtn1Click();
         },
         [&] { return committed("SELECT VEZNE FROM VEZNE WHERE VEZNO=7") == "Yeni"; }},
        {"receipt layout: the first layout",
         [&] {
             TFRMFORMTAN screen(session);
             screen.prepare();
             // FORMTAN starts empty, so saving without changes stores the first layout.
             screen.BitBtn1Click();
         },
         [&] { return committed("SELECT COUNT(*) FROM FORMTAN") == "1"; }},
        {"password change",
         [&] {
             app::TFRMPASDEG screen(session);
             screen.prepare("AYILMAZ", true);
             // The stored 1234 goes into Edit2, and 98765 into both DBEdit3 and Edit1.
             test::child<QLineEdit>(screen, "Edit2")->setText("1234");
             test::child<QLineEdit>(screen, "DBEdit3")->setText("98765");
             test::child<QLineEdit>(screen, "Edit1")->setText("98765");
             screen.BitBtn1Click();
         },
         [&] { return storedPassword() != passwordBefore; }},
    };
    // The screens run in order on one database, so desk 7 and the layout from earlier cases stay
    // in place while later cases run.
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        messages.clear();
        // Fresh pending work is put on the shared transaction before every screen.
        data::executeImmediate(session.IBTransaction1(), "UPDATE TANIM SET KURUM='Bekleyen'");
        s.save();
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
        EXPECT_TRUE(s.saved());
        // If another transaction still does not see Bekleyen, the save did not commit the shared
        // transaction.
        EXPECT_NE(committed("SELECT KURUM FROM TANIM"), "Bekleyen");
        session.IBTransaction1().rollbackRetaining();  // the collection cancelled after the save
        // After the shared transaction is rolled back, the change must still be visible, because
        // it was committed apart from the pending work.
        EXPECT_TRUE(s.saved());
    }
}

}  // namespace
}  // namespace mrx::admin
