#include "desk/recording/recording.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "session/audit_after_commit.h"
#include "session/accounts.h"
#include "session/rights_rules.h"
#include "data/packed_rows.h"
#include "data/db_trouble.h"
#include "data/generators.h"
#include "desk/debts/collection_work.h"
#include "desk/debts/debt_load.h"
#include "desk/recording/recording_steps.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {

const QString CollectionRecording::kNothingPicked = QStringLiteral("DİKKAT! Tahsilat Hareketi Girmelisiniz");
const QString CollectionRecording::kBadDate = QStringLiteral("DİKKAT! Fiş Tarihi Hatalı..");
const QString CollectionRecording::kBadNumber = QStringLiteral("DİKKAT! Makbuz / Belge Numarası Hatalı..");
const QString CollectionRecording::kAmountAboveTotal =
    QStringLiteral("DİKKAT! Tahsil edilecek Tutar tahakkuktan fazla olamaz.");
const QString CollectionRecording::kReceiptUsedThisYear =
    QStringLiteral("DİKKAT! Bu Makbuz Numarası Çalışma Yılında Kullanılmıştır.");
const QString CollectionRecording::kReceiptUsedThisYearQuestion =
    QStringLiteral("DİKKAT! Bu Makbuz Numarası Çalışma Yılında Kullanılmıştır... Onaylıyormusunuz");
const QString CollectionRecording::kReceiptUsedThisYearOnChange =
    QStringLiteral("DİKKAT! Bu Makbuz Numarası Çalışma Yılında Kullanılmıştır..");
const QString CollectionRecording::kReceiptUsed = QStringLiteral("DİKKAT! Bu Makbuz Numarası Kullanılmıştır..");
const QString CollectionRecording::kPaidElsewhere =
    QStringLiteral("DİKKAT! Seçilen borçlardan biri başka bir veznede tahsil edilmiş. Kayıt yapılamadı.");
const QString CollectionRecording::kChangedElsewhere = QStringLiteral(
    "DİKKAT! Seçilen borçlardan biri başka bir veznede değiştirilmiş. Borçları yeniden yükleyiniz..");
const QString CollectionRecording::kEndsInsideInstalment = QStringLiteral(
    "DİKKAT! Tahsil edilecek tutar bir taksitin ortasında bitiyor. Taksitler bölünerek tahsil edilemez.");
const QString CollectionRecording::kAmountLeftOver = QStringLiteral(
    "DİKKAT! Tahsil edilecek tutarın tamamı seçilen borçlara dağıtılamadı. Kayıt yapılamadı.");
const QString CollectionRecording::kVoucherNotChangeable = QStringLiteral(
    "DİKKAT! Tahsilat Fişi muhasebeye aktarılmış veya iptal edilmiş. Değişiklik kaydedilemedi.");
const QString CollectionRecording::kAmountsFixedOnChange =
    QStringLiteral("DİKKAT! Tahsilat Fişi Değiştirilirken Tutarlar Değiştirilemez..");
const QString CollectionRecording::kFailure =
    QStringLiteral("Bilinmeyen Hata Oluştuğundan. Kayıt İşlemi Yapılamadı.");
const QString CollectionRecording::kBadPaymentType = QStringLiteral("DİKKAT! Ödeme Türü Hatalı..");
const QString CollectionRecording::kNoRegistryRecord = QStringLiteral("DİKKAT! Sicil Kaydı Bulunamadı..");
const QString CollectionRecording::kBadRegistryNumber = QStringLiteral("DİKKAT! Sicil Numarası Hatalı..");
const QString CollectionRecording::kRecordedAfterCut =
    QStringLiteral("DİKKAT! Bağlantı kesildi; tahsilat kaydedilmiş.");
const QString CollectionRecording::kNotRecordedAfterCut =
    QStringLiteral("DİKKAT! Bağlantı kesildi; tahsilat kaydedilmemiş; tekrar kaydedebilirsiniz.");
const QString CollectionRecording::kAuditNotWritten = QString::fromUtf8(session::kAuditNotWritten);

