/*
 * Saves a calculated restructuring plan inside the caller's transaction. KAYITISLEMI checks
 * totals, dates and the instalment choice before it touches the database. It then locks the open
 * lines due before the cut-off and compares them with the set the plan came from. Next it draws a
 * new YFISNO, archives the lines, inserts the restructuring header and its instalments, removes
 * the replaced lines and settles their headers. Database conflicts become kDebtsChanged; the audit
 * entry is written only after the commit.
 */
#include "restructuring/plan/restructuring_save.h"

#include <set>

#include "common/bad_date.h"
#include "data/generators.h"
#include "desk/debts/work_area.h"
#include "restructuring/plan/restructuring_archive.h"

namespace mrx::restructuring {

namespace {

// Locks the set's lines as they are now, then reads it with the headers.
std::vector<DebtLine> lockedSet(data::Transaction& tr, const RestructuringKey& key) {
    // Uses the same open-line conditions as removeReplaced's delete, so every line locked here can
    // be deleted there.
    data::Statement lock(tr,
                         "SELECT HARNO FROM THKTHS WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND VTAR<:CUT"
                         " AND THSFISNO=0 AND COALESCE(TAKFISNO,0)=0 WITH LOCK");
    lock.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("CUT", cutOffDate());
    // The empty loop only fetches every row so each lock is taken; readDebtSet then reads under
    // those locks.
    while (lock.next()) {
    }
    return readDebtSet(tr, key);
}

int insertAccrual(data::Transaction& tr, const SaveRequest& rq, int yfisno, Money tutar, int usrno) {
    const int thkfisno = static_cast<int>(data::nextId(tr, data::Generator::THKFISNO));
    data::Statement st(tr,
                       "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,DUZ,ACIK,TUTAR,THKTUR,USRNO,YFISNO)"
                       " VALUES(:TUR,:TFN,:TSN,:THSD,:TAR,:ABNO,:DUZ,:ACK,:TUT,:TT,:USR,:YF)");
    // THSDUR "A", kRestructuringType and kRestructuringText mark the header as a restructuring.
    st.bind("TUR", rq.key.TUR).bind("TFN", thkfisno).bind("TSN", rq.key.TEKSICNO).bind("THSD", "A");
    st.bind("TAR", rq.ETAR).bind("ABNO", rq.key.MUKNO).bind("DUZ", rq.DUZ.left(20)).bind("ACK", kRestructuringText);
    st.bind("TUT", tutar).bind("TT", kRestructuringType).bind("USR", usrno).bind("YF", yfisno);
    st.execute();
    return thkfisno;
}

// Each line carries its instalment number in TAKNO too: the desk collects a
// line of account "00" only with it.
void insertInstalments(data::Transaction& tr, const SaveRequest& rq, int thkfisno, int yfisno,
                       const InstalmentAmounts& amounts, const std::vector<QDate>& dates) {
    data::Statement st(tr,
                       "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                       "ILGNO,THSFISNO,MAKNO,BELGENO,TAKFISNO,YFISNO,YTAKNO,TAKNO)"
                       " VALUES(:TUR,:TFN,:TSN,:HN,:MN,:VT,:YIL,:K,'00',:TUT,0,0,0,0,0,0,0,:YF,:K,:K)");
    // k runs from 1 to amounts.lines, so `dates` must hold at least that many entries. KDV, GEC
    // and the payment stamps start at 0; YTAKNO and TAKNO both take k.
    for (int k = 1; k <= amounts.lines; ++k) {
        const QDate& due = dates[static_cast<std::size_t>(k - 1)];
        st.bind("TUR", rq.key.TUR).bind("TFN", thkfisno).bind("TSN", rq.key.TEKSICNO);
        // Each line draws a fresh HARNO from the generator.
        st.bind("HN", static_cast<int>(data::nextId(tr, data::Generator::HARNO))).bind("MN", rq.key.MUKNO);
        st.bind("VT", due).bind("YIL", QString::number(due.year())).bind("K", k).bind("TUT", amounts.line(k));
        st.bind("YF", yfisno).execute();
    }
}

// The replaced lines out, each only while still open; then every header
// they left: deleted when no line of it is left, else its TUTAR the sum of
// the lines left.
void removeReplaced(data::Transaction& tr, const RestructuringKey& key, const std::vector<DebtLine>& lines) {
    data::Statement del(tr,
                        "DELETE FROM THKTHS WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND THKFISNO=:TFN"
                        " AND HARNO=:HN AND VTAR<:CUT AND THSFISNO=0 AND COALESCE(TAKFISNO,0)=0");
    std::set<int> headers;
    for (const DebtLine& l : lines) {
        del.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("TFN", l.THKFISNO);
        del.bind("HN", l.HARNO).bind("CUT", cutOffDate());
        // A count other than 1 means the line was paid, stamped or removed since it was locked.
        if (del.execute() != 1) throw Refused(kDebtsChanged);
        // The set keeps each header once, in ascending order, however many of its lines were
        // removed.
        headers.insert(l.THKFISNO);
    }
    data::Statement left(tr,
                         "SELECT COUNT(*) SAY,SUM(TUTAR+KDV) TUT FROM THKTHS"
                         " WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TFN");
    data::Statement drop(tr, "DELETE FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TFN");
    data::Statement update(tr, "UPDATE TAHAK SET TUTAR=:T WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TFN");
    for (int thkfisno : headers) {
        left.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("TFN", thkfisno);
        left.one();
        const int count = left.integer("SAY");
        const Money sum = left.money("TUT");
        left.close();
        // Example: if one line of 40.00+7.20 is left, TUTAR becomes 47.20; if none is left, the
        // header is deleted.
        data::Statement& change = count == 0 ? drop : update;
        // Only the update has the T parameter, so it is bound only when that statement is chosen.
        if (count > 0) update.bind("T", sum);
        change.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("TFN", thkfisno).execute();
    }
}

}  // namespace

