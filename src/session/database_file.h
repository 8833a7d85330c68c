#pragma once
// Where the database of a work year lives: "MRX" + year + ".GDB" in the
// configured folder, on a server when one is given.

#include <QString>

#include <optional>

namespace mrx::session {

inline constexpr const char* kFolderMissing = "DİKKAT! Veritabanı Yolu Bulunamadı..!";
inline constexpr const char* kFileMissing = "DİKKAT! Veritabanı Dosyası Bulunamadı..!";

[[nodiscard]] QString databaseFileName(const QString& year);
// server + ":" + folder + separator + file with a server, else folder +
// separator + file; the separator is the platform's.
[[nodiscard]] QString connectionString(const QString& server, const QString& folder,
                                       const QString& fileName);

// A database file chosen in the browse dialog: its folder (without the
// trailing separator) and the work year, the four characters before the
// first full stop of the file name.
struct ChosenFile {
    QString folder;
    QString year;
};
[[nodiscard]] ChosenFile splitChosenFile(const QString& path);

// Why a local database cannot be used: the folder is missing (this wins) or
// the file is. Nothing is checked when a server is given.
[[nodiscard]] std::optional<QString> localFileRefusal(const QString& server, const QString& folder,
                                                      const QString& fullPath);

}  // namespace mrx::session
