/*
 * Builds the restructuring screen's two printouts. TQRYAPLST prints the grid's rows with their
 * five amounts, followed by an instalment block worked from the chosen option and the sum of the
 * new amounts. TQRYAPTBL prints the instalment table with the total it is handed. Both start from
 * restructuringReport, which supplies the frame, the credit note and the totals caption.
 */
#include "restructuring/reports/restructuring_reports.h"

#include "common/datetime.h"
#include "restructuring/reports/restructuring_report_frame.h"

namespace mrx::restructuring {

using print::column;
using print::ColumnKind;

print::Report TQRYAPLST(const VoucherFacts& facts, const std::vector<PlanRow>& rows, const InstalmentChoice& choice,
                        const print::ReportFrame& frame) {
    // The voucher's totals sit under "Genel Toplam" instead of the default caption.
    print::Report report =
        restructuringReport(QStringLiteral("6552 BORÇ YAPILANDIRMA LİSTESİ"), frame, QStringLiteral("Genel Toplam"));
    report.header = {{QStringLiteral("Mükelef/Sicil No:"), QString::number(facts.TEKSICNO)},
                     {QStringLiteral("Adı ve Soyadı....:"), facts.name},
                     {QStringLiteral("Adresi.................:"), facts.address},
                     {QStringLiteral("İşlem Tarihi ... :"), formatDate(facts.ETAR)},
                     {QStringLiteral("Düzenleyen......:"), facts.DUZ}};
    report.columns = {column(QStringLiteral("Tahakkuk Tarihi"), 10, ColumnKind::Date),
                      column(QStringLiteral("Açıklama"), 24, ColumnKind::Text),
                      column(QStringLiteral("Eski Borç Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Gecikme Bedeli"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Borç Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Tefe/Tüfe Farkı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Yeni Borç Tutarı"), 11, ColumnKind::Money, true)};
    report.orientation = print::Orientation::Landscape;
    for (const PlanRow& r : rows) {
        // The cells follow the columns: accrual date, description, old principal, surcharge, their
        // total, the index difference and the new amount.
        report.rows.push_back({{r.TARIH, r.ACIK, r.ANABORC(), r.GEC, r.TOPLAM(), r.FARK(), r.YTUTAR}, {}});
    }
    // The instalment figures are worked from the sum of YTUTAR over all rows, the same figure that
    // totals the "Yeni Borç Tutarı" column.
    const InstalmentAmounts a = instalmentAmounts(choice, ALTTOPLAM(rows).YTUTAR);
    // A count of 0 is the one-payment choice. Its multiplier and three amounts print empty while
    // the choice text still shows.
    const bool once = choice.count == 0;
    const auto amount = [once](Money m) { return once ? QString() : formatMoney(m); };
    report.summary = {{QStringLiteral("Taksit Sayısı .....:"), choice.text},
                      {QStringLiteral("Taksit Katsayısı:"), once ? QString() : multiplierText(choice)},
                      {QStringLiteral("Artış Tutarı........:"), amount(a.increase)},
                      {QStringLiteral("Toplam Borç :"), amount(a.total)},
                      {QStringLiteral("Taksit Tutarı :"), amount(a.instalment)}};
    return report;
}

print::Report TQRYAPTBL(const VoucherFacts& facts, int mukno, const std::vector<TableRow>& rows, Money total,
                        const print::ReportFrame& frame) {
    print::Report report = restructuringReport(QStringLiteral("6552 S.K. ÖDEME TABLOSU"), frame);
    report.header = {{QStringLiteral("Mükellef No....:"), QString::number(mukno)},
                     {QStringLiteral("Adı ve Soyadı..:"), facts.name},
                     {QStringLiteral("Fiş Tarihi.........:"), formatDate(facts.ETAR)},
                     {QStringLiteral("Düzenleyen......:"), facts.DUZ}};
    report.columns = {column(QStringLiteral("Taksit No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Son Ödeme"), 12, ColumnKind::Date, false, QStringLiteral("Tarihi")),
                      column(QStringLiteral("Taksit"), 12, ColumnKind::Money, false, QStringLiteral("Tutarı"))};
    // KAYNO fills "Taksit No", widened to a 64-bit integer for the number cell.
    for (const TableRow& r : rows) report.rows.push_back({{std::int64_t{r.KAYNO}, r.THKTAR, r.TUTAR}, {}});
    // The total is the one passed in, not a sum of the rows, since none of these columns is marked
    // as summed.
    report.summary = {{QStringLiteral("TOPLAM"), formatMoney(total)}};
    return report;
}

}  // namespace mrx::restructuring
