/*
 * Prepares a Firebird statement from SQL with :NAME parameters, binds values by name and runs it,
 * either as a cursor for selects or as one execute for anything else, then decodes output columns
 * from a fixed row buffer. Statement forwards to Impl, which owns the prepared statement, the
 * input and output metadata, the buffers and the cursor. Bound values are kept as one variant per
 * "?" position. A run rebuilds the input metadata only when the types or lengths being sent differ
 * from the previous run. Getters read the last fetched row through offsets taken at prepare, and
 * process-wide counters tally prepares and runs for statementCount.
 */
#include "data/statement.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "common/win1254.h"
#include "data/database.h"
#include "data/fb_internal.h"
#include "data/sql_params.h"

using namespace Firebird;

namespace mrx::data {

using detail::Status;

namespace {

// Relaxed atomics: only the totals are read, never used to order other memory.
struct AtomicCounts {
    std::atomic<std::int64_t> prepared{0};
    std::atomic<std::int64_t> executed{0};
};

// A function-local static, created on first use, so countImmediate and every Statement share one
// pair of counters.
AtomicCounts& counts() {
    static AtomicCounts c;
    return c;
}

// MRX_SQL_TRACE=1 prints every prepare and run with its time to the error
// output, for finding what a slow action spends its round trips on.
class Trace {
public:
    // Holds a reference to sql, so the string must outlive the Trace; each use shown passes
    // Impl::sql.
    Trace(const char* what, const std::string& sql) : what_(what), sql_(sql) {}
    // Time runs from construction to destruction, so a prepare or run that throws is still printed
    // while the stack unwinds; the SQL is cut to its first 160 characters.
    ~Trace() {
        if (!enabled()) return;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
        std::fprintf(stderr, "[sql] %-7s %7lld us  %.160s\n", what_, static_cast<long long>(us.count()), sql_.c_str());
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    static bool enabled() {
        // The environment is read once, on the first call; setting the variable later has no
        // effect.
        static const bool on = qEnvironmentVariableIsSet("MRX_SQL_TRACE");
        return on;
    }
    const char* what_;
    const std::string& sql_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A parameter that no bind has set yet; buildInput refuses to run while any position still holds
// it.
struct Unbound {};
using Value = std::variant<Unbound, Null, std::int64_t, double, QByteArray, QDate, QTime, QDateTime>;

// Character set id compared with a column's charSet in text(): such text columns become Latin-1
// characters, one per byte, instead of going through fromWin1254.
constexpr unsigned kCharsetOctets = 1;
// Segment size for writing and reading blobs, also the size of readBlob's stack buffer.
constexpr unsigned kChunk = 32768;

bool isTextType(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }
bool isIntegerType(unsigned t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }

// memcpy reads from any byte offset of a message buffer without alignment or aliasing concerns.
template <typename T>
T readAt(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void writeAt(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// 10 to the power n by repeated multiplication, e.g. pow10(3) = 1000; any n of zero or below gives
// 1.
std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

ISC_DATE encodeDate(const QDate& d) {
    return detail::util()->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                      static_cast<unsigned>(d.day()));
}

// The engine's time fraction is counted in tenths of a millisecond, as the x10 here and the /10 in
// decodeTime show: 250 ms becomes 2500.
ISC_TIME encodeTime(const QTime& t) {
    return detail::util()->encodeTime(static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
                                      static_cast<unsigned>(t.second()),
                                      static_cast<unsigned>(t.msec()) * 10u);
}

QDate decodeDate(ISC_DATE d) {
    unsigned y = 0, m = 0, day = 0;
    detail::util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

// Integer division by 10 drops any fraction below a millisecond.
QTime decodeTime(ISC_TIME t) {
    unsigned h = 0, m = 0, s = 0, frac = 0;
    detail::util()->decodeTime(t, &h, &m, &s, &frac);
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s),
                 static_cast<int>(frac / 10u));
}

// Nulls the pointer after releasing it, so a second call does nothing.
template <typename T>
void releaseIf(T*& p) {
    if (p) p->release();
    p = nullptr;
}

struct Numeric {
    bool exact = false;
    std::int64_t value = 0;  // exact: value * 10^scale
    int scale = 0;
    double approx = 0;
};

}  // namespace

struct Statement::Impl {
    Transaction* tr;
    std::string sql;
    detail::ParsedSql parsed;
    // The positions of each name, so that a statement with many parameters
    // (a block of rows) binds each in constant time.
    std::unordered_map<std::string, std::vector<std::size_t>> positions;
    IStatement* stmt = nullptr;
    // Statement kind from getType; isSelect uses it to choose between a cursor and a single
    // execute.
    unsigned type = 0;
    // The input description the server gave at prepare; inMeta is built from it with the types
    // actually sent.
    IMessageMetadata* inNative = nullptr;
    IMessageMetadata* inMeta = nullptr;
    // (type, length) per parameter of the last built inMeta; an equal signature on the next run
    // reuses it.
    std::vector<std::pair<unsigned, unsigned>> inSignature;
    std::vector<unsigned char> inBuf;
    std::vector<Value> values;
    IMessageMetadata* outMeta = nullptr;
    // Each output column's place in the row buffer and its type, read once
    // at prepare: the getters of every row then ask the library nothing.
    struct ColumnLayout {
        unsigned type = 0, offset = 0, nullOffset = 0, length = 0, charSet = 0;
        int scale = 0;
    };
    std::vector<ColumnLayout> layout;
    std::vector<unsigned char> outBuf;
    // A second row buffer, so atMostOne can look for an extra row without overwriting the first
    // one in outBuf.
    std::vector<unsigned char> scratch;
    std::vector<std::string> columns;
    IResultSet* cursor = nullptr;
    Transaction* rowTr = nullptr;  // transaction the current row was read in
    // Idle until run, Open while a select's cursor can be fetched, Done after an execute or after
    // the rows run out.
    enum class State { Idle, Open, Done } state = State::Idle;
    // Whether outBuf holds a row the getters may read; field() throws when it is false.
    bool hasRow = false;

