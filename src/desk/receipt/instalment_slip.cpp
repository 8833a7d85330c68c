/*
 * Builds the plain-paper collection slip as a framed print report. Five label and value pairs from
 * the slip head the page, and four money columns follow. One row carries the amount, an empty VAT,
 * the surcharge and the total. The total caption is cleared.
 */
#include "desk/receipt/instalment_slip.h"

#include "common/datetime.h"

namespace mrx::desk {

print::Report TQRTHSYAZ(const InstalmentSlip& slip, const print::ReportFrame& frame) {
    using print::ColumnKind;
    print::Report report = print::framedReport(QStringLiteral("SU TAHSİLAT FİŞİ"), frame);
    report.header = {{QStringLiteral("Sicil No:"), slip.STSICNO},
                     {QStringLiteral("Adı Soyadı:"), slip.STBILGI},
                     {QStringLiteral("Adresi:"), slip.STADR},
                     {QStringLiteral("Fiş Tarihi:"), formatDate(slip.ETAR)},
                     {QStringLiteral("Fiş No:"), QString::number(slip.THSFISNO)}};
    report.columns = {
        print::column(QStringLiteral("Tutar"), 1, ColumnKind::Money),
        print::column(QStringLiteral("K.D.V"), 1, ColumnKind::Money),
        print::column(QStringLiteral("Gecikme Bedeli"), 1, ColumnKind::Money),
        print::column(QStringLiteral("Genel Toplam"), 1, ColumnKind::Money),
    };
    // The VAT cell is a default Money because InstalmentSlip has no VAT field.
    report.rows.push_back({{slip.STTUT, Money(), slip.STGEC, slip.STTOP}, {}});
    // The line is the whole slip: no sums under it.
    report.totalCaption.clear();
    return report;
}

}  // namespace mrx::desk
