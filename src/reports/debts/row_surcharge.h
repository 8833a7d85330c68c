#pragma once
// The late-payment surcharge of the rows of a debt list, read as one set:
// the open lines of the whole selection that are due by today are read once,
// in the order of the rows' key, and each overdue line's surcharge
// (GECIKMEBEDELI on TUTAR + KDV from its due date to now) is added to its
// row's. The statements sent do not grow with the rows.

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"
#include "print/report_progress.h"
#include "reports/debts/debt_filter.h"

namespace mrx::reports::debts {

// The columns that make a row of a list: some of registry number,
// subscriber, revenue type and account.
enum RowKeyPart : unsigned { KeyRecord = 1u << 0, KeySubscriber = 1u << 1, KeyType = 1u << 2, KeyAccount = 1u << 3 };

// A row's key; the parts a list does not group by stay empty.
struct RowKey {
    int TEKSICNO = 0;
    int MUKNO = 0;
    QString TUR;
    QString YHKOD;
    friend bool operator==(const RowKey& a, const RowKey& b) {
        return a.TEKSICNO == b.TEKSICNO && a.MUKNO == b.MUKNO && a.TUR == b.TUR && a.YHKOD == b.YHKOD;
    }
    friend bool operator<(const RowKey& a, const RowKey& b);
};

struct KeyedSurcharge {
    RowKey key;
    Money GEC;
};

// The surcharges of the rows that have overdue lines, by key.
class RowSurcharges {
public:
    explicit RowSurcharges(std::vector<KeyedSurcharge> rows) : rows_(std::move(rows)) {}
    // The row's surcharge; 0 for a row without overdue lines.
    [[nodiscard]] Money of(const RowKey& key) const;
    [[nodiscard]] const std::vector<KeyedSurcharge>& rows() const { return rows_; }

private:
    std::vector<KeyedSurcharge> rows_;  // ascending by key
};

// The lines a list reads: its own conditions after "WHERE" (`base`, such as
// "TH.THKFISNO>0 AND TH.THSFISNO=0") and the filter's, grouped by `key`
// (RowKeyPart flags).
struct LineSelection {
    std::string base;
    SqlFragment conditions;
    unsigned key = KeyRecord;
};

// The SQL of the lines' key columns ("TH.TEKSICNO,TH.MUKNO,..."), in key
// order.
[[nodiscard]] std::string keyColumns(unsigned key);

// Reads the lines of `lines` due by `now`'s day and sums their surcharges
// per row. `progress` is told the lines read of `expectedLines` (the
// selection's count, an upper bound); nothing when it stopped the read.
[[nodiscard]] std::optional<RowSurcharges> readRowSurcharges(data::Transaction& tr, const LineSelection& lines,
                                                             const SurchargeRules& rules, DateTime now,
                                                             const print::Progress& progress = {},
                                                             qint64 expectedLines = 0);

// What every debt list runs on: a transaction, the clock, and the surcharge
// rules (accounts and rates), read once when a list first needs them.
class DebtQuery {
public:
    DebtQuery(data::Transaction& tr, SurchargeSettings settings, DateTime now);

    [[nodiscard]] DateTime now() const { return now_; }

protected:
    // The row surcharges of `lines` (readRowSurcharges with this query's
    // rules and clock).
    [[nodiscard]] std::optional<RowSurcharges> surcharges(const LineSelection& lines, const print::Progress& progress,
                                                          qint64 expectedLines);
    // Each row's GEC from one read of `lines`; false when stopped.
    template <typename Row>
    [[nodiscard]] bool addSurcharges(std::vector<Row>& rows, const LineSelection& lines,
                                     const print::Progress& progress) {
        qint64 expected = 0;
        for (const Row& r : rows) expected += r.lines;
        const std::optional<RowSurcharges> found = surcharges(lines, progress, expected);
        if (!found) return false;
        for (Row& r : rows) r.GEC = found->of(r.key());
        return true;
    }
    data::Transaction& tr_;

private:
    SurchargeSettings settings_;
    DateTime now_;
    std::optional<SurchargeRules> rules_;
};

}  // namespace mrx::reports::debts