    // A repeated name gets every position it occupies: ":A + :A" gives positions["A"] = {0, 1},
    // and one bind fills both.
    Impl(Transaction& t, std::string_view text) : tr(&t), sql(text), parsed(detail::parseNamedParameters(text)) {
        for (std::size_t i = 0; i < parsed.names.size(); ++i) positions[parsed.names[i]].push_back(i);
    }

    // The cursor is closed before the statement is freed, since it belongs to that statement.
    ~Impl() {
        closeCursor();
        if (stmt) {
            Status st;
            stmt->free(&st);
            if (st.failed()) stmt->release();  // still ours after a failed free
            stmt = nullptr;
        }
        releaseIf(inMeta);
        releaseIf(inNative);
        releaseIf(outMeta);
    }

    [[nodiscard]] bool isSelect() const {
        return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }

    [[nodiscard]] std::string context(const char* what) const { return std::string(what) + ": " + sql; }

    // The arguments 0 and 3 to prepare are a null-terminated text length and SQL dialect 3. The
    // errors of getType and the metadata calls collect in st and are checked together, but
    // prepare's own result must be checked before stmt is used.
    void prepare() {
        counts().prepared.fetch_add(1, std::memory_order_relaxed);
        const Trace trace("prepare", sql);
        Status st;
        const std::string text = detail::sqlBytes(parsed.sql);
        stmt = tr->database().handle()->prepare(&st, tr->handle(), 0, text.c_str(), 3,
                                                IStatement::PREPARE_PREFETCH_METADATA);
        st.check(context("SQL hazırlanamadı"));
        type = stmt->getType(&st);
        inNative = stmt->getInputMetadata(&st);
        outMeta = stmt->getOutputMetadata(&st);
        st.check(context("SQL hazırlanamadı"));
        // Every parameter starts Unbound, so a run fails until each name has been bound.
        values.assign(parsed.names.size(), Unbound{});
        const unsigned outCount = outMeta->getCount(&st);
        for (unsigned i = 0; i < outCount; ++i) {
            const char* alias = outMeta->getAlias(&st, i);
            columns.emplace_back(alias ? alias : "");
            layout.push_back({outMeta->getType(&st, i), outMeta->getOffset(&st, i), outMeta->getNullOffset(&st, i),
                              outMeta->getLength(&st, i), outMeta->getCharSet(&st, i), outMeta->getScale(&st, i)});
        }
        // Sized once from the output message; scratch matches it so either buffer can receive a
        // fetched row.
        outBuf.assign(outMeta->getMessageLength(&st), 0);
        scratch.assign(outBuf.size(), 0);
        st.check(context("SQL hazırlanamadı"));
    }

