#pragma once
// Receipt numbers of a desk. In mode "V" every desk counts its own receipts
// in VEZNE.MAKNO; in mode "G" all desks share the generator GEN_MAKNO.

#include <QString>

#include <cstdint>

#include "data/database.h"

namespace mrx::session {

struct DeskCounter {
    QString MAKNODUR = "V";  // "V" desk counter, "G" generator
    int VEZNO = 0;
    std::int64_t MAKNO = 0;  // last number issued (mode "V"), or last drawn
};

// The number the main form shows as the last receipt.
[[nodiscard]] std::int64_t MAKNOGOSTER(data::Transaction& tr, const DeskCounter& counter);

// "UPDATE VEZNE SET MAKNO=:MK WHERE VEZNO=:VZ"
void storeDeskCounter(data::Transaction& tr, int vezno, std::int64_t makno);

// Resynchronises the desk's counter with the highest receipt number issued at
// the desk in the work year for cash, card and bank payments, stores it and
// commits (retaining). Returns the new counter (0 when there is none).
std::int64_t LMAKBUZDblClick(data::Transaction& tr, DeskCounter& counter, int workYear);

}  // namespace mrx::session
