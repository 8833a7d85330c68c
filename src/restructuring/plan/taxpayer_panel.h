#pragma once
// "MÜKELLEF  BİLGİLERİ" of the restructuring screens: the registry record's
// name, numbers and home address.

#include <QString>

#include "data/database.h"

namespace mrx::restructuring {

struct TaxpayerPanel {
    QString name;  // the institution for a body, else first name and surname
    QString TEKSICNO, BABA, TCKNO;
    QString EMAH, ECAD, EAPT, EKAPI, EDAIRE;
    // Quarter and street, as the voucher prints them.
    [[nodiscard]] QString address() const { return (EMAH + QStringLiteral(" ") + ECAD).trimmed(); }
};

// SICOKUYAZ: the panel of record `teksicno`; empty texts for a number
// without a record.
[[nodiscard]] TaxpayerPanel SICOKUYAZ(data::Transaction& tr, int teksicno);

}  // namespace mrx::restructuring
