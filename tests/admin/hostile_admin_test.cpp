// Hostile text typed into the definitions screens and the account list: a
// number, a date or a text too long for its column is refused with the
// screen's message and writes nothing; a text that fits is stored exactly as
// typed, never executed; never a raw database error.

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>

#include "admin/column_text.h"
#include "admin/frm_formtan.h"
#include "admin/frm_gentan.h"
#include "admin/frm_heslst.h"
#include "admin/frm_veztan.h"
#include "admin/general_definitions.h"
#include "admin_fixture.h"
#include "support/hostile.h"

namespace mrx::admin {
namespace {

using mrx::test::expectNothingWritten;
using mrx::test::inCodePage;
using mrx::test::typeEach;

class HostileAdminInput : public test::AdminTest {
protected:
    void SetUp() override {
        test::AdminTest::SetUp();
        mrx::test::addDesk(db.db());  // desk 1, this workstation's, counter 41
        session.run.MAKNO = 41;
        // Desk 2 is a row that no save here may touch, alongside desk 1 and the new desk 7.
        run("INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (2,'Su Veznesi','B',845)");
    }
    // One value as another desk reads it, blanks and control characters kept.
    QString stored(const std::string& sql) {
        // A read-only transaction of its own sees only what was committed, as another desk would.
        // A missing row reads as "(no row)", never as an empty text.
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr, sql);
        const QString value = st.next() ? st.text(0) : QStringLiteral("(no row)");
        st.close();
        tr.commit();
        return value;
    }
};

// ------------------------------------------------------- general definitions

TEST_F(HostileAdminInput, NviFolderReachesTheSettingsAsTyped) {
    TFRMGENTAN screen(session);
    typeEach(messages, "EDNYOL", [&](const QString& v) {
        screen.prepare();
        auto* edit = test::child<QLineEdit>(screen, "EDNYOL");
        edit->setText(v);
        // The box's text, not v, is the expectation, since the box may not hold every value
        // exactly as given.
        const QString typed = edit->text();
        screen.BitBtn1Click();
        // writeClosingSettings writes the in-memory settings into the store. After sync, a fresh
        // QSettings reads the INI file back, so the value is checked after a full round trip.
        session::writeClosingSettings(session.store(), session.settings);
        session.store().sync();
        const QSettings reread(session.store().fileName(), QSettings::IniFormat);
        EXPECT_EQ(reread.value("NVIYOL").toString(), typed) << v.left(40).toStdString();
    });
}

// ---------------------------------------------------------- desk definitions

class HostileDesks : public HostileAdminInput {
protected:
    // Column indexes, used both in cells and in the grid.
    enum Column { kVezno, kVezne, kSeri, kMakno };

    // Types a new desk (7 "Yeni" "Z" 5) with `value` in `column` into the
    // empty row and presses F5; the screen is gone afterwards.
    void saveNewDesk(int column, const QString& value) {
        TFRMVEZTAN screen(session);
        screen.prepare();
        auto* grid = test::child<QTableWidget>(screen, "DBGrid1");
        QStringList cells{"7", "Yeni", "Z", "5"};
        cells[column] = value;
        // The last grid row is the empty one that a new desk is typed into.
        const int row = grid->rowCount() - 1;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            // The cell is made current before its text is set, as when a user moves into it and
            // types.
            grid->setCurrentCell(row, c);
            grid->item(row, c)->setText(cells[c]);
        }
        screen.BitBtn1Click();
        // The screen is destroyed at the end of this call, so its tag is kept in the fixture.
        tag = screen.tag();
    }
    void expectRefused(const char* message) {
        EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(tag, 0);
        // A count of 0 read through a separate transaction shows that desk 7 was not committed.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM VEZNE WHERE VEZNO=7"), "0");
    }

    // The tag stays -1 until a save runs, so a case that never reached the screen matches neither
    // a refusal (0) nor a save (1).
    int tag = -1;
};

TEST_F(HostileDesks, NumbersThatAreNoDeskNumberOrCounterAreRefused) {
    for (const Column column : {kVezno, kMakno}) {
        expectNothingWritten(db.db(), messages, column == kVezno ? "Vezne No" : "Makbuz No", [&](const QString& v) {
            SCOPED_TRACE(v.left(40).toStdString());
            saveNewDesk(column, v);
            // An empty counter is the one accepted value: it is stored as 0, and the row is
            // deleted again so that the nothing-written check holds.
            if (column == kMakno && v.isEmpty()) {  // an empty counter starts at 0
                EXPECT_EQ(tag, 1);
                EXPECT_EQ(stored("SELECT MAKNO FROM VEZNE WHERE VEZNO=7"), "0");
                run("DELETE FROM VEZNE WHERE VEZNO=7");
                return;
            }
            // Every other value in either column is refused with kBadDeskRow.
            expectRefused(kBadDeskRow);
        });
    }
}

