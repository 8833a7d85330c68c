#pragma once
// The transfer of a batch of accruals into the accounting database
// ("TAHAKKUK AKTARMA İŞLEMLERİ"): the rows of the accrual summary as work
// lines, one voucher that debits each receivable account "120…" and credits
// its revenue account "600.…", the dispatch row of kind "1" and the marks
// on the accruals, written in one two-phase transaction over both
// databases: in both or in neither, and an accrual never booked twice.
//
//   WorkLines work = WorkLines::write(main, [&](data::Transaction&) {
//       return accrualWorkLines(summary); }, 0);               // on opening
//   AccrualTransferOutcome done = transferAccruals(main, accounting, request);
//   work.remove(main);                                      // on closing
//
// The collection transfer's refusals, choice lists, defaults and limbo
// recovery serve this transfer as they stand.

#include <QString>

#include <vector>

#include "accounting/transfer/collection_transfer.h"
#include "reports/dispatch/accrual_list.h"

namespace mrx::accounting {

inline constexpr const char* kAccrualsChanged =
    "DİKKAT! İcmal gösterildikten sonra seçimdeki tahakkuklar değişti. İcmali yeniden alınız..";
inline constexpr const char* kNoAccrualToBook = "DİKKAT! Seçimde muhasebeye aktarılacak tahakkuk yok..";

// The receivable accounts that get voucher lines, and the revenue side.
inline constexpr const char* kReceivablePrefix = "120";
inline constexpr const char* kRevenuePrefix = "600.";

// One work line per summary row, in the summary's order: TUR and YHKOD of
// the row, TUTAR its TOPTHK (KDV 0), GECSTR and MHKOD its accounting code
// (HESKOD.HKOD of its TUR and YHKOD, empty for a code without an account
// row), YHADI the account's name.
[[nodiscard]] std::vector<WorkLine> accrualWorkLines(const reports::dispatch::AccrualSummary& summary);

// The voucher of the work lines: a debit per line whose code begins "120",
// in their order, then a credit per such line on "600." and the code from
// its fifth character (at most 15); TAH the debits. Other lines book
// nothing: their revenue is booked when it is collected.
[[nodiscard]] Voucher accrualVoucher(const std::vector<WorkLine>& work);

// The description the screen proposes by the list's revenue type
// ("TAHAKKUK AKTARMA FİŞİ", "SU TAHAKKUK FİŞİ", ...).
[[nodiscard]] QString accrualDescription(const reports::dispatch::Selection& selection);

struct AccrualTransferRequest : TransferContext {
    reports::dispatch::AccrualSummary summary;  // as the summary screen showed it
    VoucherChoices choices;
};

struct AccrualTransferOutcome {
    int IRSNO = 0;
    int KAYNO = 0;   // voucher record number (final or preparatory)
    int YEVNO = 0;   // 0 for a preparatory voucher
    Money TAH;       // the "120" debits
    Money TUTAR;     // the dispatch's total: every summary row
    int marked = 0;  // accruals stamped
};

// F5: refuses (TransferRefused) a selection not limited to open accruals, an
// invalid voucher date, an open-ended range, a user without the right,
// TMDUR "H" read again; then in one distributed transaction stamps the
// selection's open accruals ("Internet" too), recomputes the summary from
// exactly the accruals stamped (refused when it differs from `summary`),
// refuses a batch with nothing stamped or no "120" account, writes the
// voucher (checked to balance) and the dispatch row and commits both sides.
// Other errors come out as data::DbError with nothing left anywhere; a
// commit cut after both sides were prepared is a TransferCut.
[[nodiscard]] AccrualTransferOutcome transferAccruals(data::Database& main, data::Database& accounting,
                                                      const AccrualTransferRequest& request);

}  // namespace mrx::accounting
