#pragma once
// Thin RAII wrapper over the Firebird client library's OO API.
//
//   Database db = Database::attach(params);      // embedded file or host:path
//   Transaction tr(db);                          // read committed, lock wait
//   Statement st(tr, "SELECT ADI FROM SICIL WHERE TEKSICNO=:NO");
//   st.bind("NO", 42);
//   while (st.next()) use(st.text("ADI"));
//   tr.commit();                                 // never implicit
//
// Ownership: every wrapper owns exactly one interface of the client library
// and releases it once. A successful commit, rollback or detach already
// releases the interface inside the library, so the wrapper forgets its
// pointer then and does not release it a second time.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "data/statement.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace mrx::data {

// A failure reported by Firebird (or by the wrapper), with Firebird's error
// code (the first gds code of the status vector, 0 when the wrapper itself
// refused), its SQLCODE, its message and what the program was doing.
class DbError : public std::runtime_error {
public:
    DbError(std::string context, std::string message, std::intptr_t gdsCode = 0, int sqlCode = 0,
            std::vector<std::intptr_t> gdsCodes = {}, std::vector<std::intptr_t> osCodes = {});
    [[nodiscard]] std::intptr_t code() const { return code_; }
    // Every gds code of the status vector, the first one first.
    [[nodiscard]] const std::vector<std::intptr_t>& codes() const { return codes_; }
    [[nodiscard]] bool has(std::intptr_t gdsCode) const;
    // The operating system's error codes of the status vector (errno on
    // Unix, GetLastError() on Windows): why a file could not be written.
    [[nodiscard]] const std::vector<std::intptr_t>& osCodes() const { return osCodes_; }
    // The kind of the failure, read from its first code. A lock that a
    // transaction not waiting could not have (a table whose structure
    // another transaction uses, for one):
    [[nodiscard]] bool isLockConflict() const;
    // A row another transaction holds, or changed and committed while this
    // one waited for it (Firebird says "deadlock", then "update conflicts"):
    [[nodiscard]] bool isUpdateConflict() const;
    // A key inserted twice (a primary or unique key):
    [[nodiscard]] bool isDuplicateKey() const;
    [[nodiscard]] int sqlCode() const { return sqlCode_; }
    [[nodiscard]] const std::string& context() const { return context_; }
    // Firebird's own message, without the context.
    [[nodiscard]] const std::string& message() const { return message_; }

private:
    std::string context_;
    std::string message_;
    std::intptr_t code_;
    int sqlCode_;
    std::vector<std::intptr_t> codes_;
    std::vector<std::intptr_t> osCodes_;
};

struct ConnectParams {
    // A local file (embedded engine) or "host:path" / "host/port:path".
    std::string database;
    std::string user = "SYSDBA";
    // Empty for embedded access. Never logged or shown.
    std::string password;
    // true: connect with lc_ctype WIN1254; false: lc_ctype NONE. Text is
    // converted by the program either way, so both read the same bytes.
    bool win1254 = false;
    // Sets the file's forced writes on connecting (its owner only): off while
    // a large load runs, on again after it. Unset leaves the file as it is.
    std::optional<bool> forcedWrites;
    // Sets the file's automatic sweep interval on connecting (its owner
    // only); unset leaves it as it is. The program's files have none:
    // see kSweepInterval.
    std::optional<int> sweepInterval;
};

// The automatic sweep interval of every file the program creates or
// upgrades: 0, no automatic sweep. After a crash Firebird 3's sweep can bring
// back the writes of a transaction that never committed (it trusts pointer
// pages marked swept whose data pages are not); a database is swept by hand
// (`mrx-admin sweep`) only when no crash left a dead transaction, else it is
// rebuilt by a backup and restore.
inline constexpr int kSweepInterval = 0;

class Database {
public:
    // Creates a new database file: dialect 3, default character set WIN1254,
    // no automatic sweep (kSweepInterval).
    [[nodiscard]] static Database create(const ConnectParams& params, int pageSize = 8192);
    [[nodiscard]] static Database attach(const ConnectParams& params);

    Database() = default;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();  // detaches, ignoring errors

    void detach();
    // Drops the database file (tests and the operator's tool only).
    void drop();
    [[nodiscard]] bool attached() const { return attachment_ != nullptr; }
    [[nodiscard]] const ConnectParams& params() const { return params_; }
    [[nodiscard]] Firebird::IAttachment* handle() const { return attachment_; }

private:
    Firebird::IAttachment* attachment_ = nullptr;
    ConnectParams params_;
};

struct TransactionOptions {
    bool readOnly = false;
    // Seconds a statement waits for a locked record before it fails;
    // 0 fails at once (no wait).
    int lockTimeoutSeconds = 10;
    // Reads pass over the record versions of a transaction left in limbo (a
    // transfer to accounting cut between its two phases) to the last
    // committed ones, so that no desk stops on it; a write to such a record
    // still fails (Trouble::InLimbo).
    bool ignoreLimbo = true;
};

// Isolation read committed, record version. Starts in the constructor;
// destroyed while still active it rolls back. Nothing commits implicitly.
class Transaction {
public:
    explicit Transaction(Database& db, TransactionOptions options = {});
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    // Starts again after commit or rollback, with the same options.
    void start();
    // Gives up a transaction whose connection is gone: rolled back where the
    // server still answers, else only released. Never throws.
    void abandon() noexcept;

    // One database's side of a transaction that another object owns (a
    // distributed transaction over two attachments): statements run on it,
    // but it never commits, rolls back or releases the transaction.
    [[nodiscard]] static Transaction view(Database& db, Firebird::ITransaction* shared);

    [[nodiscard]] bool active() const { return transaction_ != nullptr; }
    [[nodiscard]] Database& database() const { return *db_; }
    [[nodiscard]] Firebird::ITransaction* handle() const;

private:
    Transaction(Database& db, Firebird::ITransaction* shared);

    Database* db_;
    TransactionOptions options_;
    Firebird::ITransaction* transaction_ = nullptr;
    bool borrowed_ = false;
};

}  // namespace mrx::data
