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

// A parameter block built and freed in one place.
class Xpb {
public:
    Xpb(Status& st, unsigned kind) : st_(st) {
        builder_ = util()->getXpbBuilder(&st_, kind, nullptr, 0);
        st_.check("parametre bloğu");
    }
    ~Xpb() {
        if (builder_) builder_->dispose();
    }
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    Xpb& tag(unsigned char t) {
        builder_->insertTag(&st_, t);
        st_.check("parametre bloğu");
        return *this;
    }
    Xpb& text(unsigned char t, const std::string& value) {
        builder_->insertString(&st_, t, value.c_str());
        st_.check("parametre bloğu");
        return *this;
    }
    Xpb& number(unsigned char t, int value) {
        builder_->insertInt(&st_, t, value);
        st_.check("parametre bloğu");
        return *this;
    }
    Xpb& byte(unsigned char t, unsigned char value) {
        builder_->insertBytes(&st_, t, &value, 1);
        st_.check("parametre bloğu");
        return *this;
    }
    [[nodiscard]] unsigned length() { return builder_->getBufferLength(&st_); }
    [[nodiscard]] const unsigned char* buffer() { return builder_->getBuffer(&st_); }

private:
    Status& st_;
    Firebird::IXpbBuilder* builder_ = nullptr;
};

// The transaction parameter block of the wrapper's transactions.
std::vector<unsigned char> transactionBlock(const TransactionOptions& options);

// The text of the SQL in the connection's code page.
std::string sqlBytes(std::string_view utf8);

}  // namespace mrx::data::detail
