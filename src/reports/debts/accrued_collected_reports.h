#pragma once
// The printouts of the accrued-against-collected list and its summary, and
// of the parcel debts, as report data; their totals are the sums of the
// rows printed.

#include "print/report.h"
#include "reports/debts/accrued_collected.h"
#include "reports/debts/parcel_debts.h"

namespace mrx::reports::debts {

// TQRBRCLIST2 "TAHAKKUK TAHSİLAT LİSTESİ"
[[nodiscard]] print::Report TQRBRCLIST2(const std::vector<AccruedCollectedRow>& rows,
                                        const AccruedCollectedFilter& filter, const AccruedCollectedTexts& texts,
                                        const print::ReportFrame& frame);
// TQRBORCICM2 "TAHAKKUK TAHSİLAT İCMALİ"
[[nodiscard]] print::Report TQRBORCICM2(const std::vector<AccruedCollectedAccount>& rows,
                                        const AccruedCollectedFilter& filter, const AccruedCollectedTexts& texts,
                                        const print::ReportFrame& frame);
// TQRPARSBORC "PARSEL BORÇ DÖKÜMÜ", under the institution's name.
[[nodiscard]] print::Report TQRPARSBORC(const ParcelDebts& debts, const ParcelFilter& filter,
                                        const print::ReportFrame& frame);

// The revenue type as these lists show it: "Su", "Emlak", "Kira", "İlan",
// "Çtv", "Gtt", "Sulama"; others as stored.
[[nodiscard]] QString debtTypeText(const QString& tur);

}  // namespace mrx::reports::debts
