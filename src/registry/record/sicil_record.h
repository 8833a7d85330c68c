#pragma once
// A registry record being created or changed: the SICIL row with its
// identity (KIMLIK) and address (ADRES) rows, held in memory by column name
// until it is saved whole (sicil_save.h). Column names are unique over the
// three tables apart from the shared key TEKSICNO.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <span>

namespace mrx::data {
class Transaction;
}

namespace mrx::session {
struct Definitions;
}

namespace mrx::registry {

enum class ColumnKind { Text, Integer, Date };

struct RecordColumn {
    const char* name;
    ColumnKind kind;
    int width = 0;  // characters of a text column
};

struct RecordTable {
    const char* name;  // SICIL, KIMLIK, ADRES
    std::span<const RecordColumn> columns;  // TEKSICNO first
};

// The three tables in the order they are written.
[[nodiscard]] std::span<const RecordTable> recordTables();
// The column `name` of any of the three tables; nullptr for an unknown name.
[[nodiscard]] const RecordColumn* recordColumn(const QString& name);

class SicilRecord {
public:
    // A new record with the defaults of the definitions row: person ("G"),
    // male, religion "İ", nationality "TC", the municipality's province,
    // district and town in the identity block and both addresses.
    [[nodiscard]] static SicilRecord fresh(const session::Definitions& d);
    // The stored record `teksicno`; a missing KIMLIK or ADRES row reads as
    // empty and is inserted by the save. Throws when SICIL has no such row.
    [[nodiscard]] static SicilRecord load(data::Transaction& tr, int teksicno);

    [[nodiscard]] bool isNew() const { return openingNo_ == 0; }
    // The registry number the record had when it was opened (0: new).
    [[nodiscard]] int openingNo() const { return openingNo_; }
    [[nodiscard]] int teksicno() const { return value(QStringLiteral("TEKSICNO")).toInt(); }
    [[nodiscard]] bool hasRow(const char* table) const;

    // A column's value: QString, int or QDate; null when empty.
    [[nodiscard]] QVariant value(const QString& column) const { return values_.value(column); }
    [[nodiscard]] QString text(const QString& column) const { return values_.value(column).toString(); }
    // Sets a column; a text is cut to its column's width, an empty text or
    // an invalid date becomes null. False for a column the record lacks.
    bool set(const QString& column, const QVariant& value);
    // Whether a column holds another value than the one read or last saved
    // (every column of a new record).
    [[nodiscard]] bool changed(const QString& column) const;
    // The three rows exist in the database after a save, as they are now.
    void markStored();

private:
    QHash<QString, QVariant> values_;
    QHash<QString, QVariant> stored_;  // as read or last saved
    int openingNo_ = 0;
    bool hasKimlik_ = false;
    bool hasAdres_ = false;
};

}  // namespace mrx::registry
