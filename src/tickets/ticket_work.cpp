// The ticket collection screen without widgets: the payer's open ranges as
// work rows, the choice, the line limit and the recording.

#include <QLatin1String>

#include <string>

#include "common/clock.h"
#include "common/datetime.h"
#include "data/db_trouble.h"
#include "desk/debts/work_area.h"
#include "tickets/ticket_body.h"
#include "tickets/ticket_sql.h"
#include "tickets/tickets.h"

namespace mrx::tickets {

const QString kTooManyLines = QStringLiteral("DİKKAT!! 8 satırdan fazla hareket var. ");
const QString kNothingChosen = QStringLiteral("DİKKAT! Tahsilat Hareketi Girmelisiniz");
const QString kPaidElsewhere =
    QStringLiteral("DİKKAT! Seçilen biletlerden biri başka bir veznede tahsil edilmiş. Kayıt yapılamadı.");
const QString kRecordFailed = QStringLiteral("Hata!! Kayıt Yapılamadı");
const QString kBadReceiptNumber = QStringLiteral("DİKKAT! Makbuz / Belge Numarası Hatalı..");
const QString kBadDate = QStringLiteral("DİKKAT! Fiş Tarihi Hatalı..");

namespace {

constexpr const char* kSavepoint = "BILETKAYIT";

struct Refusal {
    QString message;
};

void savepoint(data::Transaction& tr, const char* verb) {
    data::executeImmediate(tr, std::string(verb) + " SAVEPOINT " + kSavepoint);
}

void takeBack(data::Transaction& tr) noexcept {
    try {
        savepoint(tr, "ROLLBACK TO");
        data::executeImmediate(tr, std::string("RELEASE SAVEPOINT ") + kSavepoint + " ONLY");
    } catch (const data::DbError&) {
        // A connection that is gone took the recording's writes with it.
    }
}

// "Makbuz No": a typed number, or 0 when one is to be drawn (empty, not a
// number). A typed negative number is refused.
int typedReceiptNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) return 0;
    if (number < 0) throw Refusal{kBadReceiptNumber};
    return number;
}

QDate typedDate(const QString& text) {
    if (text.trimmed().isEmpty()) return programClock().today();
    const QDate date = parseDate(text.trimmed());
    if (!date.isValid()) throw Refusal{kBadDate};
    return date;
}

// The recording's writes in one statement: the numbers drawn (the receipt
// number only when none was typed), then per chosen range, in type and
// first-ticket order, the range stamped with the voucher while it is still
// open and its line written, and last the voucher. A range stamped by no row
// (another desk paid it) stops it with MISSED set; the caller takes back
// what it wrote.
const std::string kRecord = std::string(
    "EXECUTE BLOCK(KN INTEGER=:KN,MKN TYPE OF COLUMN TAHSIL.MAKNO=:MKN,TSN TYPE OF COLUMN TAHSIL.TEKSICNO=:TSN,"
    "MK TYPE OF COLUMN TAHSIL.MUKNO=:MK,USR TYPE OF COLUMN TAHSIL.USRNO=:USR,YL TYPE OF COLUMN THKTHS.YIL=:YIL,"
    "AY TYPE OF COLUMN THKTHS.DONEM=:AY,TAR TYPE OF COLUMN TAHSIL.TARIH=:TAR,TOT TYPE OF COLUMN TAHSIL.TUTAR=:TOT)"
    "RETURNS(THSFISNO INTEGER,MAKNO INTEGER,MISSED INTEGER)AS\n"
    "DECLARE HN INTEGER;DECLARE KNO INTEGER;DECLARE AMT TYPE OF COLUMN BGECTHS.TUTAR;\n"
    "BEGIN MISSED=0;MAKNO=:\"MKN\";IF(MAKNO=0)THEN MAKNO=GEN_ID(GEN_MAKNO,1);\n"
    "THSFISNO=GEN_ID(GEN_THSFISNO,1);\n"
    "FOR SELECT G.HARNO,G.THKNO,G.TUTAR FROM BGECTHS G WHERE G.KAYNO=:\"KN\" AND G.SEC='X'"
    " ORDER BY G.BKOD,G.BASNO INTO :\"HN\",:\"KNO\",:\"AMT\" DO BEGIN\n"
    "UPDATE BLTTHK T SET T.THSNO=:\"THSFISNO\" WHERE T.HARNO=:\"HN\" AND ") + kRangeOpen + ";\n"
    "IF(ROW_COUNT<>1)THEN BEGIN MISSED=1;LEAVE;END\n"
    "INSERT INTO THKTHS(THSFISNO,TEKSICNO,TUTAR,TUR,YHKOD,KDV,GEC,THKFISNO,YIL,DONEM,MAKNO,MUKNO,ILGNO,HARNO)"
    "VALUES(:\"THSFISNO\",:\"TSN\",:\"AMT\",'8','93',0,0,:\"KNO\",:\"YL\",:\"AY\",:\"MAKNO\",:\"MK\",:\"HN\","
    "GEN_ID(GEN_HARNO,1));\nEND\n"
    "IF(MISSED=0)THEN INSERT INTO TAHSIL(THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ)"
    "VALUES(:\"THSFISNO\",:\"TSN\",:\"TOT\",'N','8','N',:\"MK\",:\"USR\",:\"MAKNO\",:\"TAR\","
    "'Bilet Tahsilatı','E');\n"
    "SUSPEND;END";

