#pragma once
// Shared pieces of the wrapper's implementation; not for other folders.

#include <firebird/Interface.h>

#include <string>
#include <vector>

namespace mrx::data {
struct TransactionOptions;
}

namespace mrx::data::detail {

// Counts a statement executed without a prepared handle (executeImmediate).
void countImmediate();

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status object for one call sequence; check() turns a failure into DbError.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }  // NOLINT: reads like the API
    [[nodiscard]] bool failed() const;
    // Throws DbError with `context` when the last call failed; clears otherwise.
    void check(const std::string& context);
    void clear() { wrapper_.init(); }

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// The transaction parameter block of the wrapper's transactions.
std::vector<unsigned char> transactionBlock(const TransactionOptions& options);

// The text of the SQL in the connection's code page.
std::string sqlBytes(std::string_view utf8);

}  // namespace mrx::data::detail