TEST_F(HostileDesks, TextsAreStoredExactlyOrRefused) {
    struct Text {
        Column column;
        const char* name;
        int width;
    };
    // 25 and 4 are the widths the test holds the desk name and the series to.
    for (const Text& text : {Text{kVezne, "VEZNE", 25}, Text{kSeri, "SERI", 4}}) {
        // Each desk stored is removed again: nothing else may change.
        expectNothingWritten(db.db(), messages, text.name, [&](const QString& v) {
            SCOPED_TRACE(std::string(text.name) + " <- " + v.left(40).toStdString());
            saveNewDesk(text.column, v);
            // The code page is checked first, so a text with foreign letters gets kForeignLetters
            // even when it is also too long.
            if (!inCodePage(v)) return expectRefused(kForeignLetters);
            // size() counts QString units, and a text longer than the width must be refused with
            // kDeskTextTooLong.
            if (v.size() > text.width) return expectRefused(kDeskTextTooLong);
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
            EXPECT_EQ(tag, 1);
            // Exact equality means blanks, quotes and control characters are stored as typed,
            // neither trimmed nor escaped.
            EXPECT_EQ(stored("SELECT " + std::string(text.name) + " FROM VEZNE WHERE VEZNO=7"), v);
            run("DELETE FROM VEZNE WHERE VEZNO=7");
        });
    }
}

// ------------------------------------------------------------- receipt layout

TEST_F(HostileAdminInput, LayoutTextsAreStoredExactlyOrRefused) {
    TFRMFORMTAN screen(session);
    for (const char* column : {"ACK1", "ACK2", "ACK3", "ACK4", "ACK5", "YAZSEK"}) {
        typeEach(messages, column, [&](const QString& v) {
            SCOPED_TRACE(std::string(column) + " <- " + v.left(40).toStdString());
            const std::string sql = std::string("SELECT ") + column + " FROM FORMTAN";
            const QString before = stored(sql);
            screen.prepare();
            auto* edit = test::child<QLineEdit>(screen, column);
            edit->setText(v);  // the box holds what the column holds
            // Here too the box's text is expected, since a line edit may not hold v unchanged.
            const QString typed = edit->text();
            screen.BitBtn1Click();
            if (!inCodePage(typed)) {
                EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kForeignLetters)});
                EXPECT_EQ(screen.tag(), 0);
                EXPECT_EQ(stored(sql), before);
                return;
            }
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
            EXPECT_EQ(screen.tag(), 1);
            EXPECT_EQ(stored(sql), typed);
        });
    }
    // After every save across all six columns, FORMTAN still has one row: saving again updates
    // that row instead of adding one.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM FORMTAN"), "1");
}

TEST_F(HostileAdminInput, LayoutPositionsStayWithinTheirColumn) {
    TFRMFORMTAN screen(session);
    typeEach(messages, "ABNNO1", [&](const QString& v) {
        SCOPED_TRACE(v.left(40).toStdString());
        screen.prepare();
        auto* spin = test::child<QSpinBox>(screen, "ABNNO1");
        // The spin box's own line edit takes the typed text; ASSERT_NE returns only from this
        // lambda if no line edit is found.
        auto* edit = spin->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        test::typeInto(edit, v);
        // interpretText turns the typed text into the spin box's value, which is the value
        // BitBtn1Click stores.
        spin->interpretText();
        screen.BitBtn1Click();
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(screen.tag(), 1);
        // Whatever is typed, the save succeeds and the stored number equals the spin box's value,
        // which is never below 0.
        EXPECT_EQ(stored("SELECT ABNNO1 FROM FORMTAN"), QString::number(spin->value()));
        EXPECT_GE(spin->value(), 0);
    });
}

// --------------------------------------------------------------- account list

TEST_F(HostileAdminInput, AccountSearchStaysAndChoosesOnlyAListedAccount) {
    // Two accounts of TUR 6. The list is expected to stay on row 1, which Return chooses as
    // account 07.
    run("INSERT INTO HESKOD (TUR,YHKOD,YHADI,ITUR) VALUES ('6','02','İÇME SUYU','2')");
    run("INSERT INTO HESKOD (TUR,YHKOD,YHADI,ITUR) VALUES ('6','07','ISITMA','2')");
    TFRMHESLST screen(session);
    auto* grid = test::child<QTableWidget>(screen, "DBGrid1");
    expectNothingWritten(db.db(), messages, "Ara", [&](const QString& v) {
        screen.prepare();
        auto* edit = test::child<QLineEdit>(screen, "Edit1");
        test::typeInto(edit, v);
        // No name starts with any of the values: the list stays on its last row.
        EXPECT_EQ(grid->currentRow(), 1) << v.left(40).toStdString();
        // Return chooses the current row and closes with tag 1; no value may open a message.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(screen.tag(), 1);
        EXPECT_EQ(screen.chosen().YHKOD, "07");
        EXPECT_TRUE(messages.shown().isEmpty());
    });
}

}  // namespace
}  // namespace mrx::admin
