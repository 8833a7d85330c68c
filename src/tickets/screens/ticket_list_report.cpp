/*
 * Builds the "BİLET TAHSİLAT LİSTESİ" report inside the given frame: four columns, and one row per
 * collection in the order the caller passes them. The same payer name is repeated on every row.
 */
#include "tickets/screens/ticket_list_report.h"

namespace mrx::tickets {

print::Report ticketListReport(const std::vector<Collection>& collections, const QString& payerName,
                               const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("BİLET TAHSİLAT LİSTESİ"), frame);
    report.columns = {print::column(QStringLiteral("Tarih"), 12, print::ColumnKind::Date),
                      print::column(QStringLiteral("Mükellef Adı Soyadı"), 30, print::ColumnKind::Text),
                      print::column(QStringLiteral("Bilet Cinsi"), 40, print::ColumnKind::Text),
                      print::column(QStringLiteral("Tutar"), 14, print::ColumnKind::Money, true)};
    report.rows.reserve(collections.size());
    for (const Collection& c : collections) {
        print::ReportRow row;
        // The values follow the column order. "Bilet Cinsi" takes the description that
        // readCollections built, so a cancelled collection shows "İPTAL" here rather than a ticket
        // type.
        row.values = {c.TARIH, payerName, c.description, c.TUTAR};
        report.rows.push_back(std::move(row));
    }
    // The amounts' sum is the list's " Tahsilat Toplamı": a cancelled
    // collection stands with 0.
    report.totalCaption = QStringLiteral("Toplam");
    return report;
}

}  // namespace mrx::tickets