    void closeCursor() {
        if (!cursor) return;
        Status st;
        cursor->close(&st);
        if (st.failed()) cursor->release();  // close released it only on success
        cursor = nullptr;
    }

    // Every bind and every run calls this first, so an open cursor and a row read with the old
    // parameters are dropped before anything changes.
    void reset() {
        closeCursor();
        state = State::Idle;
        hasRow = false;
    }

    // The name is upper-cased to match the names the parser stored, so bind("id", ...) fills :ID;
    // an unknown name throws.
    void set(std::string_view name, Value v) {
        reset();
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto it = positions.find(upper);
        if (it == positions.end()) throw DbError(context("parametre yok"), upper);
        for (std::size_t i : it->second) values[i] = v;
    }

    // The type and length each value is sent with; the native description
    // is kept for NULL and for blobs.
    std::pair<unsigned, unsigned> wireType(unsigned i, Status& st) const {
        const unsigned native = inNative->getType(&st, i);
        const Value& v = values[i];
        // NULL keeps the native type and length, and buildInput leaves that item as the builder
        // has it.
        if (std::holds_alternative<Null>(v)) return {native, inNative->getLength(&st, i)};
        if (std::holds_alternative<std::int64_t>(v)) return {SQL_INT64, 8};
        if (std::holds_alternative<double>(v)) return {SQL_DOUBLE, 8};
        if (std::holds_alternative<QDate>(v)) return {SQL_TYPE_DATE, 4};
        if (std::holds_alternative<QTime>(v)) return {SQL_TYPE_TIME, 4};
        if (std::holds_alternative<QDateTime>(v)) return {SQL_TIMESTAMP, 8};
        const auto& bytes = std::get<QByteArray>(v);
        if (native == SQL_BLOB) return {SQL_BLOB, 8};
        // A text parameter keeps its column's width, so that a statement run
        // in a loop with texts of changing length keeps one layout; a longer
        // text gets its own (and the database refuses it where it must).
        const unsigned nativeLength = isTextType(native) ? inNative->getLength(&st, i) : 0u;
        // A 3-byte text bound to a VARCHAR(10) parameter goes as VARYING 10, a 15-byte one as
        // VARYING 15, and an empty text gets length 1 when the parameter is not text.
        return {SQL_VARYING, std::max({1u, nativeLength, static_cast<unsigned>(bytes.size())})};
    }

