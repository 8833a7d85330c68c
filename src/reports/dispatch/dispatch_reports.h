#pragma once
// The printouts of the dispatch list, its summary, the period summary and
// the collection statements, as report data.

#include <QString>

#include <utility>
#include <vector>

#include "print/report.h"
#include "reports/dispatch/collection_statement.h"
#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch/period_summary.h"

namespace mrx::reports::dispatch {

// A caption and its value on a printout's head.
struct CaptionPair {
    QString caption;
    QString value;
};

// The two values of the selection as its fields show them: dates, or the
// first number and the second one (empty when 0).
[[nodiscard]] std::pair<QString, QString> fieldValues(const Selection& s);

// The report type's two caption/value pairs: on the sheet ("İrsaliye
// Tarihi", "Başlangıç Tarihi"/"Bitiş Tarihi", "İlk Makbuz No"/"Son Makbuz
// No", "İlk Fiş No"/"Son Fiş No"), or on the summary's panel ("Tahsilat
// Tarihi", ..., "İlk Belge No"/"Son Belge No"). An unused value is empty.
[[nodiscard]] std::vector<CaptionPair> sheetPairs(const Selection& s);
[[nodiscard]] std::vector<CaptionPair> summaryPairs(const Selection& s);
// "Günlük İrsaliye", "Tarih Arası İrsaliye", "Makbuz Arası İrsaliye",
// "Belge NoArası İrsaliye".
[[nodiscard]] QString summaryKindText(ReportType type);

// What the sheet prints besides the list.
struct SheetFacts {
    QString desk;         // "Vezne No:"
    QString paymentType;  // "Tahsil Türü:"
    QString user;         // the chosen user, " " for "TÜMÜ"
    QString collector;    // Edit2 ("Tahsildar")
    QString chief;        // Edit1 ("Tahsilat Şefi")
    QString officer;      // THS: the collector when Edit2 is empty
};

// TQRTHSLIST2 "VEZNE TAHSİLAT İRSALİYESİ"
[[nodiscard]] print::Report TQRTHSLIST2(const Selection& s, const std::vector<DispatchRow>& rows, Money total,
                                        const PaymentTotals& payments, const ReceiptRange& range,
                                        const SheetFacts& facts, const print::ReportFrame& frame);

// The sheet's sentence: series + first "NOLU MAKBUZDAN " series + last
// "NOLU MAKBUZA KADAR BORDRO TOPLAMI " total " TL. dir."
[[nodiscard]] QString receiptSentence(const ReceiptRange& range, Money total);

// TQRTHSICM2 "VEZNE TAHSİLAT İCMAL LİSTESİ"; `range` gives the first and
// last collection date of a receipt range.
[[nodiscard]] print::Report TQRTHSICM2(const Selection& s, const CollectionSummary& summary,
                                       const ReceiptRange& range, const SheetFacts& facts,
                                       const print::ReportFrame& frame);

// TQRDONICM "BORÇ  DÖNEM İCMALİ"
[[nodiscard]] print::Report TQRDONICM(const PeriodSummary& summary, const print::ReportFrame& frame);

// The statements' head: registry label (TQRTHSDOK1: subscriber + " / " +
// registry), name and address.
struct StatementHead {
    QString number;
    QString name;
    QString address;
};

// TQRTHSDOK and TQRTHSDOK1 "TAHSİLAT LİSTESİ"
[[nodiscard]] print::Report TQRTHSDOK(const std::vector<RecordCollection>& rows, const StatementHead& head,
                                      const print::ReportFrame& frame);
[[nodiscard]] print::Report TQRTHSDOK1(const std::vector<SubscriberCollection>& rows, const StatementHead& head,
                                       const print::ReportFrame& frame);

}  // namespace mrx::reports::dispatch
