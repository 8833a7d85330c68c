/*
 * Records an instalment collection in the session's main transaction. First come checks on rights,
 * date, payment type, typed number and picked total. Then a savepoint is opened, and either a new
 * voucher is written and its instalments stamped, or a recorded voucher's numbers are changed. The
 * transaction is then committed with retaining. Refusals and other exceptions become a message,
 * and the savepoint is taken back. On success the numbers go into the result, and a drawn receipt
 * number is remembered in the session. An audit entry is then passed to auditAfterCommit, and the
 * voucher's step marker reports how far a recording got.
 */
#include "desk/instalments/instalment_recording.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "session/audit_after_commit.h"
#include "data/generators.h"
#include "desk/recording/recording_steps.h"
#include "session/rights_rules.h"

namespace mrx::desk {

const QString InstalmentRecording::kReceiptUsed = QStringLiteral("DİKKAT! Bu Makbuz Numarası Kullanılmıştır..");
const QString InstalmentRecording::kFailure = QStringLiteral("Hata oluştuğundan kayıt işlemi yapılamadı..");

namespace {

using recording::PickedGroup;
using recording::Refusal;
using recording::Voucher;

// Width of TAHSIL.ACIK.
constexpr int kDescriptionWidth = 50;

// The collection screen's item of a payment letter: the shared numbering
// reads the payment type from there.
int collectionItemOf(const QString& letter) {
    // Walks the collection screen's letters until paymentTypeLetter gives an empty string. A
    // letter not among them yields -1, which KAYITISLEMI refuses as a bad payment type.
    for (int i = 0; !paymentTypeLetter(i).isEmpty(); ++i) {
        if (paymentTypeLetter(i) == letter) return i;
    }
    return -1;
}

// The recording's view of the screen: the box is the receipt number for
// "Nakit" and "Kredi Kartı" (drawn when empty), the document number for the
// others.
RecordingInput recordingInput(const InstalmentInput& in) {
    const InstalmentVoucher& f = in.voucher;
    const bool receipt = takesReceiptNumber(f.ODTUR);
    RecordingInput r;
    r.GECNO = in.GECNO;
    r.handOver = {in.handOver.TEKSICNO, in.handOver.MUKNO, false, QString(), in.handOver.THSFISNO, f.ETAR};
    r.Tag = in.Tag;
    r.rememberedMAKNO = in.openedMAKNO;
    // A number is drawn only for receipt-taking types. The trimmed box goes to EMAKNO for those
    // and to EBELNO otherwise, so the other field is always empty.
    r.allocate = receipt;
    r.ETAR = f.ETAR;
    r.COTUR = collectionItemOf(f.ODTUR);
    r.EMAKNO = receipt ? f.ENUMBER.trimmed() : QString();
    r.EBELNO = receipt ? QString() : f.ENUMBER.trimmed();
    r.EACIK = f.EACIK;
    r.ESERI = f.ESERI;
    r.EVNO = f.EVNO;
    r.EDUZ = f.EDUZ;
    r.now = in.now;
    r.confirm = in.confirm;
    return r;
}

struct PickedInstalment {
    QString TUR;
    int TAKFISNO = 0, TAKNO = 0;
    Money GEC, TUTAR;
};

// THKFISNO and HARNO of GECTHS hold the plan and the instalment, as pick writes TAKFISNO and TAKNO
// into them.
std::vector<PickedInstalment> pickedInstalments(data::Transaction& tr, int gecno) {
    data::Statement st(tr,
                       "SELECT TUR,THKFISNO,HARNO,GEC,TUTAR FROM GECTHS WHERE USRNO=:USR ORDER BY TUR,THKFISNO,HARNO");
    st.bind("USR", gecno);
    std::vector<PickedInstalment> rows;
    while (st.next()) {
        rows.push_back({st.text("TUR"), st.integer("THKFISNO"), st.integer("HARNO"), st.money("GEC"), st.money("TUTAR")});
    }
    return rows;
}

// The plans of the picked instalments, each once, in one order for every
// desk, so that two recordings lock them one after the other.
using Plans = std::set<std::pair<QString, int>>;

Plans plansOf(const std::vector<PickedInstalment>& rows) {
    Plans plans;
    // Duplicates collapse: three picked instalments of plan ("A", 7) give one entry.
    for (const PickedInstalment& r : rows) plans.emplace(r.TUR, r.TAKFISNO);
    return plans;
}

// Every instalment row of the plans, held until the commit: another desk
// paying an instalment of them waits, and then sees this one's stamps.
void lockPlans(Voucher& v, const Plans& plans) {
    // TUTAR is set to itself, so no value changes, but each matched row is locked until the
    // transaction ends.
    data::Statement st(v.tr, "UPDATE TAKSIT SET TUTAR=TUTAR WHERE TUR=:TT AND TEKSICNO=:TSN AND TAKFISNO=:TKF");
    for (const auto& [tur, takfisno] : plans) {
        st.bind("TT", tur).bind("TSN", v.TEKSICNO()).bind("TKF", takfisno);
        (void)recording::updateLocked(st);
    }
}

// Why a picked instalment could not be stamped: another desk paid it, or
// its amount changed.
Refusal missedInstalment(Voucher& v, const PickedInstalment& row) {
    data::Statement st(v.tr, "SELECT THSFISNO FROM TAKSIT WHERE TUR=:TT AND TEKSICNO=:TSN AND TAKFISNO=:TKF AND TAKNO=:TN");
    st.bind("TT", row.TUR).bind("TSN", v.TEKSICNO()).bind("TKF", row.TAKFISNO).bind("TN", row.TAKNO);
    // No row at all, or a THSFISNO already set, counts as paid elsewhere. An open row that still
    // failed the stamp must hold a different amount.
    const bool paid = !st.atMostOne() || st.integer("THSFISNO") != 0;
    return {paid ? CollectionRecording::kPaidElsewhere : CollectionRecording::kChangedElsewhere,
            RecordingFocus::PickedRows};
}

// An instalment is stamped only while it is open and holds the amount the
// cashier picked (a floating value, taken to the ten-thousandth as read).
void stampInstalments(Voucher& v, const std::vector<PickedInstalment>& rows) {
    // The stored TUTAR rounded to four places must lie within 0.00005 of the picked value. For
    // example, a stored 12.34567 rounds to 12.3457 and matches a picked 12.3457.
    data::Statement st(v.tr,
                       "UPDATE TAKSIT SET THSFISNO=:TFN,MAKNO=:MKN,GEC=:GC,BELGENO=:BLG"
                       " WHERE TUR=:TT AND TEKSICNO=:TSCN AND TAKFISNO=:TKF AND TAKNO=:TN AND THSFISNO=0"
                       " AND ABS(ROUND(TUTAR,4)-:PT)<0.00005");
    st.bind("TFN", v.stamp.THSFISNO).bind("MKN", v.stamp.MAKNO).bind("BLG", v.stamp.BELGENO);
    st.bind("TSCN", v.TEKSICNO());
    for (const PickedInstalment& row : rows) {
        st.bind("GC", row.GEC).bind("TT", row.TUR).bind("TKF", row.TAKFISNO).bind("TN", row.TAKNO);
        st.bind("PT", row.TUTAR);
        // Anything but exactly one updated row throws. KAYITISLEMI then takes back the savepoint,
        // so instalments stamped earlier in this loop are undone as well.
        if (st.execute() != 1) throw missedInstalment(v, row);
    }
}

// A plan with no open instalment left has its accrual lines closed with
// this voucher; only lines still open are touched.
void closePaidPlans(Voucher& v, const Plans& plans) {
    data::Statement open(v.tr,
                         "SELECT COUNT(*) FROM TAKSIT WHERE TUR=:TT AND TEKSICNO=:TSN AND TAKFISNO=:TKF AND THSFISNO=0");
    data::Statement close(v.tr,
                          "UPDATE THKTHS SET THSFISNO=:TFN,MAKNO=:MKN,BELGENO=:BEL"
                          " WHERE TUR=:TT AND TEKSICNO=:TSCN AND TAKFISNO=:TKF AND THSFISNO=0");
    close.bind("TFN", v.stamp.THSFISNO).bind("MKN", v.stamp.MAKNO).bind("BEL", v.stamp.BELGENO);
    close.bind("TSCN", v.TEKSICNO());
    for (const auto& [tur, takfisno] : plans) {
        open.bind("TT", tur).bind("TSN", v.TEKSICNO()).bind("TKF", takfisno).one();
        const bool paid = open.integer(0) == 0;
        // Closed after each read so the count can be bound and run again for the next plan.
        open.close();
        if (paid) close.bind("TT", tur).bind("TKF", takfisno).execute();
    }
}

// The numbers of a receipt-taking payment are never left below the desk's counter.
void keepDeskCounter(Voucher& v, const InstalmentInput& in) {
    // A MAKNO of 0 means no receipt number, so the desk counter is left alone.
    if (takesReceiptNumber(in.voucher.ODTUR) && v.stamp.MAKNO > 0) recording::passDeskCounter(v, v.stamp.MAKNO);
}

void recordNew(Voucher& v, const InstalmentInput& in, const recording::NumberRules& rules) {
    // The numbers and the voucher id are set before any row is written, so every voucher row and
    // instalment stamp below carries them.
    v.stamp.MAKNO = recording::receiptNumber(v, rules).MAKNO;
    v.stamp.BELGENO = recording::documentNumber(v);
    keepDeskCounter(v, in);
    v.stamp.THSFISNO = static_cast<int>(data::nextId(v.tr, data::Generator::THSFISNO));
    recording::writeVoucherRows(v, v.picked.groups, QStringLiteral("T"));
    const std::vector<PickedInstalment> rows = pickedInstalments(v.tr, in.GECNO);
    const Plans plans = plansOf(rows);
    // Step "2" marks a failure while locking or stamping, and step "3" one while closing plans.
    v.step = QStringLiteral("2");
    // The plans are locked in the set's sorted order before any stamp. Two desks paying the same
    // plans therefore take their locks in the same sequence.
    lockPlans(v, plans);
    stampInstalments(v, rows);
    v.step = QStringLiteral("3");
    closePaidPlans(v, plans);
}

void changeVoucher(Voucher& v, const InstalmentInput& in, const recording::NumberRules& rules) {
    v.stamp.THSFISNO = in.handOver.THSFISNO;
    // An empty box gives 0. A receipt type stores the number as MAKNO with BELGENO 0; other types
    // do the reverse.
    const int number = in.voucher.ENUMBER.trimmed().isEmpty() ? 0 : recording::typedNumber(in.voucher.ENUMBER);
    const bool receipt = takesReceiptNumber(in.voucher.ODTUR);
    v.stamp.MAKNO = receipt ? number : 0;
    v.stamp.BELGENO = receipt ? 0 : number;
    if (receipt) recording::checkChangedReceiptNumber(v, rules, v.stamp.MAKNO);
    keepDeskCounter(v, in);
    // Each row of the voucher keeps the sum of its own stored instalments.
    const std::vector<PickedGroup> groups = recording::stampedGroups(v, recording::Stamped::Instalments);
    // A voucher with no stamped instalment groups cannot be changed through this screen.
    if (groups.empty()) throw Refusal{CollectionRecording::kVoucherNotChangeable, RecordingFocus::None};
    recording::changeVoucherRows(v, groups);
    // Every instalment stamped with this voucher takes the new numbers. The picked rows are then
    // rebuilt from TAKSIT so that the screen shows the voucher as it now stands.
    data::Statement st(v.tr, "UPDATE TAKSIT SET MAKNO=:MKN,BELGENO=:BLG WHERE TEKSICNO=:TSN AND THSFISNO=:TFN");
    st.bind("MKN", v.stamp.MAKNO).bind("BLG", v.stamp.BELGENO).bind("TSN", v.TEKSICNO());
    st.bind("TFN", v.stamp.THSFISNO).execute();
    reloadVoucherInstalments(v.tr, in.GECNO, v.TEKSICNO(), v.stamp.THSFISNO);
}

// The number the box shows after the recording.
int boxNumber(const InstalmentInput& in, const RecordingResult& r) {
    return takesReceiptNumber(in.voucher.ODTUR) ? r.MAKNO : r.BELGENO;
}

}  // namespace

InstalmentRecording::InstalmentRecording(session::Session& session) : session_(session) {}

RecordingResult InstalmentRecording::KAYITISLEMI(const InstalmentInput& in) {
    RecordingResult result;
    const session::Definitions& d = session_.definitions;
    // The rights check comes before anything touches the transaction, so a refused user leaves no
    // trace.
    if (!mayRecordCollections(session_)) {
        result.message = QString::fromUtf8(session::kNoPermissionMessage);
        return result;
    }
    const RecordingInput rin = recordingInput(in);
    data::Transaction& tr = session_.IBTransaction1();
    // The description is cut to the 50 characters TAHSIL.ACIK holds.
    Voucher v{tr, rin, in.voucher.ODTUR, in.voucher.EACIK.left(kDescriptionWidth), session_.run.USRNO, {}, {}, {}};
    // Refusals thrown before openSavepoint leave nothing to take back; this flag keeps takeBack
    // for failures after it.
    bool savepoint = false;
    try {
        if (!rin.ETAR.isValid()) throw Refusal{CollectionRecording::kBadDate, RecordingFocus::None};
        // The letter must be known both to the collection screen's list and to the instalment box.
        if (rin.COTUR < 0 || instalmentPaymentIndex(in.voucher.ODTUR) < 0) {
            throw Refusal{CollectionRecording::kBadPaymentType, RecordingFocus::None};
        }
        const QString& typed = in.voucher.ENUMBER;
        // An empty box is allowed, and a number is then drawn. Any other text must pass
        // isTypedNumber, and focus goes to the number box.
        if (!typed.trimmed().isEmpty() && !recording::isTypedNumber(typed)) {
            throw Refusal{CollectionRecording::kBadNumber, RecordingFocus::EMAKNO};
        }
        v.picked = recording::readPicked(tr, in.GECNO);
        if (v.picked.totals.TOPLAM().isZero()) {
            throw Refusal{CollectionRecording::kNothingPicked, RecordingFocus::PickedRows};
        }
        recording::openSavepoint(tr);
        savepoint = true;
        const recording::NumberRules rules{d.MAKNODUR, d.MAKDUR, kReceiptUsed};
        if (in.Tag == 1) {
            changeVoucher(v, in, rules);
        } else {
            recordNew(v, in, rules);
        }
        v.step = QStringLiteral("5");
        // Step "5" is set just before the commit, so a commit that throws reports "5".
        tr.commitRetaining();
        result.outcome = RecordingOutcome::Recorded;
    } catch (const Refusal& r) {
        result.message = r.message;
        result.focus = r.focus;
    } catch (const std::exception& e) {
        result.message = kFailure + QLatin1Char('\n') + QString::fromUtf8(e.what());
    }
    result.step = v.step;
    // Any outcome but Recorded returns here with the message and step only; the numbers are not
    // filled.
    if (result.outcome != RecordingOutcome::Recorded) {
        if (savepoint) recording::takeBack(tr);
        return result;
    }
    result.done = true;
    result.THSFISNO = v.stamp.THSFISNO;
    result.MAKNO = v.stamp.MAKNO;
    result.BELGENO = v.stamp.BELGENO;
    result.EACIK = v.ACIK;
    result.paid = v.picked.totals;
    // On a change the totals are read again from the picked rows that changeVoucher rebuilt, not
    // from those read before it.
    if (in.Tag == 1) result.paid = pickedTotals(tr, in.GECNO);
    // Only a new receipt-taking voucher with an empty box, that is one whose number was drawn,
    // updates the session's MAKNO.
    if (in.Tag == 0 && takesReceiptNumber(in.voucher.ODTUR) && in.voucher.ENUMBER.trimmed().isEmpty()) {
        session_.run.MAKNO = result.MAKNO;
    }
    IZLKAY(in, result);
    return result;
}

void InstalmentRecording::IZLKAY(const InstalmentInput& in, RecordingResult& r) {
    session::AuditEntry e;
    // The audit text is cut to 150 characters. Its "Mak No" is MAKNO for receipt types and BELGENO
    // for the others.
    e.IZLACIK = (QStringLiteral("Sicil No:") + QString::number(in.handOver.TEKSICNO) + QStringLiteral(" ThsFişno:") +
                 QString::number(r.THSFISNO) + QStringLiteral(" Mak No:") + QString::number(boxNumber(in, r)) +
                 QStringLiteral(" Ödeme Türü:") + in.voucher.ODTUR + QStringLiteral(" Tarih:") +
                 in.voucher.ETAR.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Tutar:") +
                 formatMoney(r.paid.TOPLAM()))
                    .left(150);
    e.IZLBOLUM = QStringLiteral("TAHSİLAT");
    // "D" marks a change and "Y" a new recording.
    e.IZLTUR = in.Tag == 1 ? QStringLiteral("D") : QStringLiteral("Y");
    e.IZLKAYNO1 = r.THSFISNO;
    e.IZLKAYNO2 = boxNumber(in, r);
    r.afterwards = session::auditAfterCommit(session_, e);
}

}  // namespace mrx::desk