    // Every parameter must be bound before anything is built. New metadata is made only when the
    // signature differs from the last run's, so a loop binding texts no longer than their columns
    // reuses inMeta. Each changed item is made nullable (type + 1) with scale 0, because integers
    // and doubles are sent unscaled and the engine converts them to the parameter's type.
    void buildInput(Transaction& t) {
        Status st;
        const unsigned count = inNative->getCount(&st);
        std::vector<std::pair<unsigned, unsigned>> sig;
        for (unsigned i = 0; i < count; ++i) {
            if (std::holds_alternative<Unbound>(values[i]))
                throw DbError(context("parametre değeri verilmedi"), parsed.names[i]);
            sig.push_back(wireType(i, st));
        }
        if (!inMeta || sig != inSignature) {
            IMetadataBuilder* b = inNative->getBuilder(&st);
            st.check(context("parametreler hazırlanamadı"));
            for (unsigned i = 0; i < count; ++i) {
                if (std::holds_alternative<Null>(values[i])) continue;
                b->setType(&st, i, sig[i].first + 1);  // +1: nullable
                b->setLength(&st, i, sig[i].second);
                if (sig[i].first != SQL_BLOB) b->setScale(&st, i, 0);
            }
            IMessageMetadata* meta = b->getMetadata(&st);
            // The builder is released before the check, so a failing getMetadata does not keep it.
            b->release();
            st.check(context("parametreler hazırlanamadı"));
            releaseIf(inMeta);
            inMeta = meta;
            inSignature = std::move(sig);
        }
        // Zeroed on each run, so a NULL parameter's data bytes are zero.
        inBuf.assign(inMeta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) fillParameter(t, i, st);
        st.check(context("parametreler hazırlanamadı"));
    }

    // The null flag is -1 for NULL and 0 otherwise. A text goes as VARYING: a 2-byte length, then
    // the bytes, which fit because wireType made the length at least the text's size.
    void fillParameter(Transaction& t, unsigned i, Status& st) {
        unsigned char* data = inBuf.data() + inMeta->getOffset(&st, i);
        auto* nullFlag = inBuf.data() + inMeta->getNullOffset(&st, i);
        const Value& v = values[i];
        writeAt<short>(nullFlag, std::holds_alternative<Null>(v) ? -1 : 0);
        if (auto* n = std::get_if<std::int64_t>(&v)) {
            writeAt<std::int64_t>(data, *n);
        } else if (auto* d = std::get_if<double>(&v)) {
            writeAt<double>(data, *d);
        } else if (auto* date = std::get_if<QDate>(&v)) {
            writeAt<ISC_DATE>(data, encodeDate(*date));
        } else if (auto* time = std::get_if<QTime>(&v)) {
            writeAt<ISC_TIME>(data, encodeTime(*time));
        } else if (auto* ts = std::get_if<QDateTime>(&v)) {
            ISC_TIMESTAMP stamp{encodeDate(ts->date()), encodeTime(ts->time())};
            writeAt<ISC_TIMESTAMP>(data, stamp);
        } else if (auto* bytes = std::get_if<QByteArray>(&v)) {
            if (inSignature[i].first == SQL_BLOB) {
                // The blob is created in the transaction the statement runs in and its id stored
                // as the parameter's value.
                writeAt<ISC_QUAD>(data, writeBlob(t, *bytes));
            } else {
                writeAt<unsigned short>(data, static_cast<unsigned short>(bytes->size()));
                std::memcpy(data + 2, bytes->constData(), static_cast<std::size_t>(bytes->size()));
            }
        }
    }

    // Writes the bytes in kChunk segments, stopping at the first failed one. On failure the handle
    // is released and the error thrown; on success close releases it. An empty array makes an
    // empty blob.
    ISC_QUAD writeBlob(Transaction& t, const QByteArray& bytes) {
        Status st;
        ISC_QUAD id{};
        IBlob* blob = t.database().handle()->createBlob(&st, t.handle(), &id, 0, nullptr);
        st.check(context("blob yazılamadı"));
        for (qsizetype pos = 0; pos < bytes.size() && !st.failed(); pos += kChunk) {
            const auto len = static_cast<unsigned>(std::min<qsizetype>(kChunk, bytes.size() - pos));
            blob->putSegment(&st, len, bytes.constData() + pos);
        }
        if (!st.failed()) blob->close(&st);
        if (st.failed()) {
            blob->release();
            st.check(context("blob yazılamadı"));
        }
        return id;
    }

