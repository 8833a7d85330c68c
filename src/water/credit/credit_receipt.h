#pragma once
// The receipt of a credit sale on the receipt stationery, in the defined
// layout (FORMTAN, TUR "1", CTUR "1", YZTUR "N"): one character-cell page,
// with two copies one above the other when the layout says so.

#include <QString>

#include <vector>

#include "common/char_page.h"
#include "data/database.h"
#include "print/page_font.h"
#include "water/credit/credit_sale.h"

namespace mrx::water::credit {

inline const QString kFormOnly =
    QStringLiteral("DİKKAT! Kredi Makbuzu Yalnız Tanımlı Makbuz Düzeniyle Yazdırılır..");

struct CreditReceiptInput {
    const CreditSaleInput& sale;
    const CreditSaleResult& result;
    QString ADSOY;
    QString ADRES;
    QString ETON;             // the volume field as shown ("(Yüklenen Miktar:" line)
    QString THS;              // issuer
};

struct CreditReceipt {
    std::vector<CharPage> sheets;  // empty when no layout row is defined
    print::PageFont font;
};

[[nodiscard]] CreditReceipt creditReceipt(data::Transaction& tr, const CreditReceiptInput& in);

}  // namespace mrx::water::credit