// The refusal of F5 and F7 for these chosen ranges; empty when it may go on.
QString refusal(const CollectionEntry& entry, const std::vector<ChosenRange>& chosen) {
    try {
        if (chosen.empty()) return kNothingChosen;
        if (chosenBody(chosen, entry.grouped).size() > static_cast<std::size_t>(kMaxReceiptLines)) return kTooManyLines;
        (void)typedReceiptNumber(entry.MAKNO);
        (void)typedDate(entry.TARIH);
    } catch (const Refusal& r) {
        return r.message;
    }
    return {};
}

}  // namespace

CollectionWork::CollectionWork(session::Session& session, int TEKSICNO, int MUKNO)
    : session_(session), tr_(session.IBTransaction1()), teksicno_(TEKSICNO), mukno_(MUKNO) {
    data::Statement name(tr_, "SELECT ADI||' '||SOYADI ADSOY FROM SICIL WHERE TEKSICNO=:MK");
    name.bind("MK", TEKSICNO);
    if (name.next()) payerName_ = name.text("ADSOY").trimmed();
    data::Statement any(tr_, std::string("SELECT COUNT(*) FROM BLTTHK T WHERE T.MUKNO=:MK AND ") + kRangeOpen);
    any.bind("MK", MUKNO).one();
    if (any.integer(0) == 0) return;
    kayno_ = desk::drawWorkNumber(tr_);
    open_ = true;
    data::Statement load(tr_, std::string("INSERT INTO BGECTHS (KAYNO,MUKNO,THKNO,BKOD,HARNO,BASNO,SONNO,TUTAR,USRNO)"
                                          " SELECT :KN,T.MUKNO,T.THKNO,T.BKOD,T.HARNO,T.BASNO,T.SONNO,T.TUTAR,:USR"
                                          " FROM BLTTHK T WHERE T.MUKNO=:MK AND ") +
                                  kRangeOpen);
    load.bind("KN", kayno_).bind("USR", session_.run.USRNO).bind("MK", MUKNO).execute();
    chosen_.emplace(tr_, kChosenRanges);
}

std::vector<ChosenRange> CollectionWork::chosen() {
    if (kayno_ == 0) return {};
    try {
        if (!chosen_) chosen_.emplace(tr_, kChosenRanges);
        return chosenRanges(*chosen_, kayno_);
    } catch (const data::DbError&) {
        chosen_.reset();  // prepared again on a connection that lives
        throw;
    }
}

CollectionWork::~CollectionWork() {
    try {
        close();
    } catch (const data::DbError&) {
        // A broken connection takes its uncommitted work rows with it; the
        // stale-work clean-up removes committed ones.
    }
}

