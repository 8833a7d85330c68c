#pragma once
// The scrambled form in which the suite keeps users' passwords: each byte of
// the code-page-1254 text moved by its 1-based position plus an offset F of
// the installation, modulo 256. A stored password is never turned back into
// plain text by this program; a login scrambles what was typed and compares.

#include <QByteArray>
#include <QString>

#include <optional>

namespace mrx {

// Offset F for new installations; an installation keeps its own in the
// workstation settings (derived from one known user with mrx-admin).
inline constexpr int kDefaultPasswordOffset = 7;
// The stored form holds at most five characters.
inline constexpr int kPasswordLength = 5;

// mode "1" scrambles, mode "2" unscrambles; bytes in, bytes out.
[[nodiscard]] QByteArray SIFRELE(const QString& mode, const QByteArray& text, int offset);

// The stored form of a typed password.
[[nodiscard]] QByteArray scramblePassword(const QString& plain, int offset);

// The offset that turns `plain` into `stored`, when one offset does for every
// character; nothing otherwise (or when the lengths differ).
[[nodiscard]] std::optional<int> deriveOffset(const QString& plain, const QByteArray& stored);

}  // namespace mrx
