#pragma once
// "MÜKELLEF BORÇ LİSTESİ": the open accrual lines (THKFISNO > 0, THSFISNO =
// 0) of the filter totalled per registry record, subscriber, revenue type and
// revenue account, with the account's name and, on request, the row's
// late-payment surcharge; and "BORÇ İCMALİ": the same lines per revenue type
// and account with the number of subscribers. Totals are the sums of the
// rows a list shows.

#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "reports/debts/row_surcharge.h"

namespace mrx::reports::debts {

// "Sıralama": "Ortak Sicil", "Mükellef No", "Adı,Soyadı", "Program Türü".
enum class TaxpayerDebtOrder { Registry = 0, Subscriber = 1, Name = 2, ProgramType = 3 };

struct TaxpayerDebtRow {
    int TEKSICNO = 0;
    int MUKNO = 0;
    QString TUR1;  // revenue type of the lines
    QString YHKOD;
    QString YHADI;  // empty for a code without its account row
    QString STUR;   // registry type
    QString ADI, SOYADI, KURUM;
    Money BAKIYE;  // TUTAR + KDV of the lines
    Money GEC;     // with "Gecikme Hesapla"
    int lines = 0;
    [[nodiscard]] QString BILGI() const { return ADI + ' ' + SOYADI; }
    [[nodiscard]] Money TOPLAM() const { return BAKIYE + GEC; }
    [[nodiscard]] RowKey key() const { return {TEKSICNO, MUKNO, TUR1, YHKOD}; }
};

struct DebtSummaryRow {
    QString TUR;
    QString YHKOD;
    QString YHADI;
    Money TOPBORC;  // TUTAR of the lines
    Money TOPKDV;
    int MSAY = 0;  // subscribers
    Money GEC;
    int lines = 0;
    [[nodiscard]] Money BAKIYE() const { return TOPBORC + TOPKDV; }
    [[nodiscard]] Money TOPLAM() const { return BAKIYE() + GEC; }
    [[nodiscard]] RowKey key() const { return {0, 0, TUR, YHKOD}; }
};

// STTOPTUT, STTOPKDV and STGTOP of the summary.
struct DebtSummaryTotals {
    Money STTOPTUT;
    Money STTOPKDV;
    [[nodiscard]] Money STGTOP() const { return STTOPTUT + STTOPKDV; }
};

// The sum of the rows' surcharges (STGEC).
template <typename Rows>
[[nodiscard]] Money surchargeTotal(const Rows& rows) {
    Money sum;
    for (const auto& r : rows) sum += r.GEC;
    return sum;
}

class TaxpayerDebtList : public DebtQuery {
public:
    using DebtQuery::DebtQuery;

    // The rows in the chosen order, each with its surcharge when `surcharge`;
    // nothing when `progress` stopped the run.
    [[nodiscard]] std::optional<std::vector<TaxpayerDebtRow>> rows(const DebtFilter& filter, TaxpayerDebtOrder order,
                                                                   bool surcharge,
                                                                   const print::Progress& progress = {});
    // STBORC: the sum of the rows' BAKIYE.
    [[nodiscard]] Money debtTotal(const DebtFilter& filter);
};

class DebtSummaryList : public DebtQuery {
public:
    using DebtQuery::DebtQuery;

    // By revenue type and account.
    [[nodiscard]] std::optional<std::vector<DebtSummaryRow>> rows(const DebtFilter& filter, bool surcharge,
                                                                  const print::Progress& progress = {});
    [[nodiscard]] DebtSummaryTotals totals(const DebtFilter& filter);
};

// The lines of both lists: open accrual lines under the filter.
[[nodiscard]] LineSelection openAccrualLines(const DebtFilter& filter, unsigned key);

}  // namespace mrx::reports::debts
