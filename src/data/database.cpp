/*
 * Wraps the Firebird OO API in RAII objects. Each call fills a detail::Status, and check() turns a
 * failure into a DbError carrying every gds and OS code. Database builds a connection block from
 * ConnectParams to create or attach a file, and detaches on destruction. Transaction needs an
 * attached Database, starts from a block built from TransactionOptions, and forgets its pointer
 * after a successful commit, rollback or detach. A view borrows a transaction it may run
 * statements on but never end. executeImmediate runs one UTF-8 text, converted to WIN1254, on a
 * transaction's attachment.
 */
#include "data/database.h"

#include <QString>

#include <algorithm>
#include <utility>

#include "common/win1254.h"
#include "data/fb_internal.h"

using namespace Firebird;

namespace mrx::data {

namespace detail {

IMaster* master() {
    // A function-local static, so fb_get_master_interface runs once, on first use, and every later
    // call returns the same interface.
    static IMaster* const m = fb_get_master_interface();
    return m;
}

IUtil* util() { return master()->getUtilInterface(); }

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status() { status_->dispose(); }

bool Status::failed() const {
    // Only the error bit decides: a status holding warnings alone does not count as failed.
    return (const_cast<CheckStatusWrapper&>(wrapper_).getState() & IStatus::STATE_ERRORS) != 0;
}

void Status::check(const std::string& context) {
    if (!failed()) return;
    char buffer[1024];
    util()->formatStatus(buffer, sizeof buffer, &wrapper_);
    const intptr_t* errors = wrapper_.getErrors();
    // The first code is taken only when the vector opens with a gds argument; otherwise code()
    // stays 0.
    const intptr_t code = (errors && errors[0] == isc_arg_gds) ? errors[1] : 0;
    const int sqlCode = static_cast<int>(isc_sqlcode(errors));
    std::vector<intptr_t> codes;
    std::vector<intptr_t> osCodes;
    // Walks kind/value pairs up to isc_arg_end. For example, {gds, A, cstring, len, text, gds, B,
    // end} yields codes {A, B}, and unix or win32 entries go to osCodes.
    for (const intptr_t* p = errors; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds) codes.push_back(*p);
        if (kind == isc_arg_unix || kind == isc_arg_win32) osCodes.push_back(*p);
        // Every argument is one word, except the counted string's length and text.
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    // Firebird's texts come in the connection's code page (a user exception
    // may hold Turkish letters); the program's texts are UTF-8.
    std::string message = fromWin1254(QByteArray(buffer)).toStdString();
    // Clears the wrapper's error state once the message and codes are copied out, just before the
    // throw.
    wrapper_.init();
    throw DbError(context, std::move(message), code, sqlCode, std::move(codes), std::move(osCodes));
}

// SQL text is sent in the connection's code page, so the program's UTF-8 is converted to WIN1254
// bytes first.
std::string sqlBytes(std::string_view utf8) {
    const QByteArray bytes =
        toWin1254(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return bytes.toStdString();
}

}  // namespace detail

using detail::Status;

DbError::DbError(std::string context, std::string message, std::intptr_t gdsCode, int sqlCode,
                 std::vector<std::intptr_t> gdsCodes, std::vector<std::intptr_t> osCodes)
    : std::runtime_error(context.empty() ? message : context + ": " + message),
      context_(std::move(context)),
      message_(std::move(message)),
      code_(gdsCode),
      sqlCode_(sqlCode),
      codes_(std::move(gdsCodes)),
      osCodes_(std::move(osCodes)) {
    // A DbError given only a first code still answers has() for it. DbError(ctx, msg, 7) gets
    // codes {7}, while a wrapper refusal with code 0 keeps codes empty.
    if (codes_.empty() && code_ != 0) codes_.push_back(code_);
}

bool DbError::has(std::intptr_t gdsCode) const {
    return std::find(codes_.begin(), codes_.end(), gdsCode) != codes_.end();
}

// ---------------------------------------------------------------- Database

using detail::Xpb;

namespace {

// An empty user falls back to SYSDBA. An empty password is left out, as embedded access needs
// none. Forced writes and the sweep interval are written only when set.
void fillConnectionBlock(Xpb& dpb, const ConnectParams& params) {
    dpb.text(isc_dpb_user_name, params.user.empty() ? std::string("SYSDBA") : params.user);
    if (!params.password.empty()) dpb.text(isc_dpb_password, params.password);
    dpb.text(isc_dpb_lc_ctype, params.win1254 ? "WIN1254" : "NONE");
    if (params.forcedWrites) dpb.number(isc_dpb_force_write, *params.forcedWrites ? 1 : 0);
    if (params.sweepInterval) dpb.number(isc_dpb_sweep_interval, *params.sweepInterval);
}

}  // namespace

std::vector<unsigned char> detail::transactionBlock(const TransactionOptions& options) {
    Status st;
    Xpb tpb(st, IXpbBuilder::TPB);
    // Every transaction is read committed with record versions. A positive lock timeout waits that
    // many seconds (the default 10 waits up to 10), and 0 fails at once.
    tpb.tag(options.readOnly ? isc_tpb_read : isc_tpb_write);
    tpb.tag(isc_tpb_read_committed).tag(isc_tpb_rec_version);
    if (options.ignoreLimbo) tpb.tag(isc_tpb_ignore_limbo);
    if (options.lockTimeoutSeconds > 0) {
        tpb.tag(isc_tpb_wait).number(isc_tpb_lock_timeout, options.lockTimeoutSeconds);
    } else {
        tpb.tag(isc_tpb_nowait);
    }
    // Copies the bytes out, because the buffer belongs to the builder inside tpb, which is gone
    // when this function returns.
    const unsigned char* bytes = tpb.buffer();
    return {bytes, bytes + tpb.length()};
}

Database Database::create(const ConnectParams& params, int pageSize) {
    Status st;
    Xpb dpb(st, IXpbBuilder::DPB);
    fillConnectionBlock(dpb, params);
    dpb.number(isc_dpb_sql_dialect, 3);
    dpb.text(isc_dpb_set_db_charset, "WIN1254");
    dpb.number(isc_dpb_page_size, pageSize);
    // A new file gets kSweepInterval unless the caller chose an interval, which
    // fillConnectionBlock already wrote.
    if (!params.sweepInterval) dpb.number(isc_dpb_sweep_interval, kSweepInterval);
    IProvider* provider = detail::master()->getDispatcher();
    IAttachment* att = provider->createDatabase(&st, params.database.c_str(), dpb.length(),
                                                dpb.buffer());
    // The provider is released before the status is checked, so it is released on failure as well.
    provider->release();
    st.check("veritabanı oluşturulamadı (" + params.database + ")");
    // Reached only when check did not throw, so the returned Database always holds the new
    // attachment.
    Database db;
    db.attachment_ = att;
    db.params_ = params;
    return db;
}

Database Database::attach(const ConnectParams& params) {
    Status st;
    Xpb dpb(st, IXpbBuilder::DPB);
    fillConnectionBlock(dpb, params);
    IProvider* provider = detail::master()->getDispatcher();
    IAttachment* att = provider->attachDatabase(&st, params.database.c_str(), dpb.length(),
                                                dpb.buffer());
    provider->release();
    st.check("veritabanına bağlanılamadı (" + params.database + ")");
    Database db;
    db.attachment_ = att;
    db.params_ = params;
    return db;
}

Database::Database(Database&& other) noexcept
    : attachment_(std::exchange(other.attachment_, nullptr)), params_(std::move(other.params_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        try {
            // The old attachment is detached first. If that throws, the pointer is still set and
            // is released just below, so the target never keeps a stale attachment.
            detach();
        } catch (...) {  // NOLINT(bugprone-empty-catch): released below
        }
        if (attachment_) attachment_->release();
        attachment_ = std::exchange(other.attachment_, nullptr);
        params_ = std::move(other.params_);
    }
    return *this;
}

Database::~Database() {
    if (!attachment_) return;
    try {
        detach();
    } catch (...) {  // NOLINT(bugprone-empty-catch): released below
    }
    if (attachment_) {
        // Detach failed (a lost server, say): give up our reference.
        attachment_->release();
        attachment_ = nullptr;
    }
}

void Database::detach() {
    if (!attachment_) return;
    Status st;
    attachment_->detach(&st);
    st.check("veritabanı bağlantısı kapatılamadı");
    // On failure check throws before this line, leaving the pointer for the destructor to release.
    attachment_ = nullptr;  // released by a successful detach
}

void Database::drop() {
    if (!attachment_) throw DbError("veritabanı silinemedi", "bağlantı yok");
    Status st;
    attachment_->dropDatabase(&st);
    st.check("veritabanı silinemedi");
    attachment_ = nullptr;  // released by a successful drop
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, TransactionOptions options) : db_(&db), options_(options) {
    start();
}

// A view never calls start(): the owner's transaction is already running, and options_ keep their
// defaults.
Transaction::Transaction(Database& db, ITransaction* shared)
    : db_(&db), transaction_(shared), borrowed_(true) {}

Transaction Transaction::view(Database& db, ITransaction* shared) { return {db, shared}; }

Transaction::Transaction(Transaction&& other) noexcept
    : db_(other.db_),
      options_(other.options_),
      transaction_(std::exchange(other.transaction_, nullptr)),
      borrowed_(other.borrowed_) {}

Transaction::~Transaction() { abandon(); }

void Transaction::abandon() noexcept {
    // A borrowed transaction is only forgotten, never rolled back, because its owner ends it.
    if (borrowed_) transaction_ = nullptr;
    if (!transaction_) return;
    Status st;
    transaction_->rollback(&st);
    // A successful rollback releases the interface inside the library; a failed one leaves it to
    // be released here.
    if (st.failed()) transaction_->release();  // the interface is still ours
    transaction_ = nullptr;
}

void Transaction::start() {
    if (borrowed_) throw DbError("işlem başlatılamadı", "ortak işlemin bir parçası");
    if (transaction_) throw DbError("işlem başlatılamadı", "işlem zaten açık");
    if (!db_->attached()) throw DbError("işlem başlatılamadı", "veritabanı bağlı değil");
    Status st;
    const std::vector<unsigned char> tpb = detail::transactionBlock(options_);
    transaction_ = db_->handle()->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    st.check("işlem başlatılamadı");
}

ITransaction* Transaction::handle() const {
    if (!transaction_) throw DbError("işlem", "işlem açık değil");
    return transaction_;
}

namespace {

// The ending of a shared transaction belongs to its owner.
void refuseOnView(bool borrowed) {
    if (borrowed) throw DbError("işlem", "ortak işlemin bir parçası tek başına bitirilemez");
}

}  // namespace

void Transaction::commit() {
    refuseOnView(borrowed_);
    Status st;
    handle()->commit(&st);
    st.check("işlem kaydedilemedi");
    transaction_ = nullptr;  // released by a successful commit
}

void Transaction::commitRetaining() {
    refuseOnView(borrowed_);
    Status st;
    handle()->commitRetaining(&st);
    // The pointer is kept: after commitRetaining the same transaction goes on with its context.
    st.check("işlem kaydedilemedi");
}

void Transaction::rollback() {
    refuseOnView(borrowed_);
    Status st;
    handle()->rollback(&st);
    st.check("işlem geri alınamadı");
    transaction_ = nullptr;  // released by a successful rollback
}

void Transaction::rollbackRetaining() {
    refuseOnView(borrowed_);
    Status st;
    handle()->rollbackRetaining(&st);
    st.check("işlem geri alınamadı");
}

void executeImmediate(Transaction& tr, std::string_view sql) {
    detail::countImmediate();
    Status st;
    const std::string text = detail::sqlBytes(sql);
    // Dialect 3, with no input or output messages, so only statements without parameters or
    // results fit here.
    tr.database().handle()->execute(&st, tr.handle(), 0, text.c_str(), 3, nullptr, nullptr,
                                    nullptr, nullptr);
    st.check("SQL çalıştırılamadı: " + std::string(sql));
}

}  // namespace mrx::data
