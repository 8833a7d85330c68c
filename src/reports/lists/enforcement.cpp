/*
 * Lists a registry record's enforcement files with today's surcharge on their open lines, finds
 * the file of an accrual voucher, reads one file for the closing screen, and closes a file. The
 * list first reads the file totals, then makes one pass over the open lines and adds each line's
 * fee to its file's row through a key map. Closing checks the right, the date and the character
 * set before any write. It then runs closeFile through writeBehindSavepoint, which turns a Refusal
 * into its message, and builds the audit row only after the write is done.
 */
#include "reports/lists/enforcement.h"

#include "session/audit_after_commit.h"
#include "common/win1254.h"

#include <map>
#include <string>
#include <tuple>

#include "session/rights_rules.h"
#include "session/saved_write.h"
#include "session/session.h"

namespace mrx::reports::lists {

namespace {

// Returns one row per revenue type, subscriber, file and file date. TUTAR adds up principal, VAT
// and the surcharge the lines already hold. The LEFT JOIN keeps a file number that has no ICRA
// row, with a NULL TARIH.
constexpr const char* kFiles =
    "SELECT T.TUR,T.TEKSICNO,T.MUKNO,I.TARIH,T.ICRANO,SUM(T.TUTAR+T.KDV+T.GEC) TUTAR FROM THKTHS T"
    " LEFT JOIN ICRA I ON I.ICRANO=T.ICRANO"
    " WHERE T.TEKSICNO=:TSN AND T.ICRANO>0"
    " GROUP BY T.TUR,T.TEKSICNO,T.MUKNO,I.TARIH,T.ICRANO"
    " ORDER BY T.ICRANO,T.TUR,T.MUKNO";

// The open lines of every file of the record, read once. A line without an
// instalment plan may carry NULL there as well as 0.
constexpr const char* kOpenLines =
    "SELECT TH.TUR,TH.MUKNO,TH.ICRANO,TH.VTAR,TH.YHKOD,TH.TUTAR FROM THKTHS TH"
    " WHERE TH.TEKSICNO=:TSN AND TH.ICRANO>0 AND TH.THSFISNO=0 AND COALESCE(TH.TAKFISNO,0)=0";

using FileKey = std::tuple<QString, int, int>;  // revenue type, subscriber, file

// Turns a NULL number column into 0.
int intOrZero(const data::Statement& st, std::string_view name) { return st.isNull(name) ? 0 : st.integer(name); }

}  // namespace

EnforcementList readEnforcementList(data::Transaction& tr, const SurchargeRules& rules, int teksicno,
                                    DateTime now) {
    EnforcementList list;
    // Maps each file's key to its index in list.rows, so each open line finds its row with one
    // lookup.
    std::map<FileKey, std::size_t> rowOf;
    data::Statement files(tr, kFiles);
    files.bind("TSN", teksicno);
    while (files.next()) {
        EnforcementRow r{files.text("TUR"), intOrZero(files, "TEKSICNO"), intOrZero(files, "MUKNO"),
                         files.date("TARIH"), intOrZero(files, "ICRANO"), files.money("TUTAR"), Money()};
        // TEKSICNO is not part of the key because every row belongs to record teksicno.
        rowOf[{r.TUR, r.MUKNO, r.ICRANO}] = list.rows.size();
        list.rows.push_back(r);
    }
    data::Statement lines(tr, kOpenLines);
    lines.bind("TSN", teksicno);
    while (lines.next()) {
        const auto found = rowOf.find({lines.text("TUR"), intOrZero(lines, "MUKNO"), intOrZero(lines, "ICRANO")});
        // A line whose type, subscriber and file match no listed row adds nothing.
        if (found == rowOf.end()) continue;
        EnforcementRow& row = list.rows[found->second];
        const QDate vtar = lines.date("VTAR");
        // A line without VTAR is surcharged from its file's date. With neither date the line is
        // skipped, since no start day exists.
        const QDate dueDay = vtar.isValid() ? vtar : row.TARIH;
        if (!dueDay.isValid()) continue;
        const DateTime due = DateTime::of(dueDay);
        // A line due now or later has no surcharge yet. Only due < now reaches the fee.
        if (!(due < now)) continue;
        // now is passed both as the moment of the calculation and as the last argument. Only the
        // returned fee is added to the file's GEC.
        row.GEC += GECIKMEBEDELI(rules, row.TUR, lines.text("YHKOD"), lines.money("TUTAR"), due, now, now).fee;
    }
    // Totals are summed after the surcharge pass, so STGEC holds every file's fee.
    for (const EnforcementRow& r : list.rows) {
        list.STTUT += r.TUTAR;
        list.STGEC += r.GEC;
    }
    list.STTOP = list.STTUT + list.STGEC;
    return list;
}

// With no matching line, MIN yields NULL, and intOrZero turns it into 0.
int enforcementFileOf(data::Transaction& tr, int thkfisno, const QString& tur, int teksicno) {
    data::Statement st(tr, "SELECT MIN(ICRANO) ICRANO FROM THKTHS WHERE THKFISNO=:TKN AND TUR=:TUR AND TEKSICNO=:TSN"
                           " AND ICRANO>0");
    st.bind("TKN", thkfisno).bind("TUR", tur).bind("TSN", teksicno).one();
    return intOrZero(st, "ICRANO");
}

std::optional<EnforcementFile> readEnforcementFile(data::Transaction& tr, int icrano) {
    data::Statement st(tr, "SELECT TUR,TEKSICNO,MUKNO,KACIK,KTARIH,DURUM FROM ICRA WHERE ICRANO=:KN");
    st.bind("KN", icrano);
    // If no ICRA row has this number, the result is nullopt.
    if (!st.atMostOne()) return std::nullopt;
    return EnforcementFile{icrano,         st.text("TUR"),   intOrZero(st, "TEKSICNO"), intOrZero(st, "MUKNO"),
                           st.text("KACIK"), st.date("KTARIH"), st.text("DURUM")};
}

// Codes "1" to "7" are trimmed and index the texts from 0. Any other value gives empty text,
// unlike programTypeText.
QString incomeText(const QString& tur) {
    static const char* const kTexts[] = {"Su Geliri",  "Emlak Vergisi", "Kira Gelirleri", "İlan Reklam",
                                         "ÇT Vergisi", "Genel",         "Sulama Suyu"};
    bool ok = false;
    const int item = tur.trimmed().toInt(&ok);
    return ok && item >= 1 && item <= 7 ? QString::fromUtf8(kTexts[item - 1]) : QString();
}

namespace {

constexpr const char* kSavepoint = "ICRAKAPAT";

// Thrown inside the write to give up with a message. writeBehindSavepoint is instantiated with
// this type.
struct Refusal {
    QString message;
};

// What the closing changed: the file's record and how many lines it let go
// (none when the file was closed already).
struct Closed {
    int TEKSICNO = 0;
    // True only when this call moved the file from open to closed.
    bool released = false;
    int lines = 0;
};

// Marks the file closed while it is open, then releases its lines; a file
// closed already only takes the new description and date. The row count of
// the marking tells which: another desk's closing in between leaves it 0.
Closed closeFile(data::Transaction& tr, int icrano, const QString& kacik, const QDate& ktarih) {
    // The DURUM test lets the marking happen at most once: NULL or any status other than 'K'
    // counts as open. RETURNING gives the type, record and subscriber that pick out the lines to
    // release.
    data::Statement mark(tr,
                         "UPDATE ICRA SET DURUM='K',KACIK=:KC,KTARIH=:KT WHERE ICRANO=:KN"
                         " AND (DURUM IS NULL OR DURUM<>'K') RETURNING TUR,TEKSICNO,MUKNO");
    mark.bind("KC", kacik).bind("KT", ktarih).bind("KN", icrano);
    // One marked row means this call closed the file.
    if (mark.execute() == 1) {
        Closed c{intOrZero(mark, "TEKSICNO"), true, 0};
        // SET expressions read the row's old values, so EICRNO receives the file number even
        // though ICRANO is set to 0 in the same statement. Matching on type, record and subscriber
        // as well as the number limits the release to this file's own lines.
        data::Statement lines(tr,
                              "UPDATE THKTHS SET EICRNO=ICRANO,ICRANO=0,GEC=CASE WHEN THSFISNO=0 THEN 0 ELSE GEC END"
                              " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:ABN AND ICRANO=:TFN");
        lines.bind("TT", mark.text("TUR")).bind("TSN", c.TEKSICNO).bind("ABN", intOrZero(mark, "MUKNO"));
        lines.bind("TFN", icrano);
        // The row count of the release becomes the reported line count.
        c.lines = static_cast<int>(lines.execute());
        return c;
    }
    // Reached when nothing was marked: the file is closed already, or it has no row. Zero rows
    // here throws Refusal with kNotFound.
    data::Statement again(tr, "UPDATE ICRA SET KACIK=:KC,KTARIH=:KT WHERE ICRANO=:KN RETURNING TEKSICNO");
    again.bind("KC", kacik).bind("KT", ktarih).bind("KN", icrano);
    if (again.execute() != 1) throw Refusal{EnforcementClosing::kNotFound};
    return {intOrZero(again, "TEKSICNO"), false, 0};
}

// IZLACIK is cut to 150 characters after the whole text is joined. The description comes last, so
// its tail is lost first.
session::AuditEntry auditEntry(int icrano, const Closed& c, const QDate& ktarih, const QString& kacik) {
    session::AuditEntry e;
    e.IZLACIK = (QStringLiteral("İcra No:") + QString::number(icrano) + QStringLiteral(" Sicil No:") +
                 QString::number(c.TEKSICNO) + QStringLiteral(" Kapatma Tarihi:") + formatDate(ktarih) +
                 QStringLiteral(" Açıklama:") + kacik)
                    .left(150);
    e.IZLBOLUM = QStringLiteral("İCRA");
    e.IZLTUR = QStringLiteral("D");
    e.IZLKAYNO1 = icrano;
    e.IZLKAYNO2 = c.TEKSICNO;
    return e;
}

}  // namespace

EnforcementClosing::EnforcementClosing(session::Session& session) : session_(session) {}

// The flag passes whether rights are in force (UDUR "1"). When no letters apply, nothing is
// refused. Otherwise the letters of "241" must allow a change.
QString EnforcementClosing::rightRefusal() const {
    const std::optional<session::RightLetters> letters = session::applicableRights(
        session_.rights, session_.definitions.UDUR == QLatin1String("1"), QStringLiteral("241"));
    return !letters || letters->mayChange() ? QString() : QString::fromUtf8(session::kNoPermissionMessage);
}

ClosingResult EnforcementClosing::close(const ClosingInput& input) {
    ClosingResult result;
    result.message = rightRefusal();
    if (!result.message.isEmpty()) return result;
    // The date is trimmed before parsing. A date that does not parse stops the closing before any
    // write.
    const QDate ktarih = parseDate(input.KTARIH.trimmed());
    if (!ktarih.isValid()) {
        result.message = kBadDate;
        return result;
    }
    // The text is cut to the column width before the character check, so only the part that is
    // stored must pass inWin1254.
    const QString kacik = input.KACIK.left(kClosingTextWidth);
    if (!inWin1254(kacik)) {
        result.message = kForeignLetters;
        return result;
    }
    // closed is filled only when closeFile returns inside the lambda, and it is read only after
    // write.done.
    Closed closed;
    const session::SavedWrite write = session::writeBehindSavepoint<Refusal>(
        session_, kSavepoint, kFailure,
        [&](data::Transaction& tr) { closed = closeFile(tr, input.ICRANO, kacik, ktarih); });
    if (!write.done) {
        result.message = write.message;
        return result;
    }
    result.done = true;
    result.linesReleased = closed.released;
    result.lines = closed.lines;
    // The audit entry uses the record number that closeFile returned, so it carries that number
    // for a file that was closed before as well.
    result.afterwards = session::auditAfterCommit(session_, auditEntry(input.ICRANO, closed, ktarih, kacik));
    return result;
}

}  // namespace mrx::reports::lists
