#pragma once
// A small file system of its own (tmpfs) mounted on a temporary folder, for
// tests of a disk that fills up: writes beyond its size fail with "No space
// left on device" as on a full disk. Mounting needs the right to mount
// (root in the test container); a test asks ready() and skips without it.
// Unmounted when the guard goes out of scope.

#include <QString>
#include <QTemporaryDir>

#include <cstddef>

namespace mrx::test {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool ready() const { return mounted_; }
    // Why it could not be mounted.
    [[nodiscard]] const QString& trouble() const { return trouble_; }
    [[nodiscard]] QString path() const { return dir_.path(); }
    // The disk grows (or shrinks) to `bytes`, its files kept.
    bool resize(std::size_t bytes);

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString trouble_;
};

}  // namespace mrx::test
