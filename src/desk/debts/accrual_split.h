#pragma once
// The split of a partial payment: the picked row where the money runs out is
// paid in part, and what stays open moves to a new accrual line (and, for a
// whole voucher, to a new voucher).

#include <QDate>
#include <QString>

#include "common/money.h"
#include "data/database.h"

namespace mrx::desk {

// The paid parts (principal, VAT, surcharge; each to the kuruş, adding up
// to the amount paid) and the open remainder of one row: P + E and V + F
// give back the row's amount and VAT. The surcharge beyond the paid part is
// dropped.
struct SplitAmounts {
    Money P, V, S;
    Money E, F;
    // false: the line is stamped paid as it stands and nothing stays open.
    bool remainder = true;
};

// Splits a row of amount T, VAT K and surcharge G so that exactly L is paid.
// The shares are taken in proportion to the row's total; the principal
// takes the rounding remainder. A VAT credit (K < 0) takes no share and
// stays open whole. A row without principal takes its surcharge
// share from the whole row; a row with nothing to divide by is paid as it
// stands, without a remainder.
[[nodiscard]] SplitAmounts splitAmounts(Money T, Money K, Money G, Money L);

// The row of GECTHS that is split (its key and what it carries).
struct SplitRow {
    int USRNO = 0;  // the work number
    int THKFISNO = 0;
    int HARNO = 0;
    int MUKNO = 0;
    QString TUR;
    Money TUTAR, KDV, GEC;
};

// The collection the paid part is stamped with.
struct PaymentStamp {
    int THSFISNO = 0;
    int MAKNO = 0;
    int BELGENO = 0;
};

struct SplitResult {
    SplitAmounts amounts;
    int newHarno = 0;     // the open line; 0 when none was made
    int newThkfisno = 0;  // the voucher of the open line of a whole voucher
};

// TAHAKKUKBOL: the picked line of registry record `teksicno` becomes the
// paid part, stamped with the collection; the remainder goes to a new open
// line of the same voucher (line voucher) or of a new voucher (whole
// voucher, whose old total gives up what moved). The GECTHS row shows the
// paid part afterwards. Commits nothing.
SplitResult TAHAKKUKBOL(data::Transaction& tr, int teksicno, const SplitRow& row, const PaymentStamp& stamp,
                        Money L);

}  // namespace mrx::desk
