/*
 * Turns the rows a piece of desk work leaves in the database into text lines, so that a fast run
 * and a reference run can be compared line by line. dumpRows reads a table's fields from the
 * system table and builds a select that casts each one to text. deskWrites gathers those lines for
 * the debt load and for two recordings, and differences pairs the two lists index by index.
 */
#include "reference_check.h"

#include "session/session.h"
#include "bench_actions.h"
#include "data/database.h"
#include "support/rows_text.h"

namespace mrx::bench {

namespace {

// Every row of `table` chosen by `where` (its one parameter :NO), each
// column as the database writes it in text, in the order given.
void dumpRows(data::Transaction& tr, const std::string& table, const std::string& where, int no,
              const std::string& order, QStringList& out) {
    // Field names come in field position order, so every text row lists its columns in the table's
    // own order in both databases.
    data::Statement columns(tr, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:T"
                                " ORDER BY RDB$FIELD_POSITION");
    columns.bind("T", QString::fromStdString(table)).execute();
    std::string select;
    while (columns.next()) {
        // Each column is cast to VARCHAR(200) so that every type comes back as text, and only the
        // first column has no leading comma: fields A and B give "CAST(A AS VARCHAR(200)),CAST(B
        // AS VARCHAR(200))".
        select += (select.empty() ? "" : ",") + std::string("CAST(") + columns.text(0).toStdString() +
                  " AS VARCHAR(200))";
    }
    // Table, condition and order are pasted into the SQL text and only :NO is bound; the ORDER BY
    // fixes the row order so both lists line up.
    data::Statement rows(tr, "SELECT " + select + " FROM " + table + " WHERE " + where + " ORDER BY " + order);
    rows.bind("NO", no).execute();
    for (const QString& row : test::rowsAsText(rows)) out << QString::fromStdString(table) + '|' + row;
}

// What a recording wrote: its TAHSIL rows and the accrual lines it stamped.
void dumpRecording(session::Session& session, int thsfisno, QStringList& out) {
    data::Transaction& tr = session.IBTransaction1();
    dumpRows(tr, "TAHSIL", "THSFISNO=:NO", thsfisno, "TUR,MUKNO", out);
    dumpRows(tr, "THKTHS", "THSFISNO=:NO", thsfisno, "TUR,THKFISNO,HARNO", out);
}

}  // namespace

QStringList deskWrites(session::Session& session, int heavy) {
    QStringList out;
    {
        const std::unique_ptr<desk::CollectionWork> work = openScreen(session, heavy);
        dumpRows(session.IBTransaction1(), "GECTHK", "USRNO=:NO", work->GECNO(), "KAYNO,HARNO", out);
        // Rolls back what the load wrote while keeping the transaction open, so the recordings
        // below start without it.
        session.IBTransaction1().rollbackRetaining();
    }
    // Full recording first, then partial, in the same order on both databases, so equal writes
    // give equal lists.
    for (const bool partial : {false, true}) {
        PickedScreen screen;
        pick(session, heavy, 50, partial, screen);
        dumpRows(session.IBTransaction1(), "GECTHS", "USRNO=:NO", screen.input.GECNO, "KAYNO,HARNO", out);
        dumpRecording(session, record(session, screen).THSFISNO, out);
        closeScreen(session, screen);
    }
    return out;
}

QStringList differences(const QStringList& fast, const QStringList& reference) {
    QStringList found;
    for (qsizetype i = 0; i < std::max(fast.size(), reference.size()); ++i) {
        const QString a = i < fast.size() ? fast[i] : QStringLiteral("<none>");
        const QString b = i < reference.size() ? reference[i] : QStringLiteral("<none>");
        if (a != b) found << QStringLiteral("fast:      %1\nreference: %2").arg(a, b);
    }
    return found;
}

}  // namespace mrx::bench
