/*
 * Batches database writes into few round trips. PackedInsert packs each row's bound values into
 * one fixed-width text row and collects the rows at execute. At flush it sends them as one blob to
 * an EXECUTE BLOCK, which cuts the blob back into fields and inserts each row. StatementBlock
 * repeats one statement over a fixed number of slots, each with its own parameter variables and a
 * run flag, and sends the block when the last slot fills or at flush. With row-by-row writes on at
 * construction, both run one plain statement per row.
 */
#include "data/block_writes.h"

#include <atomic>

#include "common/win1254.h"
#include "data/sql_params.h"

namespace mrx::data {

namespace {

// Each PackedInsert and StatementBlock constructor reads this once, so a change affects only those
// built afterwards.
std::atomic<bool> rowByRow{false};

// Field widths of a packed row. A number is written in decimal, right
// aligned; an amount as its ten-thousandths; a date as YYYY-MM-DD; NULL as
// spaces. A text is a null flag ('N' or a space), its length in two digits
// and its bytes, padded.
constexpr int kNumberWidth = 20;
constexpr int kDateWidth = 10;
constexpr int kTextHead = 3;
constexpr int kMostText = 99;
// The chunk of the blob the block holds in a variable at a time.
constexpr int kChunk = 32000;

int fieldWidth(const PackedColumn& c) {
    switch (c.type) {
        case PackedType::Integer:
        case PackedType::Amount: return kNumberWidth;
        case PackedType::Date: return kDateWidth;
        case PackedType::Text: return kTextHead + c.width;
    }
    return 0;
}

// The expression that reads field `c` at offset `at` of the row starting at P.
std::string unpack(const PackedColumn& c, int at) {
    const std::string from = "SUBSTRING(:\"R\" FROM :\"P\"+" + std::to_string(at) + " FOR ";
    switch (c.type) {
        // An all-space field compares equal to '' under padded comparison of character strings, so
        // NULLIF makes it NULL.
        case PackedType::Integer: return "CAST(NULLIF(" + from + "20),'') AS BIGINT)";
        case PackedType::Amount:
            // E0 makes the divisor a floating literal, so ten-thousandths become lira without
            // integer division.
            return "CAST(NULLIF(" + from + "20),'') AS BIGINT)/" + std::to_string(Money::kUnitsPerLira) + "E0";
        case PackedType::Date: return "CAST(NULLIF(" + from + "10),'') AS DATE)";
        case PackedType::Text:
            // An 'N' flag yields NULL. Otherwise the two length digits say how many bytes to take
            // after the three-byte head.
            return "IIF(" + from + "1)='N',NULL,SUBSTRING(:\"R\" FROM :\"P\"+" + std::to_string(at + kTextHead) +
                   " FOR CAST(SUBSTRING(:\"R\" FROM :\"P\"+" + std::to_string(at + 1) + " FOR 2) AS INTEGER)))";
    }
    return {};
}

// Cuts the text to width when it is longer. A signed 64-bit number has at most 20 characters and a
// yyyy-MM-dd date exactly 10, so neither is cut.
QByteArray rightAligned(const QByteArray& digits, int width) { return digits.rightJustified(width, ' ', true); }

}  // namespace

void setRowByRowWrites(bool on) { rowByRow = on; }
bool rowByRowWrites() { return rowByRow; }

PackedInsert::PackedInsert(Transaction& tr, std::string_view table, std::vector<PackedColumn> columns)
    : tr_(tr), table_(table), columns_(std::move(columns)), bound_(columns_.size(), false) {
    std::string names, values, exprs;
    for (const PackedColumn& c : columns_) {
        // The length travels in two digits, so a text column must be 1 to 99 bytes wide.
        if (c.type == PackedType::Text && (c.width < 1 || c.width > kMostText)) {
            throw DbError("toplu ekleme", "metin sütununun genişliği 1 ile 99 arasında olmalı: " + c.name);
        }
        // Offsets add up the widths before each field: Integer, Text of width 5 and Date give 0,
        // 20 and 28, and a row of 38.
        offsets_.push_back(rowWidth_);
        const std::string sep = names.empty() ? "" : ",";
        names += sep + c.name;
        values += sep + ":" + c.name;
        exprs += sep + unpack(c, rowWidth_);
        rowWidth_ += fieldWidth(c);
    }
    // One row buffer is reused for every row; each bind overwrites only its own field.
    row_ = QByteArray(rowWidth_, ' ');
    if (rowByRowWrites()) {
        plain_.emplace(tr, "INSERT INTO " + table_ + "(" + names + ")VALUES(" + values + ")");
        return;
    }
    // Whole rows per 32000-byte chunk: rows of 250 bytes give 128 per chunk.
    const int perChunk = std::max(1, kChunk / rowWidth_);
    const std::string w = std::to_string(rowWidth_), k = std::to_string(perChunk);
    // The block walks the N rows of the blob, and P is row I's 1-based start inside the chunk held
    // in R. When P comes back to 1, the next chunk is cut out: in the example above, row 128
    // starts the second chunk at blob byte 32001.
    block_.emplace(tr, "EXECUTE BLOCK(B BLOB SUB_TYPE TEXT CHARACTER SET NONE=:ROWS,N INTEGER=:N)AS\n"
                       "DECLARE I INTEGER=0;DECLARE P INTEGER;DECLARE R VARCHAR(" + std::to_string(kChunk) +
                           ") CHARACTER SET NONE;\nBEGIN WHILE(I<N)DO BEGIN\nP=MOD(I," + k + ")*" + w + "+1;\n"
                           "IF(P=1)THEN R=SUBSTRING(B FROM I*" + w + "+1 FOR " + std::to_string(perChunk * rowWidth_) +
                           ");\nINSERT INTO " + table_ + "(" + names + ")VALUES(" + exprs + ");\nI=I+1;END END");
}

std::size_t PackedInsert::column(std::string_view name) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].name == name) {
            // Marking happens in both modes, so execute checks that every column was bound either
            // way.
            bound_[c] = true;
            return c;
        }
    }
    throw DbError("toplu ekleme", "sütun yok: " + std::string(name));
}