    // reset closes any earlier cursor so a statement can be run again. A select only opens its
    // cursor and returns 0. Other statements run at once; when they have output columns, as
    // EXECUTE PROCEDURE or RETURNING does, their single row lands in outBuf. The result is the
    // affected-record count.
    std::int64_t run(Transaction& t) {
        counts().executed.fetch_add(1, std::memory_order_relaxed);
        const Trace trace("run", sql);
        reset();
        buildInput(t);
        Status st;
        if (isSelect()) {
            cursor = stmt->openCursor(&st, t.handle(), inMeta, inBuf.data(), outMeta, 0);
            st.check(context("sorgu açılamadı"));
            state = State::Open;
            // Kept so readBlob opens blobs in the transaction the row came from, even when
            // execute(tr) used another one than the statement was built with.
            rowTr = &t;
            return 0;
        }
        const bool returns = !columns.empty();
        stmt->execute(&st, t.handle(), inMeta, inBuf.data(), returns ? outMeta : nullptr,
                      returns ? outBuf.data() : nullptr);
        st.check(context("SQL çalıştırılamadı"));
        hasRow = returns;
        rowTr = &t;
        state = State::Done;
        const ISC_UINT64 affected = stmt->getAffectedRecords(&st);
        st.check(context("SQL çalıştırılamadı"));
        return static_cast<std::int64_t>(affected);
    }

    // False once the cursor has no more rows; an error throws instead.
    bool fetch(std::vector<unsigned char>& buf) {
        Status st;
        const int rc = cursor->fetchNext(&st, buf.data());
        st.check(context("satır okunamadı"));
        return rc == IStatus::RESULT_OK;
    }

    // Returns a pointer into outBuf, or nullptr when the null flag is non-zero (SQL NULL). Throws
    // when no row is held or the index is outside the columns.
    const unsigned char* field(int index, unsigned& fbType) const {
        if (!hasRow) throw DbError(context("okunacak satır yok"), "");
        if (index < 0 || static_cast<std::size_t>(index) >= layout.size())
            throw DbError(context("sütun yok"), std::to_string(index));
        const ColumnLayout& c = layout[static_cast<std::size_t>(index)];
        fbType = c.type;
        if (readAt<short>(outBuf.data() + c.nullOffset) != 0) return nullptr;
        return outBuf.data() + c.offset;
    }
    // No bounds check: every caller has passed index through field() first.
    [[nodiscard]] const ColumnLayout& column(int index) const { return layout[static_cast<std::size_t>(index)]; }

    [[nodiscard]] Numeric numeric(int index) const;

    // Segments are appended until getSegment returns neither OK nor SEGMENT (a segment longer than
    // the buffer, with more of it to come), which ends the loop at the blob's end or on an error.
    // On an error the handle is released and the error thrown; a failing close only releases the
    // handle.
    QByteArray readBlob(const unsigned char* p) const {
        Status st;
        ISC_QUAD id = readAt<ISC_QUAD>(p);
        IBlob* blob = rowTr->database().handle()->openBlob(&st, rowTr->handle(), &id, 0, nullptr);
        st.check(context("blob okunamadı"));
        QByteArray out;
        char buffer[kChunk];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, kChunk, buffer, &got);
            if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT) break;
            out.append(buffer, static_cast<qsizetype>(got));
        }
        if (st.failed()) {
            blob->release();
            st.check(context("blob okunamadı"));
        }
        blob->close(&st);
        if (st.failed()) blob->release();
        return out;
    }
};

// Prepared at once, so a syntax error or unknown name in the SQL throws from the constructor.
Statement::Statement(Transaction& tr, std::string_view sql) : impl_(std::make_unique<Impl>(tr, sql)) {
    impl_->prepare();
}

Statement::Statement(Statement&&) noexcept = default;
Statement::~Statement() = default;