namespace {

using recording::Refusal;
using recording::Voucher;

const QString kPaymentLetters = QStringLiteral("NKBMTPDW");
// Width of TAHSIL.ACIK.
constexpr int kDescriptionWidth = 50;

// Something must be picked, at least the amount to collect.
void refuseUnlessPicked(const Totals& picked, const RecordingInput& in) {
    const Money total = picked.TOPLAM();
    if (total.isZero()) throw Refusal{CollectionRecording::kNothingPicked, RecordingFocus::PickedRows};
    if (total < in.THSTUTAR) throw Refusal{CollectionRecording::kAmountAboveTotal, RecordingFocus::PickedRows};
}

// "Su Emlak  Tahsilat": a word for each revenue type paid, then " Tahsilat",
// 30 characters at most.
QString descriptionOfTypes(const std::vector<recording::PickedGroup>& groups) {
    static const QString kWords[] = {QStringLiteral("Su "),     QStringLiteral("Emlak "), QStringLiteral("Kira "),
                                     QStringLiteral("Reklam "), QStringLiteral("Çtv "),   QStringLiteral("Genel ")};
    QString text, last;
    for (const recording::PickedGroup& g : groups) {
        if (g.TUR == last) continue;
        last = g.TUR;
        const int tur = g.TUR.trimmed().toInt();
        if (tur >= 1 && tur <= 6) text += kWords[tur - 1];
    }
    return (text + QStringLiteral(" Tahsilat")).left(30);
}

// kFailure with the step's code and the error's own text; a lost connection
// or another desk's lock says so first.
QString failureText(const std::exception& e, const QString& step) {
    const QString failure = CollectionRecording::kFailure + step + QLatin1Char('\n');
    const auto* db = dynamic_cast<const data::DbError*>(&e);
    if (!db) return failure + QString::fromUtf8(e.what());
    const data::Trouble kind = data::troubleOf(*db);
    if (kind == data::Trouble::Other) return failure + data::ownText(*db);
    return data::troubleWords(kind) + QLatin1Char('\n') + failure + data::ownText(*db);
}

// What no caller may hand in: a payment type outside the box, a registry
// record that does not exist.
void refuseBadInput(data::Transaction& tr, const RecordingInput& in) {
    if (paymentTypeLetter(in.COTUR).isEmpty()) throw Refusal{CollectionRecording::kBadPaymentType, RecordingFocus::None};
    data::Statement st(tr, "SELECT COUNT(*) FROM SICIL WHERE TEKSICNO=:T");
    st.bind("T", in.handOver.THSTEKSICNO).one();
    if (st.integer(0) == 0) throw Refusal{CollectionRecording::kNoRegistryRecord, RecordingFocus::None};
}

// The commit decides. A commit the connection broke off may have reached
// the server or not: the outcome is unknown until the voucher is looked up.
// Any other failure of the commit is a failure of the recording.
RecordingOutcome commitRecording(data::Transaction& tr) {
    try {
        tr.commitRetaining();
        return RecordingOutcome::Recorded;
    } catch (const data::DbError& e) {
        if (data::connectionGone(e)) return RecordingOutcome::Unknown;
        throw;
    }
}

// The header fields of a recorded voucher changed, its lines given the new
// receipt and document numbers. Its amounts are those of its stamped lines,
// whatever became of the picked rows on the screen.
void changeVoucher(Voucher& v, const recording::NumberRules& rules) {
    if (v.in.THSTUTAR > Money()) throw Refusal{CollectionRecording::kAmountsFixedOnChange, RecordingFocus::None};
    v.stamp.MAKNO = recording::typedNumber(v.in.EMAKNO);
    v.stamp.BELGENO = recording::typedNumber(v.in.EBELNO);
    recording::checkChangedReceiptNumber(v, rules, v.stamp.MAKNO);
    recording::changeVoucherRows(v, recording::stampedGroups(v));
    recording::reloadPicked(v);
}

// A new collection: its numbers, then its rows.
recording::ReceiptNumber recordNew(Voucher& v, const recording::NumberRules& rules,
                                   const SurchargeSettings& surcharges) {
    const recording::ReceiptNumber receipt = recording::receiptNumber(v, rules);
    v.stamp.MAKNO = receipt.MAKNO;
    v.stamp.BELGENO = recording::documentNumber(v);
    v.stamp.THSFISNO = static_cast<int>(data::nextId(v.tr, data::Generator::THSFISNO));
    if (v.in.THSTUTAR > Money()) {
        recording::payInPart(v, surcharges);
    } else {
        recording::payInFull(v, surcharges);
    }
    return receipt;
}

// The debt the record (in single-subscriber mode the subscriber) still owes
// once this collection's lines are stamped: what the offered list would show
// if the screen were opened again on the collection's date.
Money remainingDebt(Voucher& v, const session::Session& session) {
    LoadRequest rq;
    rq.TEKSICNO = v.TEKSICNO();
    rq.MUKNO = v.in.handOver.THSMUKNO;
    rq.TEKMUK = v.in.handOver.TEKMUK;
    rq.ETAR = v.in.ETAR;
    rq.now = v.in.now;
    rq.THKTHSPK = session.run.THKTHSPK;
    rq.TAHAKPK = session.run.TAHAKPK;
    rq.variant = v.in.variant;
    const SurchargeRules rules = session::loadSurchargeRules(v.tr, surchargeSettings(session.definitions));
    WorkArea scratch(v.tr);
    const LoadOutcome load = THKDOLDUR(v.tr, scratch.GECNO(), rq, rules);
    if (!load.error.isEmpty()) throw std::runtime_error(load.error.toStdString());
    data::Statement sum(v.tr, "SELECT COALESCE(SUM(TUTAR+KDV+GEC),0) FROM GECTHK WHERE USRNO=:G");
    sum.bind("G", scratch.GECNO()).one();
    const Money debt = sum.money(0);
    scratch.close();
    return debt;
}

session::AuditEntry auditEntry(const RecordingInput& in, const RecordingResult& r) {
    // The receipt number as typed, else as drawn.
    const QString makText = !in.EMAKNO.trimmed().isEmpty() ? in.EMAKNO.trimmed()
                            : r.MAKNO > 0                  ? QString::number(r.MAKNO)
                                                           : QString();
    session::AuditEntry e;
    e.IZLACIK = (QStringLiteral("Mükellef No:") + QString::number(in.handOver.THSMUKNO) +
                 QStringLiteral(" ThsFişno:") + QString::number(r.THSFISNO) + QStringLiteral(" Mak No:") + makText +
                 QStringLiteral(" Ödeme Türü:") + paymentTypeLetter(in.COTUR) + QStringLiteral(" Tarih:") +
                 in.ETAR.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Tutar:") +
                 formatMoney(r.paid.TOPLAM()))
                    .left(150);
    e.IZLBOLUM = QStringLiteral("TAHSİLAT");
    e.IZLTUR = in.Tag == 1 ? QStringLiteral("D") : QStringLiteral("Y");
    e.IZLKAYNO1 = r.THSFISNO;
    e.IZLKAYNO2 = 0;
    return e;
}

}  // namespace