void PackedInsert::put(std::size_t c, const QByteArray& field) {
    row_.replace(offsets_[c], fieldWidth(columns_[c]), field);
}

PackedInsert& PackedInsert::bind(std::string_view name, Null) {
    const std::size_t c = column(name);
    if (plain_) {
        plain_->bind(name, Null{});
        return *this;
    }
    const int width = fieldWidth(columns_[c]);
    // NULL text is the 'N' flag padded with spaces; other NULL fields are all spaces.
    put(c, columns_[c].type == PackedType::Text ? QByteArray("N").leftJustified(width, ' ') : QByteArray(width, ' '));
    return *this;
}

PackedInsert& PackedInsert::bind(std::string_view name, std::int64_t value) {
    const std::size_t c = column(name);
    if (plain_) {
        plain_->bind(name, value);
        return *this;
    }
    if (columns_[c].type != PackedType::Integer) throw DbError("toplu ekleme", "sayı sütunu değil: " + columns_[c].name);
    put(c, rightAligned(QByteArray::number(static_cast<qlonglong>(value)), kNumberWidth));
    return *this;
}

PackedInsert& PackedInsert::bind(std::string_view name, int value) {
    return bind(name, static_cast<std::int64_t>(value));
}

PackedInsert& PackedInsert::bind(std::string_view name, Money value) {
    const std::size_t c = column(name);
    if (plain_) {
        plain_->bind(name, value);
        return *this;
    }
    if (columns_[c].type != PackedType::Amount) throw DbError("toplu ekleme", "tutar sütunu değil: " + columns_[c].name);
    put(c, rightAligned(QByteArray::number(static_cast<qlonglong>(value.units())), kNumberWidth));
    return *this;
}

PackedInsert& PackedInsert::bind(std::string_view name, const QString& value) {
    if (value.isNull()) return bind(name, Null{});
    const std::size_t c = column(name);
    if (plain_) {
        plain_->bind(name, value);
        return *this;
    }
    const PackedColumn& col = columns_[c];
    if (col.type != PackedType::Text) throw DbError("toplu ekleme", "metin sütunu değil: " + col.name);
    const QByteArray bytes = toWin1254(value);
    // What the column cannot hold is refused, as the database refuses it.
    if (bytes.size() > col.width) {
        throw DbError("toplu ekleme", "string right truncation: " + table_ + "." + col.name);
    }
    // Space flag, two-digit length, bytes, padding: "ABC" in a column of width 5 packs as " 03ABC
    // ".
    put(c, (" " + QByteArray::number(bytes.size()).rightJustified(2, '0') + bytes).leftJustified(fieldWidth(col), ' '));
    return *this;
}

PackedInsert& PackedInsert::bind(std::string_view name, const QDate& value) {
    if (!value.isValid()) return bind(name, Null{});
    const std::size_t c = column(name);
    if (plain_) {
        plain_->bind(name, value);
        return *this;
    }
    if (columns_[c].type != PackedType::Date) throw DbError("toplu ekleme", "tarih sütunu değil: " + columns_[c].name);
    put(c, value.toString(QStringLiteral("yyyy-MM-dd")).toLatin1().rightJustified(kDateWidth, ' ', true));
    return *this;
}

