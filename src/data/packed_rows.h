#pragma once
// Writes of many rows in one statement. Over a network every statement is a
// round trip, so a desk action that writes one row per debt line would grow
// with the lines; PackedRows sends them together.
//
// The statement of one row is given with :NAME parameters. The parameters
// named as packed columns take a value per row: the rows travel packed in
// one blob, in fixed-width fields, and an EXECUTE BLOCK unpacks each row and
// runs the statement for it, adding up the rows it changed. The other
// parameters are declared with their types and bound once for all rows.
//
//   PackedRows stamps(tr, "UPDATE THKTHS SET GEC=:GC WHERE HARNO=:HN AND THSFISNO=0",
//                     {{"GC", PackedType::Amount}, {"HN", PackedType::Integer}});
//   for (...) stamps.bind("GC", fee).bind("HN", line).execute();   // gathered
//   const std::int64_t changed = stamps.flush();                    // one statement
//
// PackedInsert is the same for an INSERT of the named columns. Unpacking
// costs the engine more per row than the parameter blocks of BulkInsert
// (bulk_insert.h), which send one statement per block of rows instead.
//
// With rowByRowWrites() set both run the plain statement once per row
// instead: the straightforward way the benchmark compares them with.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::data {

// Process-wide: true makes packed rows go one plain statement per row.
void setRowByRowWrites(bool on);
[[nodiscard]] bool rowByRowWrites();

enum class PackedType { Integer, Amount, Text, Date };

struct PackedColumn {
    std::string name;
    PackedType type = PackedType::Integer;
    int width = 0;  // characters of a text (at most 99)
};

class PackedRows {
public:
    // A parameter bound once, with its type ("TYPE OF COLUMN THKTHS.MAKNO").
    using Declarations = std::vector<std::pair<std::string, std::string>>;
    PackedRows(Transaction& tr, std::string_view sql, std::vector<PackedColumn> columns, Declarations shared = {});
    // Shared parameters typed as columns of `table`: {parameter, column}.
    [[nodiscard]] static Declarations typedAs(std::string_view table,
                                              std::initializer_list<std::pair<const char*, const char*>> parameters);

    // A packed column's value in the current row, or a shared parameter's.
    PackedRows& bind(std::string_view name, Null);
    PackedRows& bind(std::string_view name, int value);
    PackedRows& bind(std::string_view name, std::int64_t value);
    PackedRows& bind(std::string_view name, Money value);
    PackedRows& bind(std::string_view name, const QString& value);  // a null text is NULL
    PackedRows& bind(std::string_view name, const QDate& value);    // a null date is NULL
    template <typename T>
    PackedRows& bind(std::string_view name, const std::optional<T>& value) {
        return value ? bind(name, *value) : bind(name, Null{});
    }

    // Ends the row (every packed column bound).
    void execute();
    // Runs the statement for the rows ended since the last flush; returns
    // the rows they changed.
    std::int64_t flush();
    // Rows ended and not yet flushed.
    [[nodiscard]] std::int64_t pending() const { return pending_; }

private:
    [[nodiscard]] std::optional<std::size_t> column(std::string_view name) const;
    void put(std::size_t c, const QByteArray& field);
    template <typename T>
    bool passOn(std::string_view name, const T& value);

    std::vector<PackedColumn> columns_;
    std::vector<int> offsets_;  // of each field in a packed row
    int rowWidth_ = 0;
    QByteArray row_, rows_;
    std::vector<bool> bound_;
    std::int64_t pending_ = 0, changed_ = 0;
    std::optional<Statement> plain_, block_;
};

class PackedInsert : public PackedRows {
public:
    PackedInsert(Transaction& tr, std::string_view table, const std::vector<PackedColumn>& columns);
};

}  // namespace mrx::data
