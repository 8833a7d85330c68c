#pragma once
// Writes of many rows in few statements. Over a network every statement is
// a round trip, so a desk action that writes one row per debt line would
// grow with the lines; these send the rows together.
//
// PackedInsert: every row of one action in one statement. The rows travel
// packed in one blob, in fixed-width fields, and an EXECUTE BLOCK unpacks
// and inserts them.
//
//   PackedInsert rows(tr, "GECTHK", {{"KAYNO", PackedType::Integer}, {"ACIK", PackedType::Text, 30}, ...});
//   for (...) rows.bind("KAYNO", n).bind("ACIK", text).execute();
//   rows.flush();                                // one statement for all
//
// StatementBlock: one statement run for many rows (an update with a
// condition, say), sent as blocks of up to 100 runs; each block reports the
// rows its runs changed.
//
// Both also run row by row, one plain statement per row, when
// rowByRowWrites() is set: the straightforward way the benchmark compares
// them with.

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::data {

// Process-wide: true makes both classes write one plain statement per row.
void setRowByRowWrites(bool on);
[[nodiscard]] bool rowByRowWrites();

enum class PackedType { Integer, Amount, Text, Date };

struct PackedColumn {
    std::string name;
    PackedType type = PackedType::Integer;
    int width = 0;  // characters of a text column (at most 99)
};

class PackedInsert {
public:
    PackedInsert(Transaction& tr, std::string_view table, std::vector<PackedColumn> columns);

    PackedInsert& bind(std::string_view column, Null);
    PackedInsert& bind(std::string_view column, int value);
    PackedInsert& bind(std::string_view column, std::int64_t value);
    PackedInsert& bind(std::string_view column, Money value);
    PackedInsert& bind(std::string_view column, const QString& value);  // a null text is NULL
    PackedInsert& bind(std::string_view column, const QDate& value);    // a null date is NULL
    template <typename T>
    PackedInsert& bind(std::string_view column, const std::optional<T>& value) {
        return value ? bind(column, *value) : bind(column, Null{});
    }

    // Ends the row (every column bound). Nothing is sent yet.
    void execute();
    // Sends the rows gathered since the last flush. Returns how many.
    std::int64_t flush();

private:
    [[nodiscard]] std::size_t column(std::string_view name);
    void put(std::size_t c, const QByteArray& field);

    Transaction& tr_;
    std::string table_;
    std::vector<PackedColumn> columns_;
    std::vector<int> offsets_;  // of each field in a packed row
    int rowWidth_ = 0;
    QByteArray row_, rows_;
    std::vector<bool> bound_;
    std::int64_t count_ = 0;
    std::optional<Statement> plain_, block_;
};

class StatementBlock {
public:
    // `sql` is the statement of one row. `perRow` names the parameters that
    // change from row to row with their types ("TYPE OF COLUMN THKTHS.GEC");
    // `shared` those bound once for all rows.
    using Declarations = std::vector<std::pair<std::string, std::string>>;
    StatementBlock(Transaction& tr, std::string_view sql, Declarations perRow, Declarations shared,
                   int rowsPerBlock = 100);

    template <typename T>
    StatementBlock& bind(std::string_view name, const T& value) {
        if (plain_) {
            plain_->bind(name, value);
        } else {
            block_->bind(slot(name), value);
        }
        return *this;
    }

    // Ends the row; a full block is sent. Returns the rows changed by what
    // was sent (0 when nothing was).
    std::int64_t execute();
    // Sends a partly filled block. Returns the rows its runs changed.
    std::int64_t flush();
    // Rows ended but not sent yet.
    [[nodiscard]] int pending() const { return row_; }

private:
    [[nodiscard]] std::string slot(std::string_view name) const;
    std::int64_t send();

    Declarations perRow_;
    int rowsPerBlock_;
    int row_ = 0;
    std::optional<Statement> plain_, block_;
};

}  // namespace mrx::data
