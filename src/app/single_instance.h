#pragma once
// One running copy per user session: a lock file named after the program in
// the temporary folder. A lock left by a copy that died is taken over.

#include <QLockFile>
#include <QString>

namespace mrx::app {

inline constexpr const char* kAlreadyRunning =
    "Dikkat! VEZNE Proragramı zaten çalışıyor....\nBirden Fazla Çalıştıramazsınız.";

class SingleInstance {
public:
    // `folder` defaults to the temporary folder.
    explicit SingleInstance(const QString& folder = QString());
    // False when another copy holds the lock.
    [[nodiscard]] bool acquire();

private:
    QLockFile lock_;
};

}  // namespace mrx::app