namespace recording {

namespace {
constexpr const char* kSavepoint = "KAYITISLEMI";
}  // namespace

void openSavepoint(data::Transaction& tr) { data::executeImmediate(tr, std::string("SAVEPOINT ") + kSavepoint); }

void takeBack(data::Transaction& tr) noexcept {
    try {
        data::executeImmediate(tr, std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint);
        data::executeImmediate(tr, std::string("RELEASE SAVEPOINT ") + kSavepoint + " ONLY");
    } catch (const data::DbError&) {
        // A connection that is gone took the recording's writes with it.
    }
}

void changeVoucherRows(Voucher& v, const std::vector<PickedGroup>& groups) {
    v.step = QStringLiteral("4");
    data::PackedRows update(
        v.tr,
        "UPDATE TAHSIL SET TARIH=:TAR,ODTUR=:OTUR,DUZ=:DZ,ACIK=:ACK,VEZNO=:VEZ,SERI=:SER,MAKNO=:MKN,"
        "BELGENO=:BLG,TUTAR=:TUT WHERE TUR=:TR AND TEKSICNO=:TSCN AND THSFISNO=:TKF AND MUKNO=:MN"
        " AND (IRSNO IS NULL OR IRSNO=0) AND (THSTUR IS NULL OR THSTUR<>:IPT)",
        {{"TR", data::PackedType::Text, 1}, {"MN", data::PackedType::Integer}, {"TUT", data::PackedType::Amount}},
        data::PackedRows::typedAs("TAHSIL", {{"TAR", "TARIH"}, {"OTUR", "ODTUR"}, {"DZ", "DUZ"}, {"ACK", "ACIK"},
                                             {"VEZ", "VEZNO"}, {"SER", "SERI"}, {"MKN", "MAKNO"}, {"BLG", "BELGENO"},
                                             {"TSCN", "TEKSICNO"}, {"TKF", "THSFISNO"}, {"IPT", "THSTUR"}}));
    update.bind("TAR", v.in.ETAR).bind("OTUR", v.ODTUR).bind("DZ", v.in.EDUZ).bind("ACK", v.ACIK);
    update.bind("VEZ", v.in.EVNO).bind("SER", v.in.ESERI).bind("MKN", v.stamp.MAKNO).bind("BLG", v.stamp.BELGENO);
    update.bind("TSCN", v.TEKSICNO()).bind("TKF", v.stamp.THSFISNO).bind("IPT", QStringLiteral("İ"));
    for (const PickedGroup& g : groups) {
        update.bind("TR", g.TUR).bind("MN", g.MUKNO).bind("TUT", g.TOPLAM).execute();
    }
    // Every row of the voucher must still be open to change.
    if (update.flush() != static_cast<std::int64_t>(groups.size())) {
        throw Refusal{CollectionRecording::kVoucherNotChangeable, RecordingFocus::None};
    }
    data::Statement lines(v.tr, "UPDATE THKTHS SET MAKNO=:MKN,BELGENO=:BLG WHERE TEKSICNO=:TSN AND THSFISNO=:TFN");
    lines.bind("MKN", v.stamp.MAKNO).bind("BLG", v.stamp.BELGENO).bind("TSN", v.TEKSICNO());
    lines.bind("TFN", v.stamp.THSFISNO).execute();
}

}  // namespace recording