Statement& Statement::bind(std::string_view name, Null) { impl_->set(name, Null{}); return *this; }
// Widened to int64 so it is sent as INT64 like every other integer.
Statement& Statement::bind(std::string_view name, int value) {
    impl_->set(name, std::int64_t{value});
    return *this;
}
Statement& Statement::bind(std::string_view name, std::int64_t value) { impl_->set(name, value); return *this; }
Statement& Statement::bind(std::string_view name, double value) { impl_->set(name, value); return *this; }
Statement& Statement::bind(std::string_view name, Money value) {
    impl_->set(name, value.toDouble());
    return *this;
}
// Only a null QString binds NULL; an empty but non-null one binds an empty text, converted by
// toWin1254.
Statement& Statement::bind(std::string_view name, const QString& value) {
    if (value.isNull()) return bind(name, Null{});
    impl_->set(name, toWin1254(value));
    return *this;
}
// A null pointer binds NULL; any other text is read as UTF-8.
Statement& Statement::bind(std::string_view name, const char* value) {
    if (!value) return bind(name, Null{});
    return bind(name, QString::fromUtf8(value));
}
// An invalid date, such as a default-constructed QDate, binds NULL; the time and timestamp binds
// below do the same.
Statement& Statement::bind(std::string_view name, const QDate& value) {
    if (!value.isValid()) return bind(name, Null{});
    impl_->set(name, value);
    return *this;
}
Statement& Statement::bind(std::string_view name, const QTime& value) {
    if (!value.isValid()) return bind(name, Null{});
    impl_->set(name, value);
    return *this;
}
Statement& Statement::bind(std::string_view name, const QDateTime& value) {
    if (!value.isValid()) return bind(name, Null{});
    impl_->set(name, value);
    return *this;
}
// The bytes are sent unconverted: as a blob when the parameter is a blob, else as VARYING.
Statement& Statement::bindBytes(std::string_view name, const QByteArray& value) {
    impl_->set(name, value);
    return *this;
}

std::vector<std::string> Statement::parameterNames() const { return impl_->parsed.names; }

// Runs in the transaction given at construction; the overload runs the same prepared statement in
// another.
std::int64_t Statement::execute() { return impl_->run(*impl_->tr); }
std::int64_t Statement::execute(Transaction& tr) { return impl_->run(tr); }

// The first call on an Idle select runs it. After the last row it returns false on every call
// until a bind or execute makes the statement Idle or Open again.
bool Statement::next() {
    Impl& d = *impl_;
    if (!d.isSelect()) throw DbError(d.context("satır döndürmeyen SQL"), "");
    if (d.state == Impl::State::Idle) d.run(*d.tr);
    if (d.state == Impl::State::Done) return false;
    if (d.fetch(d.outBuf)) {
        d.hasRow = true;
        return true;
    }
    d.closeCursor();
    d.state = Impl::State::Done;
    d.hasRow = false;
    return false;
}

void Statement::close() { impl_->reset(); }

// Throws when the select has no row; more than one row throws inside atMostOne.
void Statement::one() {
    if (!atMostOne()) throw DbError(impl_->context("beklenen satır bulunamadı"), "");
}

// A non-select is not run here; it reports whether its last execute left a row. A select is run
// unless its cursor is open, so an open cursor continues from where next() left it. It reads one
// row into outBuf and tries a second into scratch: 0 rows give false, 1 gives true with that row
// readable, 2 throw.
bool Statement::atMostOne() {
    Impl& d = *impl_;
    if (!d.isSelect()) return d.hasRow;
    if (d.state != Impl::State::Open) d.run(*d.tr);
    const bool found = d.fetch(d.outBuf);
    const bool extra = found && d.fetch(d.scratch);
    d.closeCursor();
    d.state = Impl::State::Done;
    d.hasRow = found;
    if (extra) throw DbError(d.context("tek satır beklenirken birden çok satır geldi"), "");
    return found;
}

int Statement::columnCount() const { return static_cast<int>(impl_->columns.size()); }

std::string Statement::columnName(int index) const {
    return impl_->columns.at(static_cast<std::size_t>(index));
}

