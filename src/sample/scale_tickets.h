#pragma once
// The ticket office's share of a generated work year: payers of numbered
// ticket books (BLTMUK) tied to registry records, the books handed out to
// them over the year (BLTTHK, numbered per ticket type as they went out)
// and their payments at the desks, a few books at a time, each a ticket
// collection (TAHSIL, TUR "8") with one line per book (THKTHS naming the
// book in ILGNO, the book stamped with the voucher). The books of the last
// weeks are still open.
//
// The first payer is busy: a book handed out every day or two, paid every
// few days, and nothing paid in the last month, so that the ticket list of
// one payer and a recording of eight books can be measured on it.

#include <algorithm>
#include <cstdint>

#include "data/database.h"
#include "sample/demo_water.h"
#include "sample/scale_options.h"
#include "sample/scale_plan.h"

namespace mrx::sample::scale {

// Payers for a registry of `records`: one in 1,500, at least 5, at most 400.
[[nodiscard]] inline int ticketPayersFor(int records) { return std::clamp(records / 1500, 5, 400); }
// A year too small to spare lines and collections for a ticket office has none.
[[nodiscard]] inline bool hasTicketOffice(const ScaleOptions& o) { return o.lines >= 5000 && o.collections >= 1000; }

// Fills the plan's ticket payers (never the heavy record), books and paid
// groups; the registry must be drawn. Returns the ticket lines they take.
std::int64_t planTickets(Plan& plan, const ScaleOptions& options, demo::Dice& dice);

// The ticket office's rows and the ticket lines, in the caller's
// transaction: the types (with their revenue account), payers, books with
// the voucher that paid them, and one THKTHS line per paid book numbered on
// from `lastHarno`, of work year `year`. Returns the lines written.
std::int64_t writeTickets(data::Transaction& tr, const Plan& plan, int year, int lastHarno);

// The ticket office's own accrual number of the `index`-th book (from 0),
// apart from the numbers of the municipality's accrual vouchers.
[[nodiscard]] inline int ticketAccrualNumber(int index) { return 90000001 + index; }

}  // namespace mrx::sample::scale
