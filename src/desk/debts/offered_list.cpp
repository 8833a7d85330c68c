/*
 * Builds the offered-list queries over GECTHK for one work number. conditions writes a WHERE
 * clause from the screen's filters and always excludes rows already copied to GECTHS. bindFilter
 * binds that clause under the same tests, so the two must change together. THKAC reads the rows in
 * the chosen order and marks overdue ones, and THKTOPLAM sums the same selection. voucherLines
 * lists a voucher's open THKTHS lines, and filterChoices fills the filter boxes from the loaded
 * rows.
 */
#include "desk/debts/offered_list.h"

#include <string>

namespace mrx::desk {

namespace {

// The backslash is escaped first so the escapes added after it are not doubled; "a_b%" becomes
// "a\_b\%".
QString escapedForLike(QString text) {
    text.replace('\\', QStringLiteral("\\\\"));
    text.replace('%', QStringLiteral("\\%"));
    text.replace('_', QStringLiteral("\\_"));
    return text;
}

// The width of GECTHK.YED, the extra text searched.
constexpr qsizetype kYedWidth = 50;

bool searchTooLong(const OfferedFilter& f) { return f.EDACK.size() > kYedWidth; }

// The conditions of the filter, in the order the screen binds them.
std::string conditions(const OfferedFilter& f) {
    // Rows already picked are left out of every offered query.
    std::string sql =
        " WHERE USRNO=:USR AND KAYNO NOT IN (SELECT KAYNO FROM GECTHS WHERE USRNO=:USR)";
    if (searchTooLong(f)) {
        sql += " AND 1=0";  // longer than the extra text itself: nothing can match
    } else if (!f.EDACK.isEmpty()) {
        // The patterns are wider than the column (markers, escapes): they go
        // in as texts of their own width.
        sql += " AND (";
        // P0 to P5 take the six patterns of searchPatterns, which are bound only when this branch
        // is written.
        for (int i = 0; i < 6; ++i) {
            sql += std::string(i > 0 ? " OR " : "") + "YED LIKE CAST(:P" + std::to_string(i) +
                   " AS VARCHAR(120)) ESCAPE '\\'";
        }
        sql += ")";
    }
    if (!f.YHKOD.isEmpty()) sql += " AND YHKOD=:YK";
    if (f.TUR > 0) sql += " AND TUR=:TT";
    // Any MUKNO that is set filters the rows, 0 included.
    if (f.MUKNO) sql += " AND MUKNO=:MN";
    if (!f.YIL.isEmpty()) sql += " AND YIL=:YL";
    if (f.DONEM > 0) sql += " AND DONEM=:DD";
    return sql;
}

void bindFilter(data::Statement& st, int gecno, const OfferedFilter& f) {
    st.bind("USR", gecno);
    if (!f.EDACK.isEmpty() && !searchTooLong(f)) {
        const std::array<QString, 6> patterns = searchPatterns(f.EDACK);
        constexpr const char* names[] = {"P0", "P1", "P2", "P3", "P4", "P5"};
        for (std::size_t i = 0; i < patterns.size(); ++i) st.bind(names[i], patterns[i]);
    }
    // Only the first two characters of the account code are bound.
    if (!f.YHKOD.isEmpty()) st.bind("YK", f.YHKOD.left(2));
    // The type is bound as its decimal text, so 3 becomes "3".
    if (f.TUR > 0) st.bind("TT", QString::number(f.TUR));
    if (f.MUKNO) st.bind("MN", *f.MUKNO);
    if (!f.YIL.isEmpty()) st.bind("YL", f.YIL);
    if (f.DONEM > 0) st.bind("DD", f.DONEM);
}

const char* orderBy(OfferedOrder order) {
    switch (order) {
        // Each order ends on KAYNO so that rows with equal keys keep a fixed order.
        case OfferedOrder::VadeT: return " ORDER BY VTAR,KAYNO";
        case OfferedOrder::YilDonem: return " ORDER BY YIL,DONEM,YHKOD,KAYNO";
        case OfferedOrder::PTuru: return " ORDER BY TUR,KAYNO";
        case OfferedOrder::Hesap: return " ORDER BY YHKOD,KAYNO";
    }
    // Only a value outside the four enumerators gets no ORDER BY.
    return "";
}

QStringList withAll(data::Statement& st, QString (*item)(const data::Statement&)) {
    // TÜMÜ heads the list even when there are no rows; empty item texts are dropped.
    QStringList items{QStringLiteral("TÜMÜ")};
    while (st.next()) {
        const QString text = item(st);
        if (!text.isEmpty()) items << text;
    }
    return items;
}

}  // namespace

// Example: "12" gives "%No:12%", "%Ada:12%", "%Par:12%", "%C:12%", "%S:12%" and, with the empty
// marker, "%12%".
std::array<QString, 6> searchPatterns(const QString& text) {
    const QString t = escapedForLike(text);
    std::array<QString, 6> patterns;
    const char* markers[] = {"No:", "Ada:", "Par:", "C:", "S:", ""};
    for (std::size_t i = 0; i < patterns.size(); ++i)
        patterns[i] = QStringLiteral("%") + QLatin1String(markers[i]) + t + QStringLiteral("%");
    return patterns;
}

std::vector<OfferedListRow> THKAC(data::Transaction& tr, int gecno, const OfferedFilter& filter, OfferedOrder order,
                                  DateTime now) {
    data::Statement st(tr, "SELECT KAYNO,THSDUR,TUR,YIL,YHKOD,ACIK,YED,MUKNO,DONEM,TAKNO,THKFISNO,TARIH,VTAR,TUTAR,KDV,GEC"
                           " FROM GECTHK" +
                               conditions(filter) + orderBy(order));
    bindFilter(st, gecno, filter);
    // A line row (THSDUR "A") is overdue when its due date lies before the clock moved back one
    // day. Whole vouchers and rows without a due date are never marked.
    const DateTime overdueBefore = now.addDays(-1);
    std::vector<OfferedListRow> rows;
    while (st.next()) {
        OfferedListRow r;
        r.KAYNO = st.integer("KAYNO");
        r.THSDUR = st.text("THSDUR");
        r.TUR = st.text("TUR");
        r.YIL = st.text("YIL");
        r.YHKOD = st.text("YHKOD");
        r.ACIK = st.text("ACIK");
        r.YED = st.text("YED");
        r.MUKNO = st.integer("MUKNO");
        r.DONEM = st.integer("DONEM");
        r.TAKNO = st.integer("TAKNO");
        r.THKFISNO = st.integer("THKFISNO");
        r.TARIH = st.date("TARIH");
        r.VTAR = st.date("VTAR");
        r.TUTAR = st.money("TUTAR");
        r.KDV = st.money("KDV");
        // TOPLAM leaves the surcharge out.
        r.TOPLAM = r.TUTAR + r.KDV;
        r.GEC = st.money("GEC");
        if (r.THSDUR == "A" && r.VTAR.isValid() && DateTime::of(r.VTAR) < overdueBefore)
            r.DUR = QStringLiteral("Vadesi Geçmiş");
        rows.push_back(r);
    }
    return rows;
}

Totals THKTOPLAM(data::Transaction& tr, int gecno, const OfferedFilter& filter) {
    // Uses the same conditions and binds as THKAC, so under one filter the totals match the listed
    // rows.
    data::Statement st(tr, "SELECT TUTAR,KDV,GEC FROM GECTHK" + conditions(filter));
    bindFilter(st, gecno, filter);
    return addUp(st);
}

std::vector<VoucherLine> voucherLines(data::Transaction& tr, int thkfisno, const QString& tur, int teksicno) {
    // YDON joins year and period in SQL, and the LEFT JOIN keeps lines whose account has no HESKOD
    // entry. The open-line conditions are those of the whole-voucher pick, without its subscriber
    // filter.
    data::Statement st(tr,
                       "SELECT T.YIL||'/'||T.DONEM YDON,T.HARNO,T.YHKOD,T.VTAR,YHADI,T.TUTAR,T.KDV FROM THKTHS T"
                       " LEFT JOIN HESKOD H ON (H.YHKOD=T.YHKOD AND T.TUR=H.TUR)"
                       " WHERE T.THKFISNO=:TFN AND T.TUR=:TUR AND T.TEKSICNO=:TSN AND T.THSFISNO=0"
                       " AND (T.ICRANO=0 OR T.ICRANO IS NULL) ORDER BY T.HARNO");
    st.bind("TFN", thkfisno).bind("TUR", tur).bind("TSN", teksicno);
    std::vector<VoucherLine> lines;
    while (st.next()) {
        lines.push_back({st.text("YDON"), st.integer("HARNO"), st.text("YHKOD"), st.text("YHADI"), st.date("VTAR"),
                         st.money("TUTAR"), st.money("KDV")});
    }
    return lines;
}

FilterChoices filterChoices(data::Transaction& tr, int gecno) {
    data::Statement mukno(tr, "SELECT DISTINCT MUKNO FROM GECTHK WHERE USRNO=:GN ORDER BY MUKNO");
    mukno.bind("GN", gecno);
    data::Statement ykod(tr, "SELECT DISTINCT YHKOD,ACIK FROM GECTHK WHERE USRNO=:GN ORDER BY YHKOD,ACIK");
    ykod.bind("GN", gecno);
    // Subscribers appear as text and accounts as "code:ACIK", with blank codes left out.
    return {withAll(mukno, [](const data::Statement& s) { return QString::number(s.integer("MUKNO")); }),
            withAll(ykod, [](const data::Statement& s) {
                const QString code = s.text("YHKOD").trimmed();
                return code.isEmpty() ? QString() : code + ':' + s.text("ACIK");
            })};
}

}  // namespace mrx::desk
