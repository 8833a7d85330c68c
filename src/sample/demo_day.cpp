#include "sample/demo_day.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "data/generators.h"
#include "desk/debts/collection_work.h"
#include "desk/debts/offered_list.h"
#include "desk/instalments/instalment_recording.h"
#include "desk/recording/recording.h"
#include "desk/refund/deposit_refund.h"
#include "desk/undo/voucher_undo.h"
#include "sample/demo.h"
#include "sample/demo_accruals.h"
#include "sample/demo_desk.h"
#include "session/desk_checks.h"
#include "session/session.h"

namespace mrx::sample::demo {

namespace {

constexpr const char* kPassword = "1234";  // every demo user's

// Items of the collection screen's "Ödeme Türü".
enum PaymentItem { Nakit = 0, KrediKarti = 1, Banka = 2, Mahsup = 3 };

[[noreturn]] void fail(const QString& what, const QString& why) {
    throw data::DbError("demo", (what + ": " + why).toStdString());
}

// One cashier at one desk, on a connection of its own, as the program would
// have them after the login: settings in a scratch store, the desk's series
// and counter read.
class Desk {
public:
    // Works on `day` (the work year's `today` when none is given).
    Desk(const data::Database& db, int vezno, const QString& user, const QDate& today, const QDate& day = {})
        : session_(std::make_unique<QSettings>(dir_.filePath("MRX.conf"), QSettings::IniFormat)),
          today_(day.isValid() ? day : today),
          now_(DateTime::of(QDateTime(today_, QTime(14, 0)))) {
        session_.settings.YIL = QString::number(today.year());
        session_.settings.VEZNO = vezno;
        session_.switchDatabase(db.params());
        const QString refused = session::logInAtDesk(session_, user, QString::fromLatin1(kPassword));
        if (!refused.isEmpty()) fail(user, refused);
    }

