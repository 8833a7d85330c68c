/*
 * Reads either the chosen ranges of a work number or the lines of a voucher, and turns them into
 * receipt body lines. Both reads go through readRanges into ChosenRange rows. fold merges
 * consecutive rows with the same BKOD into one TypeGroup, and groupedBody cuts each group's joined
 * ranges into lines of kRangeLineWidth characters. chosenBody chooses between that grouped form
 * and one line per range.
 */
#include "tickets/ticket_body.h"

#include <map>

namespace mrx::tickets {

namespace {

// Rows of HARNO, THKNO, BKOD, ACIK, TUTAR, BASNO, SONNO.
std::vector<ChosenRange> readRanges(data::Statement& st) {
    std::vector<ChosenRange> rows;
    while (st.next()) {
        rows.push_back({st.integer("HARNO"), st.integer("THKNO"), st.text("BASNO"), st.text("SONNO"),
                        st.text("BKOD").trimmed(), st.text("ACIK").trimmed(), st.money("TUTAR")});
    }
    return rows;
}

// Ranges ordered by type and first ticket folded into one group per type.
std::vector<TypeGroup> fold(const std::vector<ChosenRange>& ranges) {
    std::vector<TypeGroup> groups;
    // fold only compares each row with the previous row's type, so the input must be ordered by
    // BKOD. Rows of one type separated by another type would make two groups. Each group takes its
    // name from its first row's ACIK.
    const QString* current = nullptr;
    for (const ChosenRange& r : ranges) {
        if (!current || r.BKOD != *current) {
            groups.push_back({r.ACIK, Money(), QString()});
            current = &r.BKOD;
        }
        TypeGroup& g = groups.back();
        g.TUTAR += r.TUTAR;
        // For example, ranges 001-050 and 051-100 of one type give "(001-050)(051-100)", and the
        // group's TUTAR is the sum of both rows.
        g.ranges += '(' + r.BASNO + '-' + r.SONNO + ')';
    }
    return groups;
}

}  // namespace

const char* const kChosenRanges =
    "SELECT G.HARNO,G.THKNO,G.BKOD,B.ACIK,G.TUTAR,G.BASNO,G.SONNO FROM BGECTHS G"
    " LEFT JOIN BILET B ON(B.BKOD=G.BKOD) WHERE G.KAYNO=:KN AND G.SEC='X' ORDER BY G.BKOD,G.BASNO";

std::vector<ChosenRange> chosenRanges(data::Statement& st, int KAYNO) {
    // The statement is bound and executed again on every call, so a statement kept prepared can be
    // read for another work number.
    st.bind("KN", KAYNO).execute();
    return readRanges(st);
}

std::vector<ChosenRange> chosenRanges(data::Transaction& tr, int KAYNO) {
    data::Statement st(tr, kChosenRanges);
    return chosenRanges(st, KAYNO);
}

std::vector<BodyLine> chosenBody(const std::vector<ChosenRange>& chosen, bool grouped) {
    if (grouped) return groupedBody(fold(chosen));
    std::vector<BodyLine> lines;
    for (const ChosenRange& r : chosen) {
        // An ungrouped line reads "BASNO/SONNO ACIK" and carries that range's own amount, so each
        // range gets one amount line.
        lines.push_back({r.BASNO + '/' + r.SONNO + ' ' + r.ACIK, r.TUTAR});
    }
    return lines;
}

std::vector<TypeGroup> voucherGroups(data::Transaction& tr, int THSFISNO) {
    // The voucher's own lines only: another voucher may share its receipt number.
    data::Statement st(tr,
                       "SELECT T.ILGNO HARNO,T.THKFISNO THKNO,BT.BKOD,B.ACIK,T.TUTAR,BT.BASNO,BT.SONNO FROM THKTHS T"
                       " LEFT JOIN BLTTHK BT ON(BT.HARNO=T.ILGNO) LEFT JOIN BILET B ON(B.BKOD=BT.BKOD)"
                       " WHERE T.TUR='8' AND T.THSFISNO=:TN ORDER BY BT.BKOD,BT.BASNO");
    st.bind("TN", THSFISNO);
    return fold(readRanges(st));
}

std::vector<BodyLine> groupedBody(const std::vector<TypeGroup>& groups) {
    std::vector<BodyLine> lines;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TypeGroup& g = groups[i];
        lines.push_back({g.ACIK, g.TUTAR});
        // A 130-character ranges string gives range lines of 60, 60 and 10 characters, none with
        // an amount. An empty ranges string adds no range line.
        for (int at = 0; at < g.ranges.size(); at += kRangeLineWidth) {
            lines.push_back({g.ranges.mid(at, kRangeLineWidth), std::nullopt});
        }
        // The blank separator goes only between groups, so a single group produces no trailing
        // empty line.
        if (i + 1 < groups.size()) lines.push_back({QString(), std::nullopt});
    }
    return lines;
}

}  // namespace mrx::tickets
