/*
 * Reads the debt lines a restructuring covers, either live from THKTHS with their TAHAK header or
 * from the ESTHK archive. It turns them into grid rows with surcharge and price-index uplift,
 * totals them and writes them to the GECTHK work table. Both readers go through lineOf and
 * readLines, so both SELECTs must give the same column names: the archive aliases THKTAR as TARIH
 * and has no ACIK, so readLines builds that text itself. sameSet compares two readings in any
 * order. Rows from buildRows feed ALTTOPLAM and writeWorkRows, with KAYNO as each row's 1-based
 * position.
 */
#include "restructuring/plan/debt_set.h"

#include <algorithm>
#include <tuple>

#include "desk/debts/debt_load.h"
#include "restructuring/plan/price_index.h"

namespace mrx::restructuring {

// readDebtSet compares VTAR < this day, so a line due on 1 May 2014 itself is not taken.
QDate cutOffDate() { return {2014, 5, 1}; }

namespace {

// The columns of a line both readings give, the header's included.
DebtLine lineOf(const data::Statement& st) {
    // Reads only the columns both queries select; a column added here must be added to both.
    DebtLine l;
    l.THKFISNO = st.integer("THKFISNO");
    l.HARNO = st.integer("HARNO");
    l.VTAR = st.date("VTAR");
    l.YIL = st.text("YIL").trimmed();
    l.DONEM = st.integer("DONEM");
    l.YHKOD = st.text("YHKOD").trimmed();
    l.TUTAR = st.money("TUTAR");
    l.KDV = st.money("KDV");
    l.ILGNO = st.integer("ILGNO");
    l.YHADI = st.text("YHADI").trimmed();
    l.TARIH = st.date("TARIH");
    l.THSDUR = st.text("THSDUR").trimmed();
    l.THKTUR = st.text("THKTUR").trimmed();
    l.IRSNO = st.integer("IRSNO");
    return l;
}

std::vector<DebtLine> readLines(data::Statement& st, bool archive) {
    std::vector<DebtLine> lines;
    while (st.next()) {
        DebtLine l = lineOf(st);
        // The archive has no ACIK, so for YIL "2013" and DONEM 4 the text becomes "2013/4 Tahakkuk
        // Fişi".
        l.ACIK = archive ? l.YIL + QStringLiteral("/") + QString::number(l.DONEM) + QStringLiteral(" Tahakkuk Fişi")
                         : st.text("ACIK").trimmed();
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace

std::vector<DebtLine> readDebtSet(data::Transaction& tr, const RestructuringKey& key) {
    // Only unpaid lines (THSFISNO 0) that belong to no instalment plan (TAKFISNO null or 0) are
    // read. The inner join drops lines whose header is missing, and the LEFT JOIN keeps lines
    // whose account has no HESKOD name.
    data::Statement st(tr,
                       "SELECT TH.THKFISNO,TH.HARNO,TH.VTAR,TH.YIL,TH.DONEM,TH.YHKOD,TH.TUTAR,TH.KDV,TH.ILGNO,"
                       "H.YHADI,T.TARIH,T.THSDUR,T.THKTUR,T.ACIK,T.IRSNO FROM THKTHS TH"
                       " JOIN TAHAK T ON(T.TEKSICNO=TH.TEKSICNO AND T.THKFISNO=TH.THKFISNO AND T.TUR=TH.TUR)"
                       " LEFT JOIN HESKOD H ON(H.TUR=TH.TUR AND H.YHKOD=TH.YHKOD)"
                       " WHERE TH.TUR=:TT AND TH.TEKSICNO=:TSN AND TH.MUKNO=:MN AND TH.VTAR<:CUT"
                       " AND TH.THSFISNO=0 AND COALESCE(TH.TAKFISNO,0)=0"
                       " ORDER BY TH.VTAR,TH.THKFISNO,TH.HARNO");
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("CUT", cutOffDate());
    return readLines(st, false);
}

// Selected by the restructuring's YFISNO alone, with neither the cut-off nor the paid filters.
std::vector<DebtLine> readArchivedSet(data::Transaction& tr, const RestructuringKey& key) {
    data::Statement st(tr,
                       "SELECT E.THKFISNO,E.HARNO,E.VTAR,E.YIL,E.DONEM,E.YHKOD,E.TUTAR,E.KDV,E.ILGNO,H.YHADI,"
                       "E.THKTAR TARIH,E.THSDUR,E.THKTUR,E.IRSNO FROM ESTHK E"
                       " LEFT JOIN HESKOD H ON(H.TUR=E.TUR AND H.YHKOD=E.YHKOD)"
                       " WHERE E.TUR=:TT AND E.TEKSICNO=:TSN AND E.MUKNO=:MN AND E.YFISNO=:YF"
                       " ORDER BY E.VTAR,E.THKFISNO,E.HARNO");
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
    return readLines(st, true);
}

// Takes both readings by value because it sorts them. Readings of different sizes compare unequal,
// a change of header kind counts through whole(), and ACIK, YIL and DONEM are not compared.
bool sameSet(std::vector<DebtLine> a, std::vector<DebtLine> b) {
    const auto tie = [](const DebtLine& l) {
        return std::make_tuple(l.THKFISNO, l.HARNO, l.TUTAR, l.KDV, l.VTAR.toJulianDay(), l.whole(), l.YHKOD);
    };
    const auto byKey = [&](const DebtLine& x, const DebtLine& y) { return tie(x) < tie(y); };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const DebtLine& x, const DebtLine& y) { return tie(x) == tie(y); });
}

namespace {

// "YIL/DONEM " and the first 22 characters of the account's name.
QString lineDescription(const DebtLine& l) {
    // "2013/4 " is 7 characters, so with 22 of the name the text is 29; the final left(30) caps
    // longer years or periods.
    return (l.YIL + QStringLiteral("/") + QString::number(l.DONEM) + QStringLiteral(" ") + l.YHADI.left(22)).left(30);
}

// A row of `line`'s accrual, due at the line.
PlanRow rowOf(const DebtLine& line, const QString& thsdur, const QString& acik) {
    PlanRow r;
    r.THKFISNO = line.THKFISNO;
    r.TARIH = line.TARIH;
    r.ACIK = acik;
    r.THSDUR = thsdur;
    r.VTAR = line.VTAR;
    return r;
}

}  // namespace

std::vector<PlanRow> buildRows(const std::vector<DebtLine>& lines, const QString& tur, const SurchargeRules& rules,
                               const QDate& today, DateTime now) {
    std::vector<PlanRow> rows;
    std::map<int, std::size_t> wholeRow;                // THKFISNO → its row
    std::map<int, std::map<QDate, Money>> principals;  // THKFISNO → principal per due date
    for (const DebtLine& l : lines) {
        // The surcharge is computed on each line's principal and due date, and for a whole accrual
        // the line surcharges are summed.
        const Money gec = desk::lineSurcharge(rules, tur, l.YHKOD, l.principal(), l.VTAR, l.TARIH, today, now).fee;
        if (!l.whole()) {
            PlanRow r = rowOf(l, QStringLiteral("A"), lineDescription(l));
            r.HARNO = l.HARNO;
            r.TUTAR = l.TUTAR;
            r.KDV = l.KDV;
            r.GEC = gec;
            r.YHKOD = l.YHKOD;
            r.YIL = l.YIL;
            // A line row is uplifted on its own by the index of its due year and month, then
            // rounded to the kuruş.
            r.YTUTAR = upliftedAmount(r.ANABORC(), TEFEHESAPLA(l.VTAR.year(), l.VTAR.month())).roundedToKurus();
            rows.push_back(std::move(r));
            continue;
        }
        // try_emplace records rows.size() only the first time an accrual appears, so a whole row
        // sits where its earliest line came in input order.
        auto [at, added] = wholeRow.try_emplace(l.THKFISNO, rows.size());
        if (added) {
            PlanRow r = rowOf(l, QStringLiteral("T"), l.ACIK.left(30));
            // A whole row's YIL is the due year of its first line, not that line's YIL field.
            r.YIL = QString::number(l.VTAR.year());
            rows.push_back(std::move(r));
        }
        PlanRow& r = rows[at->second];
        r.TUTAR += l.TUTAR;
        r.KDV += l.KDV;
        r.GEC += gec;
        // Principals are kept per due date, lines with the same VTAR added together, so DETHESAPLA
        // sees each date's amount of the accrual.
        principals[l.THKFISNO][l.VTAR] += l.principal();
    }
    // Runs after the loop because every line of an accrual must be summed first; whole rows keep
    // HARNO 0.
    for (const auto& [thkfisno, row] : wholeRow) rows[row].YTUTAR = DETHESAPLA(principals[thkfisno]);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].KAYNO = static_cast<int>(i) + 1;
    return rows;
}

// The sums stop at the largest amount, as the uplift does, never changing sign.
PlanTotals ALTTOPLAM(const std::vector<PlanRow>& rows) {
    PlanTotals t;
    for (const PlanRow& r : rows) {
        t.ANABORC = t.ANABORC.plusSaturated(r.ANABORC());
        t.GEC = t.GEC.plusSaturated(r.GEC);
        t.TOPLAM = t.TOPLAM.plusSaturated(r.TOPLAM());
        t.FARK = t.FARK.plusSaturated(r.FARK());
        t.YTUTAR = t.YTUTAR.plusSaturated(r.YTUTAR);
    }
    return t;
}

void writeWorkRows(data::Transaction& tr, int gecno, int mukno, const std::vector<PlanRow>& rows) {
    // DONEM is always written as NULL, so there is no X12; the statement is built once and rebound
    // for each row.
    data::Statement st(tr,
                       "INSERT INTO GECTHK(USRNO,KAYNO,HARNO,THKFISNO,TARIH,ACIK,THSDUR,TUTAR,KDV,GEC,MUKNO,VTAR,"
                       "DONEM,YHKOD,YIL) VALUES(:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9,:X10,:X11,NULL,:X13,:X14)");
    for (const PlanRow& r : rows) {
        st.bind("X0", gecno).bind("X1", r.KAYNO).bind("X2", r.HARNO).bind("X3", r.THKFISNO).bind("X4", r.TARIH);
        st.bind("X5", r.ACIK).bind("X6", r.THSDUR).bind("X7", r.TUTAR).bind("X8", r.KDV).bind("X9", r.GEC);
        st.bind("X10", mukno).bind("X11", r.VTAR).bind("X13", r.YHKOD).bind("X14", r.YIL);
        st.execute();
    }
}

}  // namespace mrx::restructuring
