#pragma once
// The printouts of the accrual lists: the accrual dispatch list and its
// summary, the list per taxpayer and its summary per account, as report
// data.

#include <QString>

#include <vector>

#include "print/report.h"
#include "reports/dispatch/accrual_list.h"
#include "reports/dispatch/dispatch_reports.h"
#include "reports/dispatch/taxpayer_accruals.h"

namespace mrx::reports::dispatch {

// The summary's filter panel: "Günlük İrsaliye" with "Tahakkuk Tarihi",
// "Tarih Arası İrsaliye" with "Başlangıç Tarihi"/"Bitiş Tarihi", "Fiş
// Arası İrsaliye" with "İlk Fiş No"/"Son Fiş No"; an unused pair is empty.
[[nodiscard]] QString accrualKindText(ReportType type);
[[nodiscard]] std::vector<CaptionPair> accrualPairs(const Selection& s);

// TQRTHKLIST2 "SU TAHAKKUK İRSALİYESİ"
[[nodiscard]] print::Report TQRTHKLIST2(const Selection& s, const std::vector<AccrualRow>& rows,
                                        const print::ReportFrame& frame);
// TQRTHKICM2 "TAHAKKUK  İCMAL LİSTESİ"
[[nodiscard]] print::Report TQRTHKICM2(const Selection& s, const AccrualSummary& summary,
                                       const print::ReportFrame& frame);

// The texts of the per-taxpayer filters as their boxes show them.
struct TaxpayerFilterTexts {
    QString year;         // "Tahakkuk Yılı"
    QString period;       // "Tahakkuk Dönemi"
    QString programType;  // "Program Türü"
    QString account;      // "Gelir Türü"
};

// TQRTHKLIST1 "TAHAKKUK LİSTESİ"
[[nodiscard]] print::Report TQRTHKLIST1(const std::vector<TaxpayerRow>& rows, const TaxpayerFilterTexts& texts,
                                        const print::ReportFrame& frame);
// TQRTHKICMAL "TAHAKKUK İCMALİ"
[[nodiscard]] print::Report TQRTHKICMAL(const AccountTotals& totals, const TaxpayerFilterTexts& texts,
                                        const print::ReportFrame& frame);

}  // namespace mrx::reports::dispatch
