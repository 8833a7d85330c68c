#include "data/bulk_insert.h"

#include <algorithm>

// The block reads its parameters as variables: ":P3_7" in the declaration
// is the bound value of row 3, column 7, and ':"P3_7"' in the body is that
// variable (quoted, so that only the declaration holds parameters). A flag
// per row, S3, skips the slots a last, partly filled block leaves empty.

namespace mrx::data {

namespace {

// The statement text limit of the engine, with room to spare; and the most
// inserts one block may hold (each is a context of the request, and the
// engine allows 256).
constexpr std::size_t kTextLimit = 60000;
constexpr int kMostRows = 250;

std::string slot(int row, std::size_t column) { return "P" + std::to_string(row) + "_" + std::to_string(column); }
std::string flag(int row) { return "S" + std::to_string(row); }

struct BlockText {
    std::string declarations;
    std::string body;
};

void addRow(BlockText& text, std::string_view table, const std::vector<std::string>& columns, int row) {
    std::string names;
    std::string values;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string p = slot(row, c);
        text.declarations += p + " TYPE OF COLUMN " + std::string(table) + "." + columns[c] + "=:" + p + ",";
        names += (c ? "," : "") + columns[c];
        values += std::string(c ? "," : "") + ":\"" + p + "\"";
    }
    const std::string f = flag(row);
    text.declarations += f + " SMALLINT=:" + f + ",";
    text.body += "IF(:\"" + f + "\"=1)THEN INSERT INTO " + std::string(table) + "(" + names + ")VALUES(" + values + ");\n";
}

std::string blockSql(const BlockText& text) {
    std::string declarations = text.declarations;
    declarations.pop_back();  // the last comma
    return "EXECUTE BLOCK(" + declarations + ")AS BEGIN\n" + text.body + "END";
}

// The most rows (at most maxRows) whose block stays within the text limit.
int fittingRows(std::string_view table, const std::vector<std::string>& columns, int maxRows) {
    BlockText one;
    addRow(one, table, columns, maxRows);  // the widest row number
    const std::size_t perRow = one.declarations.size() + one.body.size();
    const auto fit = static_cast<int>(kTextLimit / perRow);
    if (fit < 1) throw DbError("toplu ekleme", "tek satır bile sığmıyor: " + std::string(table));
    return std::clamp(fit, 1, std::clamp(maxRows, 1, kMostRows));
}

std::string sqlFor(std::string_view table, const std::vector<std::string>& columns, int rows) {
    BlockText text;
    for (int r = 0; r < rows; ++r) addRow(text, table, columns, r);
    return blockSql(text);
}

}  // namespace

BulkInsert::BulkInsert(Transaction& tr, std::string_view table, std::initializer_list<std::string_view> columns,
                       int maxRows)
    : columns_(columns.begin(), columns.end()),
      rowsPerBlock_(fittingRows(table, columns_, maxRows)),
      bound_(columns_.size(), false),
      block_(tr, sqlFor(table, columns_, rowsPerBlock_)) {
    for (int r = 0; r < rowsPerBlock_; ++r) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            names_.push_back(slot(r, c));
            // Every parameter holds a value from the start: empty slots of a
            // partly filled block are skipped by their flag.
            block_.bind(names_.back(), Null{});
        }
        flags_.push_back(flag(r));
        block_.bind(flags_.back(), 0);
    }
}

const std::string& BulkInsert::slotName(std::string_view column) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c] == column) {
            bound_[c] = true;
            return names_[static_cast<std::size_t>(row_) * columns_.size() + c];
        }
    }
    throw DbError("toplu ekleme", "sütun yok: " + std::string(column));
}

std::int64_t BulkInsert::execute() {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (!bound_[c]) throw DbError("toplu ekleme", "satırda değeri verilmeyen sütun: " + columns_[c]);
    }
    std::fill(bound_.begin(), bound_.end(), false);
    block_.bind(flags_[static_cast<std::size_t>(row_)], 1);
    return ++row_ == rowsPerBlock_ ? send(row_) : 0;
}

std::int64_t BulkInsert::flush() {
    if (row_ == 0) return 0;
    for (auto r = static_cast<std::size_t>(row_); r < flags_.size(); ++r) block_.bind(flags_[r], 0);
    return send(row_);
}

std::int64_t BulkInsert::send(int filled) {
    block_.execute();
    row_ = 0;
    sent_ += filled;
    return filled;
}

}  // namespace mrx::data
