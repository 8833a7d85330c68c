#include "desk/control/collection_control.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "data/packed_rows.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {

namespace {

// Where a statement's rows of `table` (alias `a`) come from: the listed
// vouchers' work rows, or every paid row.
std::string rowsOf(const char* table, const char* a, bool listed) {
    const std::string alias(a);
    return std::string(" FROM ") + table + " " + alias +
           (listed ? " JOIN GECTHS W ON W.HARNO=" + alias + ".THSFISNO WHERE W.USRNO=:G"
                   : " WHERE " + alias + ".THSFISNO>0");
}

}  // namespace

// The voucher rows ("V", in list order by ORD) and the sums of their own
// lines ("L": amount + VAT + surcharge of the accrual lines for kind "N",
// amount + surcharge of the instalments for kind "T"), in one statement. A
// missing subscriber number counts as 0 on both sides.
std::string amountStatement(bool listed) {
    return "SELECT 'V' SRC,T.THSTUR K,T.TEKSICNO,T.THSFISNO,T.TUR,COALESCE(T.MUKNO,0) MUKNO,T.TUTAR TUT,T.TARIH,"
           "T.MAKNO," +
           std::string(listed ? "W.KAYNO" : "T.THSFISNO") + " ORD" + rowsOf("TAHSIL", "T", listed) +
           " AND T.THSTUR IN ('N','T')"
           " UNION ALL SELECT 'L','N',H.TEKSICNO,H.THSFISNO,H.TUR,H.MUKNO,SUM(H.TUTAR+H.KDV+H.GEC),NULL,NULL,NULL" +
           rowsOf("THKTHS", "H", listed) +
           " GROUP BY H.TEKSICNO,H.THSFISNO,H.TUR,H.MUKNO"
           " UNION ALL SELECT 'L','T',K.TEKSICNO,K.THSFISNO,K.TUR,COALESCE(K.MUKNO,0),SUM(K.TUTAR+COALESCE(K.GEC,0)),"
           "NULL,NULL,NULL" +
           rowsOf("TAKSIT", "K", listed) + " GROUP BY K.TEKSICNO,K.THSFISNO,K.TUR,COALESCE(K.MUKNO,0)";
}

// A voucher row without a line of its own: an instalment voucher without an
// instalment, any other kept voucher without an accrual line.
const char* withoutLinesStatement() {
    return "SELECT T.TEKSICNO,COALESCE(T.MUKNO,0) MUKNO,T.THSFISNO,T.TARIH,T.TUTAR TUT,T.MAKNO,T.THSTUR K FROM TAHSIL T"
           " WHERE (T.THSTUR='T' AND NOT EXISTS (SELECT 1 FROM TAKSIT L WHERE L.THSFISNO=T.THSFISNO AND"
           " L.TEKSICNO=T.TEKSICNO AND L.TUR=T.TUR AND COALESCE(L.MUKNO,0)=COALESCE(T.MUKNO,0)))"
           " OR (T.THSTUR<>'T' AND T.THSTUR<>'İ' AND NOT EXISTS (SELECT 1 FROM THKTHS L WHERE"
           " L.THSFISNO=T.THSFISNO AND L.TEKSICNO=T.TEKSICNO AND L.TUR=T.TUR AND L.MUKNO=COALESCE(T.MUKNO,0)))"
           " ORDER BY T.THSFISNO,T.TUR,T.MUKNO";
}

