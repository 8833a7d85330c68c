#include "data/distributed.h"

#include "data/fb_internal.h"
#include "data/statement.h"

using namespace Firebird;

namespace mrx::data {

using detail::Status;

// ------------------------------------------------------ the transaction

DistributedTransaction::DistributedTransaction(Database& first, Database& second,
                                               TransactionOptions options) {
    if (!first.attached() || !second.attached())
        throw DbError("ortak işlem başlatılamadı", "veritabanı bağlı değil");
    const std::vector<unsigned char> tpb = detail::transactionBlock(options);
    Status st;
    IDtcStart* builder = detail::master()->getDtc()->startBuilder(&st);
    st.check("ortak işlem başlatılamadı");
    for (Database* db : {&first, &second}) {
        builder->addWithTpb(&st, db->handle(), static_cast<unsigned>(tpb.size()), tpb.data());
        if (st.failed()) {
            builder->dispose();
            st.check("ortak işlem başlatılamadı");
        }
    }
    transaction_ = builder->start(&st);  // disposes the builder, also on failure
    st.check("ortak işlem başlatılamadı");
    sides_.push_back(Transaction::view(first, transaction_));
    sides_.push_back(Transaction::view(second, transaction_));
}

DistributedTransaction::~DistributedTransaction() {
    if (!transaction_) return;
    if (prepared_) {
        release();  // prepared work is the recovery's to decide
        return;
    }
    rollbackQuietly();
}

Transaction& DistributedTransaction::side(int index) {
    if (index < 0 || index >= static_cast<int>(sides_.size()))
        throw DbError("ortak işlem", "böyle bir taraf yok");
    return sides_[static_cast<std::size_t>(index)];
}

void DistributedTransaction::rollbackQuietly() noexcept {
    Status st;
    transaction_->rollback(&st);
    if (st.failed()) {
        release();  // a lost connection: its server rolls back by itself
    } else {
        transaction_ = nullptr;
    }
}

void DistributedTransaction::release() noexcept {
    if (transaction_) transaction_->release();
    transaction_ = nullptr;
}

void DistributedTransaction::prepare() {
    if (!transaction_) throw DbError("ortak işlem hazırlanamadı", "işlem açık değil");
    if (prepared_) return;
    Status st;
    // No message of our own: the coordinator writes the description that
    // names every attachment and its transaction number.
    transaction_->prepare(&st, 0, nullptr);
    if (st.failed()) {
        rollbackQuietly();
        st.check("ortak işlem hazırlanamadı");
    }
    prepared_ = true;
}

void DistributedTransaction::commit() {
    prepare();
    Status st;
    transaction_->commit(&st);
    if (st.failed()) {
        release();
        st.check("ortak işlem kaydedilemedi (yarım kalan işlem)");
    }
    transaction_ = nullptr;  // released by a successful commit
}

void DistributedTransaction::rollback() {
    if (!transaction_) throw DbError("ortak işlem geri alınamadı", "işlem açık değil");
    Status st;
    transaction_->rollback(&st);
    st.check("ortak işlem geri alınamadı");
    transaction_ = nullptr;
    prepared_ = false;
}

// ---------------------------------------------------------------- limbo

namespace {

// Items of the description the coordinator writes: a version byte, then
// (kind, length, bytes) items; the database path opens a participant and
// its transaction number follows it.
constexpr unsigned char kVersion = 1;
constexpr unsigned char kDatabasePath = 2;
constexpr unsigned char kTransactionId = 3;

std::int64_t littleEndian(const QByteArray& bytes, qsizetype from, int length) {
    std::uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[from + i]);
    return static_cast<std::int64_t>(value);
}

std::vector<unsigned char> idBytes(std::int64_t id) {
    const int length = id > 0xFFFFFFFFLL ? 8 : 4;
    std::vector<unsigned char> bytes;
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<unsigned char>((id >> (8 * i)) & 0xFF));
    return bytes;
}

// The fate the engine reports when a transaction that is not in limbo is
// asked for: "transaction N is committed / rolled back / active".
TransactionFate fateFromRefusal(CheckStatusWrapper& status) {
    const intptr_t* p = status.getErrors();
    while (p && *p != isc_arg_end) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds && *p == isc_tra_state) {
            for (const intptr_t* q = p + 1; *q != isc_arg_end && *q != isc_arg_gds; q += 2) {
                if (*q != isc_arg_string) continue;
                const std::string text = reinterpret_cast<const char*>(q[1]);
                if (text.find("commit") != std::string::npos) return TransactionFate::Committed;
                if (text.find("roll") != std::string::npos || text.find("dead") != std::string::npos)
                    return TransactionFate::RolledBack;
                if (text.find("active") != std::string::npos) return TransactionFate::Running;
            }
            return TransactionFate::Unknown;
        }
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return TransactionFate::Unknown;
}

bool runningIn(Database& db, std::int64_t id) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr, "SELECT COUNT(*) N FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :ID");
    st.bind("ID", id).one();
    const bool running = st.integer("N") > 0;
    tr.commit();
    return running;
}

}  // namespace

std::vector<LimboPartner> parseLimboDescription(const QByteArray& d) {
    std::vector<LimboPartner> partners;
    if (d.isEmpty() || static_cast<unsigned char>(d[0]) != kVersion) return partners;
    for (qsizetype i = 1; i + 1 < d.size();) {
        const auto kind = static_cast<unsigned char>(d[i]);
        const int length = static_cast<unsigned char>(d[i + 1]);
        const qsizetype from = i + 2;
        if (from + length > d.size()) return {};
        if (kind == kDatabasePath) {
            partners.push_back({d.mid(from, length).toStdString(), 0});
        } else if (kind == kTransactionId && !partners.empty() && length <= 8) {
            partners.back().transaction = littleEndian(d, from, length);
        }
        i = from + length;
    }
    return partners;
}

