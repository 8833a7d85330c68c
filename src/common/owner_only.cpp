/*
 * Keeps files readable and writable by their owner alone and makes the folders created for them
 * owner-only; on Windows both public calls return true at once. createOwnerOnly builds the missing
 * folders through makeFolders, then creates the file with mode 0600. An existing file goes to
 * repairOwnerOnly instead, which resets the mode only when a group or other bit is set.
 */
#include "common/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mrx {

namespace {

constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = kOwnerFile | QFile::ExeOwner;
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther;

// Each missing folder of the path, from the outermost, made owner-only.
bool makeFolders(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir()) return true;
    if (info.exists()) return false;
    const QString parent = info.absolutePath();
    // A path whose parent is itself is a root that is no folder, so the walk stops here instead of
    // recursing forever.
    if (parent == info.absoluteFilePath() || !makeFolders(parent)) return false;
    return QDir().mkdir(info.absoluteFilePath(), kOwnerFolder) || QFileInfo(folder).isDir();
}

}  // namespace

bool repairOwnerOnly(const QString& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return true;
#else
    QFile f(file);
    if (!f.exists()) return true;
    if ((f.permissions() & kOthers) == QFile::Permissions()) return true;
    return f.setPermissions(kOwnerFile);
#endif
}

bool createOwnerOnly(const QString& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return true;
#else
    if (!makeFolders(QFileInfo(file).absolutePath())) return false;
    QFile f(file);
    if (f.exists()) return repairOwnerOnly(file);
    // Created with its mode, so that no one else can open it in between.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile) || repairOwnerOnly(file);
#endif
}

}  // namespace mrx