    // One voucher of `teksicno`: its open debts of revenue type `tur`.
    desk::RecordingResult collect(int teksicno, int tur, int cotur);
    // One voucher of the offered rows of `teksicno` and `tur` that `pick` chooses.
    desk::RecordingResult collect(int teksicno, int tur, int cotur, const OfferedPick& pick);
    void payFirstInstalment(int teksicno);
    void cancel(int teksicno, const desk::RecordingResult& recorded);
    void refundDeposit(int teksicno, int abone);

private:
    QTemporaryDir dir_;
    session::Session session_;
    QDate today_;
    DateTime now_;
};

desk::RecordingResult Desk::collect(int teksicno, int tur, int cotur) {
    // The debts of one subscriber (or taxpayer): a voucher of one TAHSIL row.
    std::optional<int> mukno;
    return collect(teksicno, tur, cotur, [&mukno](const desk::OfferedListRow& row) {
        if (!mukno) mukno = row.MUKNO;
        return row.MUKNO == *mukno && row.TOPLAM > Money();
    });
}

desk::RecordingResult Desk::collect(int teksicno, int tur, int cotur, const OfferedPick& pick) {
    const desk::HandOver handOver{.THSTEKSICNO = teksicno, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {},
                                  .THSFISNO = 0, .THSTARIH = today_};
    desk::CollectionWork work(session_, handOver, now_);
    std::vector<int> kaynos;
    for (const desk::OfferedListRow& row : desk::THKAC(session_.IBTransaction1(), work.GECNO(), {.TUR = tur},
                                                       desk::OfferedOrder::VadeT, now_)) {
        if (pick(row)) kaynos.push_back(row.KAYNO);
    }
    (void)work.picker().pickAll(kaynos);
    desk::RecordingInput in;
    in.GECNO = work.GECNO();
    in.handOver = handOver;
    in.allocate = true;
    in.ETAR = today_;
    in.COTUR = cotur;
    in.ESERI = session_.run.SERI;
    in.EVNO = session_.settings.VEZNO;
    in.EDUZ = session_.run.user.USRACIK;
    in.now = now_;
    in.confirm = [](const QString&) { return true; };
    desk::RecordingResult r = desk::CollectionRecording(session_).KAYITISLEMI(in);
    work.work().close();
    session_.IBTransaction1().commitRetaining();
    if (!r.done) fail(QStringLiteral("collection of %1").arg(teksicno), r.message);
    return r;
}

void Desk::payFirstInstalment(int teksicno) {
    const desk::InstalmentHandOver handOver{teksicno, 0, 0};
    desk::RecordingResult r;
    {
        desk::InstalmentWork work(session_, handOver, 0, now_);
        if (!work.error().isEmpty()) fail(QStringLiteral("instalments"), work.error());
        for (const desk::InstalmentRow& row : work.offered()) {
            if (row.TAKFISNO == kLastDayPlan && row.TAKNO == 1) (void)work.pick(row.KAYNO);
        }
        desk::InstalmentInput in;
        in.GECNO = work.GECNO();
        in.handOver = handOver;
        in.voucher = work.voucher();
        in.voucher.ETAR = today_;
        in.voucher.ODTUR = QStringLiteral("N");
        in.voucher.ESERI = session_.run.SERI;
        in.voucher.EVNO = session_.settings.VEZNO;
        in.voucher.EDUZ = session_.run.user.USRACIK;
        in.now = now_;
        in.confirm = [](const QString&) { return true; };
        r = desk::InstalmentRecording(session_).KAYITISLEMI(in);
    }
    session_.IBTransaction1().commitRetaining();  // the work rows went with the screen's work
    if (!r.done) fail(QStringLiteral("instalment"), r.message);
}

void Desk::cancel(int teksicno, const desk::RecordingResult& recorded) {
    const desk::UndoTarget target{teksicno,      recorded.THSFISNO, QStringLiteral("N"), QStringLiteral("N"),
                                  recorded.MAKNO, today_,           recorded.paid.TOPLAM()};
    const desk::UndoResult r = desk::VoucherUndo(session_).cancel(target);
    if (!r.done) fail(QStringLiteral("cancellation"), r.message);
}

void Desk::refundDeposit(int teksicno, int abone) {
    data::Transaction& tr = session_.IBTransaction1();
    desk::DepositRefundForm refund(tr, {QString::fromLatin1(kDepositAccount), teksicno, abone, session_.settings.VEZNO,
                                        session_.run.USRNO, session_.definitions.THK, today_});
    const QString refused = refund.save(tr);
    if (!refused.isEmpty()) fail(QStringLiteral("refund"), refused);
    tr.commitRetaining();
    session_.IZLKAYIT(refund.audit());
}

// Records owing overdue accrual lines of `tur` that the collection screen
// offers, highest numbers first (the examples of the README sit at the bottom).
std::vector<int> recordsOwing(const data::Database& db, int tur, const QDate& today) {
    data::Database own = data::Database::attach(db.params());
    data::Transaction tr(own, {.readOnly = true});
    data::Statement st(tr,
                       "SELECT TEKSICNO FROM THKTHS WHERE TUR=:TUR AND THSFISNO=0 AND THKFISNO>0 AND TAKFISNO=0 AND "
                       "YFISNO=0 AND ICRANO=0 AND EICRNO=0 AND VTAR<:TODAY AND TEKSICNO>:DESK "
                       "GROUP BY TEKSICNO ORDER BY TEKSICNO DESC ROWS 4");
    st.bind("TUR", QString::number(tur)).bind("TODAY", today).bind("DESK", kDeskRecord);
    std::vector<int> records;
    while (st.next()) records.push_back(st.integer(0));
    if (records.size() < 4) fail(QStringLiteral("records owing"), QString::number(tur));
    return records;
}

// The desks count their receipts themselves; the receipt generator, which
// the other numbering mode draws from, moves on past every desk's counter.
void passReceiptGenerator(const data::Database& db) {
    data::Database own = data::Database::attach(db.params());
    data::Transaction tr(own);
    data::Statement last(tr, "SELECT MAX(MAKNO) FROM VEZNE");
    last.one();
    const std::int64_t makno = last.int64(0);
    last.close();
    if (data::currentId(tr, data::Generator::MAKNO) < makno) data::setGenerator(tr, data::Generator::MAKNO, makno);
    tr.commit();
}

}  // namespace

void writeLastDay(const data::Database& db, const QDate& today) {
    LastDayGround ground;
    {
        data::Database own = data::Database::attach(db.params());
        data::Transaction tr(own);
        ground = writeLastDayGround(tr, today);
        tr.commit();
    }
    const std::vector<int> water = recordsOwing(db, 1, today);
    const std::vector<int> property = recordsOwing(db, 2, today);
    const std::vector<int> cleaning = recordsOwing(db, 5, today);
    {
        // The water desk takes water bills in every way they are paid.
        Desk desk(db, 2, QStringLiteral("MCELIK"), today);
        const int items[] = {Nakit, KrediKarti, Banka, Mahsup};
        for (int i = 0; i < 4; ++i) (void)desk.collect(water[static_cast<std::size_t>(i)], 1, items[i]);
    }
    {
        Desk desk(db, 1, QStringLiteral("AYILMAZ"), today);
        (void)desk.collect(property[0], 2, Nakit);
        (void)desk.collect(property[1], 2, KrediKarti);
        (void)desk.collect(cleaning[0], 5, Banka);
        (void)desk.collect(cleaning[1], 5, Mahsup);
    }
    // The chief cashier: an instalment, a collection taken back, a refund.
    Desk chief(db, 1, QStringLiteral("SOZTURK"), today);
    chief.payFirstInstalment(ground.TEKSICNO);
    chief.cancel(property[2], chief.collect(property[2], 2, Nakit));
    chief.refundDeposit(ground.TEKSICNO, ground.depositSubscriber);
    passReceiptGenerator(db);
    // The accrual office closes the day with the accruals it raised.
    data::Database own = data::Database::attach(db.params());
    data::Transaction tr(own);
    writeDayAccruals(tr, today);
    tr.commit();
}

void collectAtDesk(const data::Database& db, const QDate& today, const QDate& day, int teksicno, int tur,
                   const OfferedPick& pick) {
    {
        Desk chief(db, 1, QStringLiteral("SOZTURK"), today, day);
        (void)chief.collect(teksicno, tur, Nakit, pick);
    }
    passReceiptGenerator(db);
}

}  // namespace mrx::sample::demo
