#pragma once
// Opening the collection screen to change a recorded collection voucher:
// the voucher's fields, and its paid lines put back as picked rows
// (THSDOLDUR).

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include "common/money.h"
#include "data/database.h"

namespace mrx::desk {

struct VoucherFields {
    int THSFISNO = 0;
    QDate TARIH;
    int MUKNO = 0;
    QString ODTUR, DUZ, ACIK, SERI;
    int VEZNO = 0, USRNO = 0, MAKNO = 0, BELGENO = 0;
    Money TUTAR;
    // Item of the "Ödeme Türü" box: "N" 0, "K" 1, "B" 2, "M" 3, "T" 4, "P" 5, "D" 6, "W" 7.
    [[nodiscard]] int COTUR() const;
};

struct VoucherRead {
    std::optional<VoucherFields> fields;
    QString message;  // why the voucher cannot be changed
};

// The voucher THSFISNO of registry record TEKSICNO; a voucher that cannot be
// read, and one already transferred to accounting, are refused.
[[nodiscard]] VoucherRead readVoucherForChange(data::Transaction& tr, int thsfisno, int teksicno);

struct ChangeLoad {
    int rows = 0;
    QStringList errors;  // one message per part that stopped
};

// The voucher's plain lines one picked row each, its restructuring
// instalments one row per group (line number 0, account "00"), numbered
// after the rows already under the work number.
[[nodiscard]] ChangeLoad THSDOLDUR(data::Transaction& tr, int gecno, int teksicno, int thsfisno);

}  // namespace mrx::desk
