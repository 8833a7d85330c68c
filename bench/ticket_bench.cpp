#include "ticket_bench.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/clock.h"
#include "data/database.h"
#include "data/generators.h"
#include "session/session.h"
#include "tickets/ticket_sql.h"
#include "tickets/tickets.h"

namespace mrx::bench {

namespace {

struct Payer {
    int TEKSICNO = 0, MUKNO = 0;
    int open = 0, collections = 0;
};

// The payer holding the most ranges, with its open ranges and collections.
Payer busiestPayer(data::Transaction& tr) {
    data::Statement st(tr, std::string("SELECT FIRST 1 B.TEKSICNO,B.MUKNO,(SELECT COUNT(*) FROM BLTTHK T WHERE "
                                       "T.MUKNO=B.MUKNO AND ") +
                               tickets::kRangeOpen +
                               ") N,(SELECT COUNT(*) FROM TAHSIL H WHERE H.TUR='8' AND H.TEKSICNO=B.TEKSICNO AND "
                               "H.MUKNO=B.MUKNO) C FROM BLTMUK B ORDER BY (SELECT COUNT(*) FROM BLTTHK T WHERE "
                               "T.MUKNO=B.MUKNO) DESC,B.MUKNO");
    if (!st.next()) throw std::runtime_error("no ticket payers in this work year");
    return {st.integer("TEKSICNO"), st.integer("MUKNO"), st.integer("N"), st.integer("C")};
}

void drain(data::Statement& st) {
    st.execute();
    while (st.next()) {
    }
}

// The list's rows as plainly as Firebird gives them: the open ranges with
// their type names, the collections, and the first type and ranges of each
// collection; the totals are the sums of the rows read.
void rawRefresh(data::Transaction& tr, const Payer& p) {
    data::Statement open(tr, std::string("SELECT T.THKNO,T.MUKNO,T.HARNO,T.TARIH,T.TUTAR,B.ACIK,T.BASNO,T.SONNO "
                                         "FROM BLTTHK T LEFT JOIN BILET B ON(B.BKOD=T.BKOD) WHERE T.MUKNO=:M AND ") +
                                 tickets::kRangeOpen);
    open.bind("M", p.MUKNO);
    drain(open);
    data::Statement paid(tr, "SELECT THSFISNO,MAKNO,BELGENO,ODTUR,TARIH,ACIK,TUTAR,THSTUR,VEZ FROM TAHSIL"
                             " WHERE TUR='8' AND TEKSICNO=:T AND MUKNO=:M");
    paid.bind("T", p.TEKSICNO).bind("M", p.MUKNO);
    drain(paid);
    data::Statement types(tr, "SELECT T.THSFISNO,B.ACIK,MIN(BT.BASNO),MAX(BT.SONNO) FROM THKTHS T"
                              " LEFT JOIN BLTTHK BT ON(BT.HARNO=T.ILGNO) LEFT JOIN BILET B ON(B.BKOD=BT.BKOD)"
                              " WHERE T.TUR='8' AND T.TEKSICNO=:T AND T.MUKNO=:M AND T.THSFISNO<>0"
                              " GROUP BY T.THSFISNO,B.ACIK");
    types.bind("T", p.TEKSICNO).bind("M", p.MUKNO);
    drain(types);
}

// The same writes as one recording of kTicketRanges ranges, sent as one
// block: numbers drawn, the ranges stamped, a line each, the voucher; then
// the commit.
void recordAsOneBlock(data::Database& raw, const Payer& p) {
    // Numbers of our own only: the block goes as one text, its variables
    // keep their colons.
    const std::string m = std::to_string(p.MUKNO), r = std::to_string(p.TEKSICNO);
    const QDate today = programClock().today();
    data::Transaction tr(raw);
    data::executeImmediate(
        tr, "EXECUTE BLOCK AS DECLARE H INTEGER; DECLARE K INTEGER; DECLARE T DOUBLE PRECISION; "
            "DECLARE S DOUBLE PRECISION = 0; DECLARE F INTEGER; DECLARE N INTEGER; BEGIN "
            "F = GEN_ID(GEN_THSFISNO,1); N = GEN_ID(GEN_MAKNO,1); "
            "FOR SELECT FIRST " + std::to_string(kTicketRanges) + " T.HARNO,T.THKNO,T.TUTAR FROM BLTTHK T WHERE "
            "T.MUKNO=" + m + " AND " + tickets::kRangeOpen + " ORDER BY T.BKOD,T.BASNO INTO :H,:K,:T DO BEGIN "
            "UPDATE BLTTHK SET THSNO=:F WHERE HARNO=:H; "
            "INSERT INTO THKTHS(THSFISNO,TEKSICNO,TUTAR,TUR,YHKOD,KDV,GEC,THKFISNO,YIL,DONEM,MAKNO,MUKNO,ILGNO,HARNO)"
            " VALUES(:F," + r + ",:T,'8','93',0,0,:K,'" + std::to_string(today.year()) + "'," +
            std::to_string(today.month()) + ",:N," + m + ",:H,GEN_ID(GEN_HARNO,1)); S = S + T; END "
            "INSERT INTO TAHSIL(THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ) "
            "VALUES(:F," + r + ",:S,'N','8','N'," + m + ",1,:N,CURRENT_TIMESTAMP,'Bilet Tahsilati','E'); END");
    tr.commit();  // a commit belongs to the cost of a recording
}

// Takes back the payer's ticket collections of vouchers after `after`: the
// ranges open again (not timed).
void takeBack(data::Transaction& tr, const Payer& p, int after) {
    data::Statement stamps(tr, "UPDATE BLTTHK SET THSNO=0 WHERE MUKNO=:M AND THSNO>:F");
    (void)stamps.bind("M", p.MUKNO).bind("F", after).execute();
    for (const char* table : {"THKTHS", "TAHSIL"}) {
        data::Statement st(tr, std::string("DELETE FROM ") + table +
                                   " WHERE TUR='8' AND TEKSICNO=:T AND MUKNO=:M AND THSFISNO>:F");
        (void)st.bind("T", p.TEKSICNO).bind("M", p.MUKNO).bind("F", after).execute();
    }
}

// The collection screen opened on the payer with its first kTicketRanges
// rows chosen, its work rows committed as the screen's first commit would.
struct Screen {
    std::unique_ptr<tickets::CollectionWork> work;
};

void chooseRanges(session::Session& session, const Payer& p, Screen& screen) {
    screen.work = std::make_unique<tickets::CollectionWork>(session, p.TEKSICNO, p.MUKNO);
    const std::vector<tickets::WorkRow> rows = screen.work->rows();
    if (rows.size() < static_cast<std::size_t>(kTicketRanges)) throw std::runtime_error("too few open ticket ranges");
    for (int i = 0; i < kTicketRanges; ++i) {
        screen.work->toggle(rows[static_cast<std::size_t>(i)].BKOD, rows[static_cast<std::size_t>(i)].BASNO);
    }
    session.IBTransaction1().commitRetaining();
}

}  // namespace

std::vector<Action> ticketActions(session::Session& session, data::Database& raw) {
    const Payer payer = busiestPayer(session.IBTransaction1());
    if (payer.open < kTicketRanges) {
        throw std::runtime_error("the busiest ticket payer has " + std::to_string(payer.open) + " open ranges");
    }
    const int after = static_cast<int>(data::currentId(session.IBTransaction1(), data::Generator::THSFISNO));
    std::vector<Action> actions;
    // The list screen prepares its reads on its first refresh (here the
    // untimed run) and keeps them while it is open.
    auto list = std::make_shared<std::optional<tickets::TicketListQueries>>();
    actions.push_back(
        {QStringLiteral("Ticket list of the busiest payer refreshed, %1 open ranges, %2 collections")
             .arg(payer.open)
             .arg(payer.collections),
         [&session, payer, list] {
             data::Transaction& tr = session.IBTransaction1();
             if (!*list) list->emplace(tr);
             (void)(*list)->read(tr, payer.TEKSICNO, payer.MUKNO);
         },
         [&raw, payer] {
             data::Transaction tr(raw, {.readOnly = true});
             rawRefresh(tr, payer);
         },
         {},
         {},
         1.5});
    // Ungrouped, eight ranges are eight receipt lines whatever their types.
    auto screen = std::make_shared<Screen>();
    actions.push_back(
        {QStringLiteral("Recording of %1 open ticket ranges").arg(kTicketRanges),
         [screen] {
             const tickets::RecordResult r = screen->work->save({.MAKNO = {}, .TARIH = {}, .grouped = false, .YET = {}});
             if (!r.done) throw std::runtime_error("ticket recording refused: " + r.message.toStdString());
         },
         [&raw, payer] { recordAsOneBlock(raw, payer); },
         [&raw, payer, after] {
             data::Transaction tr(raw);
             takeBack(tr, payer, after);
             tr.commit();
         },
         [&session, payer, screen] { chooseRanges(session, payer, *screen); },
         1.5,
         [&session, payer, after, screen] {
             screen->work->close();
             screen->work.reset();
             takeBack(session.IBTransaction1(), payer, after);
             session.IBTransaction1().commitRetaining();
         }});
    return actions;
}

}  // namespace mrx::bench
