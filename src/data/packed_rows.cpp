#include "data/packed_rows.h"

#include <algorithm>
#include <atomic>

#include "common/win1254.h"
#include "data/sql_params.h"

// The block reads the blob a chunk at a time into R and the row being run
// starts at P; a packed parameter of the row statement becomes the
// expression that reads its field, a shared one the block's input variable
// (quoted, so that only the declaration holds parameters).

namespace mrx::data {

namespace {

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

// The expression that reads field `c` at offset `at` of the row.
std::string unpack(const PackedColumn& c, int at) {
    auto from = [](int offset, const std::string& length) {
        return "SUBSTRING(:\"R\" FROM :\"P\"+" + std::to_string(offset) + " FOR " + length + ")";
    };
    switch (c.type) {
        case PackedType::Integer: return "CAST(NULLIF(" + from(at, "20") + ",'') AS BIGINT)";
        case PackedType::Amount:
            return "(CAST(NULLIF(" + from(at, "20") + ",'') AS BIGINT)/" + std::to_string(Money::kUnitsPerLira) + "E0)";
        case PackedType::Date: return "CAST(NULLIF(" + from(at, "10") + ",'') AS DATE)";
        case PackedType::Text:
            return "IIF(" + from(at, "1") + "='N',NULL," +
                   from(at + kTextHead, "CAST(" + from(at + 1, "2") + " AS INTEGER)") + ")";
    }
    return {};
}

QByteArray rightAligned(const QByteArray& digits, int width) { return digits.rightJustified(width, ' ', true); }

DbError wrongType(const PackedColumn& c) { return DbError("toplu yazma", "sütunun türüne uymayan değer: " + c.name); }

}  // namespace

void setRowByRowWrites(bool on) { rowByRow = on; }
bool rowByRowWrites() { return rowByRow; }

PackedRows::PackedRows(Transaction& tr, std::string_view sql, std::vector<PackedColumn> columns, Declarations shared)
    : columns_(std::move(columns)), bound_(columns_.size(), false) {
    for (const PackedColumn& c : columns_) {
        if (c.type == PackedType::Text && (c.width < 1 || c.width > kMostText)) {
            throw DbError("toplu yazma", "metin alanının genişliği 1 ile 99 arasında olmalı: " + c.name);
        }
        offsets_.push_back(rowWidth_);
        rowWidth_ += fieldWidth(c);
    }
    row_ = QByteArray(rowWidth_, ' ');
    if (rowByRowWrites()) {
        plain_.emplace(tr, sql);
        return;
    }
    const std::string run = detail::renameParameters(sql, [this](const std::string& name) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].name == name) return unpack(columns_[c], offsets_[c]);
        }
        return ":\"" + name + "\"";
    });
    std::string declarations;
    for (const auto& [name, type] : shared) declarations += "," + name + " " + type + "=:" + name;
    const int perChunk = std::max(1, kChunk / rowWidth_);
    const std::string w = std::to_string(rowWidth_), k = std::to_string(perChunk);
    block_.emplace(tr, "EXECUTE BLOCK(B BLOB SUB_TYPE TEXT CHARACTER SET NONE=:ROWS,N INTEGER=:N" + declarations +
                           ")RETURNS(CHANGED INTEGER)AS\nDECLARE I INTEGER=0;DECLARE P INTEGER;DECLARE R VARCHAR(" +
                           std::to_string(kChunk) + ") CHARACTER SET NONE;\nBEGIN CHANGED=0;WHILE(I<N)DO BEGIN\n"
                           "P=MOD(I," + k + ")*" + w + "+1;\nIF(P=1)THEN R=SUBSTRING(B FROM I*" + w + "+1 FOR " +
                           std::to_string(perChunk * rowWidth_) + ");\n" + run +
                           ";\nCHANGED=CHANGED+ROW_COUNT;I=I+1;END SUSPEND;END");
}

PackedRows::Declarations PackedRows::typedAs(std::string_view table,
                                            std::initializer_list<std::pair<const char*, const char*>> parameters) {
    Declarations out;
    for (const auto& [parameter, column] : parameters) {
        out.emplace_back(parameter, "TYPE OF COLUMN " + std::string(table) + "." + column);
    }
    return out;
}

std::optional<std::size_t> PackedRows::column(std::string_view name) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].name == name) return c;
    }
    return std::nullopt;
}

