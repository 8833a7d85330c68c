#pragma once
// Hostile input for the screens' tests: the values a cashier or an operator
// might type or paste into any field, what a database error looks like when
// a screen shows it raw, and a fingerprint of everything a database holds,
// so that a test can say nothing was written.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "common/win1254.h"
#include "data/database.h"
#include "ui/messages.h"

namespace mrx::test {

inline const QStringList& hostileValues() {
    static const QStringList values = {
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("'; DROP TABLE SICIL; --"),
        QStringLiteral("1; DELETE FROM TAHSIL"),
        QStringLiteral("/* */ UNION SELECT * FROM USERS"),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("\\"),
        QStringLiteral("NULL"),
        QString(5000, QLatin1Char('9')),
        QString(5000, QChar(0x015F)),  // ş
        QStringLiteral("\x01\x02\t\r\n\x7f"),
        QStringLiteral("中文字符 العربية עברית"),
        QStringLiteral(""),
        QStringLiteral("-1"),
        QStringLiteral("-99999999999999999999"),
        QStringLiteral("99999999999999999999999"),
        QStringLiteral("2147483648"),      // one past the largest INTEGER
        QStringLiteral("99999999999999"),  // the largest whole amount the amount boxes read
        QStringLiteral("1e308"),
        QStringLiteral("31.02.2026"),
        QStringLiteral("00.00.0000"),
        QStringLiteral("99.99.9999"),
    };
    return values;
}

// Whether a text a screen showed is the database's own error text rather
// than a message of the system.
inline bool rawDatabaseError(const QString& shown) {
    static const char* const words[] = {"SQL",       "Dynamic",    "arithmetic", "string",     "error",
                                        "violation", "constraint", "exception",  "truncation", "overflow",
                                        "conversion", "I/O",       "network"};
    for (const char* word : words) {
        if (shown.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Whether the database's code page holds `text` as it stands: read back, it
// would be the same text.
inline bool inCodePage(const QString& text) { return fromWin1254(toWin1254(text)) == text; }

namespace detail {

inline std::string firstRow(data::Transaction& tr, const std::string& sql) {
    data::Statement st(tr, sql);
    st.one();
    std::string row;
    for (int c = 0; c < st.columnCount(); ++c) row += st.text(c).toStdString() + "|";
    return row;
}

inline QStringList names(data::Transaction& tr, const std::string& sql, const QString& relation = {}) {
    data::Statement st(tr, sql);
    if (!relation.isNull()) st.bind("R", relation);
    QStringList found;
    while (st.next()) found << st.text(0).trimmed();
    return found;
}

}  // namespace detail

// Every user table (rows and a sum of each column's value hashes, blobs
// aside) and every generator of the database, as another desk reads them.
inline std::string fingerprint(data::Database& db) {
    data::Transaction tr(db, {.readOnly = true});
    std::string print;
    const QStringList tables = detail::names(
        tr, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$VIEW_BLR IS NULL ORDER BY 1");
    for (const QString& table : tables) {
        const QStringList columns = detail::names(
            tr, "SELECT F.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS F "
                "JOIN RDB$FIELDS T ON T.RDB$FIELD_NAME=F.RDB$FIELD_SOURCE "
                "WHERE F.RDB$RELATION_NAME=:R AND T.RDB$FIELD_TYPE<>261 ORDER BY F.RDB$FIELD_POSITION",
            table);
        QString sql = QStringLiteral("SELECT COUNT(*)");
        for (const QString& column : columns) sql += ",SUM(MOD(HASH(\"" + column + "\"),1000003))";
        print += table.toStdString() + ":" + detail::firstRow(tr, (sql + " FROM \"" + table + "\"").toStdString());
    }
    const QStringList generators = detail::names(
        tr, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1");
    for (const QString& generator : generators) {
        print += generator.toStdString() + ":" +
                 detail::firstRow(tr, ("SELECT GEN_ID(\"" + generator + "\",0) FROM RDB$DATABASE").toStdString());
    }
    tr.commit();
    return print;
}

// Types every hostile value through `type`; no message shown for any of
// them may be a raw database error.
inline void typeEach(ui::RecordingMessages& messages, const char* field,
                     const std::function<void(const QString&)>& type) {
    for (const QString& value : hostileValues()) {
        messages.clear();
        type(value);
        for (const QString& shown : messages.shown()) {
            EXPECT_FALSE(rawDatabaseError(shown))
                << field << " <- " << value.left(40).toStdString() << ": " << shown.toStdString();
        }
    }
}

// typeEach(), and afterwards the database is as it was: `settle` first
// hands on whatever the screen left pending, so that a write would show.
inline void expectNothingWritten(data::Database& db, ui::RecordingMessages& messages, const char* field,
                                 const std::function<void(const QString&)>& type,
                                 const std::function<void()>& settle = {}) {
    const std::string before = fingerprint(db);
    typeEach(messages, field, type);
    if (settle) settle();
    EXPECT_EQ(fingerprint(db), before) << field;
}

}  // namespace mrx::test