std::vector<WorkRow> CollectionWork::rows() {
    std::vector<WorkRow> rows;
    if (kayno_ == 0) return rows;
    data::Statement st(tr_,
                       "SELECT G.MUKNO,G.THKNO,G.HARNO,G.BASNO,G.SONNO,G.BKOD,B.ACIK,G.TUTAR,G.SEC FROM BGECTHS G"
                       " LEFT JOIN BILET B ON(B.BKOD=G.BKOD) WHERE G.KAYNO=:KN ORDER BY G.BKOD,G.BASNO");
    st.bind("KN", kayno_);
    while (st.next()) {
        rows.push_back({st.integer("MUKNO"), st.integer("THKNO"), st.integer("HARNO"), st.integer("BASNO"),
                        st.integer("SONNO"), st.text("BKOD").trimmed(), st.text("ACIK").trimmed(),
                        st.money("TUTAR"), st.text("SEC").trimmed() == QLatin1String("X")});
    }
    return rows;
}

void CollectionWork::toggle(const QString& BKOD, int BASNO) {
    data::Statement st(tr_,
                       "UPDATE BGECTHS SET SEC=IIF(SEC='X','','X') WHERE KAYNO=:KN AND MUKNO=:MK AND BKOD=:BK"
                       " AND BASNO=:BS");
    st.bind("KN", kayno_).bind("MK", mukno_).bind("BK", BKOD).bind("BS", BASNO).execute();
}

void CollectionWork::chooseAll() {
    data::Statement st(tr_, "UPDATE BGECTHS SET SEC='X' WHERE KAYNO=:KN");
    st.bind("KN", kayno_).execute();
}

Money CollectionWork::total() { return sumOfTUTAR(chosen()); }

int CollectionWork::bodyLines(bool grouped) { return static_cast<int>(chosenBody(chosen(), grouped).size()); }

QString CollectionWork::printRefusal(const CollectionEntry& entry) { return refusal(entry, chosen()); }

RecordResult CollectionWork::save(const CollectionEntry& entry) {
    RecordResult result;
    const std::vector<ChosenRange> chosen = this->chosen();
    result.message = refusal(entry, chosen);
    if (!result.message.isEmpty()) return result;
    bool saved = false;
    try {
        const int typed = typedReceiptNumber(entry.MAKNO);
        result.TARIH = typedDate(entry.TARIH);
        result.TUTAR = sumOfTUTAR(chosen);
        savepoint(tr_, "");
        saved = true;
        data::Statement record(tr_, kRecord);
        record.bind("KN", kayno_).bind("MKN", typed).bind("TSN", teksicno_).bind("MK", mukno_);
        record.bind("USR", session_.run.USRNO).bind("YIL", session_.settings.YIL).bind("AY", session_.run.AY);
        record.bind("TAR", result.TARIH).bind("TOT", result.TUTAR);
        try {
            record.one();
        } catch (const data::DbError& e) {
            // Another desk holding one of the ranges is a miss as well.
            if (e.isUpdateConflict() || e.isLockConflict()) throw Refusal{kPaidElsewhere};
            throw;
        }
        if (record.integer("MISSED") != 0) throw Refusal{kPaidElsewhere};
        data::executeImmediate(tr_, std::string("RELEASE SAVEPOINT ") + kSavepoint + " ONLY");
        saved = false;
        tr_.commitRetaining();
        result.MAKNO = record.integer("MAKNO");
        result.THSFISNO = record.integer("THSFISNO");
        result.done = true;
        // A number drawn is the desk's last receipt from now on.
        if (typed == 0) session_.run.MAKNO = result.MAKNO;
    } catch (const Refusal& r) {
        result.message = r.message;
    } catch (const data::DbError& e) {
        result.message = data::troubleText(e, kRecordFailed);
    }
    if (!result.done) {
        if (saved) takeBack(tr_);
        result.TUTAR = Money();
    }
    return result;
}

void CollectionWork::close(bool discard) {
    if (!tr_.active()) return;
    if (discard) tr_.rollbackRetaining();
    if (!open_) return;
    // The rollback took back rows not yet committed, the work number's record with them.
    data::Statement st(tr_, "DELETE FROM BGECTHS WHERE KAYNO=:KN");
    st.bind("KN", kayno_).execute();
    desk::releaseWorkNumber(tr_, kayno_);
    tr_.commitRetaining();
    open_ = false;
}

}  // namespace mrx::tickets