// Compares aliases letter by letter, ignoring ASCII case; the first match wins and no match
// throws.
int Statement::columnIndex(std::string_view name) const {
    const auto& cols = impl_->columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(cols[i][k])) ==
                   std::toupper(static_cast<unsigned char>(name[k]));
        if (same) return static_cast<int>(i);
    }
    throw DbError(impl_->context("sütun yok"), std::string(name));
}

bool Statement::isNull(int index) const {
    unsigned t = 0;
    return impl_->field(index, t) == nullptr;
}

// A text column is parsed after trimming: a whole number is exact, "1.5" goes to approx, blank
// text reads as 0 and other text throws. Only the integer types carry a scale; text and boolean
// keep 0.
Numeric Statement::Impl::numeric(int index) const {
    const Impl& d = *this;
    unsigned t = 0;
    const unsigned char* p = d.field(index, t);
    Numeric n;
    if (!p) {
        n.exact = true;
        return n;
    }
    const auto i = static_cast<unsigned>(index);
    switch (t) {
    case SQL_SHORT: n.exact = true; n.value = readAt<short>(p); break;
    case SQL_LONG: n.exact = true; n.value = readAt<ISC_LONG>(p); break;
    case SQL_INT64: n.exact = true; n.value = readAt<ISC_INT64>(p); break;
    case SQL_FLOAT: n.approx = static_cast<double>(readAt<float>(p)); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: n.approx = readAt<double>(p); break;
    case SQL_BOOLEAN: n.exact = true; n.value = *p ? 1 : 0; break;
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        const QByteArray raw = t == SQL_TEXT
                                   ? QByteArray(reinterpret_cast<const char*>(p),
                                                static_cast<qsizetype>(d.column(index).length))
                                   : QByteArray(reinterpret_cast<const char*>(p + 2), readAt<unsigned short>(p));
        const QByteArray trimmed = raw.trimmed();
        n.value = trimmed.toLongLong(&ok);
        n.exact = ok;
        if (!ok) {
            n.approx = trimmed.toDouble(&ok);
            if (!ok && !trimmed.isEmpty())
                throw DbError(d.context("sayıya çevrilemedi"), trimmed.toStdString());
        }
        break;
    }
    default: throw DbError(d.context("sütun sayı değil"), d.columns[i]);
    }
    if (isIntegerType(t)) n.scale = d.column(index).scale;
    return n;
}

// A scaled value is rounded half away from zero: 12345 with scale -2 is 123.45 and gives 123,
// 12350 gives 124; a positive scale multiplies.
std::int64_t Statement::int64(int index) const {
    const Numeric n = impl_->numeric(index);
    if (!n.exact) return std::llround(n.approx);
    if (n.scale >= 0) return n.value * pow10(n.scale);
    return std::llround(static_cast<double>(n.value) / static_cast<double>(pow10(-n.scale)));
}

// Throws when the rounded value lies outside int's range instead of truncating it.
int Statement::integer(int index) const {
    const std::int64_t v = int64(index);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DbError(impl_->context("sayı tamsayı sınırını aşıyor"), std::to_string(v));
    return static_cast<int>(v);
}

double Statement::real(int index) const {
    const Numeric n = impl_->numeric(index);
    if (!n.exact) return n.approx;
    return static_cast<double>(n.value) * std::pow(10.0, n.scale);
}

// Money is counted in ten-thousandths. NUMERIC(18,6) 1.234567 arrives as 1234567 with scale -6:
// shift -2, div 100, q 12345, r 67; 2 x 67 >= 100 adds 1, giving 12346, that is 1.2346. Halves
// round away from zero: -1234550 gives -12346.
Money Statement::money(int index) const {
    const Numeric n = impl_->numeric(index);
    if (!n.exact) return Money::fromDouble(n.approx);
    const int shift = n.scale + 4;  // to ten-thousandths
    if (shift >= 0) return Money::fromUnits(n.value * pow10(shift));
    const std::int64_t div = pow10(-shift);
    const std::int64_t q = n.value / div;
    const std::int64_t r = n.value % div;
    const std::int64_t adjust = (2 * std::abs(r) >= div) ? (n.value < 0 ? -1 : 1) : 0;
    return Money::fromUnits(q + adjust);
}

