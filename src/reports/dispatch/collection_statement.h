#pragma once
// The collection statements ("TAHSİLAT DÖKÜMÜ"): the collections of one
// registry record, and those of one water subscriber with the periods each
// voucher paid.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "desk/entry/entry_queries.h"

namespace mrx::reports::dispatch {

// A voucher of the registry record's statement: the entry screen's
// collection row and its revenue type.
struct RecordCollection : desk::CollectionRow {
    QString TUR;
};

struct RecordStatementFilter {
    QString revenueType;     // empty or "0": every type
    std::optional<int> year;  // none: "TÜMÜ"
};

// The desk collections of `teksicno`, latest voucher first.
[[nodiscard]] std::vector<RecordCollection> recordCollections(data::Transaction& tr, int teksicno,
                                                              const RecordStatementFilter& filter);

// A voucher of the water subscriber's statement (TUTAR: amount, VAT and
// surcharge of its water lines).
struct SubscriberCollection : desk::CollectionRow {
    int TEKSICNO = 0;
    int MUKNO = 0;
    int VEZNO = 0;
    QString VEZNE;
    QString THKACIK;  // the periods paid, "YIL/DONEM " each, in order
};

struct SubscriberStatementFilter {
    int teksicno = 0;
    int subscriber = 0;
    bool allRecords = false;      // "Tüm Siciller"
    bool allSubscribers = false;  // "Tüm Aboneler"
    std::optional<int> year;      // "Tahsil Yılı"; none: every year
};

// The water vouchers of the filter, latest date first; the periods of all
// of them come from one more read.
[[nodiscard]] std::vector<SubscriberCollection> subscriberCollections(data::Transaction& tr,
                                                                      const SubscriberStatementFilter& filter);

// STGTOP of either list.
template <typename Row>
[[nodiscard]] Money statementTotal(const std::vector<Row>& rows) {
    Money total;
    for (const Row& row : rows) total += row.TUTAR;
    return total;
}

}  // namespace mrx::reports::dispatch
