/*
 * Findings are built in three passes and kept as work rows. KONTROLET puts the listed vouchers
 * into GECTHS, compares each voucher row's amount with the sum of its own lines, removes the
 * GECTHS rows again, then appends the vouchers without lines and the orphaned dispatch marks,
 * numbering all from 1. CollectionControl holds one work number: check replaces the GECTHK rows
 * under it and reads them back, and GECBOSALT deletes both tables' rows and gives the number up.
 * Releasing marks reads them again and compares them with what the chief was shown before it
 * writes.
 */
#include "desk/control/collection_control.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "data/packed_rows.h"
#include "desk/debts/work_area.h"
#include "session/rights_rules.h"

namespace mrx::desk {

namespace {

// Where a statement's rows of `table` (alias `a`) come from: the listed
// vouchers' work rows, or every paid row.
std::string rowsOf(const char* table, const char* a, bool listed) {
    // Both branches end in a WHERE clause, so a caller can append further conditions with AND, as
    // the TAHSIL part of amountStatement does.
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
    // V rows carry the voucher's own kind in K, while L rows carry the literal 'N' or 'T'. A
    // kind-N voucher therefore meets only accrual line sums, and a kind-T voucher meets only
    // instalment sums. ORD is the GECTHS position when listed, else the voucher number.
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
    // A cancelled voucher fits neither branch: the first needs kind 'T', and the second excludes
    // both 'T' and 'İ'.
    return "SELECT T.TEKSICNO,COALESCE(T.MUKNO,0) MUKNO,T.THSFISNO,T.TARIH,T.TUTAR TUT,T.MAKNO,T.THSTUR K FROM TAHSIL T"
           " WHERE (T.THSTUR='T' AND NOT EXISTS (SELECT 1 FROM TAKSIT L WHERE L.THSFISNO=T.THSFISNO AND"
           " L.TEKSICNO=T.TEKSICNO AND L.TUR=T.TUR AND COALESCE(L.MUKNO,0)=COALESCE(T.MUKNO,0)))"
           " OR (T.THSTUR<>'T' AND T.THSTUR<>'İ' AND NOT EXISTS (SELECT 1 FROM THKTHS L WHERE"
           " L.THSFISNO=T.THSFISNO AND L.TEKSICNO=T.TEKSICNO AND L.TUR=T.TUR AND L.MUKNO=COALESCE(T.MUKNO,0)))"
           " ORDER BY T.THSFISNO,T.TUR,T.MUKNO";
}

namespace {

// The work row's columns are named differently: the voucher number goes to THKFISNO, the receipt
// number MAKNO to GEC, and the registry number TEKSICNO to HARNO.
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

// In listed mode the statement joins GECTHS, so putListed must already have filled it under
// `gecno` in this same transaction.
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
        // Each L branch groups by every other key field and fixes the kind, so each key arrives
        // once and plain assignment loses nothing.
        if (st.text("SRC") == QLatin1String("L")) {
            lines[keyOf(st)] = st.money("TUT");
        } else {
            vouchers.push_back({st.integer("ORD"), keyOf(st), rowOf(st, kAmountFault)});
        }
    }
    // UNION ALL gives no row order, so the rows are sorted here by list position (or voucher
    // number), then revenue type, then subscriber. Rows equal on those three keep their read
    // order.
    std::stable_sort(vouchers.begin(), vouchers.end(), [](const Voucher& a, const Voucher& b) {
        return std::tie(a.order, std::get<3>(a.key), std::get<4>(a.key)) <
               std::tie(b.order, std::get<3>(b.key), std::get<4>(b.key));
    });
    std::vector<ControlRow> faults;
    for (const Voucher& v : vouchers) {
        const auto found = lines.find(v.key);
        // A voucher without lines compares against zero: one of amount 0 passes, while one of
        // 25,00 is reported.
        if ((found == lines.end() ? Money() : found->second) != v.row.TUTAR) faults.push_back(v.row);
    }
    return faults;
}

std::vector<ControlRow> numbered(std::vector<ControlRow> faults, std::vector<ControlRow> bare,
                                 std::vector<ControlRow> marks) {
    faults.insert(faults.end(), bare.begin(), bare.end());
    faults.insert(faults.end(), marks.begin(), marks.end());
    // KAYNO follows the final position: two amount faults, one bare voucher and one mark get 1, 2,
    // 3 and 4.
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
        // Zero, negative and repeated numbers are skipped, and KAYNO counts only written rows. The
        // list 7, 0, 7, 3 gives (1, 7) and (2, 3). This KAYNO becomes ORD, so the findings follow
        // the list order.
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
        // KDV is always written as 0, since ControlRow has no VAT field.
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
    // This removes every GECTHS row under the number before the caller commits. The last two
    // passes do not read GECTHS.
    deleteWork(tr, "GECTHS", gecno);
    return numbered(std::move(faults), vouchersWithoutLines(tr), marksWithoutDispatch(tr));
}

std::vector<ControlRow> KONTROLET(data::Transaction& tr) {
    return numbered(amountFaults(tr, false, 0), vouchersWithoutLines(tr), marksWithoutDispatch(tr));
}

namespace {

// A mark whose dispatch number has no IRSALIYE row, while no transaction is
// in limbo (a cut transfer's marks and dispatch row are settled together).
std::string orphanMark(const char* alias) {
    const std::string a(alias);
    // The limbo test does not depend on the row: a single RDB$TRANSACTIONS row in state 1 empties
    // the whole result.
    return " WHERE " + a + ".IRSNO>0 AND NOT EXISTS (SELECT 1 FROM IRSALIYE I WHERE I.IRSNO=" + a +
           ".IRSNO) AND NOT EXISTS (SELECT 1 FROM RDB$TRANSACTIONS L WHERE L.RDB$TRANSACTION_STATE=1)";
}

struct OrphanMark {
    ControlRow row;
    int IRSNO = 0;
    bool accrual = false;
};

std::vector<OrphanMark> orphanMarks(data::Transaction& tr) {
    // The TAHAK branch takes the TAHSIL branch's column names, so its THKFISNO is read as THSFISNO
    // and its TUTAR as TUT, with receipt 0, an empty kind and ACC 1. ORDER BY 8,9,3,1 sorts by
    // dispatch, then puts collections before accruals, then orders by voucher and registry number.
    data::Statement st(tr, "SELECT T.TEKSICNO,COALESCE(T.MUKNO,0) MUKNO,T.THSFISNO,T.TARIH,T.TUTAR TUT,T.MAKNO,"
                           "T.THSTUR K,T.IRSNO,0 ACC FROM TAHSIL T" + orphanMark("T") +
                           " UNION ALL SELECT A.TEKSICNO,A.MUKNO,A.THKFISNO,A.TARIH,A.TUTAR,0,'',A.IRSNO,1 FROM TAHAK A" +
                           orphanMark("A") + " ORDER BY 8,9,3,1");
    std::vector<OrphanMark> marks;
    while (st.next()) {
        OrphanMark m{rowOf(st, ""), st.integer("IRSNO"), st.integer("ACC") == 1};
        m.row.ACIK = markFinding(m.IRSNO);
        marks.push_back(m);
    }
    return marks;
}

int releaseMarks(data::Transaction& tr, const char* table, int irsno) {
    // NOT EXISTS is checked again at update time. A dispatch row created since the read therefore
    // keeps its marks, and the returned count falls short.
    data::Statement st(tr, std::string("UPDATE ") + table + " SET IRSNO=0 WHERE IRSNO=:IRS AND NOT EXISTS (SELECT 1 "
                                                            "FROM IRSALIYE I WHERE I.IRSNO=:IRS2)");
    st.bind("IRS", irsno).bind("IRS2", irsno);
    return static_cast<int>(st.execute());
}

}  // namespace

QString markFinding(int irsno) {
    return QStringLiteral("%1 (İrs.No %2)").arg(QString::fromUtf8(kMarkWithoutDispatch)).arg(irsno);
}

// This matches by prefix because markFinding appends the dispatch number; the other two findings
// do not start with this text.
bool isMarkFinding(const ControlRow& row) { return row.ACIK.startsWith(QString::fromUtf8(kMarkWithoutDispatch)); }

std::vector<ControlRow> marksWithoutDispatch(data::Transaction& tr) {
    std::vector<ControlRow> rows;
    for (const OrphanMark& m : orphanMarks(tr)) rows.push_back(m.row);
    return rows;
}

MarksShown marksShown(const std::vector<ControlRow>& rows) {
    // Only mark findings count. This count and sum are what releaseMarksWithoutDispatch compares
    // its fresh read against.
    MarksShown shown;
    for (const ControlRow& r : rows) {
        if (!isMarkFinding(r)) continue;
        ++shown.rows;
        shown.total += r.TUTAR;
    }
    return shown;
}

session::AuditEntry MarksReleased::audit() const {
    QStringList numbers;
    for (const int irsno : dispatches) numbers << QString::number(irsno);
    session::AuditEntry e;
    e.IZLBOLUM = QStringLiteral("İRSALİYE");
    e.IZLTUR = QStringLiteral("D");
    e.IZLKAYNO1 = dispatches.empty() ? 0 : dispatches.front();
    e.IZLKAYNO2 = collections + accruals;
    // The text is cut to 150 characters, so a long list of dispatch numbers can push the counts
    // and the amount off the end.
    e.IZLACIK = (QStringLiteral("İrsaliyesiz işaret kaldırıldı. İrs No:") + numbers.join(',') +
                 " Tahsilat:" + QString::number(collections) + " Tahakkuk:" + QString::number(accruals) +
                 " Tutar:" + formatMoney(total))
                    .left(150);
    return e;
}

MarksReleased releaseMarksWithoutDispatch(data::Database& db, const MarksShown& shown, bool mayRelease) {
    // The right is checked before any transaction opens, so a refusal touches no data.
    if (!mayRelease) throw MarksRefused(session::kNoPermissionMessage);
    data::Transaction tr(db, {.lockTimeoutSeconds = 10});
    const std::vector<OrphanMark> marks = orphanMarks(tr);
    MarksReleased out;
    std::map<int, std::pair<int, int>> expected;  // dispatch -> collections, accruals read
    for (const OrphanMark& m : marks) {
        out.total += m.row.TUTAR;
        // Counts are kept per table because each table's update is checked against its own count.
        // Dispatch 51 with two collection rows and one accrual expects 2 from TAHSIL and 1 from
        // TAHAK.
        ++(m.accrual ? expected[m.IRSNO].second : expected[m.IRSNO].first);
    }
    // Count and total stand for what was shown. A mark added or removed elsewhere since the
    // screen's read makes one of them differ, and nothing is written.
    if (static_cast<int>(marks.size()) != shown.rows || out.total != shown.total) {
        throw MarksRefused(kMarksChanged);
    }
    for (const auto& [irsno, counts] : expected) {
        // Rows marked since the read would be released unseen: refused.
        if (releaseMarks(tr, "TAHSIL", irsno) != counts.first || releaseMarks(tr, "TAHAK", irsno) != counts.second) {
            // The throw comes before commit, so the updates already made for earlier dispatches in
            // this loop are left uncommitted.
            throw MarksRefused(kMarksChanged);
        }
        out.dispatches.push_back(irsno);
        out.collections += counts.first;
        out.accruals += counts.second;
    }
    tr.commit();
    return out;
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
    // A missing key gives an empty list, and an entry that is not a number becomes 0, which
    // putListed later skips.
    for (const QVariant& v : values.value(QStringLiteral("THSFISNO")).toList()) vouchers.push_back(v.toInt());
    return vouchers;
}

CollectionControl::CollectionControl(data::Database& db) : db_(&db) {
    // The work number is drawn and committed in a transaction of its own, before any work rows
    // exist under it.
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
    // The old findings are deleted and the new ones written in one transaction; a failure before
    // commit leaves the previous findings in place.
    deleteWork(tr, "GECTHK", gecno_);
    writeRows(tr, KONTROLET(tr, listed, gecno_), gecno_);
    tr.commit();
    // The rows are read back in a separate read-only transaction after the commit, in display
    // order rather than KAYNO order.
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
    // open_ turns false only after the commit. A failed clean-up therefore stays open and the
    // destructor tries again, while after a success later calls do nothing.
    if (!open_) return;
    data::Transaction tr(*db_);
    deleteWork(tr, "GECTHK", gecno_);
    deleteWork(tr, "GECTHS", gecno_);
    releaseWorkNumber(tr, gecno_);
    tr.commit();
    open_ = false;
}

}  // namespace mrx::desk
