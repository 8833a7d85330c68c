/*
 * Turns a refund list into report data titled "İADE LİSTESİ" inside the session's frame. The
 * header carries the desk and the two dates as given, and nine columns follow. Each refund becomes
 * one row in the list's own order, and the amount column alone takes the extra true flag, with
 * "TOPLAM" as the total's caption.
 */
#include "reports/lists/refund_list_report.h"

#include "reports/dispatch/dispatch_list.h"

namespace mrx::reports::lists {

print::Report TQRIADLIST(const RefundList& list, const RefundSheetFacts& facts, const print::ReportFrame& frame) {
    using print::column;
    using print::ColumnKind;
    print::Report report = print::framedReport(QStringLiteral("İADE LİSTESİ"), frame);
    report.header = {{QStringLiteral("Vezne No:"), facts.desk},
                     {QStringLiteral("Başlangıç Tarihi"), facts.date1},
                     {QStringLiteral("Bitiş Tarihi"), facts.date2}};
    report.columns = {column(QStringLiteral("Ortak Sicil No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Abone No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı ve Soyadı"), 24, ColumnKind::Text),
                      column(QStringLiteral("İade Fiş No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Ths. Fiş No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Ödeme Türü"), 9, ColumnKind::Text),
                      column(QStringLiteral("Vz. No"), 4, ColumnKind::Number),
                      column(QStringLiteral("Tarih"), 9, ColumnKind::Date),
                      column(QStringLiteral("Tutar"), 11, ColumnKind::Money, true)};
    report.rows.reserve(list.rows.size());
    for (const RefundRow& r : list.rows) {
        // Values follow the column order. Integers are widened to std::int64_t, the name comes
        // from BILGI and the payment type goes through paymentText. The second braces are left
        // empty.
        report.rows.push_back({{std::int64_t{r.TEKSICNO}, std::int64_t{r.MUKNO}, r.BILGI(), std::int64_t{r.ODENO},
                                std::int64_t{r.THSFISNO}, dispatch::paymentText(r.ODETUR), std::int64_t{r.VEZNO},
                                r.TARIH, r.TUTAR},
                               {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

}  // namespace mrx::reports::lists
