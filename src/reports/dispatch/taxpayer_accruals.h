#pragma once
// The accrual list per taxpayer ("TAHAKKUK LİSTESİ (Genel Mükellef)") and
// its summary per revenue account ("TAHAKKUK İCMALİ"): the accrual lines,
// paid or open, of a program type, a revenue account, an accrual period
// (month) and an accrual year, totalled per registry record and subscriber,
// or per account.

#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/selection.h"

namespace mrx::reports::dispatch {

struct TaxpayerFilter {
    QString programType = QStringLiteral("0");  // "0" every type, "1".."7"
    QString account{};  // YHKOD, empty for "TÜMÜ"
    int period = 0;   // month 1..12, 0 for "Tümü"
    int year = 0;     // accrual year, 0 for "TÜMÜ"
};

// The filter's conditions on the lines' alias, in the order program type,
// account, period, year.
[[nodiscard]] SqlFragment taxpayerConditions(const TaxpayerFilter& filter, const std::string& alias);

// "Sıralama": "Mükellef No", "Sicil No", "Adı,Soyadı", "Program Türü".
enum class TaxpayerOrder { Subscriber = 0, Registry = 1, Name = 2, ProgramType = 3 };

struct TaxpayerRow {
    QString PRGTUR;
    int TEKSICNO = 0;
    int MUKNO = 0;
    QString TCKNO;
    QString STUR;  // registry type
    QString ADI, SOYADI, BABA, KURUM;
    Money TOPTHK;  // TUTAR + KDV of the lines
    // First name and surname; a body, which has none, by its institution name.
    [[nodiscard]] QString BILGI() const;
};

// The registry records that have lines under the filter, with their totals.
[[nodiscard]] std::vector<TaxpayerRow> taxpayerRows(data::Transaction& tr, const TaxpayerFilter& filter,
                                                    TaxpayerOrder order);
// STTOPTHK
[[nodiscard]] Money taxpayerTotal(data::Transaction& tr, const TaxpayerFilter& filter);

struct AccountTotalRow {
    QString YHKOD;
    QString YHADI;  // empty for a code without its account row
    Money TOPTHK;   // the lines' TUTAR
    Money TOPKDV;
    [[nodiscard]] Money TOPLAM() const { return TOPTHK + TOPKDV; }
};

struct AccountTotals {
    std::vector<AccountTotalRow> rows;
    Money STTOPTUT;
    Money STTOPKDV;
    [[nodiscard]] Money STGTOP() const { return STTOPTUT + STTOPKDV; }
};

// The same lines per account code and name.
[[nodiscard]] AccountTotals accountTotals(data::Transaction& tr, const TaxpayerFilter& filter);

// A revenue account offered in "Gelir Türü": its code and name.
struct RevenueAccount {
    QString YHKOD;
    QString YHADI;
};
// The accounts of a program type; with every type, those of the types after
// property tax.
[[nodiscard]] std::vector<RevenueAccount> revenueAccounts(data::Transaction& tr, const QString& programType);
// The years of the accrual vouchers, ascending.
[[nodiscard]] std::vector<int> accrualYears(data::Transaction& tr);

// Program type texts of the list: "Su", "Emlak", "Kira Gelirleri", ...
[[nodiscard]] QString programTypeText(const QString& tur);

}  // namespace mrx::reports::dispatch
