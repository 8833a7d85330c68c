#pragma once
// The steps the collection and the accrual transfer take alike: the
// refusals made before anything is written, the accounting side's numbers,
// the voucher (lines first, then the header, checked to balance) and the
// dispatch row that closes the batch in the main database.

#include <QString>

#include "accounting/transfer/collection_transfer.h"
#include "common/money.h"
#include "data/database.h"
#include "data/distributed.h"
#include "reports/dispatch/selection.h"

namespace mrx::accounting::steps {

// Refuses (TransferRefused) a selection not limited to open rows, an invalid
// voucher date, a range without its end and a user without the right, in
// the order the cashier meets them; needs no database.
void checkRequest(const TransferContext& context, const QString& voucherDate);

// Stamps the rows `update` selects with the dispatch number `irsno` (its
// parameter IR); rows another desk holds are waited for and decided on as
// that desk left them. The number of rows stamped.
[[nodiscard]] int stampRows(data::Transaction& main, const reports::dispatch::SqlFragment& update, int irsno);

// Prepares both sides, then commits them; a commit cut after both were
// prepared is a TransferCut, left to the recovery.
void commitBoth(data::DistributedTransaction& transaction);

// The next value of a generator of the accounting database.
[[nodiscard]] int drawAccounting(data::Transaction& accounting, const char* generator);

struct VoucherNumbers {
    int KAYNO = 0;  // record number, final or preparatory series
    int YEVNO = 0;  // journal number, 0 for a preparatory voucher
};

// Which header columns a voucher carries beside the common ones.
enum class Signatories { FromUnit, None };

// Writes the voucher's lines, draws the journal number of a final voucher,
// writes the header (MTUR "T", FISTUR "M", the officer from the accounting
// TANIM, the unit's signatories when asked) and refuses a voucher whose
// lines do not balance as stored.
[[nodiscard]] VoucherNumbers writeVoucher(data::Transaction& accounting, const TransferContext& context,
                                          const VoucherChoices& choices, const Voucher& voucher,
                                          Signatories signatories);

// The dispatch row of kind `irtur` ("1" accruals, "2" collections): the
// selection it closes (AKPAR by report type), its total and its voucher
// (YEVKAYNO when final, HYEVKAYNO when preparatory).
void writeDispatch(data::Transaction& main, const TransferContext& context, const char* irtur, Money total,
                   int irsno, const VoucherNumbers& voucher);

}  // namespace mrx::accounting::steps
