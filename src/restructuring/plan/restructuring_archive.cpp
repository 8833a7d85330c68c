/*
 * Moves a restructuring's debt lines between THKTHS and the ESTHK archive, and reads the state
 * that deletion and cancellation check. Every column list is built from data::accrualLineColumns
 * in the same order, so archive, restore and line table line up. archiveLines copies each live
 * line, with its header's fields, under the new YFISNO. restoreArchive regroups the archive by
 * original header, adds to or recreates each header, then inserts the lines back. The audit
 * builders format the texts that IZLKAYIT writes.
 */
#include "restructuring/plan/restructuring_archive.h"

#include <set>
#include <string_view>

#include "common/datetime.h"
#include "data/conflicts.h"
#include "data/schema.h"
#include "restructuring/plan/restructuring_save.h"

namespace mrx::restructuring {

namespace {

// The section code shared by the save entry and the removal entry.
inline constexpr const char* kAuditSection = "6111";

// The restructuring's rows of TUR, TEKSICNO, MUKNO and YFISNO.
void bindKey(data::Statement& st, const RestructuringKey& key) {
    // Every statement passed here must name its parameters TT, TSN, MN and YF.
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
}

}  // namespace

namespace {

// A line's columns as THKTHS names them, prefixed (`at` "H." or empty).
std::string lineColumns(const char* at) {
    std::string list;
    // The first name gets no leading comma; with `at` "H." every name is prefixed for the joined
    // query.
    for (const data::LineColumn& c : data::accrualLineColumns()) list += (list.empty() ? "" : ",") + std::string(at) + c.name;
    return list;
}

// The same columns as ESTHK keeps them.
std::string archiveColumns() {
    std::string list;
    for (const data::LineColumn& c : data::accrualLineColumns()) {
        // Each name goes through archivedLineColumn, so the positions match lineColumns and
        // restoredColumns one for one.
        list += (list.empty() ? "" : ",") + data::archivedLineColumn(c.name);
    }
    return list;
}

// What ESTHK gives back to each THKTHS column. An archive row written before
// the archive kept whole lines has no THSFISNO: its line comes back as lines
// always did then, with its stamps and surcharge 0.
std::string restoredColumns() {
    static const std::set<std::string_view> stampedZero{"GEC",    "THSFISNO", "MAKNO", "BELGENO",
                                                        "TAKFISNO", "YFISNO", "YTAKNO"};
    std::string list;
    for (const data::LineColumn& c : data::accrualLineColumns()) {
        const std::string kept = data::archivedLineColumn(c.name);
        list += list.empty() ? "" : ",";
        // The listed columns fall to 0 when the archive row's THSFISNO is null; THSFISNO is in the
        // list itself, so its own null also becomes 0. Other columns copy straight across.
        list += stampedZero.contains(c.name) ? "IIF(THSFISNO IS NULL,0," + kept + ")" : kept;
    }
    return list;
}

}  // namespace

void archiveLines(data::Transaction& tr, const RestructuringKey& key, int yfisno, const std::vector<DebtLine>& lines) {
    // INSERT…SELECT reads the live row instead of the DebtLine's values, so the row is archived as
    // it stands; the header's date, kind, type and dispatch come through the JOIN.
    data::Statement st(tr, "INSERT INTO ESTHK(" + archiveColumns() + ",THKTAR,THKTUR,THSDUR,IRSNO,YFISNO) SELECT " +
                               lineColumns("H.") + ",T.TARIH,T.THKTUR,T.THSDUR,T.IRSNO,:YF FROM THKTHS H"
                               " JOIN TAHAK T ON(T.TEKSICNO=H.TEKSICNO AND T.THKFISNO=H.THKFISNO AND T.TUR=H.TUR)"
                               " WHERE H.TUR=:TT AND H.TEKSICNO=:TSN AND H.MUKNO=:MN AND H.HARNO=:HN");
    for (const DebtLine& l : lines) {
        st.bind("YF", yfisno).bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("HN", l.HARNO);
        // Each HARNO must match exactly one row; 0 means the line is gone, and the Refused makes
        // the caller roll back.
        if (st.execute() != 1) throw Refused(kDebtsChanged);
    }
}

namespace {

// One original header as the archive remembers it; TUT is the total of its archived lines.
struct ArchivedAccrual {
    int THKFISNO = 0;
    QDate THKTAR;
    QString THKTUR, THSDUR;
    int IRSNO = 0;
    Money TUT;
};

std::vector<ArchivedAccrual> archivedAccruals(data::Transaction& tr, const RestructuringKey& key) {
    // Grouping by the header fields gives one row per original header; MAX(IRSNO) picks one
    // dispatch number when that header's lines carry different ones.
    data::Statement st(tr,
                       "SELECT THKFISNO,THKTAR,THKTUR,THSDUR,MAX(IRSNO) IRSNO,SUM(TUTAR+KDV) TUT FROM ESTHK"
                       " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF"
                       " GROUP BY THKFISNO,THKTAR,THKTUR,THSDUR");
    bindKey(st, key);
    std::vector<ArchivedAccrual> accruals;
    while (st.next()) {
        accruals.push_back({st.integer("THKFISNO"), st.date("THKTAR"), st.text("THKTUR").trimmed(),
                            st.text("THSDUR").trimmed(), st.integer("IRSNO"), st.money("TUT")});
    }
    return accruals;
}

// Adds `sum` to the header's TUTAR; false when no header is left.
bool addToHeader(data::Transaction& tr, const RestructuringKey& key, int thkfisno, Money sum) {
    // The header is matched by TUR, TEKSICNO and THKFISNO only, whatever its MUKNO or YFISNO. WITH
    // LOCK holds it until the update below.
    data::Statement read(tr, "SELECT TUTAR FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TF WITH LOCK");
    read.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("TF", thkfisno);
    if (!read.atMostOne()) return false;
    // The new total is taken before the cursor closes, then written by a separate statement.
    const Money tutar = read.money("TUTAR") + sum;
    read.close();
    data::Statement write(tr, "UPDATE TAHAK SET TUTAR=:TU WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TF");
    write.bind("TU", tutar).bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("TF", thkfisno).execute();
    return true;
}

// Whether dispatch `irsno` still exists, its row held until the transaction
// ends: a desk deleting the dispatch meanwhile is waited for (its release of
// the marks cannot see a header brought back here), and one deleting it
// afterwards waits for this commit and then releases the header's mark.
bool dispatchStands(data::Transaction& tr, int irsno) {
    return data::afterOtherDesks([&] {
        data::Statement st(tr, "SELECT IRSNO FROM IRSALIYE WHERE IRSNO=:IRS WITH LOCK");
        st.bind("IRS", irsno);
        return st.atMostOne();
    });
}

void insertHeader(data::Transaction& tr, const RestructuringKey& key, const Actor& actor, const QString& description,
                  const ArchivedAccrual& a) {
    data::Statement st(tr,
                       "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,DUZ,ACIK,TUTAR,THKTUR,USRNO,YFISNO,IRSNO)"
                       " VALUES(:TT,:TF,:TSN,:THSD,:TAR,:MN,:DUZ,:ACK,:TUT,:THKT,:USR,0,:IRS)");
    st.bind("TT", key.TUR).bind("TF", a.THKFISNO).bind("TSN", key.TEKSICNO).bind("THSD", a.THSDUR);
    st.bind("TAR", a.THKTAR).bind("MN", key.MUKNO).bind("DUZ", actor.USRACIK.left(20)).bind("ACK", description);
    st.bind("TUT", a.TUT).bind("THKT", a.THKTUR).bind("USR", actor.USRNO);
    // A positive IRSNO comes back only while its dispatch exists, else 0; a header that had none
    // gets NULL.
    if (a.IRSNO > 0) {
        // A mark of a dispatch deleted meanwhile is not brought back.
        st.bind("IRS", dispatchStands(tr, a.IRSNO) ? a.IRSNO : 0);
    } else {
        st.bind("IRS", data::Null{});
    }
    st.execute();
}

}  // namespace

int restoreArchive(data::Transaction& tr, const RestructuringKey& key, const Actor& actor, const QString& description) {
    // Headers are settled before any line goes back.
    for (const ArchivedAccrual& a : archivedAccruals(tr, key)) {
        if (!addToHeader(tr, key, a.THKFISNO, a.TUT)) insertHeader(tr, key, actor, description, a);
    }
    data::Statement lines(tr, "INSERT INTO THKTHS(" + lineColumns("") + ") SELECT " + restoredColumns() +
                                  " FROM ESTHK WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
    bindKey(lines, key);
    // The count is the number of archive rows inserted.
    return static_cast<int>(lines.execute());
}

InstalmentState lockInstalments(data::Transaction& tr, const RestructuringKey& key) {
    data::Statement st(tr,
                       "SELECT THSFISNO,TUTAR,KDV FROM THKTHS"
                       " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF WITH LOCK");
    bindKey(st, key);
    InstalmentState s;
    // Paid and unpaid lines are all locked. A positive THSFISNO counts as paid; everything else
    // counts as unpaid. No rows give all zeros.
    while (st.next()) {
        ++s.lines;
        if (st.integer("THSFISNO") > 0) {
            // Example: paid lines of 100.00+18.00 and 50.00+9.00 give 177.00.
            s.paid += st.money("TUTAR") + st.money("KDV");
        } else {
            ++s.unpaid;
        }
    }
    return s;
}

AccrualFacts accrualFacts(data::Transaction& tr, const RestructuringKey& key) {
    data::Statement st(tr, "SELECT TARIH,TUTAR FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
    bindKey(st, key);
    // Without a header the facts stay default: an invalid date and zero.
    if (!st.atMostOne()) return {};
    return {st.date("TARIH"), st.money("TUTAR")};
}

session::AuditEntry saveAuditEntry(const QString& name, const RestructuringKey& key, const QDate& date, Money anaborc,
                                   Money ytutar) {
    const QString text = QStringLiteral("Ad:") + name + QStringLiteral(" Abn No") + QString::number(key.TEKSICNO) +
                         QStringLiteral(" Fiş No:") + QString::number(key.YFISNO) + QStringLiteral(" Tar:") +
                         formatDate(date) + QStringLiteral(" Es.Tut:") + formatMoney(anaborc, MoneyFormat::Plain) +
                         QStringLiteral(" Y.Tut:") + formatMoney(ytutar, MoneyFormat::Plain);
    // The text is cut to 150 characters. The entry's last field is TEKSICNO here, but YFISNO in
    // the removal entry.
    return {text.left(150), QString::fromLatin1(kAuditSection), QStringLiteral("Y"), key.MUKNO, key.TEKSICNO};
}

session::AuditEntry removalAuditEntry(bool cancelling, const QString& name, const RestructuringKey& key,
                                      const AccrualFacts& facts) {
    // The first label shows whether the text is for a cancellation or a deletion.
    const QString text = (cancelling ? QStringLiteral("Mük No:") : QStringLiteral("Abone No:")) +
                         QString::number(key.MUKNO) + QStringLiteral("Abone Adı:") + name + QStringLiteral(" Fiş No:") +
                         QString::number(key.YFISNO) + QStringLiteral(" Tarih:") + formatDate(facts.TARIH) +
                         QStringLiteral(" Tutar:") + formatMoney(facts.TUTAR, MoneyFormat::Plain);
    return {text.left(150), QString::fromLatin1(kAuditSection), QStringLiteral("S"), key.MUKNO, key.YFISNO};
}

}  // namespace mrx::restructuring
