#pragma once
// "PARSEL BORÇ DÖKÜMÜ": the open property-tax lines of a taxpayer number
// and/or of the parcels whose number starts with a text, by parcel, year
// and period, each with its owner, "V.G." when its due date has passed and
// the surcharge its principal bears from that date to now. One query reads
// the lines with their account, declaration and owner; the surcharges are
// computed in the program on rules read once.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"

namespace mrx::reports::debts {

struct ParcelFilter {
    int MUKNO = 0;   // " Sicil No": the taxpayer number; 0 for any
    QString PARSEL;  // " Parsel No": the start of the parcel number; empty for any
};

struct ParcelRow {
    QString TUR;
    int MUKNO = 0;
    QString YIL;
    int DONEM = 0;
    QDate VTAR;
    QString YHKOD;
    QString YHADI;
    Money TUTAR;
    Money KDV;
    QString EMTUR;
    QString PARSEL;
    QString BILGI;  // the owner: ADI SOYADI, or KURUM for a body
    QString VG;     // "V.G." when due before now
    Money GEC;      // on TUTAR from VTAR to now; none without a due date
    [[nodiscard]] QString YILDONEM() const { return YIL + '/' + QString::number(DONEM); }
    [[nodiscard]] Money BORC() const { return TUTAR + KDV; }
};

struct ParcelDebts {
    std::vector<ParcelRow> rows;  // by parcel, year and period
    Money STTHK;                  // TUTAR + KDV of the rows
    Money STGEC;                  // their surcharges
};

[[nodiscard]] ParcelDebts readParcelDebts(data::Transaction& tr, const ParcelFilter& filter,
                                          const SurchargeRules& rules, DateTime now);

// The owner of a taxpayer number as " Sicil No"'s Enter shows it; nothing
// for an unknown number.
[[nodiscard]] std::optional<QString> taxpayerName(data::Transaction& tr, int mukno);

// ADI SOYADI, or KURUM when both are empty.
[[nodiscard]] QString ownerName(const QString& adi, const QString& soyadi, const QString& kurum);

}  // namespace mrx::reports::debts
