#include "tools/headless_desk.h"

#include "session/desk_checks.h"
#include "session/session.h"
#include <QThread>

#include "common/clock.h"
#include "data/db_trouble.h"
#include "desk/debts/collection_work.h"
#include "desk/debts/offered_list.h"
#include "desk/recording/recording.h"
#include "desk/debts/work_area.h"

namespace mrx::tools {

namespace {

// "Kayıt Suret Harcı", a fee taken over the counter.
constexpr const char* kCounterFee = "56";

}  // namespace

HeadlessDesk::HeadlessDesk(session::Session& session) : session_(session) {}

void HeadlessDesk::reconnect(int intervalMs) {
    bool told = false;
    while (!session_.reconnect()) {
        if (!told && say_) say_(QString::fromUtf8(data::kConnectionLostMessage));
        told = true;
        QThread::msleep(static_cast<unsigned long>(intervalMs));
    }
    try {
        (void)desk::removeStaleWork(session_.IBTransaction1());
        session_.IBTransaction1().commitRetaining();
    } catch (const data::DbError&) {
        // Another desk is removing the same rows, or the server went again:
        // the next payment meets that.
    }
}

// The collection's work rows go; trouble here changes nothing recorded
// (rows of a broken connection are stale and removed at the next start).
void HeadlessDesk::finishWork(desk::CollectionWork& work) noexcept {
    try {
        work.work().close();
        session_.IBTransaction1().commitRetaining();
    } catch (const data::DbError&) {
    }
}

QString HeadlessDesk::login(const QString& user, const QString& password) {
    try {
        return logIn(user, password);
    } catch (const data::DbError& e) {
        return data::troubleText(e);
    }
}

QString HeadlessDesk::logIn(const QString& user, const QString& password) {
    session_.IBASEAC();
    if (!session_.connected()) return session_.run.databaseTrouble;
    if (QString behind = session_.schemaRefusal(); !behind.isEmpty()) return behind;
    // Another year's database is refused before anything is written to it.
    if (QString refused = session_.workYearRefusal(); !refused.isEmpty()) return refused;
    if (QString refused = session::logInAtDesk(session_, user, password); !refused.isEmpty()) return refused;
    data::Transaction& tr = session_.IBTransaction1();
    try {
        (void)desk::removeStaleWork(tr);
    } catch (const data::DbError&) {
        // Another desk is removing the same rows at this moment.
    }
    tr.commitRetaining();
    return {};
}

DeskOutcome HeadlessDesk::collect(int teksicno, bool partial, int cotur, std::mt19937& dice) {
    DeskOutcome out;
    out.TEKSICNO = teksicno;
    const DateTime now = DateTime::of(programClock().now());
    const desk::HandOver handOver{.THSTEKSICNO = teksicno, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {},
                                  .THSFISNO = 0, .THSTARIH = now.date()};
    desk::CollectionWork work(session_, handOver, now);
    std::vector<int> kaynos;
    for (const desk::OfferedListRow& row :
         desk::THKAC(session_.IBTransaction1(), work.GECNO(), {}, desk::OfferedOrder::VadeT, now)) {
        if (row.TOPLAM > Money()) kaynos.push_back(row.KAYNO);
    }
    if (!kaynos.empty()) (void)work.picker().pickAll(kaynos);
    // A counter fee with no accrual behind it: alone when nothing is open,
    // now and then beside the debts.
    Money fee;
    if (kaynos.empty() || std::uniform_int_distribution<int>(1, 5)(dice) == 1) {
        fee = Money::fromLira(std::uniform_int_distribution<std::int64_t>(5, 500)(dice));
        (void)work.picker().addFreeLine(QString::fromLatin1(kCounterFee), fee);
    }
    const Money total = work.picker().pickedTotals().TOPLAM();
    if (!(total > Money())) return out;

    desk::RecordingInput in;
    in.GECNO = work.GECNO();
    in.handOver = handOver;
    in.allocate = true;
    in.ETAR = now.date();
    in.COTUR = cotur;
    in.ESERI = session_.run.SERI;
    in.EVNO = session_.settings.VEZNO;
    in.EDUZ = session_.run.user.USRACIK;
    in.now = now;
    in.confirm = [](const QString&) { return true; };
    if (partial && total > fee) {
        // The counter fee is taken whole (it cannot be split); a share of the
        // debts beside it.
        const auto share = std::uniform_int_distribution<int>(1, 99)(dice);
        in.THSTUTAR = fee + std::max(Money::fromKurus(1), (total - fee)
                                                               .multipliedBy(static_cast<long double>(share) / 100.0L)
                                                               .roundedToKurus());
    }
    out.asked = in.THSTUTAR;
    desk::CollectionRecording recording(session_);
    desk::RecordingResult r = recording.KAYITISLEMI(in);
    while (r.outcome == desk::RecordingOutcome::Unknown) {
        reconnect();
        try {
            r = recording.settleAfterCut(in, r);
        } catch (const data::DbError& e) {
            if (!data::connectionGone(e)) throw;
        }
    }
    out.kind = r.done ? DeskOutcome::Recorded : DeskOutcome::Refused;
    out.THSFISNO = r.THSFISNO;
    out.MAKNO = r.MAKNO;
    out.BELGENO = r.BELGENO;
    out.paid = r.paid.TOPLAM();
    out.message = r.message;
    out.step = r.step;
    finishWork(work);
    // Refused because the connection broke before the commit: nothing was
    // recorded; the desk waits for the database before the next payment.
    if (!r.done && r.message.startsWith(QString::fromUtf8(data::kConnectionLostMessage))) reconnect();
    return out;
}

}  // namespace mrx::tools
