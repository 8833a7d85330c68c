// The ticket collection screen without widgets: the payer's open ranges as
// work rows, the choice, the line limit and the recording.

#include <QLatin1String>

#include <string>

#include "common/clock.h"
#include "common/datetime.h"
#include "data/db_trouble.h"
#include "data/generators.h"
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

struct Chosen {
    int HARNO = 0, THKNO = 0;
    Money TUTAR;
};

std::vector<Chosen> chosenRows(data::Transaction& tr, int kayno) {
    data::Statement st(tr, "SELECT HARNO,THKNO,TUTAR FROM BGECTHS WHERE KAYNO=:KN AND SEC='X' ORDER BY BKOD,BASNO");
    st.bind("KN", kayno);
    std::vector<Chosen> rows;
    while (st.next()) rows.push_back({st.integer("HARNO"), st.integer("THKNO"), st.money("TUTAR")});
    return rows;
}

// The range stamped with the voucher while it is still open; another desk
// that holds or paid it makes this a miss.
bool stampRange(data::Statement& stamp, int harno, int thsfisno) {
    stamp.bind("TN", thsfisno).bind("HN", harno);
    try {
        return stamp.execute() == 1;
    } catch (const data::DbError& e) {
        if (e.isUpdateConflict() || e.isLockConflict()) return false;
        throw;
    }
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

Money CollectionWork::total() {
    data::Statement st(tr_, "SELECT SUM(TUTAR) TUTAR FROM BGECTHS WHERE KAYNO=:KN AND SEC='X'");
    st.bind("KN", kayno_).one();
    return st.money("TUTAR");
}

int CollectionWork::bodyLines(bool grouped) {
    if (kayno_ == 0) return 0;
    const std::vector<BodyLine> body = grouped ? groupedBody(workGroups(tr_, kayno_)) : rangeBody(tr_, kayno_);
    return static_cast<int>(body.size());
}

QString CollectionWork::printRefusal(const CollectionEntry& entry) {
    try {
        if (kayno_ == 0 || chosenRows(tr_, kayno_).empty()) return kNothingChosen;
        if (bodyLines(entry.grouped) > kMaxReceiptLines) return kTooManyLines;
        (void)typedReceiptNumber(entry.MAKNO);
        (void)typedDate(entry.TARIH);
    } catch (const Refusal& r) {
        return r.message;
    }
    return {};
}

RecordResult CollectionWork::save(const CollectionEntry& entry) {
    RecordResult result;
    result.message = printRefusal(entry);
    if (!result.message.isEmpty()) return result;
    bool saved = false;
    try {
        int makno = typedReceiptNumber(entry.MAKNO);
        result.TARIH = typedDate(entry.TARIH);
        savepoint(tr_, "");
        saved = true;
        if (makno == 0) makno = static_cast<int>(data::nextId(tr_, data::Generator::MAKNO));
        result.MAKNO = makno;
        const int thsfisno = static_cast<int>(data::nextId(tr_, data::Generator::THSFISNO));
        // Prepared once for all the chosen rows; each line's number is drawn
        // by its insert.
        data::Statement stamp(tr_,
                              std::string("UPDATE BLTTHK T SET T.THSNO=:TN WHERE T.HARNO=:HN AND ") + kRangeOpen);
        data::Statement line(tr_,
                             "INSERT INTO THKTHS(THSFISNO,TEKSICNO,TUTAR,TUR,YHKOD,KDV,GEC,THKFISNO,YIL,DONEM,"
                             "MAKNO,MUKNO,ILGNO,HARNO) VALUES(:X0,:X1,:X2,'8','93',0,0,:X7,:X8,:X9,:X10,:X11,"
                             ":X12,GEN_ID(GEN_HARNO,1))");
        for (const Chosen& row : chosenRows(tr_, kayno_)) {
            if (!stampRange(stamp, row.HARNO, thsfisno)) throw Refusal{kPaidElsewhere};
            line.bind("X0", thsfisno).bind("X1", teksicno_).bind("X2", row.TUTAR).bind("X7", row.THKNO);
            line.bind("X8", session_.settings.YIL).bind("X9", session_.run.AY).bind("X10", makno);
            line.bind("X11", mukno_).bind("X12", row.HARNO);
            line.execute();
            result.TUTAR += row.TUTAR;
        }
        data::Statement head(tr_,
                             "INSERT INTO TAHSIL(THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,"
                             "ACIK,VEZ) VALUES(:X0,:X1,:X2,'N','8','N',:X6,:X7,:X8,:X9,'Bilet Tahsilatı','E')");
        head.bind("X0", thsfisno).bind("X1", teksicno_).bind("X2", result.TUTAR).bind("X6", mukno_);
        head.bind("X7", session_.run.USRNO).bind("X8", makno).bind("X9", result.TARIH).execute();
        data::executeImmediate(tr_, std::string("RELEASE SAVEPOINT ") + kSavepoint + " ONLY");
        saved = false;
        tr_.commitRetaining();
        result.THSFISNO = thsfisno;
        result.done = true;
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
