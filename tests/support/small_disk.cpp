/*
 * Mounts a tmpfs of the given size on a fresh temporary folder, keeps the errno text when mounting
 * fails, remounts it at another size on request, and detaches it lazily on destruction.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/test_db.h"

namespace mrx::test {

namespace {

// tmpfs takes its size in bytes; mode 0700 leaves the mount's root to its owner alone.
std::string sizeOption(std::size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0700"; }

}  // namespace

SmallDisk::SmallDisk(std::size_t bytes) : dir_(testTempRoot() + "/disk-XXXXXX") {
    const QByteArray where = dir_.path().toLocal8Bit();
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", 0, sizeOption(bytes).c_str()) == 0;
    if (!mounted_) trouble_ = QStringLiteral("tmpfs not mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk() {
    // Lazily: a file a failed step left open does not keep the mount.
    if (mounted_) ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
}

bool SmallDisk::resize(std::size_t bytes) {
    // MS_REMOUNT resizes the existing mount and keeps its files; without a first mount nothing is
    // tried.
    return mounted_ && ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT,
                               sizeOption(bytes).c_str()) == 0;
}

}  // namespace mrx::test
