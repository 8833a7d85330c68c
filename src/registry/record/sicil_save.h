#pragma once
// Saving a registry record whole: SICIL, KIMLIK and ADRES in one
// transaction, so that a failure leaves none of them and the record in
// memory keeps its edits for another try; and adding an occupation.
//
// A value that must stay unique between desks (an identity number, an
// occupation name) is checked inside the writing transaction after it has
// locked that value's row in KILIT: a second desk saving the same value
// waits for the first and then sees its row.

#include <QString>

#include <functional>

#include "registry/record/sicil_record.h"

namespace mrx::data {
class Database;
}

namespace mrx::session {
class Session;
struct AuditEntry;
}

namespace mrx::registry {

inline constexpr const char* kNameEmpty = "DİKKAT! Adı Alanı Boş Olamaz..";
inline constexpr const char* kSurnameEmpty = "DİKKAT! Soyadı Alanı Boş Olamaz..";
inline constexpr const char* kIdentityEmpty = "DİKKAT! TC Kimlik No Boş Olamaz..";
inline constexpr const char* kRegistryNoTaken = "DİKKAT! Sicil Numarası Kayıtlıdır..";
inline constexpr const char* kIdentityTaken = "DİKKAT! TC. Kimlik Numarası Kayıtlıdır..";
inline constexpr const char* kForeignLetters = "DİKKAT! Türkçe Karakter Setinde Olmayan Karakter Kaydedilemez..";
inline constexpr const char* kOccupationEmpty = "Dikkat! Meslek Adını Giriniz..";
inline constexpr const char* kOccupationTaken = "Dikkat! Bu Meslek Adı Kayıtlıdır..";

// A refusal: the message and the column whose edit takes the focus; an
// empty message when the save went through.
struct SaveVerdict {
    QString message;
    QString focus;
    QString afterwards;  // trouble after the commit (the audit row), said after it
    [[nodiscard]] bool saved() const { return message.isEmpty(); }
};

struct SaveRules {
    QString TCKONT = QStringLiteral("E");  // "H": the identity number is neither required nor unique
    // Runs after every write, just before the commit (tests hold a save open there).
    std::function<void()> beforeCommit;
};

// Checks and writes the record. A registry number drawn from GEN_TEKSICNO
// stays in the record when the save is refused later. Database failures
// other than a refusal are thrown (data::DbError) with nothing written.
[[nodiscard]] SaveVerdict saveRecord(data::Database& db, SicilRecord& record, const SaveRules& rules);

// The audit row of a saved record; `occupation` is the occupation's name.
[[nodiscard]] session::AuditEntry recordAudit(const SicilRecord& record, bool wasNew, const QString& occupation);

// The save with the session's TCKONT, followed by its audit row; a row that
// could not be written is said in `afterwards` of a saved verdict.
[[nodiscard]] SaveVerdict saveRecord(session::Session& session, SicilRecord& record, const QString& occupation);

struct OccupationVerdict {
    QString message;  // empty when added
    int MESKOD = 0;
};

// Adds occupation `name` (cut to 20 characters) under a code drawn from
// GEN_MESKOD and commits it; refuses an empty or an existing name.
[[nodiscard]] OccupationVerdict addOccupation(data::Database& db, const QString& name);

}  // namespace mrx::registry
