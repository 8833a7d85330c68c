#pragma once
// The period summary ("BORÇ DÖNEM İCMALİ"): the open debts of every registry
// record per revenue type and year, with their grand total.

#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::reports::dispatch {

struct PeriodRow {
    int TEKSICNO = 0;
    QString ADI, SOYADI, KURUM;
    QString STUR;  // registry type
    QString TUR;   // revenue type
    QString YIL;
    Money BORC;  // amount and VAT of the open lines
    // A person's name, else the institution name.
    [[nodiscard]] QString BILGI() const;
};

struct PeriodSummary {
    std::vector<PeriodRow> rows;  // by record, revenue type and year
    Money STTOPTUT;
};

[[nodiscard]] PeriodSummary readPeriodSummary(data::Transaction& tr);

// "Su", "Emlak", "Kira", "Reklam", "Çtv", "Gtt" ("" for another code).
[[nodiscard]] QString periodTypeText(const QString& tur);

}  // namespace mrx::reports::dispatch
