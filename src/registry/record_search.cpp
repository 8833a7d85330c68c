#include "registry/record_search.h"

#include "common/code_names.h"

#include "data/database.h"
#include "ui/messages.h"

namespace mrx::registry {

namespace {

// The typed text + "%" as a LIKE pattern. A run of % means what one % means,
// so runs are cut to one: the pattern then needs at most one % beside each
// letter, and a parameter twice the value's width (plus one) holds any
// pattern that can match at all.
QString likePattern(const QString& text) {
    QString pattern;
    for (const QChar ch : text + '%') {
        if (ch != '%' || !pattern.endsWith('%')) pattern += ch;
    }
    return pattern;
}

int patternWidth(int valueWidth) { return 2 * valueWidth + 1; }

// Letters of a pattern that take a place in the value (all but %).
qsizetype placesTaken(const QString& text) { return text.size() - text.count('%'); }

bool cannotMatch(const Criterion& c, const QString& text) {
    switch (c.match) {
    case Match::Number: return false;
    case Match::Text: return text.size() > c.width;
    case Match::Like: return placesTaken(text) > c.width;
    }
    return false;
}

// Both sides of a LIKE in capitals the Turkish way: "öztürk", "Öztürk" and
// "ÖZTÜRK" find the same people, i goes with İ and ı with I.
std::string turkishCapitals(const std::string& text) { return "UPPER((" + text + ") COLLATE PXW_TURK)"; }

// The criterion's condition. A pattern goes in as a text of its own width,
// since it may be wider than the value it is compared with, in the
// database's code page, so that its letters have their Turkish capitals
// whatever the connection's character set.
std::string condition(const Criterion& c) {
    std::string sql(c.condition);
    if (c.match != Match::Like) return sql;
    const std::string like = " LIKE :" + std::string(c.parameter);
    const std::size_t at = sql.find(like);
    if (at == std::string::npos) return sql;
    const std::string pattern = "CAST(:" + std::string(c.parameter) + " AS VARCHAR(" +
                                std::to_string(patternWidth(c.width)) + ") CHARACTER SET WIN1254)";
    return turkishCapitals(sql.substr(0, at)) + " LIKE " + turkishCapitals(pattern) + sql.substr(at + like.size());
}

std::variant<std::int64_t, QString> parameterValue(Match match, const QString& text) {
    if (match == Match::Like) return likePattern(text);
    if (match != Match::Number) return text;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) throw BadEntry(text);
    return std::int64_t{number};
}

bool nothingTyped(Match match, const QString& text) {
    return match == Match::Number ? text.trimmed().isEmpty() : text.isEmpty();
}

void addLine(std::string& sql, std::string_view line) {
    if (line.empty()) return;
    sql += '\n';
    sql += line;
}

QString bilgi(const data::Statement& st) {
    if (st.text("TUR").trimmed() != QLatin1String("G")) return st.text("KURUM");
    return st.text("ADI") + ' ' + st.text("SOYADI");
}

// A code without a name is shown as it stands.
QString named(const QString& code, const QString& name) { return name.isEmpty() ? code : name; }

QString cell(const data::Statement& st, const Column& column) {
    switch (column.show) {
    case Show::Bilgi: return bilgi(st);
    case Show::Gender: return named(st.text(column.field), genderName(st.text(column.field)));
    case Show::Revenue: return named(st.text(column.field), revenueTypeName(st.text(column.field)));
    case Show::Field: break;
    }
    return st.text(column.field);
}

void readDetails(const data::Statement& st, SearchRow& row) {
    row.detail = QStringLiteral(" Dış Kapı No:") + st.text("KAPI") + QStringLiteral(" D.No:") + st.text("DNO") +
                 QStringLiteral(" Kat:") + st.text("KAT") + QStringLiteral(" Apt:") + st.text("APT") +
                 QStringLiteral(" İlgili :") + st.text("ILGILI");
    row.note = st.text("ACIK");
}

}  // namespace

BadEntry::BadEntry(const QString& text)
    : std::runtime_error("not a whole number: " + text.toStdString()),
      message_(QString::fromUtf8(ui::kInvalidNumber)) {}

SearchQuery buildSearch(SearchKind kind, int criterion, const QString& text) {
    const SearchDefinition& def = definitionOf(kind);
    const Criterion& c = def.criteria.at(static_cast<std::size_t>(criterion));
    SearchQuery query{std::string(def.select), {}};
    if (nothingTyped(c.match, text)) {
        if (!c.emptyCondition.empty()) addLine(query.sql, "WHERE " + std::string(c.emptyCondition));
        addLine(query.sql, def.groupBy);
        addLine(query.sql, c.emptyOrder.empty() ? c.order : c.emptyOrder);
        return query;
    }
    query.parameters.emplace_back(std::string(c.parameter), parameterValue(c.match, text));
    query.cannotMatch = cannotMatch(c, text);
    addLine(query.sql, "WHERE " + condition(c));
    addLine(query.sql, def.groupBy);
    addLine(query.sql, c.order);
    return query;
}

std::vector<SearchRow> runSearch(data::Transaction& tr, SearchKind kind, int criterion, const QString& text) {
    const SearchDefinition& def = definitionOf(kind);
    const SearchQuery query = buildSearch(kind, criterion, text);
    if (query.cannotMatch) return {};
    data::Statement st(tr, query.sql);
    for (const auto& [name, value] : query.parameters) {
        std::visit([&st, &name](const auto& v) { st.bind(name, v); }, value);
    }
    std::vector<SearchRow> rows;
    while (st.next()) {
        SearchRow row{st.integer(def.numberField), st.integer(def.registryField), {}, {}, {}};
        for (const Column& column : def.columns) row.cells.append(cell(st, column));
        if (def.details) readDetails(st, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace mrx::registry
