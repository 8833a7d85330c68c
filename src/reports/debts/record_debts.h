#pragma once
// "SİCİL BORÇ LİSTESİ": the open lines (THSFISNO = 0) of the filter
// totalled per registry record, kept when the balance lies within the
// amount bounds ("Ana Borç Tutarı 1" and "2"), with the record's
// late-payment surcharge on request (instalment lines bear none here).

#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "reports/debts/row_surcharge.h"

namespace mrx::reports::debts {

// "Sıralama": "Sicil No", "Adı,Soyadı", "Soyadı,Adı".
enum class RecordDebtOrder { Registry = 0, Name = 1, Surname = 2 };

// The balance bounds: both 0, a positive balance; only the first above 0,
// at least the first; the second above 0, from the first to the second.
struct BalanceBounds {
    Money first;
    Money second;
};

extern const QString kUndefinedRecord;  // "--------TANIMSIZ SİCİL--------"

struct RecordDebtRow {
    int TEKSICNO = 0;
    QString ADI, SOYADI, BABA, TCKNO;
    Money BAKIYE;
    Money GEC;
    int lines = 0;
    // First name and surname; a record without both is "TANIMSIZ SİCİL".
    [[nodiscard]] QString BILGI() const;
    [[nodiscard]] Money TOPLAM() const { return BAKIYE + GEC; }
    [[nodiscard]] RowKey key() const { return {TEKSICNO, 0, {}, {}}; }
};

class RecordDebtList : public DebtQuery {
public:
    using DebtQuery::DebtQuery;

    [[nodiscard]] std::optional<std::vector<RecordDebtRow>> rows(const DebtFilter& filter, const BalanceBounds& bounds,
                                                                 RecordDebtOrder order, bool surcharge,
                                                                 const print::Progress& progress = {});
    // "Ana Borç Toplamı": the sum of the balances of the rows listed.
    [[nodiscard]] Money debtTotal(const DebtFilter& filter, const BalanceBounds& bounds);
};

}  // namespace mrx::reports::debts
