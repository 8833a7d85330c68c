/*
 * Builds and takes apart the locations of work-year database files: the file name from the year,
 * the connection string with or without a server, a chosen path split into folder and year, and
 * the checks of a local folder and file before they are used.
 */
#include "session/database_file.h"

#include <QDir>
#include <QFileInfo>

namespace mrx::session {

QString databaseFileName(const QString& year) { return "MRX" + year + ".GDB"; }

QString connectionString(const QString& server, const QString& folder, const QString& fileName) {
    const QString path = folder + QDir::separator() + fileName;
    return server.isEmpty() ? path : server + ":" + path;
}

ChosenFile splitChosenFile(const QString& path) {
    // Both separators count: a dialog answers with "/", an operator types "\".
    const qsizetype lastSeparator = std::max(path.lastIndexOf(QLatin1Char('/')),
                                             path.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = path.mid(lastSeparator + 1);
    const qsizetype stop = fileName.indexOf(QLatin1Char('.'));
    const QString stem = stop < 0 ? fileName : fileName.left(stop);
    ChosenFile chosen;
    // With no separator in the path, lastSeparator is -1, so the whole path is the file name and
    // the folder is empty.
    chosen.folder = QDir::toNativeSeparators(path.left(std::max<qsizetype>(lastSeparator, 0)));
    // A stem shorter than four characters gives the whole stem, so "X:/d/ABC.GDB" yields the year
    // "ABC".
    chosen.year = stem.right(4);
    return chosen;
}

std::optional<QString> localFileRefusal(const QString& server, const QString& folder,
                                        const QString& fullPath) {
    if (!server.isEmpty()) return std::nullopt;
    if (folder.isEmpty() || !QDir(folder).exists()) return QString::fromUtf8(kFolderMissing);
    if (!QFileInfo(fullPath).isFile()) return QString::fromUtf8(kFileMissing);
    return std::nullopt;
}

}  // namespace mrx::session
