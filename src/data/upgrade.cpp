/*
 * Builds the DDL for the tables, columns, indexes and generators the program adds, and creates
 * whichever of them a database lacks. Each factory pastes its names into the statement text.
 * isPresent looks the object up in the engine's system table for its kind. addMissing walks the
 * list and, for each entry, checks and then creates it in a transaction of its own, so a later
 * failure leaves earlier additions committed.
 */
#include "data/upgrade.h"

#include "data/statement.h"

namespace mrx::data {

SchemaAddition SchemaAddition::newTable(std::string table, std::string ddl) {
    return {Kind::Table, std::move(table), {}, std::move(ddl)};
}

SchemaAddition SchemaAddition::newColumn(std::string table, std::string column, const std::string& type) {
    // Names and type go into the text exactly as given; newColumn("IRSALIYE", "HYEVKAYNO",
    // "INTEGER") gives "ALTER TABLE IRSALIYE ADD HYEVKAYNO INTEGER".
    std::string ddl = "ALTER TABLE " + table + " ADD " + column + " " + type;
    return {Kind::Column, std::move(table), std::move(column), std::move(ddl)};
}

SchemaAddition SchemaAddition::newIndex(std::string name, std::string table, const std::string& columns) {
    std::string ddl = indexStatement(name, table, columns);
    return {Kind::Index, std::move(table), std::move(name), std::move(ddl)};
}

SchemaAddition SchemaAddition::newGenerator(std::string name) {
    std::string ddl = "CREATE GENERATOR " + name;
    // A generator belongs to no table, so table stays empty and shownName uses name.
    return {Kind::Generator, {}, std::move(name), std::move(ddl)};
}

std::string SchemaAddition::shownName() const {
    switch (kind) {
        case Kind::Table: return table;
        case Kind::Column: return table + "." + name;
        case Kind::Index:
        case Kind::Generator: return name;
    }
    // Reached only for a kind value outside the four enumerators.
    return name;
}

std::string indexStatement(const std::string& name, const std::string& table, const std::string& columns) {
    return "CREATE INDEX " + name + " ON " + table + " (" + columns + ")";
}

bool isPresent(Transaction& tr, const SchemaAddition& addition) {
    using Kind = SchemaAddition::Kind;
    // A table query has only :T, an index or generator query has only :N, and a column query has
    // both.
    const char* sql = nullptr;
    switch (addition.kind) {
        case Kind::Table: sql = "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:T"; break;
        case Kind::Column:
            sql = "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:T AND RDB$FIELD_NAME=:N";
            break;
        case Kind::Index: sql = "SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME=:N"; break;
        case Kind::Generator: sql = "SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME=:N"; break;
    }
    Statement st(tr, sql);
    // Binding by the statement's own parameter names means each kind gets only its parameters: :T
    // takes the table and every other name takes the object name.
    for (const std::string& parameter : st.parameterNames()) {
        st.bind(parameter, (parameter == "T" ? addition.table : addition.name).c_str());
    }
    // Any row means the object exists; the cursor is closed at once because only existence
    // matters.
    const bool found = st.next();
    st.close();
    return found;
}

std::vector<std::string> addMissing(Database& db, const std::vector<SchemaAddition>& additions,
                                    const std::function<void(const std::string&)>& added) {
    std::vector<std::string> names;
    for (const SchemaAddition& addition : additions) {
        Transaction tr(db);
        // A present object is skipped, and its transaction is left without a commit.
        if (isPresent(tr, addition)) continue;
        try {
            executeImmediate(tr, addition.ddl);
            tr.commit();
        } catch (const DbError& e) {
            // The engine's message and codes are kept, and the object's shown name leads the new
            // message. Objects committed before this one stay.
            throw DbError(addition.shownName() + " eklenemedi", e.message(), e.code(), e.sqlCode(), e.codes());
        }
        names.push_back(addition.shownName());
        // The callback is called only after the commit, once per added object.
        if (added) added(names.back());
    }
    return names;
}

}  // namespace mrx::data
