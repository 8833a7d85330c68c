#pragma once
// The cashier desks (VEZNE) and the users allowed at each (VEZUSR).

#include <QString>

#include <vector>

#include "data/database.h"

namespace mrx::app {
class Session;
}

namespace mrx::admin {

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

[[nodiscard]] std::vector<DeskRow> readDesks(data::Transaction& tr);
// The users allowed at a desk (USRNO, with USERS.ACIK when the user exists).
[[nodiscard]] std::vector<UserChoice> readDeskUsers(data::Transaction& tr, int vezno);
// Every user, for the drop-down of the users' grid.
[[nodiscard]] std::vector<UserChoice> readAllUsers(data::Transaction& tr);

void insertDesk(data::Transaction& tr, const DeskRow& desk);
void updateDesk(data::Transaction& tr, const DeskRow& desk);
// The desk's users go first.
void deleteDesk(data::Transaction& tr, int vezno);

void insertDeskUser(data::Transaction& tr, int vezno, int usrno);
void changeDeskUser(data::Transaction& tr, int vezno, int from, int to);
void deleteDeskUser(data::Transaction& tr, int vezno, int usrno);

// Reads the workstation's desk series and counter back into the session, so
// that a counter edited here is the one the next receipt continues from.
void reloadOwnDesk(app::Session& session);

}  // namespace mrx::admin