namespace {

ControlRow rowOf(const data::Statement& st, const char* acik) {
    ControlRow r;
    r.MUKNO = st.integer("MUKNO");
    r.THKFISNO = st.integer("THSFISNO");
    r.TARIH = st.date("TARIH");
    r.TUTAR = st.money("TUT");
    r.GEC = st.integer("MAKNO");
    r.THSDUR = st.text("K");
    r.HARNO = st.integer("TEKSICNO");
    r.ACIK = QString::fromUtf8(acik);
    return r;
}

// Kind, registry number, voucher, revenue type, subscriber.
using LineKey = std::tuple<QString, int, int, QString, int>;

LineKey keyOf(const data::Statement& st) {
    return {st.text("K"), st.integer("TEKSICNO"), st.integer("THSFISNO"), st.text("TUR"), st.integer("MUKNO")};
}

std::vector<ControlRow> amountFaults(data::Transaction& tr, bool listed, int gecno) {
    data::Statement st(tr, amountStatement(listed));
    if (listed) st.bind("G", gecno);
    std::map<LineKey, Money> lines;
    struct Voucher {
        int order;
        LineKey key;
        ControlRow row;
    };
    std::vector<Voucher> vouchers;
    while (st.next()) {
        if (st.text("SRC") == QLatin1String("L")) {
            lines[keyOf(st)] = st.money("TUT");
        } else {
            vouchers.push_back({st.integer("ORD"), keyOf(st), rowOf(st, kAmountFault)});
        }
    }
    std::stable_sort(vouchers.begin(), vouchers.end(), [](const Voucher& a, const Voucher& b) {
        return std::tie(a.order, std::get<3>(a.key), std::get<4>(a.key)) <
               std::tie(b.order, std::get<3>(b.key), std::get<4>(b.key));
    });
    std::vector<ControlRow> faults;
    for (const Voucher& v : vouchers) {
        const auto found = lines.find(v.key);
        if ((found == lines.end() ? Money() : found->second) != v.row.TUTAR) faults.push_back(v.row);
    }
    return faults;
}

std::vector<ControlRow> numbered(std::vector<ControlRow> faults, std::vector<ControlRow> bare) {
    faults.insert(faults.end(), bare.begin(), bare.end());
    for (std::size_t i = 0; i < faults.size(); ++i) faults[i].KAYNO = static_cast<int>(i) + 1;
    return faults;
}

// The listed vouchers in GECTHS under `gecno`, each once, KAYNO its place.
void putListed(data::Transaction& tr, const std::vector<int>& listed, int gecno) {
    data::PackedInsert rows(tr, "GECTHS",
                            {{"USRNO", data::PackedType::Integer},
                             {"KAYNO", data::PackedType::Integer},
                             {"HARNO", data::PackedType::Integer}});
    std::set<int> seen;
    int kayno = 0;
    for (const int thsfisno : listed) {
        if (thsfisno <= 0 || !seen.insert(thsfisno).second) continue;
        rows.bind("USRNO", gecno).bind("KAYNO", ++kayno).bind("HARNO", thsfisno).execute();
    }
    (void)rows.flush();
}

void deleteWork(data::Transaction& tr, const char* table, int gecno) {
    data::Statement st(tr, std::string("DELETE FROM ") + table + " WHERE USRNO=:USR");
    st.bind("USR", gecno).execute();
}

void writeRows(data::Transaction& tr, const std::vector<ControlRow>& rows, int gecno) {
    using data::PackedType;
    data::PackedInsert out(tr, "GECTHK",
                           {{"USRNO", PackedType::Integer},
                            {"KAYNO", PackedType::Integer},
                            {"MUKNO", PackedType::Integer},
                            {"THKFISNO", PackedType::Integer},
                            {"TARIH", PackedType::Date},
                            {"TUTAR", PackedType::Amount},
                            {"KDV", PackedType::Amount},
                            {"GEC", PackedType::Integer},
                            {"THSDUR", PackedType::Text, 1},
                            {"HARNO", PackedType::Integer},
                            {"ACIK", PackedType::Text, 30}});
    for (const ControlRow& r : rows) {
        out.bind("USRNO", gecno).bind("KAYNO", r.KAYNO).bind("MUKNO", r.MUKNO).bind("THKFISNO", r.THKFISNO);
        out.bind("TARIH", r.TARIH).bind("TUTAR", r.TUTAR).bind("KDV", Money()).bind("GEC", r.GEC);
        out.bind("THSDUR", r.THSDUR).bind("HARNO", r.HARNO).bind("ACIK", r.ACIK).execute();
    }
    (void)out.flush();
}

}  // namespace

