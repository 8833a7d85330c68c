#pragma once
// The database files keep text in the Turkish Windows code page (1254).
// The program is Unicode inside; these two functions are the only place
// where text crosses between the two.

#include <QByteArray>
#include <QString>

namespace mrx {

// Bytes of code page 1254 to Unicode. Every byte has a character, so any
// byte string read from the database comes back unchanged by toWin1254.
[[nodiscard]] QString fromWin1254(const QByteArray& bytes);
[[nodiscard]] QString fromWin1254(const char* data, qsizetype size);

// Unicode to code page 1254; a character the code page lacks becomes '?'.
[[nodiscard]] QByteArray toWin1254(const QString& text);
// Whether the code page has every character of `text`, so that toWin1254
// changes none of them.
[[nodiscard]] bool inWin1254(const QString& text);

}  // namespace mrx
