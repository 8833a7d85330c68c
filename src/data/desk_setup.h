#pragma once
// What turns a new work year's database into one a desk can open: its first
// desk, and the users an operator adds (mrx-admin). The suite's other
// modules maintain desks and users afterwards.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include "data/database.h"

namespace mrx::data {

inline constexpr int kFirstDesk = 1;

// Desk 1 ("Merkez Vezne", series "A", counter 0) with user number 0 allowed
// at it, the user who works while login is off. Nothing when a desk exists.
void writeFirstDesk(Transaction& tr);

// One RIGHTS row of a named set: the right code and its letters G, K, D, S.
struct RightRow {
    const char* KOD;
    const char* G;
    const char* K;
    const char* D;
    const char* S;
};

// The named sets of rights a new user is given: "all" (every right of every
// screen) and "cashier" (collecting at the desk, its surcharge items and the
// own password). Empty for an unknown name.
[[nodiscard]] std::vector<RightRow> namedRights(const QString& name);
[[nodiscard]] QStringList rightSetNames();

struct NewUser {
    QString USR;       // login name, 1 to 10 characters
    QString ACIK;      // full name, 1 to 30 characters
    QString ACIK1;     // title, up to 30 characters
    int desk = kFirstDesk;
    QString rights;    // a name of rightSetNames()
    QString password;  // 1 to 5 characters
    int offset = 0;    // the installation's scrambling offset (SFRKAY)
};

// A user that cannot be added, with the text the operator is shown.
class UserRefused : public std::runtime_error {
public:
    explicit UserRefused(const char* message) : std::runtime_error(message) {}
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

struct AddedUser {
    int HNO = 0;
    bool loginSwitchedOn = false;  // TANIM.UDUR was not "1" before
};

// Adds the user under the next user number with the scrambled password,
// the named rights and a place at the desk, and switches login on (users
// log in). Throws UserRefused for bad input, a login name already taken or
// a desk that does not exist; the caller then rolls back.
AddedUser addUser(Transaction& tr, const NewUser& user);

}  // namespace mrx::data
