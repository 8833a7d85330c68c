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

// An update of a row another recording may hold: waits for its lock, and
// runs again when that recording committed meanwhile.
std::int64_t updateLocked(data::Statement& st);

// The desk's counter advanced by one and returned, its row locked until the
// transaction ends, so that two recordings never draw the same number.
// Throws DbError when the desk has no row.
[[nodiscard]] int nextDeskReceiptNumber(data::Transaction& tr, int vezno);

// The desk's counter moved up to a receipt number given outside it (drawn
// from the generator, or typed), so that it never stays below a number the
// desk has on record.
void passDeskCounter(data::Transaction& tr, int vezno, int makno);

// How many collections of desk `vezno` in `year` carry receipt number `makno`.
[[nodiscard]] int receiptUsesInYear(data::Transaction& tr, int year, int makno, int vezno);

// The next document number of payment type letter `ODTUR` from the locked
// counter BELGESAY; its first number follows the highest one recorded.
[[nodiscard]] int nextDocumentNumber(data::Transaction& tr, const QString& ODTUR);

}  // namespace mrx::session
