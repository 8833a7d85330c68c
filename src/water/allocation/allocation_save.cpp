// Saving an allocation: the accrual, the allocation record, the
// subscription and the lines in one transaction of their own, the card
// written last and the commit only after it.
#include <utility>

#include "common/clock.h"
#include "data/db_trouble.h"
#include "data/generators.h"
#include "water/allocation/allocation.h"
#include "water/cardlib/card_device.h"

namespace mrx::water::allocation {

namespace {

// Rounds a save goes when another desk's allocation held the lock and
// committed while this one waited for it.
constexpr int kLockRounds = 3;

// "Still open": a line neither paid, nor in instalments, nor restructured,
// nor under enforcement.
constexpr const char* kStillOpen =
    " AND THSFISNO=0 AND COALESCE(TAKFISNO,0)=0 AND COALESCE(YFISNO,0)=0 AND COALESCE(ICRANO,0)=0";

// Thrown inside the transaction to end the save with a message; save catches it and returns
// Refused without a commit, so nothing written in that round is kept.
struct Refusal {
    QString message;
};

// Every allocation save of every desk takes the definitions' row first, so
// that the checks of meter and card numbers see the other desks' saves.
void lockAllocations(data::Transaction& tr) {
    // Reads every row, because the lock is taken on rows as they are fetched; a second desk's save
    // waits here until the first one ends.
    data::Statement st(tr, "SELECT SAYTIP FROM TANIM WITH LOCK");
    while (st.next()) {
    }
}

// Generator values are narrowed to int, the type of the voucher, HARNO and KAYNO fields.
int drawn(data::Transaction& tr, data::Generator g) { return static_cast<int>(data::nextId(tr, g)); }

void insertAccrual(data::Transaction& tr, const AllocationWork& w, const AllocationSettings& s, Money total) {
    // The header carries the total passed in, and its DUZ is cut to 20 characters, shorter than
    // the record's DUZ.
    data::Statement st(tr,
                       "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,DUZ,ACIK,TUTAR,THKTUR,USRNO)"
                       " VALUES('1',:TFN,:TSN,'A',:TAR,:ABNO,:DUZ,:ACK,:TUT,'9',:USR)");
    st.bind("TFN", w.voucher).bind("TSN", w.subscriber.TEKSICNO).bind("TAR", w.record.TARIH);
    st.bind("ABNO", w.record.ABONENO).bind("DUZ", s.THS.left(20)).bind("ACK", w.remark.left(kRemarkWidth));
    st.bind("TUT", total).bind("USR", s.USRNO);
    st.execute();
}

// Shared by insert and update, so both write the same cuts: ACIK to 70, DUZ and TESLIM to
// kNameWidth, and the numbers trimmed and cut to kNumberWidth. THKFISNO is bound as text.
void bindRecord(data::Statement& st, const AllocationRecord& r) {
    st.bind("KN", r.KAYNO).bind("ABN", r.ABONENO).bind("TAR", r.TARIH).bind("IT", r.ISLTUR);
    st.bind("TUT", r.TUTAR).bind("TFN", QString::number(r.THKFISNO)).bind("ACK", r.ACIK.left(70));
    st.bind("SK", r.SAYKOD).bind("DUZ", r.DUZ.left(kNameWidth)).bind("KY", r.KYAP).bind("SD", r.SDKOD);
    st.bind("TES", r.TESLIM.left(kNameWidth)).bind("CK", r.CKDUR).bind("TAK", r.TAK);
    st.bind("KAR", r.KARTNO.trimmed().left(kNumberWidth)).bind("SAY", r.SAYACNO.trimmed().left(kNumberWidth));
    st.bind("SG", r.SGTAR);
}

void insertRecord(data::Transaction& tr, const AllocationRecord& r) {
    data::Statement st(tr,
                       "INSERT INTO KSISLEM(KAYNO,ABONENO,TARIH,ISLTUR,TUTAR,THKFISNO,ACIK,SAYKOD,DUZ,KYAP,SDKOD,"
                       "TESLIM,CKDUR,TAK,KARTNO,SAYACNO,SGTAR) VALUES(:KN,:ABN,:TAR,:IT,:TUT,:TFN,:ACK,:SK,:DUZ,:KY,"
                       ":SD,:TES,:CK,:TAK,:KAR,:SAY,:SG)");
    bindRecord(st, r);
    st.execute();
}

void updateRecord(data::Transaction& tr, const AllocationRecord& r) {
    data::Statement st(tr,
                       "UPDATE KSISLEM SET ABONENO=:ABN,TARIH=:TAR,ISLTUR=:IT,TUTAR=:TUT,THKFISNO=:TFN,ACIK=:ACK,"
                       "SAYKOD=:SK,DUZ=:DUZ,KYAP=:KY,SDKOD=:SD,TESLIM=:TES,CKDUR=:CK,TAK=:TAK,KARTNO=:KAR,"
                       "SAYACNO=:SAY,SGTAR=:SG WHERE KAYNO=:KN");
    bindRecord(st, r);
    // No row matched: the record was removed after the screen opened it.
    if (st.execute() != 1) throw Refusal{kRecordMissing};
}

// The subscription's meter and card; a new allocation only while the
// subscription is neither allocated already nor closed.
void updateSubscription(data::Transaction& tr, const AllocationWork& w) {
    const AllocationRecord& r = w.record;
    // In New mode the WHERE excludes a subscription already allocated (SDKOD 10) or closed.
    // Another desk's allocation, committed while this one waited on the lock, therefore makes the
    // update match no row. A correction updates without those conditions.
    data::Statement st(tr, w.mode == Mode::New
                               ? "UPDATE ABONE SET SDKOD=10,SAYKOD=:X1,SAYACNO=:X2,KARTNO=:X3,SGTAR=:X4"
                                 " WHERE ABONENO=:ABN AND TEKSICNO=:TSC AND COALESCE(SDKOD,0)<>10"
                                 " AND COALESCE(KDUR,'')<>'K'"
                               : "UPDATE ABONE SET SDKOD=10,SAYKOD=:X1,SAYACNO=:X2,KARTNO=:X3,SGTAR=:X4"
                                 " WHERE ABONENO=:ABN AND TEKSICNO=:TSC");
    st.bind("X1", r.SAYKOD).bind("X2", r.SAYACNO.trimmed().left(kNumberWidth));
    st.bind("X3", r.KARTNO.trimmed().left(kNumberWidth)).bind("X4", r.SGTAR);
    st.bind("ABN", r.ABONENO).bind("TSC", w.subscriber.TEKSICNO);
    if (st.execute() == 1) return;
    // Re-reads the subscription to say why no row matched: it is gone, closed, or allocated
    // already.
    auto now = loadSubscription(tr, w.subscriber.TEKSICNO, r.ABONENO);
    if (!now) throw Refusal{kNoSubscription};
    throw Refusal{now->closed() ? kClosed : kAllocatedAlready};
}

void insertLines(data::Transaction& tr, const AllocationWork& w, std::vector<AllocationLine>& lines) {
    data::Statement st(tr,
                       "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,KDV,TUTAR,GEC,"
                       "ILGNO,THSFISNO,MAKNO,BELGENO,TAKFISNO,TAKNO) VALUES('1',:TF,:TS,:HN,:MK,:VT,:YIL,:DON,:YH,"
                       ":KDV,:TUT,0,0,0,0,0,0,:TAK)");
    for (AllocationLine& l : lines) {
        // Only lines without a HARNO are inserted. The number drawn is written back into the line,
        // so after a commit the work knows its stored rows.
        if (!l.isNew()) continue;
        l.HARNO = drawn(tr, data::Generator::HARNO);
        st.bind("TF", w.voucher).bind("TS", w.subscriber.TEKSICNO).bind("HN", l.HARNO).bind("MK", w.record.ABONENO);
        st.bind("VT", l.VTAR).bind("YIL", l.YIL).bind("DON", l.DONEM).bind("YH", l.YHKOD);
        st.bind("KDV", l.KDV).bind("TUT", l.TUTAR).bind("TAK", l.TAKNO);
        st.execute();
    }
}

// Why a stored line could not be changed or deleted: what it now is.
QString whyLineLocked(data::Transaction& tr, const AllocationWork& w, int HARNO, bool deleting) {
    // Runs after a DELETE or UPDATE matched no row. It re-reads the line and names which of the
    // four states now holds; a line that is gone, or that shows none of them, gets the general
    // failure text.
    data::Statement st(tr,
                       "SELECT THSFISNO,TAKFISNO,YFISNO,ICRANO FROM THKTHS WHERE TEKSICNO=:TS AND HARNO=:HN"
                       " AND THKFISNO=:TF");
    st.bind("TS", w.subscriber.TEKSICNO).bind("HN", HARNO).bind("TF", w.voucher);
    if (!st.atMostOne()) return kAccrualUpdateFailed;
    AllocationLine now;
    now.THSFISNO = st.integer("THSFISNO");
    now.TAKFISNO = st.integer("TAKFISNO");
    now.YFISNO = st.integer("YFISNO");
    now.ICRANO = st.integer("ICRANO");
    const QString why = deleting ? deleteRefusal(now) : editRefusal(now);
    return why.isEmpty() ? kAccrualUpdateFailed : why;
}

void changeStoredLines(data::Transaction& tr, const AllocationWork& w) {
    // Each change carries kStillOpen. A line that another desk paid, put in instalments,
    // restructured or sent to enforcement after the screen opened matches no row, so the save is
    // refused instead of overwriting it. Deletions run before updates.
    data::Statement del(tr, std::string("DELETE FROM THKTHS WHERE TEKSICNO=:TS AND HARNO=:HN AND THKFISNO=:TF") +
                                kStillOpen);
    for (const AllocationLine& l : w.removed) {
        del.bind("TS", w.subscriber.TEKSICNO).bind("HN", l.HARNO).bind("TF", w.voucher);
        if (del.execute() != 1) throw Refusal{whyLineLocked(tr, w, l.HARNO, true)};
    }
    data::Statement upd(tr,
                        std::string("UPDATE THKTHS SET YHKOD=:YH,YIL=:YIL,DONEM=:DON,VTAR=:VT,TUTAR=:TUT,KDV=:KDV,"
                                    "TAKNO=:TAK WHERE TEKSICNO=:TS AND HARNO=:HN AND THKFISNO=:TF") +
                            kStillOpen);
    for (const AllocationLine& l : w.lines) {
        if (l.isNew() || !l.changed) continue;
        upd.bind("YH", l.YHKOD).bind("YIL", l.YIL).bind("DON", l.DONEM).bind("VT", l.VTAR);
        upd.bind("TUT", l.TUTAR).bind("KDV", l.KDV).bind("TAK", l.TAKNO);
        upd.bind("TS", w.subscriber.TEKSICNO).bind("HN", l.HARNO).bind("TF", w.voucher);
        if (upd.execute() != 1) throw Refusal{whyLineLocked(tr, w, l.HARNO, false)};
    }
}

// The voucher of a correction as it stands, locked until the save ends.
struct StoredVoucher {
    bool exists = false;
    bool transferred = false;
    QString ACIK;
    QDate TARIH;
};

StoredVoucher lockVoucher(data::Transaction& tr, const AllocationWork& w) {
    StoredVoucher v;
    // With no voucher number yet there is nothing stored to lock, and exists stays false.
    if (w.voucher == 0) return v;
    data::Statement st(tr,
                       "SELECT IRSNO,ACIK,TARIH FROM TAHAK WHERE TUR='1' AND TEKSICNO=:TS AND THKFISNO=:TF"
                       " WITH LOCK");
    st.bind("TS", w.subscriber.TEKSICNO).bind("TF", w.voucher);
    if (!st.next()) return v;
    v.exists = true;
    // An IRSNO above 0 marks a voucher that already has an accounting record, the kTransferred
    // case.
    v.transferred = st.integer("IRSNO") > 0;
    v.ACIK = st.text("ACIK").trimmed();
    v.TARIH = st.date("TARIH");
    st.close();
    return v;
}

// A correction's voucher: its lines written, then its remark, date and
// total following them; removed with its last line, drawn with its first.
void writeCorrectionVoucher(data::Transaction& tr, AllocationWork& w, const AllocationSettings& s) {
    const StoredVoucher v = lockVoucher(tr, w);
    // A transferred voucher passes only when dirtyLines reports nothing and its remark (compared
    // cut and trimmed, as stored) and date are unchanged. The lines are then left alone and only
    // the record is updated.
    if (v.transferred) {
        const bool headerChanged = v.ACIK != w.remark.left(kRemarkWidth).trimmed() || v.TARIH != w.record.TARIH;
        if (w.dirtyLines() || headerChanged) throw Refusal{kTransferred};
        return;
    }
    changeStoredLines(tr, w);
    const bool anyLine = !w.lines.empty();
    // A voucher number is drawn only when a correction gets its first lines.
    if (anyLine && w.voucher == 0) w.voucher = drawn(tr, data::Generator::THKFISNO);
    insertLines(tr, w, w.lines);
    // No voucher and no lines: the record's amount becomes zero and no header is written.
    if (w.voucher == 0) {
        w.record.TUTAR = Money();
        return;
    }
    // The count and total are read back from the table after the changes, so they include lines
    // this screen did not touch.
    data::Statement left(tr,
                         "SELECT COUNT(*) N,SUM(TUTAR+KDV) T FROM THKTHS WHERE TUR='1' AND TEKSICNO=:TS"
                         " AND THKFISNO=:TF");
    left.bind("TS", w.subscriber.TEKSICNO).bind("TF", w.voucher).one();
    const int count = left.integer("N");
    const Money total = left.money("T");
    left.close();
    // All lines are gone: the header is deleted and the voucher number dropped, so the record's
    // THKFISNO becomes 0.
    if (count == 0) {
        data::Statement del(tr, "DELETE FROM TAHAK WHERE TUR='1' AND TEKSICNO=:TS AND THKFISNO=:TF");
        del.bind("TS", w.subscriber.TEKSICNO).bind("TF", w.voucher).execute();
        w.voucher = 0;
    } else if (v.exists) {
        data::Statement upd(tr,
                            "UPDATE TAHAK SET ACIK=:AC,TARIH=:TAR,TUTAR=:TUT WHERE TUR='1' AND TEKSICNO=:TS"
                            " AND THKFISNO=:TK");
        upd.bind("AC", w.remark.left(kRemarkWidth)).bind("TAR", w.record.TARIH).bind("TUT", total);
        upd.bind("TS", w.subscriber.TEKSICNO).bind("TK", w.voucher);
        upd.execute();
    } else {
        // There are lines but no header, because the voucher was drawn just now or its header was
        // missing; one is inserted with the recounted total.
        insertAccrual(tr, w, s, total);
    }
    w.voucherStored = w.voucher != 0;
    w.record.TUTAR = w.voucher != 0 ? total : Money();
}

void writeNew(data::Transaction& tr, AllocationWork& w, const AllocationSettings& s) {
    // The subscription first: its condition refuses a second allocation
    // before anything else is written.
    updateSubscription(tr, w);
    // A zero total writes no voucher and drops the lines; check 3 has already asked about a zero
    // total before the save gets here.
    const Money total = w.total();
    if (total > Money()) {
        if (w.voucher == 0) w.voucher = drawn(tr, data::Generator::THKFISNO);
        insertAccrual(tr, w, s, total);
        w.voucherStored = true;
    } else {
        w.voucher = 0;
        w.lines.clear();  // lines of nothing would be lines without a voucher
    }
    // The record's amount and voucher follow what was written: zero and 0 when there is no
    // voucher.
    w.record.TUTAR = w.voucher != 0 ? total : Money();
    w.record.THKFISNO = w.voucher;
    insertRecord(tr, w.record);
    if (w.voucher != 0) insertLines(tr, w, w.lines);
}

void writeCorrection(data::Transaction& tr, AllocationWork& w, const AllocationSettings& s) {
    // The voucher goes first, so the record is updated with its final THKFISNO and TUTAR; the
    // subscription comes last, without the New-mode conditions.
    writeCorrectionVoucher(tr, w, s);
    w.record.THKFISNO = w.voucher;
    updateRecord(tr, w.record);
    updateSubscription(tr, w);
}

// A Baylan card needs the meter's caliber: the CAP of the subscription's meter make, or 1 when the
// make or its CAP is missing or not above 0.
int caliberOf(data::Transaction& tr, int ABONENO) {
    data::Statement st(tr, "SELECT S.CAP FROM ABONE A LEFT JOIN SAYAC S ON S.SAYKOD=A.SAYKOD WHERE ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    const int cap = st.atMostOne() ? st.integer("CAP") : 0;
    return cap > 0 ? cap : 1;
}

}  // namespace

AllocationSave::AllocationSave(data::Database& db, AllocationSettings settings, cardlib::CardDevice* device,
                               const Clock& clock)
    : db_(&db), settings_(std::move(settings)), device_(device), clock_(&clock) {}

SaveResult AllocationSave::save(AllocationWork& work, bool zeroTotalAccepted) {
    // The right and the subscriber are checked before any transaction is opened.
    if (!settings_.maySave()) return {SaveResult::Outcome::Refused, kNoRight, {}};
    if (work.record.ABONENO == 0) return {SaveResult::Outcome::Refused, kNoSubscription, {}};
    const QString failureWords = work.mode == Mode::New ? kAccrualFailed : kAccrualUpdateFailed;
    // Each round works on a fresh copy of the screen's work. Numbers drawn or lines cleared in a
    // failed round never reach the screen; the copy is moved back only after the commit.
    for (int round = 1;; ++round) {
        AllocationWork w = work;  // the screen's work stays as it was unless saved
        std::optional<cardlib::CardState> made;
        try {
            data::Transaction tr(*db_);
            // The lock comes first, so KONTROLET's meter and card checks see every allocation that
            // other desks committed before it.
            lockAllocations(tr);
            for (int i = 0; i < static_cast<int>(w.lines.size()); ++i) {
                if (QString refusal = storeLine(w, i); !refusal.isEmpty()) return {SaveResult::Outcome::Refused, refusal, {}};
            }
            // TAK follows the current instalment count, whether or not instalments were made.
            w.record.TAK = w.instalments.count;
            const Check check = KONTROLET(tr, w, zeroTotalAccepted);
            if (check.kind == Check::Kind::Question) return {SaveResult::Outcome::Question, check.message, {}};
            if (!check.passed()) return {SaveResult::Outcome::Refused, check.message, {}};
            if (w.mode == Mode::New) {
                writeNew(tr, w, settings_);
            } else {
                writeCorrection(tr, w, settings_);
            }
            QString notice;
            // The card is written after every row, so a database refusal can still stop the save
            // before any card exists.
            if (w.makeCard) {
                auto outcome = makeCard(tr, w, made);
                if (!outcome.ok()) return {SaveResult::Outcome::CardFailed, outcome.failure->text, {}};
                notice = outcome.notice;
            }
            // The commit follows only a card that was made or not asked for. If the commit fails
            // after a card was made, the catch below reports CardMadeNotSaved instead of retrying.
            tr.commit();
            work = std::move(w);
            return {SaveResult::Outcome::Saved, {}, notice};
        } catch (const Refusal& r) {
            return {SaveResult::Outcome::Refused, r.message, {}};
        } catch (const data::DbError& e) {
            if (made) {
                return {SaveResult::Outcome::CardMadeNotSaved,
                        cardMadeNotSavedMessage(w.record.KARTNO, w.record.SAYACNO), {}};
            }
            // An update conflict is retried while round is below kLockRounds: with 3 rounds, the
            // first two conflicts go again and the third reports failure with failureWords.
            if (e.isUpdateConflict() && round < kLockRounds) continue;
            return {SaveResult::Outcome::Failed, data::troubleText(e, failureWords), {}};
        }
    }
}

cardlib::CardOutcome AllocationSave::makeCard(data::Transaction& tr, AllocationWork& w,
                                              std::optional<cardlib::CardState>& made) {
    // Without a device the card cannot be made, and the save stops as CardFailed.
    if (!device_) return cardlib::failed(cardlib::kNoInformation);
    cardlib::NewCard card;
    card.cardNo = w.record.KARTNO.trimmed();
    card.meterNo = w.record.SAYACNO.trimmed();
    card.subscriberNo = QString::number(w.record.ABONENO);
    card.typeName = w.subscriber.TURADI;
    // Only a Baylan card gets a caliber here.
    if (w.make == Make::Baylan) card.caliber = caliberOf(tr, w.record.ABONENO);
    cardlib::CardOutcome out = device_->makeCard(card);
    if (!out.ok()) return out;
    // made is set even when the device returns no card state, so any DbError after this point
    // reports a card made.
    made = out.card.value_or(cardlib::CardState{});
    w.record.KYAP = QStringLiteral("1");
    // A Baylan device may give its own card number. The record takes it, check 5 is run again for
    // it, and the subscription's KARTNO is updated separately, since updateSubscription has
    // already run. Only step 5's refusal counts here, because the zero total is accepted.
    if (w.make == Make::Baylan && out.card) {
        w.record.KARTNO = out.card->cardNo;
        const Check check = KONTROLET(tr, w, true);
        if (check.step == 5) throw Refusal{check.message};
        data::Statement sub(tr, "UPDATE ABONE SET KARTNO=:KN WHERE ABONENO=:ABN");
        sub.bind("KN", w.record.KARTNO.left(kNumberWidth)).bind("ABN", w.record.ABONENO).execute();
        out.notice = baylanCardMadeMessage(out.card->cardNo, out.card->meterNo);
    }
    // KYAP 1 and the final card number reach the stored record, which was written before the card
    // existed.
    data::Statement rec(tr, "UPDATE KSISLEM SET KYAP='1',KARTNO=:KN WHERE KAYNO=:KAY");
    rec.bind("KN", w.record.KARTNO.trimmed().left(kNumberWidth)).bind("KAY", w.record.KAYNO).execute();
    return out;
}

}  // namespace mrx::water::allocation