std::vector<LimboTransaction> limboTransactions(Database& db) {
    std::vector<LimboTransaction> found;
    Transaction tr(db, {.readOnly = true});
    Statement st(tr,
                 "SELECT RDB$TRANSACTION_ID ID, RDB$TRANSACTION_DESCRIPTION D FROM RDB$TRANSACTIONS "
                 "WHERE RDB$TRANSACTION_STATE = 1 ORDER BY RDB$TRANSACTION_ID");
    while (st.next()) {
        LimboTransaction t;
        t.id = st.int64("ID");
        t.description = st.blob("D");
        t.partners = parseLimboDescription(t.description);
        found.push_back(std::move(t));
    }
    tr.commit();
    return found;
}

std::string serverFileName(Database& db) {
    Transaction tr(db, {.readOnly = true});
    Statement st(tr, "SELECT MON$DATABASE_NAME N FROM MON$DATABASE");
    st.one();
    std::string name = st.text("N").trimmed().toStdString();
    tr.commit();
    return name;
}

TransactionFate transactionFate(Database& db, std::int64_t id) {
    {
        Transaction tr(db, {.readOnly = true});
        Statement st(tr, "SELECT RDB$TRANSACTION_STATE S FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_ID = :ID");
        st.bind("ID", id);
        const bool listed = st.next();
        const int state = listed ? st.integer("S") : 0;
        tr.commit();
        if (state == 1) return TransactionFate::Limbo;
        if (state == 2) return TransactionFate::Committed;
        if (state == 3) return TransactionFate::RolledBack;
    }
    // Not listed: the engine tells the fate when asked to reconnect to it.
    Status st;
    const std::vector<unsigned char> bytes = idBytes(id);
    ITransaction* tr = db.handle()->reconnectTransaction(st.get(), static_cast<unsigned>(bytes.size()), bytes.data());
    if (!st.failed()) {
        tr->release();  // still prepared: left as it is
        return TransactionFate::Limbo;
    }
    const TransactionFate fate = fateFromRefusal(*st.get());
    st.clear();
    // An active number whose owner is gone (a server that stopped) never ends.
    if (fate == TransactionFate::Running && !runningIn(db, id)) return TransactionFate::RolledBack;
    return fate;
}

void endLimbo(Database& db, std::int64_t id, bool commit) {
    Status st;
    const std::vector<unsigned char> bytes = idBytes(id);
    ITransaction* tr = db.handle()->reconnectTransaction(st.get(), static_cast<unsigned>(bytes.size()), bytes.data());
    st.check("yarım kalan işleme bağlanılamadı");
    if (commit) {
        tr->commit(st.get());
    } else {
        tr->rollback(st.get());
    }
    if (st.failed()) tr->release();
    st.check(commit ? "yarım kalan işlem kaydedilemedi" : "yarım kalan işlem geri alınamadı");
}

namespace {

// The names a description may give a database: the attach string of the
// desk that prepared it ("host/port:path" through a server) or the file as
// its server knows it; another desk may have named the same server otherwise.
struct Names {
    std::string attached;
    std::string file;
    explicit Names(Database& db) : attached(db.params().database), file(serverFileName(db)) {}
    [[nodiscard]] bool match(const std::string& named) const {
        if (named == attached || named == file) return true;
        const std::string tail = ":" + file;
        return named.size() > tail.size() && named.compare(named.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// One pass: the prepared transactions of `here` naming `there`.
void resolveSide(Database& here, const Names& hereNames, Database& there, const Names& thereNames,
                 LimboOutcome& outcome) {
    for (const LimboTransaction& t : limboTransactions(here)) {
        const LimboPartner* partner = nullptr;
        bool namesHere = false;
        for (const LimboPartner& p : t.partners) {
            if (thereNames.match(p.database)) {
                partner = &p;
            } else if (hereNames.match(p.database) && p.transaction == t.id) {
                namesHere = true;
            }
        }
        if (!partner) {
            if (!namesHere) ++outcome.unresolved;  // unreadable: not ours to guess
            continue;  // else a transaction with some other database
        }
        // A desk between its two phases still holds both sides: its own
        // commit follows, the recovery is not needed there.
        if (runningIn(here, t.id) || runningIn(there, partner->transaction)) continue;
        const TransactionFate fate = transactionFate(there, partner->transaction);
        if (fate == TransactionFate::Running) continue;  // a transfer still under way
        if (fate == TransactionFate::Unknown) {
            ++outcome.unresolved;
            continue;
        }
        // Both prepared: every side had voted to commit.
        if (fate == TransactionFate::Limbo) {
            endLimbo(there, partner->transaction, true);
            ++outcome.committed;
        }
        const bool commit = fate != TransactionFate::RolledBack;
        endLimbo(here, t.id, commit);
        ++(commit ? outcome.committed : outcome.rolledBack);
    }
}

}  // namespace

LimboOutcome resolveLimbo(Database& a, Database& b) {
    LimboOutcome outcome;
    const Names aNames(a);
    const Names bNames(b);
    resolveSide(a, aNames, b, bNames, outcome);
    resolveSide(b, bNames, a, aNames, outcome);
    return outcome;
}

}  // namespace mrx::data