SaveResult KAYITISLEMI(data::Transaction& tr, const SaveRequest& rq, const Actor& actor, const QString& name,
                       desk::WorkArea* work) {
    const PlanTotals totals = ALTTOPLAM(rq.rows);
    // A zero YTUTAR means the plan was never calculated, so nothing is checked further.
    if (totals.YTUTAR.isZero()) throw Refused(kNotCalculated);
    if (!rq.ETAR.isValid()) throw Refused(kBadDateText);
    const std::optional<QDate> first = firstDueDate(rq.EDGUN, rq.EDAY, rq.EDYIL);
    if (!first) throw Refused(kBadFirstDate);
    // at() throws std::out_of_range for a choice outside the table.
    const InstalmentChoice& choice = instalmentChoices().at(static_cast<std::size_t>(rq.choice));
    const InstalmentAmounts amounts = instalmentAmounts(choice, totals.YTUTAR);
    if (amounts.tooSmall()) throw Refused(kTooSmallForChoice);

    SaveResult result;
    // The due dates are computed before any write, so a failure here leaves the database
    // untouched.
    result.dueDates = dueDates(*first, amounts.lines);
    result.TUTAR = amounts.total;
    try {
        // A difference from the locked set refuses before a YFISNO is drawn.
        if (!sameSet(lockedSet(tr, rq.key), rq.lines)) throw Refused(kDebtsChanged);
        result.YFISNO = static_cast<int>(data::nextId(tr, data::Generator::YFISNO));
        archiveLines(tr, rq.key, result.YFISNO, rq.lines);
        result.THKFISNO = insertAccrual(tr, rq, result.YFISNO, amounts.total, actor.USRNO);
        insertInstalments(tr, rq, result.THKFISNO, result.YFISNO, amounts, result.dueDates);
        removeReplaced(tr, rq.key, rq.lines);
        if (work != nullptr) work->close();
        tr.commitRetaining();
    } catch (const Refused&) {
        tr.rollbackRetaining();
        throw;
    } catch (const data::DbError& e) {
        tr.rollbackRetaining();
        // An update or lock conflict becomes kDebtsChanged and any other database error becomes
        // kSaveFailed; a Refused goes out unchanged after the rollback.
        throw Refused(e.isUpdateConflict() || e.isLockConflict() ? kDebtsChanged : kSaveFailed);
    }
    // The audit key carries the new YFISNO, which the request's key did not have.
    RestructuringKey saved = rq.key;
    saved.YFISNO = result.YFISNO;
    session::IZLKAYIT(tr.database(), actor.auditOn, actor.user,
                      saveAuditEntry(name, saved, rq.ETAR, totals.ANABORC, totals.YTUTAR));
    return result;
}

}  // namespace mrx::restructuring
