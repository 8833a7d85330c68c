#pragma once
// A prepared statement of a transaction, with :NAME parameters bound by name
// and typed getters of its rows; see database.h for the whole picture.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"

namespace mrx::data {

class Transaction;

// NULL of a bound parameter.
struct Null {};

// Statements sent to the engine by this process, for the benchmarks: how
// many were prepared and how many executed (a cursor opened counts as one).
struct StatementCount {
    std::int64_t prepared = 0;
    std::int64_t executed = 0;
};
[[nodiscard]] StatementCount statementCount();

// A prepared statement with :NAME parameters (a name may occur several
// times; quoted text and comments are left alone). Prepared once, executed
// many times; bindings stay until changed. Values always go in as parameters,
// never into the SQL text.
class Statement {
public:
    Statement(Transaction& tr, std::string_view sql);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(std::string_view name, Null);
    Statement& bind(std::string_view name, int value);
    Statement& bind(std::string_view name, std::int64_t value);
    Statement& bind(std::string_view name, double value);
    Statement& bind(std::string_view name, Money value);  // as a double column
    Statement& bind(std::string_view name, const QString& value);
    Statement& bind(std::string_view name, const char* value);  // UTF-8 text
    Statement& bind(std::string_view name, const QDate& value);  // null date is NULL
    Statement& bind(std::string_view name, const QTime& value);
    Statement& bind(std::string_view name, const QDateTime& value);
    // Raw bytes into a text or blob column, without any conversion.
    Statement& bindBytes(std::string_view name, const QByteArray& value);
    template <typename T>
    Statement& bind(std::string_view name, const std::optional<T>& value) {
        return value ? bind(name, *value) : bind(name, Null{});
    }
    [[nodiscard]] std::vector<std::string> parameterNames() const;

    // Runs the statement in this or another transaction of the same database.
    // A SELECT opens a cursor to be read with next(); anything else runs to
    // completion. Returns the number of rows inserted, updated or deleted.
    std::int64_t execute();
    std::int64_t execute(Transaction& tr);

    // Fetches the next row (opening the cursor on the first call); false at
    // the end, when the cursor is closed again.
    [[nodiscard]] bool next();
    void close();

    // Expectations about the number of rows, checked loudly: exactly one row,
    // or at most one. The row stays readable after these return.
    void one();
    [[nodiscard]] bool atMostOne();

    // Getters of the current row, by column name (alias) or position (0-based).
    [[nodiscard]] int columnCount() const;
    [[nodiscard]] std::string columnName(int index) const;
    [[nodiscard]] int columnIndex(std::string_view name) const;  // throws if absent
    [[nodiscard]] bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    [[nodiscard]] bool isNull(int index) const;

    // NULL reads as 0, 0.0, empty text, null date and so on.
    [[nodiscard]] int integer(std::string_view name) const { return integer(columnIndex(name)); }
    [[nodiscard]] int integer(int index) const;
    [[nodiscard]] std::int64_t int64(std::string_view name) const { return int64(columnIndex(name)); }
    [[nodiscard]] std::int64_t int64(int index) const;
    [[nodiscard]] double real(std::string_view name) const { return real(columnIndex(name)); }
    [[nodiscard]] double real(int index) const;
    [[nodiscard]] Money money(std::string_view name) const { return money(columnIndex(name)); }
    [[nodiscard]] Money money(int index) const;
    // Text columns decoded from code page 1254; CHAR padding kept as stored.
    [[nodiscard]] QString text(std::string_view name) const { return text(columnIndex(name)); }
    [[nodiscard]] QString text(int index) const;
    // Raw bytes of a text or blob column.
    [[nodiscard]] QByteArray bytes(std::string_view name) const { return bytes(columnIndex(name)); }
    [[nodiscard]] QByteArray bytes(int index) const;
    [[nodiscard]] QDate date(std::string_view name) const { return date(columnIndex(name)); }
    [[nodiscard]] QDate date(int index) const;
    [[nodiscard]] QTime time(std::string_view name) const { return time(columnIndex(name)); }
    [[nodiscard]] QTime time(int index) const;
    // A naive timestamp (the QDateTime is in UTC only to avoid zone rules).
    [[nodiscard]] QDateTime timestamp(std::string_view name) const { return timestamp(columnIndex(name)); }
    [[nodiscard]] QDateTime timestamp(int index) const;
    // A blob column read whole (text blobs decoded like text).
    [[nodiscard]] QByteArray blob(std::string_view name) const { return bytes(columnIndex(name)); }

    [[nodiscard]] const std::string& sql() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Executes a statement without parameters or result (DDL and the like).
void executeImmediate(Transaction& tr, std::string_view sql);

}  // namespace mrx::data
