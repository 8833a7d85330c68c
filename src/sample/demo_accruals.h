#pragma once
// The vouchers of the demo's first record that show what editing an accrual
// allows and refuses: an open line with VAT to split, a line paid at the
// bank without a receipt number, a line in an instalment plan, a line made
// by a declaration, and a voucher already sent to accounting in an accrual
// dispatch.

#include <QDate>

#include "data/database.h"

namespace mrx::sample::demo {

inline constexpr int kAccrualRecord = 1;

// Written after the rest of the demo, in the caller's transaction; the
// numbers come from the generators.
void writeAccrualExamples(data::Transaction& tr, const QDate& today);

// The accrual office's work of the demo's last day, open for the accrual
// dispatch and its transfer: two water connection fees (one applied for over
// the internet, THKTUR "6") and a property tax raised after a declaration.
void writeDayAccruals(data::Transaction& tr, const QDate& today);

}  // namespace mrx::sample::demo
