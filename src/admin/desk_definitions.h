#pragma once
// The cashier desks (VEZNE) and the users allowed at each (VEZUSR).

#include <QString>

#include <optional>
#include <vector>

#include "data/database.h"

namespace mrx::session {
class Session;
}

namespace mrx::admin {

// VEZNE.VEZNO is a SMALLINT; VEZNE.VEZNE and VEZNE.SERI hold 25 and 4
// characters.
inline constexpr int kDeskNumberMax = 32767;
inline constexpr int kDeskNameLength = 25;
inline constexpr int kSeriesLength = 4;

struct DeskRow {
    int VEZNO = 0;
    QString VEZNE;
    QString SERI;
    int MAKNO = 0;
};

struct UserChoice {
    int HNO = 0;
    QString ACIK;
};

// A desk number typed into the grid: digits only, 1 to kDeskNumberMax;
// nothing otherwise.
[[nodiscard]] std::optional<int> parseDeskNumber(const QString& text);
// A desk's last receipt number typed into the grid: as the general
// definitions read it, an empty cell being 0.
[[nodiscard]] std::optional<int> parseDeskCounter(const QString& text);
// Whether the desk's texts fit their columns.
[[nodiscard]] bool deskTextsFit(const DeskRow& desk);

[[nodiscard]] std::vector<DeskRow> readDesks(data::Transaction& tr);
// The users allowed at a desk (USRNO, with USERS.ACIK when the user exists).
[[nodiscard]] std::vector<UserChoice> readDeskUsers(data::Transaction& tr, int vezno);
// Every user, for the drop-down of the users' grid.
[[nodiscard]] std::vector<UserChoice> readAllUsers(data::Transaction& tr);

// The name under which the users' grid shows user number 0, the one who
// works while login is off.
inline constexpr const char* kLoginOffUser = "Giriş Kapalı Kullanıcı (0)";
// The users a desk may be given: every user, and with login off first user
// number 0 (unless USERS has a row of that number), without whom no desk
// can be worked at then.
[[nodiscard]] std::vector<UserChoice> deskUserChoices(data::Transaction& tr, bool loginOn);

// False when another desk has the number already (the row is not written).
[[nodiscard]] bool insertDesk(data::Transaction& tr, const DeskRow& desk);
void updateDesk(data::Transaction& tr, const DeskRow& desk);
// The desk's users go first.
void deleteDesk(data::Transaction& tr, int vezno);

void insertDeskUser(data::Transaction& tr, int vezno, int usrno);
void changeDeskUser(data::Transaction& tr, int vezno, int from, int to);
void deleteDeskUser(data::Transaction& tr, int vezno, int usrno);

// Reads the workstation's desk series and counter back into the session, so
// that a counter edited here is the one the next receipt continues from.
void reloadOwnDesk(session::Session& session);

}  // namespace mrx::admin
