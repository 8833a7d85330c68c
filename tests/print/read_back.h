#pragma once
// Reads written files back for the tests: an entry of a zip file (a
// spreadsheet is one) and the text of a PDF written by Qt's PDF engine.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mrx::print::testing {

// The unpacked entry `name` of the zip file at `path`; empty when missing.
[[nodiscard]] QByteArray zipEntry(const QString& path, const QString& name);

// The text drawn on each page of a PDF, read through the fonts' character
// maps: the glyphs of every text-showing operator in page order.
[[nodiscard]] QStringList pdfPageTexts(const QByteArray& pdf);

}  // namespace mrx::print::testing
