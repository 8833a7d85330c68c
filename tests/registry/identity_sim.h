#pragma once
// The simulated identity-query program set up as the real one sits: copied
// under the real program's file name into a folder of its own, which a
// test hands over as NVIYOL.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "registry/identity/identity_query.h"
#include "support/test_db.h"

namespace mrx::test {

// The demo's service login, which the simulated program accepts.
inline const QString kServiceUser = QStringLiteral("DEMOKPS");
inline const QString kServicePassword = QStringLiteral("Kps.2026");

// Persons the simulated program knows, and the numbers of its faults.
inline const QString kWithAddress = QStringLiteral("32000000100");     // born 5 March 1970
inline const QString kWithoutAddress = QStringLiteral("32000000200");  // born 21 November 1985
inline const QString kLongTexts = QStringLiteral("32000000300");       // born 17 August 1948
inline const QString kUnknown = QStringLiteral("32000000999");
inline QString faultNumber(int fault) { return QStringLiteral("3900000000%1").arg(fault); }

class SimulatedProgramFolder {
public:
    SimulatedProgramFolder() {
        const QString program = QDir(folder_.path()).filePath(registry::identity::kProgramFileName);
        copied_ = QFile::copy(QStringLiteral(MRX_NVI_SIM), program) &&
                  QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    }
    [[nodiscard]] bool ready() const { return folder_.isValid() && copied_; }
    [[nodiscard]] QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_{testTempRoot() + "/nvi-XXXXXX"};
    bool copied_ = false;
};

}  // namespace mrx::test
