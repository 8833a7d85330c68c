#include "ticket_bench.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "data/database.h"
#include "data/generators.h"
#include "data/statement.h"
#include "session/session.h"
#include "tickets/tickets.h"

namespace mrx::bench {

namespace {

struct Busy {
    int MUKNO = 0, TEKSICNO = 0;
};

// The payer with the most ranges among those with enough open ones.
Busy busiestPayer(data::Transaction& tr) {
    data::Statement st(tr, "SELECT FIRST 1 B.MUKNO,B.TEKSICNO FROM BLTMUK B JOIN BLTTHK T ON T.MUKNO=B.MUKNO "
                           "GROUP BY B.MUKNO,B.TEKSICNO HAVING SUM(CASE WHEN T.THSNO IS NULL OR T.THSNO=0 "
                           "THEN 1 ELSE 0 END)>=:N ORDER BY COUNT(*) DESC");
    st.bind("N", kTicketRanges).execute();
    if (!st.next()) return {};
    return {st.integer(0), st.integer(1)};
}

void drain(data::Transaction& tr, const std::string& sql, const Busy& p) {
    data::Statement st(tr, sql);
    if (sql.find(":MN") != std::string::npos) st.bind("MN", p.MUKNO);
    if (sql.find(":TSNO") != std::string::npos) st.bind("TSNO", p.TEKSICNO);
    st.execute();
    while (st.next()) {
    }
}

// The list's rows read straight: open ranges and their sum, collections with
// the first type and range span of each, and their sum.
void rawList(data::Database& raw, const Busy& p) {
    data::Transaction tr(raw, {.readOnly = true});
    const std::string open = " FROM BLTTHK T WHERE T.MUKNO=:MN AND NOT EXISTS (SELECT 1 FROM THKTHS H WHERE "
                             "H.TUR='8' AND H.ILGNO=T.HARNO AND H.THSFISNO<>0)";
    drain(tr, "SELECT T.THKNO,T.MUKNO,T.TARIH,T.TUTAR,B.ACIK,T.BASNO||'-'||T.SONNO FROM BLTTHK T LEFT JOIN BILET B "
              "ON B.BKOD=T.BKOD WHERE T.MUKNO=:MN AND NOT EXISTS (SELECT 1 FROM THKTHS H WHERE H.TUR='8' AND "
              "H.ILGNO=T.HARNO AND H.THSFISNO<>0) ORDER BY T.TARIH DESC",
          p);
    drain(tr, "SELECT SUM(T.TUTAR)" + open, p);
    drain(tr, "SELECT H.THSFISNO,H.MAKNO,H.TARIH,H.TUTAR,H.THSTUR,(SELECT FIRST 1 B.ACIK||'-'||MIN(BT.BASNO)||'-'||"
              "MAX(BT.SONNO) FROM THKTHS T LEFT JOIN BLTTHK BT ON BT.HARNO=T.ILGNO LEFT JOIN BILET B ON "
              "B.BKOD=BT.BKOD WHERE T.TUR='8' AND T.THSFISNO=H.THSFISNO GROUP BY B.ACIK) FROM TAHSIL H WHERE "
              "H.TUR='8' AND H.TEKSICNO=:TSNO AND H.MUKNO=:MN ORDER BY H.TARIH DESC",
          p);
    drain(tr, "SELECT SUM(TUTAR) FROM TAHSIL WHERE TUR='8' AND TEKSICNO=:TSNO AND MUKNO=:MN", p);
    tr.commit();
}

struct OpenRow {
    int HARNO = 0, THKNO = 0;
    double TUTAR = 0;
};

// The first kTicketRanges open ranges of the payer.
std::vector<OpenRow> firstOpen(data::Transaction& tr, const Busy& p) {
    data::Statement st(tr, "SELECT FIRST " + std::to_string(kTicketRanges) +
                               " T.HARNO,T.THKNO,T.TUTAR FROM BLTTHK T WHERE T.MUKNO=:MN AND NOT EXISTS (SELECT 1 "
                               "FROM THKTHS H WHERE H.TUR='8' AND H.ILGNO=T.HARNO AND H.THSFISNO<>0) "
                               "ORDER BY T.BKOD,T.BASNO");
    st.bind("MN", p.MUKNO).execute();
    std::vector<OpenRow> rows;
    while (st.next()) rows.push_back({st.integer(0), st.integer(1), st.real(2)});
    return rows;
}

// A voucher's rows taken back: lines, the voucher, the ranges' stamp.
void takeBack(data::Database& db, int thsfisno) {
    data::Transaction tr(db);
    for (const char* sql : {"UPDATE BLTTHK SET THSNO=0 WHERE THSNO=:TN",
                            "DELETE FROM THKTHS WHERE TUR='8' AND THSFISNO=:TN",
                            "DELETE FROM TAHSIL WHERE TUR='8' AND THSFISNO=:TN"})
        data::Statement(tr, sql).bind("TN", thsfisno).execute();
    tr.commit();
}

// The same rows written straight: the voucher, a line per range and the
// range stamped while still open (one row each), in one transaction.
int rawRecording(data::Database& raw, const Busy& p) {
    data::Transaction tr(raw);
    const std::vector<OpenRow> rows = firstOpen(tr, p);
    const int thsfisno = static_cast<int>(data::nextId(tr, data::Generator::THSFISNO));
    data::Statement stamp(tr, "UPDATE BLTTHK SET THSNO=:TN WHERE HARNO=:HN AND (THSNO IS NULL OR THSNO=0)");
    data::Statement line(tr, "INSERT INTO THKTHS(THSFISNO,TEKSICNO,TUTAR,TUR,YHKOD,KDV,GEC,THKFISNO,YIL,DONEM,MAKNO,"
                             "MUKNO,ILGNO,HARNO) VALUES(:TN,:TS,:TU,'8','93',0,0,:TH,'2026',1,1,:MN,:HN,"
                             "GEN_ID(GEN_HARNO,1))");
    double total = 0;
    for (const OpenRow& r : rows) {
        if (stamp.bind("TN", thsfisno).bind("HN", r.HARNO).execute() != 1) throw std::runtime_error("range taken");
        line.bind("TN", thsfisno).bind("TS", p.TEKSICNO).bind("TU", r.TUTAR).bind("TH", r.THKNO)
            .bind("MN", p.MUKNO).bind("HN", r.HARNO).execute();
        total += r.TUTAR;
    }
    data::Statement(tr, "INSERT INTO TAHSIL(THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ)"
                        " VALUES(:TN,:TS,:TU,'N','8','N',:MN,1,1,CURRENT_DATE,'Bilet Tahsilatı','E')")
        .bind("TN", thsfisno).bind("TS", p.TEKSICNO).bind("TU", total).bind("MN", p.MUKNO)
        .execute();
    tr.commit();
    return thsfisno;
}

}  // namespace

std::vector<Action> ticketActions(session::Session& session, data::Database& raw) {
    const Busy p = busiestPayer(session.IBTransaction1());
    if (p.MUKNO == 0) return {};
    std::vector<Action> actions;
    actions.push_back({QStringLiteral("Ticket list of the busiest payer refreshed (open ranges, collections, totals)"),
                       [&session, p] {
                           data::Transaction& tr = session.IBTransaction1();
                           (void)tickets::openRanges(tr, p.MUKNO);
                           (void)tickets::openTotal(tr, p.MUKNO);
                           (void)tickets::collections(tr, p.TEKSICNO, p.MUKNO);
                           (void)tickets::collectionTotal(tr, p.TEKSICNO, p.MUKNO);
                       },
                       [&raw, p] { rawList(raw, p); },
                       {},
                       {},
                       1.5});

    // The collection screen with eight ranges chosen; the recording timed,
    // its rows taken back afterwards.
    auto work = std::make_shared<std::unique_ptr<tickets::CollectionWork>>();
    auto recorded = std::make_shared<int>(0);
    auto rawVoucher = std::make_shared<int>(0);
    actions.push_back({QStringLiteral("Ticket collection of %1 ranges recorded").arg(kTicketRanges),
                       [work, recorded] {
                           const tickets::RecordResult r = (*work)->save({{}, {}, false, {}});
                           if (!r.done) throw std::runtime_error("ticket recording: " + r.message.toStdString());
                           *recorded = r.THSFISNO;
                       },
                       [&raw, p, rawVoucher] { *rawVoucher = rawRecording(raw, p); },
                       [&raw, rawVoucher] { takeBack(raw, *rawVoucher); },
                       [&session, p, work] {
                           *work = std::make_unique<tickets::CollectionWork>(session, p.TEKSICNO, p.MUKNO);
                           int chosen = 0;
                           for (const tickets::WorkRow& r : (*work)->rows()) {
                               if (chosen++ == kTicketRanges) break;
                               (*work)->toggle(r.BKOD, r.BASNO);
                           }
                       },
                       1.5,
                       [&session, work, recorded] {
                           (*work)->close();
                           work->reset();
                           takeBack(session.IBDATABASE(), *recorded);
                       }});
    return actions;
}

}  // namespace mrx::bench
