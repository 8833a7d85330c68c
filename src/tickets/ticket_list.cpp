// The ticket list: the payers, a payer's open ranges and past ticket
// collections with their totals, and the detail of one collection.

#include <QLatin1String>

#include <string>

#include "tickets/tickets.h"
#include "tickets/ticket_sql.h"

namespace mrx::tickets {

// Reads every registered payer ordered by MUKNO. The name and TCKNO are looked up in SICIL by a
// left join, so a payer without a SICIL row is still listed.
std::vector<Payer> readPayers(data::Transaction& tr) {
    data::Statement st(tr,
                       "SELECT S.ADI||' '||S.SOYADI ADSOY,S.TCKNO,B.TEKSICNO,B.MUKNO FROM BLTMUK B"
                       " LEFT JOIN SICIL S ON(S.TEKSICNO=B.TEKSICNO) ORDER BY B.MUKNO");
    std::vector<Payer> payers;
    while (st.next()) {
        payers.push_back({st.text("ADSOY").trimmed(), st.text("TCKNO").trimmed(), st.integer("TEKSICNO"),
                          st.integer("MUKNO")});
    }
    return payers;
}

namespace {

// Built once by appending the kRangeOpen condition after "AND ". Only MN is bound, and rows come
// newest date first, then by type and first ticket.
const std::string kOpenRanges = std::string("SELECT T.THKNO,T.MUKNO,T.HARNO,T.TARIH,T.TUTAR,B.ACIK,"
                                            "T.BASNO||'-'||T.SONNO BILETNO FROM BLTTHK T"
                                            " LEFT JOIN BILET B ON(B.BKOD=T.BKOD) WHERE T.MUKNO=:MN AND ") +
                                kRangeOpen + " ORDER BY T.TARIH DESC,T.BKOD,T.BASNO";

// The payer's ticket collections, newest first, each with the first ticket
// type of its lines (by name) and the first and last ticket of that type's
// ranges: "ACIK-first-last". The payer's numbers hide from the index of the
// lines by payer, so that the voucher's own index finds them.
constexpr const char* kCollections =
    "SELECT H.THSFISNO,H.MAKNO,H.BELGENO,H.ODTUR,H.TARIH,H.ACIK,H.TUTAR,H.THSTUR,H.VEZ,"
    "(SELECT FIRST 1 COALESCE(TRIM(B.ACIK),'')||'-'||COALESCE(MIN(BT.BASNO)||'-'||MAX(BT.SONNO),'')"
    " FROM THKTHS T LEFT JOIN BLTTHK BT ON(BT.HARNO=T.ILGNO) LEFT JOIN BILET B ON(B.BKOD=BT.BKOD)"
    " WHERE T.THSFISNO=H.THSFISNO AND T.TUR='8' AND T.TEKSICNO+0=H.TEKSICNO AND T.MUKNO+0=H.MUKNO"
    " AND T.THSFISNO<>0 GROUP BY B.ACIK ORDER BY B.ACIK) FIRSTTYPE"
    " FROM TAHSIL H WHERE H.TUR='8' AND H.TEKSICNO=:TSNO AND H.MUKNO=:MN ORDER BY H.TARIH DESC,H.THSFISNO DESC";

// Binds MUKNO and executes on tr at each call, so one prepared statement can be read for payer
// after payer. BILETNO reads as "BASNO-SONNO".
std::vector<OpenRange> readRanges(data::Statement& st, data::Transaction& tr, int MUKNO) {
    st.bind("MN", MUKNO).execute(tr);
    std::vector<OpenRange> ranges;
    while (st.next()) {
        ranges.push_back({st.integer("THKNO"), st.integer("MUKNO"), st.integer("HARNO"), st.date("TARIH"),
                          st.money("TUTAR"), st.text("ACIK").trimmed(), st.text("BILETNO")});
    }
    return ranges;
}

// TEKSICNO and MUKNO are copied from the arguments rather than read from the row, because the
// query already filters on both.
std::vector<Collection> readCollections(data::Statement& st, data::Transaction& tr, int TEKSICNO, int MUKNO) {
    st.bind("TSNO", TEKSICNO).bind("MN", MUKNO).execute(tr);
    std::vector<Collection> list;
    while (st.next()) {
        Collection c;
        c.THSFISNO = st.integer("THSFISNO");
        c.MAKNO = st.integer("MAKNO");
        c.BELGENO = st.integer("BELGENO");
        c.ODTUR = st.text("ODTUR").trimmed();
        c.TARIH = st.date("TARIH");
        c.ACIK = st.text("ACIK").trimmed();
        c.TUTAR = st.money("TUTAR");
        c.THSTUR = st.text("THSTUR").trimmed();
        c.VEZ = st.text("VEZ").trimmed();
        c.TEKSICNO = TEKSICNO;
        c.MUKNO = MUKNO;
        // A cancelled collection, whose THSTUR equals kCancelledKind, shows "İPTAL". Any other
        // shows FIRSTTYPE; for example, ACIK "X" with ranges 001-050 and 051-100 gives
        // "X-001-100", the lowest first ticket and highest last ticket of that type.
        c.description = c.THSTUR == kCancelledKind ? QStringLiteral("İPTAL") : st.text("FIRSTTYPE");
        list.push_back(std::move(c));
    }
    return list;
}

}  // namespace

std::vector<OpenRange> openRanges(data::Transaction& tr, int MUKNO) {
    data::Statement st(tr, kOpenRanges);
    return readRanges(st, tr, MUKNO);
}

// Reads the open ranges again on a new statement and sums their TUTAR, without keeping the rows.
Money openTotal(data::Transaction& tr, int MUKNO) { return sumOfTUTAR(openRanges(tr, MUKNO)); }

std::vector<Collection> collections(data::Transaction& tr, int TEKSICNO, int MUKNO) {
    data::Statement st(tr, kCollections);
    return readCollections(st, tr, TEKSICNO, MUKNO);
}

Money collectionTotal(data::Transaction& tr, int TEKSICNO, int MUKNO) {
    return sumOfTUTAR(collections(tr, TEKSICNO, MUKNO));
}

// Prepares both list statements once on tr. read then reuses them for each payer, and each reader
// binds and executes again.
TicketListQueries::TicketListQueries(data::Transaction& tr) : ranges_(tr, kOpenRanges), collections_(tr, kCollections) {}

// Ranges, collections and their totals come from the same reads, so each total matches exactly the
// rows returned with it.
PayerTickets TicketListQueries::read(data::Transaction& tr, int TEKSICNO, int MUKNO) {
    PayerTickets out;
    out.ranges = readRanges(ranges_, tr, MUKNO);
    out.openTotal = sumOfTUTAR(out.ranges);
    out.collections = readCollections(collections_, tr, TEKSICNO, MUKNO);
    out.collectionTotal = sumOfTUTAR(out.collections);
    return out;
}

// Reads the voucher's lines first, then its TAHSIL head, then the payer's name. That name lookup
// depends on the payer numbers that the first two steps settle.
VoucherDetail readDetail(data::Transaction& tr, int THSFISNO) {
    VoucherDetail d;
    d.THSFISNO = THSFISNO;
    data::Statement lines(tr,
                          "SELECT T.THSFISNO,T.MAKNO,B.ACIK,T.TUTAR,BT.BASNO||'-'||BT.SONNO BLTNO,T.ILGNO,"
                          "T.TEKSICNO,T.MUKNO FROM THKTHS T LEFT JOIN BLTTHK BT ON(BT.HARNO=T.ILGNO)"
                          " LEFT JOIN BILET B ON(B.BKOD=BT.BKOD) WHERE T.TUR='8' AND T.THSFISNO=:TN"
                          " ORDER BY BT.BKOD,BT.BASNO");
    lines.bind("TN", THSFISNO);
    while (lines.next()) {
        d.ranges.push_back({lines.integer("THSFISNO"), lines.integer("MAKNO"), lines.integer("ILGNO"),
                            lines.integer("TEKSICNO"), lines.integer("MUKNO"), lines.text("ACIK").trimmed(),
                            lines.money("TUTAR"), lines.text("BLTNO")});
    }
    data::Statement head(tr,
                         "SELECT T.TARIH,U.ACIK,T.TUTAR,T.MAKNO,T.TEKSICNO,T.MUKNO FROM TAHSIL T"
                         " LEFT JOIN USERS U ON(U.HNO=T.USRNO) WHERE T.THSFISNO=:TT AND T.TUR='8'");
    head.bind("TT", THSFISNO);
    // If no TAHSIL row of TUR '8' has this THSFISNO, the date, collector, amount and numbers keep
    // the values they had before.
    if (head.next()) {
        d.TARIH = head.date("TARIH");
        d.Tahsildar = head.text("ACIK").trimmed();
        d.TUTAR = head.money("TUTAR");
        d.MAKNO = head.integer("MAKNO");
        d.TEKSICNO = head.integer("TEKSICNO");
        d.MUKNO = head.integer("MUKNO");
    }
    // When lines exist, the first line's payer numbers replace the head's, so the name below is
    // looked up for the lines' TEKSICNO.
    if (!d.ranges.empty()) {
        d.TEKSICNO = d.ranges.front().TEKSICNO;
        d.MUKNO = d.ranges.front().MUKNO;
    }
    data::Statement name(tr, "SELECT ADI||' '||SOYADI ADSOY FROM SICIL WHERE TEKSICNO=:MK");
    name.bind("MK", d.TEKSICNO);
    // When SICIL has no row for that TEKSICNO, ADSOY keeps the value it had before.
    if (name.next()) d.ADSOY = name.text("ADSOY").trimmed();
    return d;
}

}  // namespace mrx::tickets
