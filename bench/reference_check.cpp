#include "reference_check.h"

#include "app/session.h"
#include "bench_actions.h"
#include "common/clock.h"
#include "data/database.h"

namespace mrx::bench {

namespace {

// Every row of `table` chosen by `where` (its one parameter :NO), each
// column as the database writes it in text, in the order given.
void dumpRows(data::Transaction& tr, const std::string& table, const std::string& where, int no,
              const std::string& order, QStringList& out) {
    data::Statement columns(tr, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:T"
                                " ORDER BY RDB$FIELD_POSITION");
    columns.bind("T", QString::fromStdString(table)).execute();
    std::string select;
    while (columns.next()) {
        select += (select.empty() ? "" : ",") + std::string("CAST(") + columns.text(0).toStdString() +
                  " AS VARCHAR(200))";
    }
    data::Statement rows(tr, "SELECT " + select + " FROM " + table + " WHERE " + where + " ORDER BY " + order);
    rows.bind("NO", no).execute();
    while (rows.next()) {
        QString line = QString::fromStdString(table);
        for (int c = 0; c < rows.columnCount(); ++c) line += '|' + (rows.isNull(c) ? QStringLiteral("<null>") : rows.text(c));
        out << line;
    }
}

// What a recording wrote: its TAHSIL rows and the accrual lines it stamped.
void dumpRecording(app::Session& session, int thsfisno, QStringList& out) {
    data::Transaction& tr = session.IBTransaction1();
    dumpRows(tr, "TAHSIL", "THSFISNO=:NO", thsfisno, "TUR,MUKNO", out);
    dumpRows(tr, "THKTHS", "THSFISNO=:NO", thsfisno, "TUR,THKFISNO,HARNO", out);
}

}  // namespace

QStringList deskWrites(app::Session& session, int heavy) {
    QStringList out;
    {
        const desk::CollectionWork work(session, {.THSTEKSICNO = heavy, .THSMUKNO = 0, .TEKMUK = false,
                                                  .THSADRES = {}, .THSFISNO = 0, .THSTARIH = programClock().today()},
                                        DateTime::of(programClock().now()));
        if (!work.load().error.isEmpty()) throw std::runtime_error("load: " + work.load().error.toStdString());
        dumpRows(session.IBTransaction1(), "GECTHK", "USRNO=:NO", work.GECNO(), "KAYNO,HARNO", out);
        session.IBTransaction1().rollbackRetaining();
    }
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
