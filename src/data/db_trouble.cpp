#include "data/db_trouble.h"

#include <ibase.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace mrx::data {

// Firebird's codes are read here only: the kinds of trouble below and the
// kinds of conflict the error type answers for.

namespace {

// The wrapper's own code for a session without a connection (Firebird's
// codes are all positive).
constexpr std::intptr_t kNotConnected = -1;

// The first kind whose code the status vector holds wins: a network error
// while connecting is "unreachable", the same error later a lost connection.
constexpr std::array<std::pair<std::intptr_t, Trouble>, 20> kKinds{{
    {kNotConnected, Trouble::NotConnected},
    {isc_login, Trouble::WrongLogin},
    {isc_net_connect_err, Trouble::Unreachable},
    {isc_net_lookup_err, Trouble::Unreachable},
    {isc_unavailable, Trouble::Unreachable},
    {isc_io_error, Trouble::Unreachable},
    {isc_net_read_err, Trouble::ConnectionLost},
    {isc_net_write_err, Trouble::ConnectionLost},
    {isc_conn_lost, Trouble::ConnectionLost},
    {isc_lost_db_connection, Trouble::ConnectionLost},
    {isc_att_shutdown, Trouble::ConnectionLost},
    {isc_shutdown, Trouble::ConnectionLost},
    {isc_bad_db_handle, Trouble::ConnectionLost},
    {isc_network_error, Trouble::ConnectionLost},
    {isc_lock_conflict, Trouble::Conflict},
    {isc_update_conflict, Trouble::Conflict},
    {isc_deadlock, Trouble::Conflict},
    {isc_rec_in_limbo, Trouble::InLimbo},
    {isc_string_truncation, Trouble::TooLong},
    {isc_numeric_out_of_range, Trouble::TooLong},
}};

}  // namespace

bool DbError::isLockConflict() const { return code() == isc_lock_conflict; }

bool DbError::isUpdateConflict() const { return code() == isc_deadlock || code() == isc_update_conflict; }

bool DbError::isDuplicateKey() const { return code() == isc_unique_key_violation || code() == isc_no_dup; }

namespace {

// The operating system's codes of a disk without room.
#ifdef _WIN32
constexpr std::array<std::intptr_t, 2> kDiskFullCodes{112, 39};  // ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL
#else
constexpr std::array<std::intptr_t, 1> kDiskFullCodes{ENOSPC};
#endif

bool diskFull(const DbError& e) {
    return std::any_of(e.osCodes().begin(), e.osCodes().end(), [](std::intptr_t code) {
        return std::find(kDiskFullCodes.begin(), kDiskFullCodes.end(), code) != kDiskFullCodes.end();
    });
}

}  // namespace

Trouble troubleOf(const DbError& e) {
    // Firebird says "I/O error" both for a file it cannot find and for one
    // it cannot write: the operating system's code tells a full disk.
    if (diskFull(e)) return Trouble::DiskFull;
    for (const auto& [code, kind] : kKinds) {
        if (e.has(code)) return kind;
    }
    return Trouble::Other;
}

bool connectionGone(const DbError& e) {
    const Trouble kind = troubleOf(e);
    return kind == Trouble::NotConnected || kind == Trouble::ConnectionLost || kind == Trouble::Unreachable;
}

DbError notConnected() { return DbError("", "Veri tabanı bağlantısı yok", kNotConnected); }

QString troubleWords(Trouble kind) {
    switch (kind) {
        case Trouble::NotConnected:
        case Trouble::ConnectionLost: return QString::fromUtf8(kConnectionLostMessage);
        case Trouble::Unreachable:
            return QStringLiteral("DİKKAT! Veritabanına Ulaşılamıyor. Sunucu ve Veritabanı Yolunu Kontrol Ediniz..");
        case Trouble::Conflict:
            return QStringLiteral("DİKKAT! Kayıt Başka Bir Veznede Değiştiriliyor. Lütfen Tekrar Deneyiniz..");
        case Trouble::TooLong: return QStringLiteral("DİKKAT! Girilen Değer Alanına Sığmıyor..");
        case Trouble::WrongLogin: return QStringLiteral("DİKKAT! Kullanıcı Adı veya Şifre Hatalı..");
        case Trouble::InLimbo: return QString::fromUtf8(kInLimboMessage);
        case Trouble::DiskFull: return QStringLiteral("DİKKAT! Disk dolu. İşlem yapılamadı..");
        case Trouble::Other: break;
    }
    return QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu");
}

QString ownText(const DbError& e) {
    return QString::fromStdString(e.message().empty() ? std::string(e.what()) : e.message());
}

QString troubleText(const DbError& e, const QString& otherWords) {
    const Trouble kind = troubleOf(e);
    const QString words = kind == Trouble::Other && !otherWords.isEmpty() ? otherWords : troubleWords(kind);
    return words + QLatin1Char('\n') + ownText(e);
}

}  // namespace mrx::data
