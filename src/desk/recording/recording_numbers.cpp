// Receipt and document numbers of a recording. Every number that must not
// repeat is drawn from a row locked by this recording until it commits, or
// from a generator; a check that a typed number is unused runs while the
// desk's row is locked, so that two recordings at one desk cannot both pass it.

#include <stdexcept>

#include "data/generators.h"
#include "desk/recording/recording_steps.h"
#include "session/receipt_numbers.h"

namespace mrx::desk::recording {

namespace {

// Locks the desk's row (when there is one) until the recording commits.
void lockDesk(Voucher& v) {
    data::Statement st(v.tr, "UPDATE VEZNE SET MAKNO=MAKNO WHERE VEZNO=:VZ");
    st.bind("VZ", v.in.EVNO);
    updateLocked(st);
}

// The desk's counter advanced by one, its row locked until the commit.
int nextDeskNumber(Voucher& v) {
    v.step = QStringLiteral("5");
    const int makno = session::nextDeskReceiptNumber(v.tr, v.in.EVNO);
    v.step.clear();
    return makno;
}

int usedThisYear(Voucher& v, int makno) {
    return session::receiptUsesInYear(v.tr, v.in.ETAR.year(), makno, v.in.EVNO);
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

// A typed document number above the counter moves the counter on, so that
// drawn numbers stay above every recorded one.
void passDocumentNumber(Voucher& v, int belgeno) {
    data::Statement st(v.tr, "UPDATE BELGESAY SET BELGENO=:NO WHERE ODTUR=:OT AND BELGENO<:NO");
    st.bind("NO", belgeno).bind("OT", v.ODTUR);
    updateLocked(st);
}

}  // namespace

void passDeskCounter(Voucher& v, int makno) { session::passDeskCounter(v.tr, v.in.EVNO, makno); }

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
    return counted ? session::nextDocumentNumber(v.tr, v.ODTUR) : 0;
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
