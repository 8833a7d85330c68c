#pragma once
// A desk without screens: logs a cashier in at a desk and takes payments
// through the same loading, picking and recording the collection screen
// uses. The load tests and the storm test run desks like this side by side.

#include <QString>

#include <functional>
#include <random>

#include "common/money.h"

namespace mrx::session {
class Session;
}

namespace mrx::desk {
class CollectionWork;
}

namespace mrx::tools {

struct DeskOutcome {
    enum Kind { Recorded, NothingOpen, Refused };
    Kind kind = NothingOpen;
    int TEKSICNO = 0;
    int THSFISNO = 0;
    int MAKNO = 0;
    int BELGENO = 0;
    Money paid;         // what the voucher holds
    Money asked;        // the amount to collect; 0 for everything picked
    QString message;    // why it was refused; after a cut connection, what the look-up found
    QString step;       // the recording's step code of a failure
};

class HeadlessDesk {
public:
    explicit HeadlessDesk(session::Session& session);

    // Logs `user` in at the workstation's desk: a database brought up to
    // this program's level, password, rights, desk checks and the desk's
    // series and counter. Empty when it went through, else why not.
    [[nodiscard]] QString login(const QString& user, const QString& password);

    // One collection of record `teksicno`: every open debt picked, and a
    // counter fee with it now and then (alone when nothing is open); with
    // `partial` only part of it paid (a share drawn from `dice`). `cotur` is
    // the payment type's item ("Nakit" 0, "Kredi Kartı" 1, "Banka" 2, ...).
    //
    // The outcome is the database's: a commit the connection broke off is
    // decided by looking the voucher up once connected again (waiting as
    // long as it takes); nothing after the commit turns a recorded payment
    // into a refused one.
    [[nodiscard]] DeskOutcome collect(int teksicno, bool partial, int cotur, std::mt19937& dice);

    // Connects again after a lost connection, trying every `intervalMs`
    // for as long as it takes; the logged-in cashier stays. Then the work
    // rows of this user's dead connections go.
    void reconnect(int intervalMs = 200);
    // Who hears the desk's state while it waits for the database.
    void setStateOutput(std::function<void(const QString&)> say) { say_ = std::move(say); }

private:
    [[nodiscard]] QString logIn(const QString& user, const QString& password);

    void finishWork(desk::CollectionWork& work) noexcept;

    session::Session& session_;
    std::function<void(const QString&)> say_;
};

}  // namespace mrx::tools
