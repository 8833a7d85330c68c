#pragma once
// The database version check: the program runs only on the database
// version it was built for.

#include <QString>

#include <array>
#include <optional>

namespace mrx::session {

inline constexpr int kDatabaseVersion = 24001;
inline constexpr const char* kProgramVersion = "23.003";  // LVER
inline constexpr const char* kUpdateLevel = "Günc.5";      // LGUNC

inline constexpr const char* kProgramOldMessage =
    "DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız..";
inline constexpr const char* kDatabaseOldMessage =
    "DİKKAT! Veritabanı Versiyonu Eski Olduğundan Çalışamazsınız..";
// The database lacks this program's own additions (its level in TANIM.VEZSEV
// is below the program's): the operator runs "mrx-admin upgrade".
inline constexpr const char* kSchemaBehindMessage =
    "DİKKAT! Veritabanı bu sürüm için güncellenmemiş. Sistem yöneticisine başvurunuz..";

// The database's own work year (TANIM.CYIL, %1) is not the settings' (%2).
inline constexpr const char* kWorkYearDiffersMessage =
    "DİKKAT! Veritabanı Çalışma Yılı (%1) Seçilen Yıldan (%2) Farklı Olduğundan Çalışamazsınız..";

// The version text of the splash: "Ver:" + LVER + "." + LGUNC.
[[nodiscard]] QString splashVersionText();

// Splits a text at its full stops into at most four pieces; missing pieces
// are empty and the fourth takes the whole remainder ("24.001" gives "24"
// and "001", "7" gives "7").
[[nodiscard]] std::array<QString, 4> KODCOZ(const QString& text);

// The first two pieces of TANIM.VER joined and read as a number; empty when
// they do not make a number.
[[nodiscard]] std::optional<int> versionNumber(const QString& ver);

enum class VersionVerdict {
    Accepted,
    ProgramOld,   // the database is newer than the program
    DatabaseOld,  // older, or a version text that is not a number
};
[[nodiscard]] VersionVerdict judgeVersion(const QString& ver);

}  // namespace mrx::session
