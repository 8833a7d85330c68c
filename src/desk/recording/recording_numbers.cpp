// Receipt and document numbers of a recording. Every number that must not
// repeat is drawn from a row locked by this recording until it commits, or
// from a generator; a check that a typed number is unused runs while the
// desk's row is locked, so that two recordings at one desk cannot both pass it.

#include <stdexcept>
#include <string>

#include "data/generators.h"
#include "desk/recording/recording_steps.h"

namespace mrx::desk::recording {

namespace {

// Rounds an update of a locked row (a counter's) goes when the desk that
// held the row committed meanwhile (each round waits for the lock again).
constexpr int kCounterRounds = 5;

}  // namespace

// A recording that held the row and committed while this one waited makes
// the update fail once; it then runs again on the committed row.
std::int64_t updateLocked(data::Statement& st) {
    for (int round = 1;; ++round) {
        try {
            return st.execute();
        } catch (const data::DbError& e) {
            if (!e.isUpdateConflict() || round == kCounterRounds) throw;
        }
    }
}

namespace {

// Another desk made the counter row first: its key is taken, or the row is
// held by a recording that has not committed yet.
bool counterRowTaken(const data::DbError& e) { return e.isDuplicateKey() || e.isUpdateConflict(); }

// Locks the desk's row (when there is one) until the recording commits.
void lockDesk(Voucher& v) {
    data::Statement st(v.tr, "UPDATE VEZNE SET MAKNO=MAKNO WHERE VEZNO=:VZ");
    st.bind("VZ", v.in.EVNO);
    updateLocked(st);
}

// The desk's counter advanced by one, its row locked until the commit.
int nextDeskNumber(Voucher& v) {
    v.step = QStringLiteral("5");
    data::Statement st(v.tr, "UPDATE VEZNE SET MAKNO=COALESCE(MAKNO,0)+1 WHERE VEZNO=:VZ RETURNING MAKNO");
    st.bind("VZ", v.in.EVNO);
    if (updateLocked(st) != 1) {
        throw data::DbError("UPDATE VEZNE", "Vezne bulunamadı: " + std::to_string(v.in.EVNO));
    }
    const int makno = st.integer("MAKNO");
    v.step.clear();
    return makno;
}

int usedThisYear(Voucher& v, int makno) {
    // The year as a date range, so that an index on the date may serve.
    data::Statement st(v.tr,
                       "SELECT COUNT(*) SAY FROM TAHSIL"
                       " WHERE TARIH BETWEEN :ILK AND :SON AND MAKNO=:MK AND VEZNO=:VN");
    const int year = v.in.ETAR.year();
    st.bind("ILK", QDate(year, 1, 1)).bind("SON", QDate(year, 12, 31)).bind("MK", makno).bind("VN", v.in.EVNO);
    st.one();
    return st.integer("SAY");
}

// MAKDUR "E" refuses a number used this year at the desk, "H" asks.
void checkUnusedThisYear(Voucher& v, const NumberRules& rules, int makno, bool deskLocked) {
    if (rules.MAKDUR != "E" && rules.MAKDUR != "H") return;
    if (!deskLocked) lockDesk(v);
    if (usedThisYear(v, makno) == 0) return;
    if (rules.MAKDUR == "E") {
        throw Refusal{rules.usedRefusal.isEmpty() ? CollectionRecording::kReceiptUsedThisYear : rules.usedRefusal,
                      RecordingFocus::EMAKNO};
    }
    const bool yes = v.in.confirm && v.in.confirm(CollectionRecording::kReceiptUsedThisYearQuestion);
    if (!yes) throw Refusal{QString(), RecordingFocus::EMAKNO};
}

// The first number of a payment type's counter follows the highest one
// recorded; when another desk made the row first, this one draws again.
void startDocumentCounter(Voucher& v) {
    data::Statement highest(v.tr, "SELECT MAX(BELGENO) YENINO FROM TAHSIL WHERE ODTUR=:OT");
    highest.bind("OT", v.ODTUR).one();
    data::Statement insert(v.tr, "INSERT INTO BELGESAY (ODTUR,BELGENO) VALUES (:OT,:NO)");
    insert.bind("OT", v.ODTUR).bind("NO", highest.integer("YENINO"));
    try {
        insert.execute();
    } catch (const data::DbError& e) {
        if (!counterRowTaken(e)) throw;
    }
}

int nextDocumentNumber(Voucher& v) {
    data::Statement st(v.tr, "UPDATE BELGESAY SET BELGENO=BELGENO+1 WHERE ODTUR=:OT RETURNING BELGENO");
    st.bind("OT", v.ODTUR);
    for (int round = 1; round <= kCounterRounds; ++round) {
        if (updateLocked(st) == 1) return st.integer("BELGENO");
        startDocumentCounter(v);
    }
    throw data::DbError("UPDATE BELGESAY", "Belge numarası alınamadı: " + v.ODTUR.toStdString());
}

// A typed document number above the counter moves the counter on, so that
// drawn numbers stay above every recorded one.
void passDocumentNumber(Voucher& v, int belgeno) {
    data::Statement st(v.tr, "UPDATE BELGESAY SET BELGENO=:NO WHERE ODTUR=:OT AND BELGENO<:NO");
    st.bind("NO", belgeno).bind("OT", v.ODTUR);
    updateLocked(st);
}

}  // namespace

void passDeskCounter(Voucher& v, int makno) {
    data::Statement st(v.tr, "UPDATE VEZNE SET MAKNO=:MK WHERE VEZNO=:VZ AND COALESCE(MAKNO,0)<:MK");
    st.bind("MK", makno).bind("VZ", v.in.EVNO);
    updateLocked(st);
}

bool isTypedNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number >= 0;
}

int typedNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) throw std::runtime_error("'" + text.toStdString() + "' geçerli bir tam sayı değil.");
    return number;
}

ReceiptNumber receiptNumber(Voucher& v, const NumberRules& rules) {
    ReceiptNumber r;
    bool deskLocked = false;
    if (!v.in.EMAKNO.trimmed().isEmpty()) {
        r.MAKNO = typedNumber(v.in.EMAKNO);
    } else if (v.in.allocate) {
        // A printed receipt takes a sheet of the desk's numbered stationery,
        // whatever the payment type.
        r.drawn = true;
        deskLocked = rules.MAKNODUR != "G";
        r.MAKNO = deskLocked ? nextDeskNumber(v) : static_cast<int>(data::nextId(v.tr, data::Generator::MAKNO));
    } else {
        return r;
    }
    // Cash and card receipts are checked against the work year.
    if (v.in.COTUR < 2) checkUnusedThisYear(v, rules, r.MAKNO, deskLocked);
    return r;
}

int documentNumber(Voucher& v) {
    const bool counted = v.in.COTUR > 1;
    if (!v.in.EBELNO.trimmed().isEmpty()) {
        const int belgeno = typedNumber(v.in.EBELNO);
        if (counted) passDocumentNumber(v, belgeno);
        return belgeno;
    }
    return counted ? nextDocumentNumber(v) : 0;
}

void checkChangedReceiptNumber(Voucher& v, const NumberRules& rules, int makno) {
    if (v.in.EMAKNO.trimmed().isEmpty() || v.in.COTUR >= 2 || makno == v.in.rememberedMAKNO) return;
    if (rules.MAKDUR != "H") {
        lockDesk(v);
        if (usedThisYear(v, makno) > 0) {
            throw Refusal{rules.usedRefusal.isEmpty() ? CollectionRecording::kReceiptUsedThisYearOnChange
                                                      : rules.usedRefusal,
                          RecordingFocus::EMAKNO};
        }
    }
    if (rules.MAKDUR == "E") {
        data::Statement st(v.tr,
                           "SELECT COUNT(*) SAY FROM TAHSIL WHERE THSFISNO<>:TFN AND TEKSICNO<>:TSN AND MAKNO=:MK");
        st.bind("TFN", v.in.handOver.THSFISNO).bind("TSN", v.TEKSICNO()).bind("MK", makno).one();
        if (st.integer("SAY") > 0) throw Refusal{CollectionRecording::kReceiptUsed, RecordingFocus::EMAKNO};
    }
}

}  // namespace mrx::desk::recording
