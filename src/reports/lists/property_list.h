#pragma once
// "EMLAK LİSTESİ": the property declarations (BEYAN) of a taxpayer for a
// declaration year, each with its quarter, street and usage class.

#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::reports::lists {

struct PropertyRow {
    int BHARNO = 0;
    int THKFISNO = 0;
    QString EMTUR;  // "1" building, "2" plot, "3" field
    int EMHARNO = 0;
    QString MAHALLE;
    QString CADDE;
    QString PAFADA;   // PAFTA/ADA
    QString PARSEL;
    QString CILTSAY;  // CILT/SAYFA
    double YUZOLC = 0;  // area in square metres
    Money THKTUT;
    Money VERMAT;
    QString HESTUR;
    QString APT;
    QString KAPI;
    QString DAIRE;
    QString KULSEK;
    QString ACIK;     // the declaration's own description
    Money ASGARI;
    int ACKOD = 0;
    Money BEYAN;
    int EMSIRNO = 0;
    QString KSACIK;   // the usage class's text (KULSEK.ACIK)

    [[nodiscard]] QString APTKDNO() const;
    [[nodiscard]] QString ACK() const;
};

// The building, door and flat: "APT No:KAPI/DAIRE", each part only when
// there is one ("Gül Apt. No:5/3", "Gül Apt. No:5", "Gül Apt./3").
[[nodiscard]] QString buildingDoorFlat(const QString& apt, const QString& kapi, const QString& daire);
// The usage text: the usage class's text for a building ("1"), for a field
// ("3") by ACKOD 1 "KIRAÇ", 2 "TABAN", 3 "SULAK"; nothing for a plot or an
// unknown code.
[[nodiscard]] QString usageText(const QString& emtur, const QString& usageClassText, int ackod);
// "Bina", "Arsa", "Arazi" for "1".."3".
[[nodiscard]] QString propertyKindText(const QString& emtur);

// The declarations of taxpayer `mukno` for `year` (its text, "2026"), by
// kind and property number. Quarter and street are the property office's
// (revenue type "2"); a street is found by its quarter and its code, so a
// street code that two quarters share still gives one row per declaration.
[[nodiscard]] std::vector<PropertyRow> readPropertyList(data::Transaction& tr, int mukno, const QString& year);

}  // namespace mrx::reports::lists
