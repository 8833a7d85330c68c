#pragma once
// "MAKBUZ LİSTESİ": the desk collections of a receipt-number range in the
// working year, one row per voucher and subscriber, with their total; and
// the first and last receipt numbers of a day.

#include <QDate>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch/selection.h"

namespace mrx::reports::lists {

// What the list is read with: the two numbers typed (a last number of 0,
// an empty field, leaves the range open), the working year (the list starts
// at its 1 January), APTUR ("0" every revenue type) and the desk, which
// narrows only with VEZNEMOD "E".
struct ReceiptListRequest {
    int first = 0;
    int last = 0;
    int year = 0;
    QString APTUR = QStringLiteral("0");
    bool deskMode = false;
    int VEZNO = 0;
};

struct ReceiptList {
    // By receipt number: the rows of the dispatch list without document
    // number and revenue type (a voucher's types summed).
    std::vector<dispatch::DispatchRow> rows;
    Money STTOPTHS;                // over the same rows
};

// The request as a selection of the collection lists: a receipt range of
// the working year.
[[nodiscard]] dispatch::Selection receiptSelection(const ReceiptListRequest& request);

[[nodiscard]] ReceiptList readReceiptList(data::Transaction& tr, const ReceiptListRequest& request);

// "İlk Makbuz No" and "Son Makbuz No" of `day` (0 and 0 when none).
struct DayReceipts {
    int first = 0;
    int last = 0;
};
[[nodiscard]] DayReceipts receiptsOf(data::Transaction& tr, const QDate& day);

}  // namespace mrx::reports::lists
