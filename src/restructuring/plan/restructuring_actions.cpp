/*
 * Implements the restructuring list's start checks, deletion and cancellation. The start checks
 * read in read-only transactions. Deletion and cancellation run their writes through
 * inOneTransaction: they lock the instalment lines with lockInstalments, bring the archive back
 * with restoreArchive, then remove rows. The audit entry is written with IZLKAYIT only after the
 * commit. When a write fails on an update or lock conflict, a fresh read decides which refusal
 * replaces the database error.
 */
#include "restructuring/plan/restructuring_actions.h"

#include "restructuring/plan/debt_set.h"
#include "restructuring/plan/restructuring_archive.h"

namespace mrx::restructuring {

std::vector<int> subscribersOf(data::Database& db, const QString& tur, int teksicno) {
    // Type "6" answers with the registry number itself and never touches the database.
    if (tur == QStringLiteral("6")) return {teksicno};
    // Anything other than one character from "1" to "5" gives an empty list. The size check is
    // needed because "12" compares between "1" and "5" as a string.
    if (tur < QStringLiteral("1") || tur > QStringLiteral("5") || tur.size() != 1) return {};
    data::Transaction tr(db, {.readOnly = true});
    // DISTINCT with ORDER BY gives each taxpayer number once, in ascending order.
    data::Statement st(tr, "SELECT DISTINCT MUKNO FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:M ORDER BY MUKNO");
    st.bind("TT", tur).bind("M", teksicno);
    std::vector<int> numbers;
    while (st.next()) numbers.push_back(st.integer("MUKNO"));
    return numbers;
}

QString startRefusal(data::Database& db, const QString& tur, int teksicno, int mukno) {
    data::Transaction tr(db, {.readOnly = true});
    // Lines still open under a restructuring of the earlier law.
    data::Statement earlier(tr,
                            "SELECT SUM(H.TUTAR+H.KDV) TUT FROM THKTHS H"
                            " JOIN TAHAK T ON(T.THKFISNO=H.THKFISNO AND T.TEKSICNO=H.TEKSICNO AND T.TUR=H.TUR)"
                            " WHERE H.TUR=:TT AND H.TEKSICNO=:TK AND H.MUKNO=:MK AND T.TARIH<:CUT"
                            " AND H.THSFISNO=0 AND COALESCE(H.TAKFISNO,0)=0 AND T.YFISNO>0");
    earlier.bind("TT", tur).bind("TK", teksicno).bind("MK", mukno).bind("CUT", cutOffDate());
    earlier.one();
    // A positive open sum under an earlier restructuring refuses before the debt set is even read.
    if (earlier.money("TUT") > Money()) return QString::fromUtf8(kEarlierRestructuring);
    Money open;
    // YFISNO 0 in the key reads the set a new restructuring would take. An empty set sums to zero
    // and is refused; an empty QString means the start is allowed.
    for (const DebtLine& l : readDebtSet(tr, {tur, teksicno, mukno, 0})) open += l.principal();
    if (open.isZero()) return QString::fromUtf8(kNothingToRestructure);
    return {};
}

namespace {

// Runs `work` in a transaction of its own and commits it; a refusal or a
// failure rolls everything back. A line changed by another desk while it
// was being locked is judged again after the rollback by `recheck`, which
// throws the refusal that applies.
template <typename Work, typename Recheck>
auto inOneTransaction(data::Database& db, Work work, Recheck recheck) {
    // Opened with default options, unlike the read-only reads, because every caller writes in it.
    data::Transaction tr(db);
    try {
        // A Refused thrown by work reaches the catch-all below, so it also rolls back before it
        // leaves.
        auto result = work(tr);
        tr.commit();
        return result;
    } catch (const data::DbError& e) {
        tr.rollback();
        // recheck runs after the rollback and reads through db, so it sees the other desk's
        // committed change. If it throws, its Refused replaces the DbError; if not, the original
        // error is rethrown.
        if (e.isUpdateConflict() || e.isLockConflict()) recheck();
        throw;
    } catch (...) {
        tr.rollback();
        throw;
    }
}

// Whether any line of the restructuring is paid, read afresh.
bool anyPaid(data::Database& db, const RestructuringKey& key) {
    // Opens its own read-only transaction, because it runs after the writing one is rolled back.
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr,
                       "SELECT COUNT(*) SAY FROM THKTHS"
                       " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF AND THSFISNO>0");
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
    st.one();
    return st.integer("SAY") > 0;
}

// The restructuring's rows of one table.
std::int64_t deleteRows(data::Transaction& tr, const char* table, const RestructuringKey& key, const char* more = "") {
    // `more` is appended as raw SQL after the key condition, e.g. " AND THSFISNO=0" keeps paid
    // lines. The affected row count is returned.
    data::Statement st(tr, std::string("DELETE FROM ") + table +
                               " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF" + more);
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
    return st.execute();
}

void refuseUnlessCancellable(const InstalmentState& s) {
    // The paid check comes first, so a restructuring with no lines at all gets kNothingPaid.
    if (s.paid <= Money()) throw Refused(kNothingPaid);
    if (s.unpaid == 0) throw Refused(kAllPaid);
}

}  // namespace

