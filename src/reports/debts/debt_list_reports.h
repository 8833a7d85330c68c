#pragma once
// The printouts of the debt lists as report data: the list per taxpayer
// (TQRBRCLIST1), its summary per account (TQRBORCICM) and the list per
// registry record (TQRBRCLIST3) with its surcharge note.

#include <QString>

#include <vector>

#include "print/report.h"
#include "reports/debts/record_debts.h"
#include "reports/debts/taxpayer_debts.h"

namespace mrx::reports::debts {

// The filters as their boxes show them, for the report's head.
struct DebtFilterTexts {
    QString programType;  // "Program Türü"
    QString account;      // "Gelir Türü"
    QString period;       // "Dönem"
    QString years;        // "2025 / 2026"
    bool dueOnly = false;  // "Vadesi Gelen Borçlar"
};

extern const QString kSurchargeIncluded;     // "Gecikme Bedeli Borç Toplamına Dahil Edilmiştir."
extern const QString kSurchargeNotComputed;  // "Gecikme Bedeli hesaplanmamıştır."

// TQRBRCLIST1 "MÜKELLEF BORÇ LİSTESİ"
[[nodiscard]] print::Report TQRBRCLIST1(const std::vector<TaxpayerDebtRow>& rows, const DebtFilterTexts& texts,
                                        const print::ReportFrame& frame);
// TQRBORCICM "BORÇ İCMALİ"
[[nodiscard]] print::Report TQRBORCICM(const std::vector<DebtSummaryRow>& rows, const DebtFilterTexts& texts,
                                       const print::ReportFrame& frame);
// TQRBRCLIST3 "SİCİL BORÇ LİSTESİ"; the note tells whether the surcharge is
// in the totals.
[[nodiscard]] print::Report TQRBRCLIST3(const std::vector<RecordDebtRow>& rows, const DebtFilterTexts& texts,
                                        bool surcharged, const print::ReportFrame& frame);

}  // namespace mrx::reports::debts
