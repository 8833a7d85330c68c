#include "tickets/ticket_body.h"

#include <map>

namespace mrx::tickets {

std::vector<BodyLine> rangeBody(data::Transaction& tr, int KAYNO) {
    data::Statement st(tr,
                       "SELECT G.BASNO,G.SONNO,B.ACIK,G.TUTAR FROM BGECTHS G LEFT JOIN BILET B ON(B.BKOD=G.BKOD)"
                       " WHERE G.KAYNO=:KN AND G.SEC='X' ORDER BY G.BKOD,G.BASNO");
    st.bind("KN", KAYNO);
    std::vector<BodyLine> lines;
    while (st.next()) {
        lines.push_back({st.text("BASNO") + '/' + st.text("SONNO") + ' ' + st.text("ACIK").trimmed(),
                         st.money("TUTAR")});
    }
    return lines;
}

namespace {

// Rows of BKOD, ACIK, TUTAR, BASNO, SONNO ordered by type and first ticket,
// folded into one group per type.
std::vector<TypeGroup> fold(data::Statement& st) {
    std::vector<TypeGroup> groups;
    QString current;
    bool first = true;
    while (st.next()) {
        const QString bkod = st.text("BKOD").trimmed();
        if (first || bkod != current) {
            groups.push_back({st.text("ACIK").trimmed(), Money(), QString()});
            current = bkod;
            first = false;
        }
        TypeGroup& g = groups.back();
        g.TUTAR += st.money("TUTAR");
        g.ranges += '(' + st.text("BASNO") + '-' + st.text("SONNO") + ')';
    }
    return groups;
}

}  // namespace

std::vector<TypeGroup> workGroups(data::Transaction& tr, int KAYNO) {
    data::Statement st(tr,
                       "SELECT G.BKOD,B.ACIK,G.TUTAR,G.BASNO,G.SONNO FROM BGECTHS G LEFT JOIN BILET B ON(B.BKOD=G.BKOD)"
                       " WHERE G.KAYNO=:KN AND G.SEC='X' ORDER BY G.BKOD,G.BASNO");
    st.bind("KN", KAYNO);
    return fold(st);
}

std::vector<TypeGroup> voucherGroups(data::Transaction& tr, int THSFISNO) {
    // The voucher's own lines only: another voucher may share its receipt number.
    data::Statement st(tr,
                       "SELECT BT.BKOD,B.ACIK,T.TUTAR,BT.BASNO,BT.SONNO FROM THKTHS T"
                       " LEFT JOIN BLTTHK BT ON(BT.HARNO=T.ILGNO) LEFT JOIN BILET B ON(B.BKOD=BT.BKOD)"
                       " WHERE T.TUR='8' AND T.THSFISNO=:TN ORDER BY BT.BKOD,BT.BASNO");
    st.bind("TN", THSFISNO);
    return fold(st);
}

std::vector<BodyLine> groupedBody(const std::vector<TypeGroup>& groups) {
    std::vector<BodyLine> lines;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TypeGroup& g = groups[i];
        lines.push_back({g.ACIK, g.TUTAR});
        for (int at = 0; at < g.ranges.size(); at += kRangeLineWidth) {
            lines.push_back({g.ranges.mid(at, kRangeLineWidth), std::nullopt});
        }
        if (i + 1 < groups.size()) lines.push_back({QString(), std::nullopt});
    }
    return lines;
}

}  // namespace mrx::tickets
