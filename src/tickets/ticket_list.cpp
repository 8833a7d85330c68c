// The ticket list: the payers, a payer's open ranges and past ticket
// collections with their totals, and the detail of one collection.

#include <QLatin1String>

#include <map>

#include "tickets/tickets.h"
#include "tickets/ticket_sql.h"

namespace mrx::tickets {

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

std::vector<OpenRange> openRanges(data::Transaction& tr, int MUKNO) {
    data::Statement st(tr, std::string("SELECT T.THKNO,T.MUKNO,T.HARNO,T.TARIH,T.TUTAR,B.ACIK,"
                                       "T.BASNO||'-'||T.SONNO BILETNO FROM BLTTHK T"
                                       " LEFT JOIN BILET B ON(B.BKOD=T.BKOD) WHERE T.MUKNO=:MN AND ") +
                               kRangeOpen + " ORDER BY T.TARIH DESC,T.BKOD,T.BASNO");
    st.bind("MN", MUKNO);
    std::vector<OpenRange> ranges;
    while (st.next()) {
        ranges.push_back({st.integer("THKNO"), st.integer("MUKNO"), st.integer("HARNO"), st.date("TARIH"),
                          st.money("TUTAR"), st.text("ACIK").trimmed(), st.text("BILETNO")});
    }
    return ranges;
}

Money openTotal(data::Transaction& tr, int MUKNO) {
    data::Statement st(tr, std::string("SELECT SUM(T.TUTAR) TUT FROM BLTTHK T WHERE T.MUKNO=:MN AND ") + kRangeOpen);
    st.bind("MN", MUKNO).one();
    return st.money("TUT");
}

namespace {

// The first ticket type of each voucher of the payer with the first and
// last ticket of its ranges: "ACIK-first-last".
std::map<int, QString> firstTypes(data::Transaction& tr, int TEKSICNO, int MUKNO) {
    data::Statement st(tr,
                       "SELECT T.THSFISNO,B.ACIK,MIN(BT.BASNO)||'-'||MAX(BT.SONNO) BLTNO FROM THKTHS T"
                       " LEFT JOIN BLTTHK BT ON(BT.HARNO=T.ILGNO) LEFT JOIN BILET B ON(B.BKOD=BT.BKOD)"
                       " WHERE T.TUR='8' AND T.TEKSICNO=:TSNO AND T.MUKNO=:MN AND T.THSFISNO<>0"
                       " GROUP BY T.THSFISNO,B.ACIK ORDER BY T.THSFISNO,B.ACIK");
    st.bind("TSNO", TEKSICNO).bind("MN", MUKNO);
    std::map<int, QString> types;
    while (st.next()) {
        types.try_emplace(st.integer("THSFISNO"), st.text("ACIK").trimmed() + '-' + st.text("BLTNO"));
    }
    return types;
}

}  // namespace

std::vector<Collection> collections(data::Transaction& tr, int TEKSICNO, int MUKNO) {
    const std::map<int, QString> types = firstTypes(tr, TEKSICNO, MUKNO);
    data::Statement st(tr,
                       "SELECT THSFISNO,MAKNO,BELGENO,ODTUR,TARIH,ACIK,TUTAR,THSTUR,VEZ FROM TAHSIL"
                       " WHERE TUR='8' AND TEKSICNO=:TSNO AND MUKNO=:MN ORDER BY TARIH DESC,THSFISNO DESC");
    st.bind("TSNO", TEKSICNO).bind("MN", MUKNO);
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
        if (c.THSTUR == kCancelledKind) {
            c.description = QStringLiteral("İPTAL");
        } else if (const auto it = types.find(c.THSFISNO); it != types.end()) {
            c.description = it->second;
        }
        list.push_back(std::move(c));
    }
    return list;
}

Money collectionTotal(data::Transaction& tr, int TEKSICNO, int MUKNO) {
    data::Statement st(tr, "SELECT SUM(TUTAR) TUT FROM TAHSIL WHERE TUR='8' AND TEKSICNO=:TSNO AND MUKNO=:MN");
    st.bind("TSNO", TEKSICNO).bind("MN", MUKNO).one();
    return st.money("TUT");
}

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
    if (head.next()) {
        d.TARIH = head.date("TARIH");
        d.Tahsildar = head.text("ACIK").trimmed();
        d.TUTAR = head.money("TUTAR");
        d.MAKNO = head.integer("MAKNO");
        d.TEKSICNO = head.integer("TEKSICNO");
        d.MUKNO = head.integer("MUKNO");
    }
    if (!d.ranges.empty()) {
        d.TEKSICNO = d.ranges.front().TEKSICNO;
        d.MUKNO = d.ranges.front().MUKNO;
    }
    data::Statement name(tr, "SELECT ADI||' '||SOYADI ADSOY FROM SICIL WHERE TEKSICNO=:MK");
    name.bind("MK", d.TEKSICNO);
    if (name.next()) d.ADSOY = name.text("ADSOY").trimmed();
    return d;
}

}  // namespace mrx::tickets