bool mayRecordCollections(const session::Session& session) {
    return session.definitions.UDUR != "1" || session.rights.HAKBUL(QStringLiteral("21")).mayAdd();
}

QString recordedText(const RecordingResult& r) {
    QString text = QStringLiteral("Tahsilat kaydedildi.");
    if (r.MAKNO > 0) text += QStringLiteral(" Makbuz No: ") + QString::number(r.MAKNO);
    return session::withAuditTrouble(text, r.afterwards);
}

std::optional<int> registryNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int number = t.toInt(&ok);
    // Digits only: no sign, no blanks inside, no other notation.
    if (!ok || number <= 0 || t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    return number;
}

QString paymentTypeLetter(int cotur) {
    return cotur >= 0 && cotur < kPaymentLetters.size() ? kPaymentLetters.mid(cotur, 1) : QString();
}

CollectionRecording::CollectionRecording(session::Session& session) : session_(session) {}

RecordingResult CollectionRecording::KAYITISLEMI(const RecordingInput& in) {
    RecordingResult result;
    const session::Definitions& d = session_.definitions;
    if (!mayRecordCollections(session_)) {
        result.message = QString::fromUtf8(session::kNoPermissionMessage);
        return result;
    }
    std::optional<Voucher> v;
    recording::ReceiptNumber receipt;
    bool savepoint = false;
    try {
        data::Transaction& tr = session_.IBTransaction1();
        v.emplace(Voucher{tr, in, paymentTypeLetter(in.COTUR), {}, session_.run.USRNO, {}, {}, {}});
        // A voucher without a date, or with a number that is not one, is
        // refused before anything is read or written.
        if (!in.ETAR.isValid()) throw Refusal{kBadDate, RecordingFocus::None};
        for (const QString& typed : {in.EMAKNO, in.EBELNO}) {
            if (!typed.trimmed().isEmpty() && !recording::isTypedNumber(typed)) {
                throw Refusal{kBadNumber, RecordingFocus::EMAKNO};
            }
        }
        refuseBadInput(tr, in);
        v->picked = recording::readPicked(tr, in.GECNO);
        refuseUnlessPicked(v->picked.totals, in);
        v->ACIK = (in.EACIK.isEmpty() ? descriptionOfTypes(v->picked.groups) : in.EACIK).left(kDescriptionWidth);
        recording::openSavepoint(tr);
        savepoint = true;
        const recording::NumberRules rules{d.MAKNODUR, d.MAKDUR};
        if (in.Tag == 1) {
            v->stamp.THSFISNO = in.handOver.THSFISNO;
            changeVoucher(*v, rules);
        } else {
            receipt = recordNew(*v, rules, surchargeSettings(d));
        }
        // A partial payment and a change reloaded the picked rows with what was paid.
        result.paid = in.Tag == 1 || in.THSTUTAR > Money() ? pickedTotals(tr, in.GECNO) : v->picked.totals;
        if (in.readRemainingDebt) result.remainingDebt = remainingDebt(*v, session_);
        v->step = QStringLiteral("5");
        result.outcome = commitRecording(tr);
    } catch (const Refusal& r) {
        result.message = r.message;
        result.focus = r.focus;
    } catch (const std::exception& e) {
        result.message = failureText(e, v ? v->step : QString());
    }
    if (v) result.step = v->step;
    if (result.outcome == RecordingOutcome::NotRecorded) {
        if (savepoint) recording::takeBack(v->tr);
        // A new collection's voucher number, once drawn, is spent: it names
        // the collection that is not on record.
        if (v && in.Tag == 0) result.THSFISNO = v->stamp.THSFISNO;
        return result;
    }
    result.THSFISNO = v->stamp.THSFISNO;
    result.MAKNO = v->stamp.MAKNO;
    result.BELGENO = v->stamp.BELGENO;
    result.EACIK = v->ACIK;
    if (receipt.drawn) session_.run.MAKNO = receipt.MAKNO;
    if (result.outcome == RecordingOutcome::Unknown) {
        result.message = data::troubleWords(data::Trouble::ConnectionLost);
        return result;
    }
    result.done = true;
    writeAudit(in, result);
    return result;
}

