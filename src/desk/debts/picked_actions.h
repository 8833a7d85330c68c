#pragma once
// Surcharge and VAT actions on one picked row (GECTHS) or on all picked rows
// of a work number.

#include <QDate>
#include <QString>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"
#include "desk/debts/debt_pick.h"

namespace mrx::desk {

// A picked row by its key.
struct PickedKey {
    int USRNO = 0;  // the work number
    int KAYNO = 0;
    int HARNO = 0;
};

// "Gec.Bed.Hesapla": every picked row's surcharge on its amount and VAT,
// due at VTAR (or the voucher date), paid on `payDate`.
void computeSurcharges(data::Transaction& tr, int gecno, const SurchargeRules& rules, const QDate& payDate,
                       DateTime now);

// "Gecikme Bedeli": whether the surcharge dialog may open for the row. A
// restructuring instalment may only have its surcharge cleared.
[[nodiscard]] Verdict mayChangeSurcharge(data::Transaction& tr, const PickedKey& key);
// The value the dialog confirmed.
void setSurcharge(data::Transaction& tr, const PickedKey& key, Money gec);

// "Kdv Hesapla": the row's amount taken as VAT-inclusive at its account's
// rate; refused on a row that already has VAT.
[[nodiscard]] Verdict KdvHesapla(data::Transaction& tr, const PickedKey& key);

}  // namespace mrx::desk
