#include "data/services.h"

#include <QDir>
#include <QString>
#include <QThread>

#include "data/distributed.h"
#include "data/fb_internal.h"
#include "data/statement.h"

using namespace Firebird;

namespace mrx::data {

using detail::Status;
using detail::Xpb;

DatabaseLocation locationOf(const std::string& database) {
    const std::size_t colon = database.find(':');
    // No server, or a drive letter of a local Windows path ("C:\...").
    if (colon == std::string::npos || colon == 1) return {{}, database};
    return {database.substr(0, colon), database.substr(colon + 1)};
}

ServiceManager::ServiceManager(const ConnectParams& params) {
    const DatabaseLocation location = locationOf(params.database);
    const std::string name = location.server.empty() ? "service_mgr" : location.server + ":service_mgr";
    Status st;
    Xpb spb(st, IXpbBuilder::SPB_ATTACH);
    spb.text(isc_spb_user_name, params.user.empty() ? std::string("SYSDBA") : params.user);
    if (!params.password.empty()) spb.text(isc_spb_password, params.password);
    IProvider* provider = detail::master()->getDispatcher();
    service_ = provider->attachServiceManager(&st, name.c_str(), spb.length(), spb.buffer());
    provider->release();
    st.check("servis yöneticisine bağlanılamadı (" + name + ")");
}

ServiceManager::~ServiceManager() {
    if (!service_) return;
    Status st;
    service_->detach(&st);
    if (st.failed()) service_->release();
}

namespace {

// The parameter block of one action on `file`, filled further by `fill`.
template <typename Fill>
std::vector<unsigned char> action(unsigned char what, const std::string& file, Fill fill) {
    Status st;
    Xpb spb(st, IXpbBuilder::SPB_START);
    spb.tag(what).text(isc_spb_dbname, file);
    fill(spb);
    const unsigned char* bytes = spb.buffer();
    return {bytes, bytes + spb.length()};
}

}  // namespace

namespace {

// The threads of this process, where the system tells them (Linux); 0
// elsewhere.
int threadCount() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    return tasks.exists() ? static_cast<int>(tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()) : 0;
}

// The engine's service thread goes on for a moment after the service says
// it no longer runs; unloading the engine meanwhile (at the process's end)
// crashes it. Waits, a few seconds at most, until the threads are as many
// as before the action started.
void waitForServiceThread(int before) {
    for (int round = 0; round < 250 && threadCount() > before; ++round) QThread::msleep(20);
}

}  // namespace

std::string ServiceManager::run(const std::vector<unsigned char>& spb, const std::string& what) {
    const int threadsBefore = threadCount();
    Status st;
    service_->start(&st, static_cast<unsigned>(spb.size()), spb.data());
    st.check(what);
    // The output to its end: each answer holds what fitted; an empty one
    // after the action ended.
    const unsigned char items[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> buffer(32768);
    std::string output;
    for (;;) {
        service_->query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()), buffer.data());
        st.check(what);
        const unsigned char* p = buffer.data();
        const unsigned char* const end = p + buffer.size();
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                more = true;
                continue;
            }
            if (tag != isc_info_svc_to_eof) break;  // nothing else was asked for
            const auto length = static_cast<std::size_t>(isc_portable_integer(p, 2));
            p += 2;
            output.append(reinterpret_cast<const char*>(p), length);
            p += length;
            more = more || length > 0;
        }
        if (!more) break;
    }
    waitUntilFinished(what);
    waitForServiceThread(threadsBefore);
    return output;
}

// The engine's service thread outlives the end of the output: detaching (or
// ending the process) before it finished crashes the embedded engine, so the
// service is asked until it says it is no longer running.
void ServiceManager::waitUntilFinished(const std::string& what) {
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char buffer[16];
    for (;;) {
        Status st;
        service_->query(&st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        st.check(what);
        if (buffer[0] != isc_info_svc_running || isc_portable_integer(buffer + 1, 4) == 0) return;
        QThread::msleep(20);
    }
}

void ServiceManager::backup(const std::string& file, const std::string& backupFile) {
    (void)run(action(isc_action_svc_backup, file, [&](Xpb& spb) { spb.text(isc_spb_bkp_file, backupFile); }),
              "yedek alınamadı (" + file + ")");
}

void ServiceManager::restore(const std::string& backupFile, const std::string& file, bool replace) {
    (void)run(action(isc_action_svc_restore, file,
                     [&](Xpb& spb) {
                         spb.text(isc_spb_bkp_file, backupFile);
                         spb.number(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                     }),
              "yedek geri yüklenemedi (" + backupFile + ")");
    setProperties(file, kSweepInterval, true);
}

std::string ServiceManager::validate(const std::string& file) {
    return run(action(isc_action_svc_repair, file,
                      [](Xpb& spb) { spb.number(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full); }),
               "veritabanı doğrulanamadı (" + file + ")");
}

void ServiceManager::sweep(const std::string& file) {
    (void)run(action(isc_action_svc_repair, file, [](Xpb& spb) { spb.number(isc_spb_options, isc_spb_rpr_sweep_db); }),
              "veritabanı temizlenemedi (" + file + ")");
}

void ServiceManager::setProperties(const std::string& file, int sweepInterval, bool forcedWrites) {
    // One property an action: the service refuses the two together.
    const std::string what = "veritabanı ayarlanamadı (" + file + ")";
    (void)run(action(isc_action_svc_properties, file,
                     [&](Xpb& spb) { spb.number(isc_spb_prp_sweep_interval, sweepInterval); }),
              what);
    (void)run(action(isc_action_svc_properties, file,
                     [&](Xpb& spb) {
                         spb.byte(isc_spb_prp_write_mode, forcedWrites ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
                     }),
              what);
}

TransactionMarks transactionMarks(Database& db) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr,
                 "SELECT MON$OLDEST_TRANSACTION OIT, MON$OLDEST_ACTIVE OAT, MON$NEXT_TRANSACTION NXT, "
                 "MON$SWEEP_INTERVAL SWP FROM MON$DATABASE");
    st.one();
    TransactionMarks marks{st.int64("OIT"), st.int64("OAT"), st.int64("NXT"), st.integer("SWP")};
    tr.commit();
    return marks;
}

SweepCheck sweepCheck(Database& db) {
    SweepCheck check{SweepVerdict::Safe, transactionMarks(db)};
    if (check.marks.oldestInteresting >= check.marks.oldestActive - 1) return check;
    check.verdict = limboTransactions(db).empty() ? SweepVerdict::DeadTransaction : SweepVerdict::Limbo;
    return check;
}

int switchOffAutomaticSweep(Database& db) {
    const int before = transactionMarks(db).sweepInterval;
    if (before == kSweepInterval) return before;
    ConnectParams params = db.params();
    params.sweepInterval = kSweepInterval;
    Database::attach(params).detach();
    return before;
}

void shutdownEngine() {
    Status st;
    IProvider* provider = detail::master()->getDispatcher();
    provider->shutdown(&st, 10000, fb_shutrsn_app_stopped);
    provider->release();
}

}  // namespace mrx::data