RecordingResult CollectionRecording::settleAfterCut(const RecordingInput& in, RecordingResult r) {
    if (r.outcome != RecordingOutcome::Unknown) return r;
    data::Transaction& tr = session_.IBTransaction1();
    // The voucher with the numbers, desk and payment type this recording
    // gave it (a change is told from the voucher as it was by them). The
    // desk counts: a server that crashed may hand a voucher number it had
    // given out before its crash to another desk.
    data::Statement st(tr,
                       "SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=:T AND TEKSICNO=:S AND MAKNO=:M AND BELGENO=:B"
                       " AND ODTUR=:O AND VEZNO=:VZ");
    st.bind("T", r.THSFISNO).bind("S", in.handOver.THSTEKSICNO).bind("M", r.MAKNO).bind("B", r.BELGENO);
    st.bind("O", paymentTypeLetter(in.COTUR)).bind("VZ", in.EVNO).one();
    const bool recorded = st.integer(0) > 0;
    st.close();
    r.outcome = recorded ? RecordingOutcome::Recorded : RecordingOutcome::NotRecorded;
    r.done = recorded;
    r.message = recorded ? kRecordedAfterCut : kNotRecordedAfterCut;
    if (recorded) writeAudit(in, r);
    return r;
}

void CollectionRecording::writeAudit(const RecordingInput& in, RecordingResult& r) {
    r.afterwards = session::auditAfterCommit(session_, auditEntry(in, r));
}

}  // namespace mrx::desk
