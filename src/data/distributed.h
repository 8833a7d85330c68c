#pragma once
// One transaction over two databases, committed in two phases through the
// client library's distributed transaction coordinator:
//
//   DistributedTransaction tr(accounting, main);
//   Statement(tr.side(0), "INSERT INTO YEVMIYE ...").execute();
//   Statement(tr.side(1), "UPDATE TAHSIL ...").execute();
//   tr.commit();             // prepares both, then commits both
//
// Prepared sides carry a description naming both attachments (their
// database files and transaction numbers), which is what a later recovery
// reads when the commit was cut off: see limboTransactions() and
// resolveLimbo(). Destroyed while still active it rolls back; a commit that
// failed after both sides were prepared is never rolled back by the program,
// it is left to the recovery.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

#include "data/database.h"

namespace mrx::data {

class DistributedTransaction {
public:
    // Starts one transaction on each database (same options on both). The
    // sides prepare and commit in this order.
    DistributedTransaction(Database& first, Database& second, TransactionOptions options = {});
    ~DistributedTransaction();
    DistributedTransaction(const DistributedTransaction&) = delete;
    DistributedTransaction& operator=(const DistributedTransaction&) = delete;

    // The side of database `index` (0 the first, 1 the second) for statements.
    [[nodiscard]] Transaction& side(int index);

    // Phase one: both sides prepared; after this the work can only be lost
    // by a rollback the program asks for.
    void prepare();
    // Prepares when not yet prepared, then commits both sides. A failure
    // before both were prepared rolls both back; after, the sides are left
    // to the recovery and the error tells which phase failed.
    void commit();
    void rollback();

    [[nodiscard]] bool active() const { return transaction_ != nullptr; }
    [[nodiscard]] bool prepared() const { return prepared_; }

private:
    void rollbackQuietly() noexcept;
    void release() noexcept;

    Firebird::ITransaction* transaction_ = nullptr;
    std::vector<Transaction> sides_;
    bool prepared_ = false;
};

// A participant named in the description of a prepared transaction.
struct LimboPartner {
    std::string database;  // the file as its server names it
    std::int64_t transaction = 0;
};

// A transaction of a database left prepared by a two-phase commit that did
// not finish.
struct LimboTransaction {
    std::int64_t id = 0;
    QByteArray description;               // as stored, empty when none was given
    std::vector<LimboPartner> partners;   // parsed from the description
};

[[nodiscard]] std::vector<LimboTransaction> limboTransactions(Database& db);
[[nodiscard]] std::vector<LimboPartner> parseLimboDescription(const QByteArray& description);

// The state of a transaction number in a database, as the recovery sees it.
enum class TransactionFate { Limbo, Committed, RolledBack, Running, Unknown };
[[nodiscard]] TransactionFate transactionFate(Database& db, std::int64_t id);

// Ends a prepared transaction of `db` (the way gfix -commit / -rollback do).
void endLimbo(Database& db, std::int64_t id, bool commit);

// The database file as its server names it (what descriptions hold).
[[nodiscard]] std::string serverFileName(Database& db);

struct LimboOutcome {
    int committed = 0;    // transactions committed (of both databases)
    int rolledBack = 0;   // transactions rolled back
    int unresolved = 0;   // left in limbo: the partner's fate is unknown
    [[nodiscard]] bool clean() const { return unresolved == 0; }
};

// Resolves the prepared transactions of `a` and `b` that name each other as
// the two-phase recovery does: a partner committed commits, a partner rolled
// back (or gone before its prepare) rolls back, both prepared commit both.
// Transactions naming other databases, those still running and those a live
// desk holds between its prepare and its commit are left.
[[nodiscard]] LimboOutcome resolveLimbo(Database& a, Database& b);

}  // namespace mrx::data
