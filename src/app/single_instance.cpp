#include "app/single_instance.h"

#include <QDir>

namespace mrx::app {

SingleInstance::SingleInstance(const QString& folder)
    : lock_(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath("MERLOX.EXE.lock")) {
    lock_.setStaleLockTime(0);  // only a dead owner's lock is stale, never an old one
}

bool SingleInstance::acquire() { return lock_.tryLock(0); }

}  // namespace mrx::app
