#pragma once
// The account of one registry record, read only: the account summary (what
// was accrued, collected and is left per revenue type and year, with the
// lines of a chosen year) and the extract (the accrual vouchers and the
// collections as two lists). Collections are matched to their TAHSIL row by
// voucher, revenue type and subscriber: a voucher has a TAHSIL row for each.

#include <QDate>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::reports {

// The revenue type as the account screens name it: "Su Geliri", "Emlak
// Geliri", "Kira Geliri", "İlan Reklam", "Ç.T.Vergisi", "Genel Tahakkuk",
// "Sulama Suyu".
[[nodiscard]] QString accountTypeName(const QString& tur);

// A row of the summary: one revenue type and accrual year.
struct AccountRow {
    QString TUR;
    QString YIL;
    Money THKTUT;  // accrued: amount and VAT of the accrual lines
    Money THSTUT;  // collected: amount and VAT of the accrual lines paid
    Money LTHS;    // "Tahakkuksuz Tahsilat": collections without an accrual
    Money LGEC;    // "Gecikme Tahsilatı": surcharges collected
    [[nodiscard]] Money BAKIYE() const { return THKTUT - THSTUT; }
};

struct AccountTotals {
    Money STTHK, STTHS;
    [[nodiscard]] Money STBAK() const { return STTHK - STTHS; }
};

// A line of the chosen type and year; the collection's fields stay empty
// for a line not paid.
struct AccountDetail {
    int THKFISNO = 0;
    QDate THKTAR;
    int DONEM = 0;
    QString YHADI;
    Money THKTUT;  // amount and VAT
    int MAKNO = 0;
    QDate THSTAR;
    Money THSTUT;  // amount, VAT and surcharge
};

class AccountSummary {
public:
    AccountSummary(data::Transaction& tr, int teksicno) : tr_(tr), teksicno_(teksicno) {}

    // Reads the rows again, in year and revenue type order, from one grouped
    // read; a type and year with no accrual has no row.
    void load();
    [[nodiscard]] const std::vector<AccountRow>& rows() const { return rows_; }
    [[nodiscard]] AccountTotals totals() const;
    // The lines of the row's revenue type and year.
    [[nodiscard]] std::vector<AccountDetail> details(const AccountRow& row) const;

private:
    data::Transaction& tr_;
    int teksicno_;
    std::vector<AccountRow> rows_;
};

// The extract's accrual list: one row per voucher (and year and period).
struct ExtractAccrual {
    int THKFISNO = 0;
    QString TUR;
    QString YIL;
    int DONEM = 0;
    QDate TARIH;
    Money TUTAR;  // amount and VAT
};

// The extract's collection list: one row per receipt of a type, year and
// period.
struct ExtractCollection {
    QString TUR;
    QString YIL;
    int DONEM = 0;
    int MAKNO = 0;
    QDate TARIH;
    Money TUTAR;  // amount, VAT and surcharge
};

class AccountExtract {
public:
    AccountExtract(data::Transaction& tr, int teksicno) : tr_(tr), teksicno_(teksicno) {}

    // Reads both lists again: accruals by year (latest first), period and
    // date; collections by type, year, period and receipt.
    void load();
    [[nodiscard]] const std::vector<ExtractAccrual>& accruals() const { return accruals_; }
    [[nodiscard]] const std::vector<ExtractCollection>& collections() const { return collections_; }
    [[nodiscard]] Money STTHK() const;
    [[nodiscard]] Money STTHS() const;

private:
    data::Transaction& tr_;
    int teksicno_;
    std::vector<ExtractAccrual> accruals_;
    std::vector<ExtractCollection> collections_;
};

}  // namespace mrx::reports