void deleteRestructuring(data::Database& db, const RestructuringKey& key, const Actor& actor, const QString& name) {
    const AccrualFacts facts = inOneTransaction(
        db,
        [&](data::Transaction& tr) {
            // Every line is locked before anything changes; unpaid differing from lines means at
            // least one line is paid.
            const InstalmentState s = lockInstalments(tr, key);
            if (s.unpaid != s.lines) throw Refused(kPaidCannotDelete);
            // Read before TAHAK's row is deleted below, because the audit text after the commit
            // needs the date and amount.
            const AccrualFacts f = accrualFacts(tr, key);
            restoreArchive(tr, key, actor, QStringLiteral("TAHAKKUK FİŞİ"));
            deleteRows(tr, "THKTHS", key, " AND THSFISNO=0");
            // Every line must be gone: one paid meanwhile keeps the whole
            // restructuring as it was.
            data::Statement left(tr,
                                 "SELECT COUNT(*) SAY FROM THKTHS"
                                 " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
            left.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
            left.one();
            if (left.integer("SAY") > 0) throw Refused(kPaidCannotDelete);
            // The header and the archive go only after the count check has passed.
            deleteRows(tr, "TAHAK", key);
            deleteRows(tr, "ESTHK", key);
            return f;
        },
        [&] {
            // On a conflict, a line found paid turns the failure into kPaidCannotDelete; otherwise
            // the DbError passes through.
            if (anyPaid(db, key)) throw Refused(kPaidCannotDelete);
        });
    // The audit is written after the commit and outside it, with cancelling false.
    session::IZLKAYIT(db, actor.auditOn, actor.user, removalAuditEntry(false, name, key, facts));
}

Money cancellationPaid(data::Database& db, const RestructuringKey& key) {
    data::Transaction tr(db, {.readOnly = true});
    // Read without locks: it serves as the check before the question and as the recheck after a
    // failed cancellation.
    data::Statement st(tr,
                       "SELECT SUM(CASE WHEN THSFISNO>0 THEN TUTAR+KDV ELSE 0 END) PAID,"
                       " SUM(CASE WHEN THSFISNO=0 THEN 1 ELSE 0 END) UNPAID, COUNT(*) SAY FROM THKTHS"
                       " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
    st.one();
    const InstalmentState s{st.integer("SAY"), st.integer("UNPAID"), st.money("PAID")};
    refuseUnlessCancellable(s);
    return s.paid;
}

QString cancellationNotice(const Money& paid) {
    return QStringLiteral("DİKKAT!  ") + formatMoney(paid) +
           QStringLiteral(" TL Ödeme işlemi gerçekleşmiştir. İptal edilmesi durumunda\n"
                          "Yapılandırma öncesi tüm borçlar geri getirilecek ve ödenmemiş taksitler silinecektir\n"
                          "Geri getirilen borçlar için ödeme tutarı kadar mahsup işlemi yapabilirsiniz..");
}

Money cancelRestructuring(data::Database& db, const RestructuringKey& key, const Actor& actor, const QString& name) {
    // Declared outside the lambda because the lambda returns only the paid sum.
    AccrualFacts facts;
    const Money paid = inOneTransaction(
        db,
        [&](data::Transaction& tr) {
            const InstalmentState s = lockInstalments(tr, key);
            refuseUnlessCancellable(s);
            facts = accrualFacts(tr, key);
            restoreArchive(tr, key, actor, QStringLiteral("Yapılandırma İptali"));
            // The rows deleted must equal the unpaid count taken under lock; any difference
            // refuses and rolls everything back.
            if (deleteRows(tr, "THKTHS", key, " AND THSFISNO=0") != s.unpaid) throw Refused(kCancelFailed);
            data::Statement update(tr,
                                   "UPDATE TAHAK SET TUTAR=:TUT"
                                   " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
            // The header's TUTAR becomes the paid sum, which is the total of the paid lines that
            // remain.
            update.bind("TUT", s.paid).bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO);
            update.bind("YF", key.YFISNO).execute();
            deleteRows(tr, "ESTHK", key);
            return s.paid;
        },
        [&] { (void)cancellationPaid(db, key); });
    session::IZLKAYIT(db, actor.auditOn, actor.user, removalAuditEntry(true, name, key, facts));
    return paid;
}

}  // namespace mrx::restructuring
