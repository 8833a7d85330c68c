#pragma once
// Database trouble in the program's own words. Firebird's error codes are
// sorted into the few kinds a cashier meets; each kind has one Turkish
// message, and Firebird's own text goes below it for the administrator.
// A session without a connection answers with an error of its own kind, so
// that every handler of database errors also handles a lost connection.

#include <QString>

#include "data/database.h"

namespace mrx::data {

enum class Trouble {
    Other,           // anything else: "Bilinmeyen Hata"
    NotConnected,    // the session has no connection (given up, not yet back)
    ConnectionLost,  // the connection broke during work
    Unreachable,     // the database or its server cannot be reached
    Conflict,        // a lock or update conflict with another desk
    TooLong,         // a value too long or too large for its field
    WrongLogin,      // the server refused the user name or password
    InLimbo,         // a record a transfer cut between its two phases holds
    DiskFull,        // the disk of the database file has no room left
};

inline constexpr const char* kInLimboMessage =
    "DİKKAT! Yarım kalmış bir muhasebe aktarımı var. Sistem yöneticisine başvurunuz..";

[[nodiscard]] Trouble troubleOf(const DbError& e);
// Not connected, lost or unreachable: the cure is a new connection.
[[nodiscard]] bool connectionGone(const DbError& e);

// The error of a session that has no connection.
[[nodiscard]] DbError notConnected();

// Firebird's own text of the error (what() when it carries none).
[[nodiscard]] QString ownText(const DbError& e);
// The cashier's words for the kind of trouble.
[[nodiscard]] QString troubleWords(Trouble kind);
// The cashier's words, a line break and Firebird's own text; `otherWords`
// stand for "Bilinmeyen Hata" where the caller has words of its own.
[[nodiscard]] QString troubleText(const DbError& e, const QString& otherWords = {});

inline constexpr const char* kConnectionLostMessage = "DİKKAT! Veritabanı bağlantısı kesildi. Yeniden bağlanılıyor..";

}  // namespace mrx::data