// A CHAR column keeps its padding up to the column width; VARYING gives exactly its length; a blob
// is read in full; any other type is its text() as UTF-8.
QByteArray Statement::bytes(int index) const {
    unsigned t = 0;
    const unsigned char* p = impl_->field(index, t);
    if (!p) return {};
    switch (t) {
    case SQL_TEXT:
        return QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(impl_->column(index).length));
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char*>(p + 2), readAt<unsigned short>(p));
    case SQL_BLOB: return impl_->readBlob(p);
    default: return text(index).toUtf8();
    }
}

// Octets text comes back as Latin-1, one character per byte; blob text goes through fromWin1254
// whatever its character set. Scaled numbers, doubles and booleans print through real() with 15
// significant digits: NUMERIC 12.30 gives "12.3", a true boolean "1".
QString Statement::text(int index) const {
    unsigned t = 0;
    const unsigned char* p = impl_->field(index, t);
    if (!p) return {};
    if (isTextType(t) || t == SQL_BLOB) {
        if (impl_->column(index).charSet == kCharsetOctets && t != SQL_BLOB) return QString::fromLatin1(bytes(index));
        return fromWin1254(bytes(index));
    }
    if (isIntegerType(t) && impl_->column(index).scale == 0) return QString::number(int64(index));
    switch (t) {
    case SQL_TYPE_DATE: return date(index).toString("dd.MM.yyyy");
    case SQL_TYPE_TIME: return time(index).toString("HH:mm:ss");
    case SQL_TIMESTAMP: return timestamp(index).toString("dd.MM.yyyy HH:mm:ss");
    default: return QString::number(real(index), 'g', 15);
    }
}

QDate Statement::date(int index) const {
    unsigned t = 0;
    const unsigned char* p = impl_->field(index, t);
    if (!p) return {};
    if (t == SQL_TYPE_DATE) return decodeDate(readAt<ISC_DATE>(p));
    if (t == SQL_TIMESTAMP) return decodeDate(readAt<ISC_TIMESTAMP>(p).timestamp_date);
    throw DbError(impl_->context("sütun tarih değil"), impl_->columns[static_cast<std::size_t>(index)]);
}

QTime Statement::time(int index) const {
    unsigned t = 0;
    const unsigned char* p = impl_->field(index, t);
    if (!p) return {};
    if (t == SQL_TYPE_TIME) return decodeTime(readAt<ISC_TIME>(p));
    if (t == SQL_TIMESTAMP) return decodeTime(readAt<ISC_TIMESTAMP>(p).timestamp_time);
    throw DbError(impl_->context("sütun saat değil"), impl_->columns[static_cast<std::size_t>(index)]);
}

// Built as UTC, so no local time-zone shift is applied to the stored value; a DATE column becomes
// midnight of that day.
QDateTime Statement::timestamp(int index) const {
    unsigned t = 0;
    const unsigned char* p = impl_->field(index, t);
    if (!p) return {};
    if (t == SQL_TIMESTAMP) {
        const auto stamp = readAt<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(stamp.timestamp_date), decodeTime(stamp.timestamp_time), Qt::UTC);
    }
    if (t == SQL_TYPE_DATE) return QDateTime(date(index), QTime(0, 0), Qt::UTC);
    throw DbError(impl_->context("sütun zaman değil"), impl_->columns[static_cast<std::size_t>(index)]);
}

const std::string& Statement::sql() const { return impl_->sql; }

// The two counters are loaded one after the other, so a run on another thread may fall between
// them.
StatementCount statementCount() {
    return {counts().prepared.load(std::memory_order_relaxed), counts().executed.load(std::memory_order_relaxed)};
}

namespace detail {
// Counts a statement run without a Statement as one execution in the same total.
void countImmediate() { counts().executed.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

}  // namespace mrx::data