// Row by row every value goes to the plain statement, and a shared
// parameter always goes to the block as it is.
template <typename T>
bool PackedRows::passOn(std::string_view name, const T& value) {
    if (plain_) {
        plain_->bind(name, value);
        if (const auto c = column(name)) bound_[*c] = true;
        return true;
    }
    for (const PackedColumn& c : columns_) {
        if (c.name == name) return false;
    }
    block_->bind(name, value);
    return true;
}

// A field counts as bound once its value is in the row.
void PackedRows::put(std::size_t c, const QByteArray& field) {
    row_.replace(offsets_[c], fieldWidth(columns_[c]), field);
    bound_[c] = true;
}

PackedRows& PackedRows::bind(std::string_view name, Null) {
    if (passOn(name, Null{})) return *this;
    const std::size_t c = *column(name);
    const int width = fieldWidth(columns_[c]);
    put(c, columns_[c].type == PackedType::Text ? QByteArray("N").leftJustified(width, ' ') : QByteArray(width, ' '));
    return *this;
}

PackedRows& PackedRows::bind(std::string_view name, std::int64_t value) {
    if (passOn(name, value)) return *this;
    const std::size_t c = *column(name);
    if (columns_[c].type != PackedType::Integer) throw wrongType(columns_[c]);
    put(c, rightAligned(QByteArray::number(static_cast<qlonglong>(value)), kNumberWidth));
    return *this;
}

PackedRows& PackedRows::bind(std::string_view name, int value) { return bind(name, static_cast<std::int64_t>(value)); }

PackedRows& PackedRows::bind(std::string_view name, Money value) {
    if (passOn(name, value)) return *this;
    const std::size_t c = *column(name);
    if (columns_[c].type != PackedType::Amount) throw wrongType(columns_[c]);
    put(c, rightAligned(QByteArray::number(static_cast<qlonglong>(value.units())), kNumberWidth));
    return *this;
}

PackedRows& PackedRows::bind(std::string_view name, const QString& value) {
    if (value.isNull()) return bind(name, Null{});
    if (passOn(name, value)) return *this;
    const std::size_t c = *column(name);
    const PackedColumn& col = columns_[c];
    if (col.type != PackedType::Text) throw wrongType(col);
    const QByteArray bytes = toWin1254(value);
    // What the field cannot hold is refused, as the database refuses it.
    if (bytes.size() > col.width) throw DbError("toplu yazma", "string right truncation: " + col.name);
    put(c, (" " + QByteArray::number(bytes.size()).rightJustified(2, '0') + bytes).leftJustified(fieldWidth(col), ' '));
    return *this;
}

PackedRows& PackedRows::bind(std::string_view name, const QDate& value) {
    if (!value.isValid()) return bind(name, Null{});
    if (passOn(name, value)) return *this;
    const std::size_t c = *column(name);
    if (columns_[c].type != PackedType::Date) throw wrongType(columns_[c]);
    put(c, value.toString(QStringLiteral("yyyy-MM-dd")).toLatin1().rightJustified(kDateWidth, ' ', true));
    return *this;
}

void PackedRows::execute() {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (!bound_[c]) throw DbError("toplu yazma", "satırda değeri verilmeyen alan: " + columns_[c].name);
    }
    std::fill(bound_.begin(), bound_.end(), false);
    ++pending_;
    if (plain_) {
        changed_ += plain_->execute();
    } else {
        rows_ += row_;
    }
}

std::int64_t PackedRows::flush() {
    const std::int64_t sent = pending_;
    pending_ = 0;
    if (plain_ || sent == 0) return std::exchange(changed_, 0);
    block_->bindBytes("ROWS", rows_).bind("N", static_cast<int>(sent));
    rows_.clear();
    block_->one();  // its one row: the rows changed
    return block_->integer("CHANGED");
}

namespace {

std::string insertSql(std::string_view table, const std::vector<PackedColumn>& columns) {
    std::string names, values;
    for (const PackedColumn& c : columns) {
        names += (names.empty() ? "" : ",") + c.name;
        values += (values.empty() ? ":" : ",:") + c.name;
    }
    return "INSERT INTO " + std::string(table) + "(" + names + ")VALUES(" + values + ")";
}

}  // namespace

PackedInsert::PackedInsert(Transaction& tr, std::string_view table, const std::vector<PackedColumn>& columns)
    : PackedRows(tr, insertSql(table, columns), columns) {}

}  // namespace mrx::data
