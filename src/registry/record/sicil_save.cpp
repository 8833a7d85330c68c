#include "registry/record/sicil_save.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/names.h"
#include "common/win1254.h"
#include "data/database.h"
#include "data/generators.h"
#include "data/statement.h"
#include "session/audit_after_commit.h"
#include "session/audit_log.h"
#include "session/session.h"

namespace mrx::registry {

namespace {

// Rounds of a save that met another desk holding the same lock row: the
// next round sees what that desk committed.
constexpr int kLockRounds = 5;

struct LockLost {};

// Makes the lock row of `key` when it is missing, in a transaction of its
// own (another desk making it at the same moment is as good), then locks it
// in `tr` until that ends.
void lockValue(data::Database& db, data::Transaction& tr, const QString& key) {
    {
        data::Transaction own(db);
        data::Statement seen(own, "SELECT COUNT(*) SAY FROM KILIT WHERE ANAHTAR=:K");
        seen.bind("K", key).one();
        if (seen.integer("SAY") == 0) {
            data::Statement make(own, "INSERT INTO KILIT (ANAHTAR) VALUES (:K)");
            try {
                make.bind("K", key).execute();
                own.commit();
            } catch (const data::DbError& e) {
                if (!e.isDuplicateKey()) throw;
            }
        }
    }
    data::Statement lock(tr, "UPDATE KILIT SET ANAHTAR=ANAHTAR WHERE ANAHTAR=:K");
    try {
        lock.bind("K", key).execute();
    } catch (const data::DbError& e) {
        if (e.isUpdateConflict() || e.isLockConflict()) throw LockLost{};
        throw;
    }
}

// Runs `body` in a fresh transaction of `db` until it ends without losing a
// lock row to another desk; `body` commits.
template <typename Body>
auto inLockRounds(data::Database& db, Body&& body) {
    for (int round = 1;; ++round) {
        data::Transaction tr(db);
        try {
            return body(tr);
        } catch (const LockLost&) {
            tr.rollback();
            if (round == kLockRounds) {
                throw data::DbError("KILIT", "Kayıt başka bir vezne tarafından kilitli.");
            }
        }
    }
}

void bindColumn(data::Statement& st, const SicilRecord& r, const RecordColumn& c) {
    const QVariant v = r.value(QLatin1String(c.name));
    if (v.isNull()) {
        st.bind(c.name, data::Null{});
        return;
    }
    switch (c.kind) {
        case ColumnKind::Integer: st.bind(c.name, v.toInt()); break;
        case ColumnKind::Date: st.bind(c.name, v.toDate()); break;
        case ColumnKind::Text: st.bind(c.name, v.toString()); break;
    }
}

std::string insertSql(const RecordTable& t) {
    std::string columns, values;
    for (const RecordColumn& c : t.columns) {
        columns += (columns.empty() ? "" : ",") + std::string(c.name);
        values += (values.empty() ? ":" : ",:") + std::string(c.name);
    }
    return "INSERT INTO " + std::string(t.name) + " (" + columns + ") VALUES (" + values + ")";
}

// The columns an update of a stored row writes: the key, so that the row is
// found and counted, and those the record changed; a column left alone keeps
// what is stored, also a value another desk wrote meanwhile.
std::vector<RecordColumn> updatedColumns(const RecordTable& t, const SicilRecord& r) {
    std::vector<RecordColumn> columns;
    for (const RecordColumn& c : t.columns) {
        if (std::string_view(c.name) == "TEKSICNO" || r.changed(QLatin1String(c.name))) columns.push_back(c);
    }
    return columns;
}

std::string updateSql(const RecordTable& t, const std::vector<RecordColumn>& columns) {
    std::string set;
    for (const RecordColumn& c : columns) {
        set += (set.empty() ? "" : ",") + std::string(c.name) + "=:" + c.name;
    }
    return "UPDATE " + std::string(t.name) + " SET " + set + " WHERE TEKSICNO=:OLD_TEKSICNO";
}

// Writes one table's row: an update of the stored row with the columns
// changed, or an insert of all when the record is new or the row is
// missing. Returns the rows written.
std::int64_t writeRow(data::Transaction& tr, const RecordTable& t, const SicilRecord& r) {
    if (!r.isNew()) {
        const std::vector<RecordColumn> columns = updatedColumns(t, r);
        data::Statement update(tr, updateSql(t, columns));
        for (const RecordColumn& c : columns) bindColumn(update, r, c);
        update.bind("OLD_TEKSICNO", r.openingNo());
        const std::int64_t rows = update.execute();
        if (rows > 0 || std::string_view(t.name) == "SICIL") return rows;
    }
    data::Statement insert(tr, insertSql(t));
    for (const RecordColumn& c : t.columns) bindColumn(insert, r, c);
    return insert.execute();
}

QString emptyField(const SicilRecord& r, const SaveRules& rules) {
    if (r.text(QStringLiteral("ADI")).trimmed().isEmpty()) return QStringLiteral("ADI");
    if (r.text(QStringLiteral("SOYADI")).trimmed().isEmpty()) return QStringLiteral("SOYADI");
    if (rules.TCKONT != QLatin1String("H") && r.text(QStringLiteral("TCKNO")).trimmed().isEmpty()) {
        return QStringLiteral("TCKNO");
    }
    return {};
}

// The first text column holding a letter code page 1254 lacks.
QString foreignText(const SicilRecord& r) {
    for (const RecordTable& t : recordTables()) {
        for (const RecordColumn& c : t.columns) {
            if (c.kind == ColumnKind::Text && !inWin1254(r.text(QLatin1String(c.name)))) return QLatin1String(c.name);
        }
    }
    return {};
}

// The first name column holding a control character.
QString controlInName(const SicilRecord& r) {
    for (const char* name : {"ADI", "SOYADI", "KURUM", "BABA", "ANA", "OSOYAD"}) {
        if (hasControlCharacter(r.text(QLatin1String(name)))) return QLatin1String(name);
    }
    return {};
}

SaveVerdict writeRecord(data::Database& db, data::Transaction& tr, SicilRecord& r, const SaveRules& rules) {
    if (r.teksicno() <= 0) {
        r.set(QStringLiteral("TEKSICNO"), static_cast<int>(data::nextId(tr, data::Generator::TEKSICNO)));
    }
    const QString tckno = r.text(QStringLiteral("TCKNO"));
    const bool uniqueIdentity = rules.TCKONT != QLatin1String("H") && !tckno.trimmed().isEmpty();
    if (uniqueIdentity) lockValue(db, tr, QStringLiteral("TCKNO ") + tckno);
    const RecordTable& sicil = recordTables()[0];
    try {
        if (writeRow(tr, sicil, r) != 1) {
            throw data::DbError("UPDATE SICIL", "Sicil kaydı bulunamadı: " + std::to_string(r.openingNo()));
        }
    } catch (const data::DbError& e) {
        if (!e.isDuplicateKey()) throw;
        return {QString::fromUtf8(kRegistryNoTaken), QStringLiteral("TEKSICNO"), {}};
    }
    if (uniqueIdentity) {
        data::Statement count(tr, "SELECT COUNT(TCKNO) SAY FROM SICIL WHERE TEKSICNO<>:TS AND TCKNO=:TSN");
        count.bind("TS", r.teksicno()).bind("TSN", tckno).one();
        if (count.integer("SAY") > 0) return {QString::fromUtf8(kIdentityTaken), QStringLiteral("TCKNO"), {}};
    }
    for (const RecordTable& t : recordTables().subspan(1)) (void)writeRow(tr, t, r);
    if (rules.beforeCommit) rules.beforeCommit();
    tr.commit();
    r.markStored();
    return {};
}

}  // namespace

SaveVerdict saveRecord(data::Database& db, SicilRecord& record, const SaveRules& rules) {
    if (const QString empty = emptyField(record, rules); !empty.isEmpty()) {
        const char* message = empty == QLatin1String("ADI") ? kNameEmpty
                              : empty == QLatin1String("SOYADI") ? kSurnameEmpty
                                                                  : kIdentityEmpty;
        return {QString::fromUtf8(message), empty, {}};
    }
    // A C1 control is also outside the code page: the closer word first.
    if (const QString name = controlInName(record); !name.isEmpty()) {
        return {QString::fromUtf8(kControlInName), name, {}};
    }
    if (const QString foreign = foreignText(record); !foreign.isEmpty()) {
        return {QString::fromUtf8(kForeignLetters), foreign, {}};
    }
    return inLockRounds(db, [&](data::Transaction& tr) { return writeRecord(db, tr, record, rules); });
}

session::AuditEntry recordAudit(const SicilRecord& r, bool wasNew, const QString& occupation) {
    session::AuditEntry e;
    e.IZLBOLUM = QStringLiteral("SICIL KAY");
    e.IZLTUR = wasNew ? QStringLiteral("Y") : QStringLiteral("D");
    e.IZLKAYNO1 = r.teksicno();
    e.IZLKAYNO2 = 0;
    e.IZLACIK = (QStringLiteral("Ad:") + r.text(QStringLiteral("ADI")) + QLatin1Char(' ') +
                 r.text(QStringLiteral("SOYADI")) + QStringLiteral("Türü:") + r.text(QStringLiteral("TUR")) +
                 QStringLiteral(" Mes:") + occupation)
                    .left(150);
    return e;
}

SaveVerdict saveRecord(session::Session& session, SicilRecord& record, const QString& occupation) {
    const bool wasNew = record.isNew();
    SaveRules rules;
    rules.TCKONT = session.settings.TCKONT;
    SaveVerdict verdict = saveRecord(session.IBDATABASE(), record, rules);
    if (verdict.saved()) verdict.afterwards = session::auditAfterCommit(session, recordAudit(record, wasNew, occupation));
    return verdict;
}

OccupationVerdict addOccupation(data::Database& db, const QString& typed) {
    const QString name = typed.left(20);
    if (name.trimmed().isEmpty()) return {QString::fromUtf8(kOccupationEmpty)};
    if (hasControlCharacter(name)) return {QString::fromUtf8(kControlInName)};
    if (!inWin1254(name)) return {QString::fromUtf8(kForeignLetters)};
    return inLockRounds(db, [&](data::Transaction& tr) -> OccupationVerdict {
        lockValue(db, tr, QStringLiteral("MESLEK ") + name);
        data::Statement count(tr, "SELECT COUNT(*) SAY FROM MESLEK WHERE MESLEK=:ME");
        count.bind("ME", name).one();
        if (count.integer("SAY") > 0) return {QString::fromUtf8(kOccupationTaken)};
        const int meskod = static_cast<int>(data::nextId(tr, data::Generator::MESKOD));
        data::Statement insert(tr, "INSERT INTO MESLEK (MESKOD,MESLEK) VALUES (:MK,:ME)");
        insert.bind("MK", meskod).bind("ME", name).execute();
        tr.commit();
        return {QString(), meskod};
    });
}

}  // namespace mrx::registry