std::vector<ControlRow> vouchersWithoutLines(data::Transaction& tr) {
    data::Statement st(tr, withoutLinesStatement());
    std::vector<ControlRow> rows;
    while (st.next()) rows.push_back(rowOf(st, kNoLines));
    return rows;
}

std::vector<ControlRow> KONTROLET(data::Transaction& tr, const std::vector<int>& listed, int gecno) {
    putListed(tr, listed, gecno);
    std::vector<ControlRow> faults = amountFaults(tr, true, gecno);
    deleteWork(tr, "GECTHS", gecno);
    return numbered(std::move(faults), vouchersWithoutLines(tr));
}

std::vector<ControlRow> KONTROLET(data::Transaction& tr) {
    return numbered(amountFaults(tr, false, 0), vouchersWithoutLines(tr));
}

QString QRGECTHSDURGetText(const QString& thsdur) {
    if (thsdur == QLatin1String("T")) return QStringLiteral("Tahsil");
    if (thsdur == QLatin1String("N")) return QStringLiteral("Normal");
    if (thsdur == QStringLiteral("İ")) return QStringLiteral("İptal");
    return thsdur;
}

QVariantMap controlValues(const std::vector<int>& vouchers) {
    QVariantList list;
    list.reserve(static_cast<qsizetype>(vouchers.size()));
    for (const int v : vouchers) list.push_back(v);
    return {{QStringLiteral("THSFISNO"), list}};
}

std::vector<int> controlList(const QVariantMap& values) {
    std::vector<int> vouchers;
    for (const QVariant& v : values.value(QStringLiteral("THSFISNO")).toList()) vouchers.push_back(v.toInt());
    return vouchers;
}

CollectionControl::CollectionControl(data::Database& db) : db_(&db) {
    data::Transaction tr(db);
    gecno_ = drawWorkNumber(tr);
    tr.commit();
    open_ = true;
}

CollectionControl::~CollectionControl() {
    try {
        GECBOSALT();
    } catch (const data::DbError&) {
        // A connection gone takes nothing uncommitted with it; rows left
        // behind belong to a work number whose connection has ended and go
        // with the next clean-up of stale work.
    }
}

std::vector<ControlRow> CollectionControl::check(const std::vector<int>& listed) {
    data::Transaction tr(*db_);
    deleteWork(tr, "GECTHK", gecno_);
    writeRows(tr, KONTROLET(tr, listed, gecno_), gecno_);
    tr.commit();
    return QRGEC();
}

std::vector<ControlRow> CollectionControl::QRGEC() {
    data::Transaction tr(*db_, {.readOnly = true});
    data::Statement st(tr,
                       "SELECT KAYNO,MUKNO,THKFISNO,TARIH,TUTAR,THSDUR,HARNO,ACIK,GEC FROM GECTHK"
                       " WHERE USRNO=:G ORDER BY TARIH DESC,KAYNO");
    st.bind("G", gecno_);
    std::vector<ControlRow> rows;
    while (st.next()) {
        rows.push_back({st.integer("KAYNO"), st.integer("MUKNO"), st.integer("THKFISNO"), st.date("TARIH"),
                        st.money("TUTAR"), static_cast<int>(std::lround(st.real("GEC"))), st.text("THSDUR"), st.integer("HARNO"),
                        st.text("ACIK")});
    }
    tr.commit();
    return rows;
}

void CollectionControl::GECBOSALT() {
    if (!open_) return;
    data::Transaction tr(*db_);
    deleteWork(tr, "GECTHK", gecno_);
    deleteWork(tr, "GECTHS", gecno_);
    releaseWorkNumber(tr, gecno_);
    tr.commit();
    open_ = false;
}

}  // namespace mrx::desk
