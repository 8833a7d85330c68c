#pragma once
// The identity query: the outside program that asks the population
// register, behind a small interface. The real one runs the program file in
// the folder NVIYOL with an argument list (never a shell line) in a fresh
// private folder and reads its answer file there; tests and the demo run a
// simulated program through the same road.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include "registry/identity/identity_answer.h"

namespace mrx::registry::identity {

inline const QString kProgramFileName = QStringLiteral("Mernis.Kps.Sample.Net.WCF.EXE");
inline constexpr int kDefaultTimeoutMs = 60'000;

inline const QString kNoServiceLogin = QStringLiteral("Dikkat! NVI Giriş yetkiniz Yoktur.");
inline const QString kNoIdentityNumber = QStringLiteral("Dikkat! TC Kimlik Numarası Girmelisiniz.");
inline const QString kBadIdentityNumber = QStringLiteral("Dikkat! TC Kimlik Numarası Hatalı");
inline const QString kNoBirthDate = QStringLiteral("Doğum Tarihini Girmelisiniz");

// One question to the register. The credentials are never logged nor shown.
struct IdentityRequest {
    QString user;      // TANIM.NUSR
    QString password;  // TANIM.NPAS
    QString TCKNO;     // trimmed
    QDate DTAR;
};

// What the checks before a query refuse, in their order, with the edit the
// message points at ("TCKNO", "DTAR"; empty for none).
struct RequestRefusal {
    QString message;
    QString field;
};

// The checks before a query: the service login, then an identity number of
// exactly 11 digits after trimming, then the date of birth. Nothing when
// the query may run.
[[nodiscard]] std::optional<RequestRefusal> refuseRequest(const QString& user, const QString& typedNumber,
                                                          const QDate& birthDate);

// The program's arguments: user, password, identity number, then day, month
// and year as plain numbers without leading zeros.
[[nodiscard]] QStringList programArguments(const IdentityRequest& request);

// The folder of the program: NVIYOL, or "C:\Windows" on Windows when it is
// empty; elsewhere an empty NVIYOL means there is no program.
[[nodiscard]] QString programFolder(const QString& NVIYOL);

class IdentityQuery {
public:
    virtual ~IdentityQuery() = default;
    // Asks and waits, keeping the application's events running; the answer
    // or the message saying why there is none.
    [[nodiscard]] virtual IdentityOutcome ask(const IdentityRequest& request) = 0;
};

// The program file in `folder`, run in a private folder made for this query
// and removed after it; killed when it outlives `timeoutMs` or when the
// application ends.
class ProcessIdentityQuery final : public IdentityQuery {
public:
    explicit ProcessIdentityQuery(QString folder, int timeoutMs = kDefaultTimeoutMs)
        : folder_(std::move(folder)), timeoutMs_(timeoutMs) {}
    [[nodiscard]] IdentityOutcome ask(const IdentityRequest& request) override;

private:
    QString folder_;
    int timeoutMs_;
};

}  // namespace mrx::registry::identity
