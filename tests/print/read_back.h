#pragma once
// Reads written files back for the tests: an entry of a zip file (a
// spreadsheet is one) and the text of a PDF written by Qt's PDF engine.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace mrx::print::testing {

// The unpacked entry `name` of the zip file at `path`; empty when missing.
[[nodiscard]] QByteArray zipEntry(const QString& path, const QString& name);

// A cell of a written spreadsheet: its type ("s" a text, empty for a
// number), its number format and its value.
struct Cell {
    QString type;
    QString format;
    QString value;
};

// The first sheet's cells of the spreadsheet at `path` by reference ("A1").
[[nodiscard]] QHash<QString, Cell> readSheet(const QString& path);

// The text drawn on each page of a PDF, read through the fonts' character
// maps: the glyphs of every text-showing operator in page order.
[[nodiscard]] QStringList pdfPageTexts(const QByteArray& pdf);

}  // namespace mrx::print::testing
