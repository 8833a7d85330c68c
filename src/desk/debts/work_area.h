#pragma once
// The work rows of one opening of the collection screen: a work number drawn
// from GEN_GECNO, under which the offered debts (GECTHK) and the picked rows
// (GECTHS) are kept. Every read and delete is restricted to that number, so
// that desks working side by side never touch each other's rows.

#include "data/database.h"

namespace mrx::desk {

class WorkArea {
public:
    // Draws the work number (GECNO).
    explicit WorkArea(data::Transaction& tr);
    // Deletes the work rows, also when the screen leaves through an error.
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    [[nodiscard]] int GECNO() const { return gecno_; }
    [[nodiscard]] data::Transaction& transaction() const { return *tr_; }

    // "DELETE FROM GECTHK" / "DELETE FROM GECTHS" of this work number.
    void THKBOSALT();
    void THSBOSALT();
    // Both; the destructor then has nothing left to do.
    void close();

private:
    data::Transaction* tr_;
    int gecno_;
    bool open_ = true;
};

// A work number drawn from GEN_GECNO and recorded with the connection that
// drew it, so that removeStaleWork() finds the rows of a desk that died.
[[nodiscard]] int drawWorkNumber(data::Transaction& tr);
// The record of a work number whose rows are gone.
void releaseWorkNumber(data::Transaction& tr, int gecno);

// Deletes the work rows of work numbers whose connection has ended (a
// screen killed after its rows were committed) for the current database
// user, and the work rows whose work number has no owner row at all;
// returns the rows removed.
int removeStaleWork(data::Transaction& tr);

// The highest row number (KAYNO) offered or picked under a work number; 0
// when there is none yet.
[[nodiscard]] int lastKayno(data::Transaction& tr, int gecno);

}  // namespace mrx::desk