void PackedInsert::execute() {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (!bound_[c]) throw DbError("toplu ekleme", "satırda değeri verilmeyen sütun: " + columns_[c].name);
    }
    // The flags clear for the next row. The buffer keeps the old values, but execute refuses a row
    // until every column is bound again.
    std::fill(bound_.begin(), bound_.end(), false);
    if (plain_) {
        plain_->execute();
        ++count_;
        return;
    }
    // In block mode, rows only accumulate; nothing reaches the database before flush.
    rows_ += row_;
    ++count_;
}

std::int64_t PackedInsert::flush() {
    const std::int64_t sent = count_;
    count_ = 0;
    // In row-by-row mode, each row was written at its execute; flush only reports and resets the
    // count.
    if (plain_ || sent == 0) return sent;
    // The whole batch travels in one call: the packed rows as the blob and their count as N.
    block_->bindBytes("ROWS", rows_).bind("N", static_cast<int>(sent));
    block_->execute();
    rows_.clear();
    return sent;
}

// A block of runs: ":NAME" of a per-row parameter becomes the variable of
// its slot, R3_NAME for row 3; a shared one stays one variable. A flag per
// row, S3, skips the slots a last, partly filled block leaves empty.
StatementBlock::StatementBlock(Transaction& tr, std::string_view sql, Declarations perRow, Declarations shared,
                               int rowsPerBlock)
    : perRow_(std::move(perRow)), rowsPerBlock_(std::max(1, rowsPerBlock)) {
    if (rowByRowWrites()) {
        plain_.emplace(tr, sql);
        return;
    }
    std::string declarations, body;
    for (const auto& [name, type] : shared) declarations += name + " " + type + "=:" + name + ",";
    for (int r = 0; r < rowsPerBlock_; ++r) {
        const std::string row = "R" + std::to_string(r) + "_";
        for (const auto& [name, type] : perRow_) declarations += row + name + " " + type + "=:" + row + name + ",";
        // Each slot gets its own copy of every per-row parameter and an on/off flag Sr.
        declarations += "S" + std::to_string(r) + " SMALLINT=:S" + std::to_string(r) + ",";
        // The lambda sends a per-row name to its slot's quoted variable and keeps any other name
        // as its own quoted variable.
        const std::string run = detail::renameParameters(sql, [&](const std::string& name) {
            for (const auto& declared : perRow_) {
                if (declared.first == name) return ":\"" + row + name + "\"";
            }
            return ":\"" + name + "\"";
        });
        // The ROW_COUNT of each run slot is summed into the block's one output row.
        body += "IF(:\"S" + std::to_string(r) + "\"=1)THEN BEGIN " + run + ";CHANGED=CHANGED+ROW_COUNT;END\n";
    }
    declarations.pop_back();
    block_.emplace(tr, "EXECUTE BLOCK(" + declarations + ")RETURNS(CHANGED INTEGER)AS BEGIN CHANGED=0;\n" + body +
                           "SUSPEND;END");
    for (int r = 0; r < rowsPerBlock_; ++r) {
        // Every slot starts with NULL values and its flag off, so all block inputs have a value
        // before the first send.
        for (const auto& declared : perRow_) block_->bind("R" + std::to_string(r) + "_" + declared.first, Null{});
        block_->bind("S" + std::to_string(r), 0);
    }
}

std::string StatementBlock::slot(std::string_view name) const {
    for (const auto& declared : perRow_) {
        // With row_ at 2, NAME becomes R2_NAME; a shared name comes back as given.
        if (declared.first == name) return "R" + std::to_string(row_) + "_" + std::string(name);
    }
    return std::string(name);
}

std::int64_t StatementBlock::execute() {
    if (plain_) return plain_->execute();
    block_->bind("S" + std::to_string(row_), 1);
    // Returns 0 while the block fills. On the run that fills the last slot, it returns the
    // changed-row count of the whole block.
    return ++row_ == rowsPerBlock_ ? send() : 0;
}

std::int64_t StatementBlock::flush() {
    if (plain_ || row_ == 0) return 0;
    // Slots past the last filled one still hold the previous block's values; switching them off
    // keeps those from running twice.
    for (int r = row_; r < rowsPerBlock_; ++r) block_->bind("S" + std::to_string(r), 0);
    return send();
}

std::int64_t StatementBlock::send() {
    row_ = 0;
    block_->one();  // its one row: the rows changed
    return block_->integer("CHANGED");
}

}  // namespace mrx::data
