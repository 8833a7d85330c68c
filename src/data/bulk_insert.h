#pragma once
// Rows of one table inserted in blocks: an EXECUTE BLOCK of many inserts,
// every value a bound parameter, prepared once and run once per block. Over
// a network a block costs one round trip where single inserts cost one per
// row.
//
//   BulkInsert rows(tr, "SICIL", {"TEKSICNO", "ADI"});
//   for (...) rows.bind("TEKSICNO", no).bind("ADI", name).execute();
//   rows.flush();                    // the last, partly filled block
//
// Every row binds every column (a column left out is refused, never taken
// over from the row before). The engine inserts parameters directly, so
// this is the faster way for millions of rows (the generator's); where the
// number of statements must not grow with the rows (a desk action), rows
// go packed instead (packed_rows.h). Rows gathered but not yet sent belong to no
// transaction until the block runs, so the caller may commit between rows.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/database.h"

namespace mrx::data {

class BulkInsert {
public:
    // Rows per block: as many as fit the engine's limits, at most `maxRows`.
    BulkInsert(Transaction& tr, std::string_view table, std::initializer_list<std::string_view> columns,
               int maxRows = 100);

    // The value of a column in the current row (any value Statement binds).
    template <typename T>
    BulkInsert& bind(std::string_view column, const T& value) {
        block_.bind(slotName(column), value);
        return *this;
    }

    // Ends the row; a full block is sent. Returns the rows sent (0 or a block).
    std::int64_t execute();
    // Sends the rows of a partly filled block. Returns the rows sent.
    std::int64_t flush();

    [[nodiscard]] int rowsPerBlock() const { return rowsPerBlock_; }
    // Rows sent so far.
    [[nodiscard]] std::int64_t rows() const { return sent_; }

private:
    [[nodiscard]] const std::string& slotName(std::string_view column);
    std::int64_t send(int filled);

    std::vector<std::string> columns_;
    int rowsPerBlock_ = 0;
    std::vector<std::string> names_;  // parameter of (row, column) at row * columns + column
    std::vector<std::string> flags_;  // per row: 1 inserts the row, 0 skips it
    std::vector<bool> bound_;         // columns bound in the current row
    Statement block_;
    int row_ = 0;                     // slot of the row being bound
    std::int64_t sent_ = 0;
};

}  // namespace mrx::data
