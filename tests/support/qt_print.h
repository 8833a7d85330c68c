/*
 * Lets googletest show QString and QDate values in failure messages, as UTF-8 text and ISO dates
 * such as 2026-12-13.
 */
#pragma once
// Qt values in test failure messages.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
inline std::ostream& operator<<(std::ostream& os, const QDate& d) { return os << d.toString(Qt::ISODate).toStdString(); }
// googletest prefers PrintTo for values, so strings show quoted there.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
