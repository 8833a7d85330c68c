/*
 * Holds a registry record as one hash of values by column name over SICIL, KIMLIK and ADRES, laid
 * out in constant column lists that loading, setting and saving share. load reads each table's row
 * by TEKSICNO and keeps a copy as the stored state. set fits every value to its column's kind and
 * width. changed compares values with that copy, and markStored replaces the copy after a save.
 * All three tables share one hash, so TEKSICNO, present in each, holds a single value.
 */
#include "registry/record/sicil_record.h"

#include <array>
#include <stdexcept>

#include "data/database.h"
#include "data/statement.h"
#include "session/definitions.h"

namespace mrx::registry {

namespace {

using K = ColumnKind;

// Only Text columns carry a width. Integer and Date columns keep width 0, which set never applies
// to them.
constexpr std::array kSicil{
    RecordColumn{"TEKSICNO", K::Integer}, RecordColumn{"TUR", K::Text, 1},     RecordColumn{"ADI", K::Text, 25},
    RecordColumn{"SOYADI", K::Text, 25},  RecordColumn{"MESKOD", K::Integer}, RecordColumn{"KURUM", K::Text, 50},
    RecordColumn{"TCKNO", K::Text, 11},   RecordColumn{"BABA", K::Text, 15},
};

constexpr std::array kKimlik{
    RecordColumn{"TEKSICNO", K::Integer}, RecordColumn{"ANA", K::Text, 15},   RecordColumn{"CINS", K::Text, 1},
    RecordColumn{"DYER", K::Text, 20},    RecordColumn{"DTAR", K::Date},      RecordColumn{"MHALI", K::Text, 1},
    RecordColumn{"DIN", K::Text, 1},      RecordColumn{"UY", K::Text, 2},     RecordColumn{"KAN", K::Text, 1},
    RecordColumn{"ILKOD", K::Text, 2},    RecordColumn{"ILCE", K::Integer},   RecordColumn{"MAH", K::Text, 20},
    RecordColumn{"CILT", K::Text, 5},     RecordColumn{"AILE", K::Text, 5},   RecordColumn{"SIRA", K::Text, 5},
    RecordColumn{"VYER", K::Text, 20},    RecordColumn{"VNKOD", K::Text, 1},  RecordColumn{"VERTAR", K::Date},
    RecordColumn{"OSOYAD", K::Text, 15},  RecordColumn{"EMAIL", K::Text, 50},
};

// Home ("E") and work ("I") address columns share their widths.
#define MRX_ADDRESS(p)                                                                                        \
    RecordColumn{p "MAH", K::Text, 25}, RecordColumn{p "CAD", K::Text, 25}, RecordColumn{p "APT", K::Text, 15}, \
        RecordColumn{p "KAPI", K::Text, 5}, RecordColumn{p "DAIRE", K::Text, 2}, RecordColumn{p "IL", K::Text, 2}, \
        RecordColumn{p "ILCE", K::Integer}, RecordColumn{p "BELDE", K::Text, 15}, RecordColumn{p "PKOD", K::Text, 6}

constexpr std::array kAdres{
    RecordColumn{"TEKSICNO", K::Integer}, RecordColumn{"TEL1", K::Text, 20}, RecordColumn{"TEL2", K::Text, 20},
    MRX_ADDRESS("E"), MRX_ADDRESS("I"),
};

#undef MRX_ADDRESS

// Load reads the tables in this order. SICIL comes first, so recordTables()[0] is SICIL.
const std::array kTables{
    RecordTable{"SICIL", kSicil},
    RecordTable{"KIMLIK", kKimlik},
    RecordTable{"ADRES", kAdres},
};

// A NULL column reads as a null QVariant whatever its kind, the same form set gives an empty
// value.
QVariant readColumn(const data::Statement& st, const RecordColumn& c) {
    const std::string_view name(c.name);
    if (st.isNull(name)) return {};
    switch (c.kind) {
        case ColumnKind::Integer: return st.integer(name);
        case ColumnKind::Date: return st.date(name);
        case ColumnKind::Text: break;
    }
    return st.text(name).trimmed();
}

}  // namespace

std::span<const RecordTable> recordTables() { return kTables; }

// Searches every column of the three tables in order, and the first match wins. TEKSICNO therefore
// resolves to SICIL's entry, which is Integer like the others.
const RecordColumn* recordColumn(const QString& name) {
    for (const RecordTable& t : kTables) {
        for (const RecordColumn& c : t.columns) {
            if (name == QLatin1String(c.name)) return &c;
        }
    }
    return nullptr;
}

// Every default goes through set, so it is cut and typed like an edit; a district value that is
// not a whole number leaves its column null. openingNo_ stays 0, so the record counts as new.
SicilRecord SicilRecord::fresh(const session::Definitions& d) {
    SicilRecord r;
    r.set(QStringLiteral("TUR"), QStringLiteral("G"));
    r.set(QStringLiteral("CINS"), QStringLiteral("E"));
    r.set(QStringLiteral("DIN"), QStringLiteral("İ"));
    r.set(QStringLiteral("UY"), QStringLiteral("TC"));
    for (const char* province : {"ILKOD", "EIL", "IIL"}) r.set(QLatin1String(province), d.ILKD);
    for (const char* district : {"ILCE", "EILCE", "IILCE"}) r.set(QLatin1String(district), d.ILCEKD);
    for (const char* town : {"EBELDE", "IBELDE"}) r.set(QLatin1String(town), d.BELDE);
    return r;
}

SicilRecord SicilRecord::load(data::Transaction& tr, int teksicno) {
    SicilRecord r;
    for (const RecordTable& t : kTables) {
        data::Statement st(tr, "SELECT * FROM " + std::string(t.name) + " WHERE TEKSICNO=:TSN");
        st.bind("TSN", teksicno);
        // A false atMostOne is taken as no row. Only a missing SICIL row is an error; a missing
        // KIMLIK or ADRES row leaves its columns absent.
        if (!st.atMostOne()) {
            if (std::string_view(t.name) == "SICIL") {
                throw std::runtime_error("Sicil kaydı bulunamadı: " + std::to_string(teksicno));
            }
            continue;
        }
        // Values go straight into the hash without set, so what was read is not cut again.
        for (const RecordColumn& c : t.columns) r.values_.insert(QLatin1String(c.name), readColumn(st, c));
        if (std::string_view(t.name) == "KIMLIK") r.hasKimlik_ = true;
        if (std::string_view(t.name) == "ADRES") r.hasAdres_ = true;
    }
    r.openingNo_ = teksicno;
    // This copy is what changed compares against, so a freshly loaded record reports no column as
    // changed.
    r.stored_ = r.values_;
    return r;
}

bool SicilRecord::hasRow(const char* table) const {
    const std::string_view t(table);
    if (t == "KIMLIK") return hasKimlik_;
    if (t == "ADRES") return hasAdres_;
    // SICIL, or any other name, counts as present exactly when the record was loaded or saved.
    return !isNew();
}

bool SicilRecord::set(const QString& column, const QVariant& value) {
    const RecordColumn* c = recordColumn(column);
    if (!c) return false;
    QVariant v = value;
    switch (c->kind) {
        case ColumnKind::Text: {
            // The text is cut first, then tested. "   " becomes null, and for a 2-wide column
            // "ABC" becomes "AB".
            const QString s = value.toString().left(c->width);
            v = s.trimmed().isEmpty() ? QVariant() : QVariant(s);
            break;
        }
        case ColumnKind::Integer: {
            bool ok = false;
            const int n = value.toInt(&ok);
            // "12a" and "" both become null, while "42" becomes 42.
            v = ok && !value.toString().trimmed().isEmpty() ? QVariant(n) : QVariant();
            break;
        }
        case ColumnKind::Date: {
            const QDate d = value.toDate();
            v = d.isValid() ? QVariant(d) : QVariant();
            break;
        }
    }
    // An unknown column returned false above and never enters the hash. A known column always gets
    // an entry, possibly null.
    values_.insert(column, v);
    return true;
}

bool SicilRecord::changed(const QString& column) const {
    // For a loaded record, a column set back to the value it was read with counts as unchanged
    // again.
    return isNew() || values_.value(column) != stored_.value(column);
}

void SicilRecord::markStored() {
    // The opening number follows TEKSICNO, so a later update looks the row up under its current
    // key. Both row flags turn true because a save writes all three rows.
    openingNo_ = teksicno();
    stored_ = values_;
    hasKimlik_ = true;
    hasAdres_ = true;
}

}  // namespace mrx::registry
