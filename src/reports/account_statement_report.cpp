/*
 * Builds the three account printouts as print::Report values from rows the caller has already
 * loaded; nothing is read from the database here. accountReport sets the shared title, frame,
 * record header and total caption. Each public function then sets its columns and fills the rows
 * through addRows. The value order in each lambda must match the order of its columns, position by
 * position.
 */
#include "reports/account_statement_report.h"

namespace mrx::reports {

namespace {

using print::ColumnKind;

// Title, frame and the record's fields shared by the three printouts.
print::Report accountReport(const QString& title, const RecordPanel& panel, const ReportFrame& frame) {
    print::Report report = print::framedReport(title, frame);
    report.header = {{QStringLiteral("Mükellef No/ Sicil No:"), panel.STSIC},
                     {QStringLiteral("Adı Soyadı:"), panel.STBILGI},
                     {QStringLiteral("Adresi:"), panel.STADR}};
    // The default caption of the totals line; TQRHESDOK replaces it with "Genel Toplam".
    report.totalCaption = QStringLiteral("Toplam");
    return report;
}

print::ReportColumn typeColumn(const char* caption) {
    // Every printout's revenue-type column is 14 wide and holds text; only the caption differs.
    return print::column(QString::fromUtf8(caption), 14, ColumnKind::Text);
}

// The extract printouts' columns; the collections' with the receipt number.
std::vector<print::ReportColumn> extractColumns(bool withReceipt) {
    std::vector<print::ReportColumn> columns = {typeColumn("Program"),
                                                print::column(QStringLiteral("Yılı"), 6, ColumnKind::Text),
                                                print::column(QStringLiteral("Dönemi"), 6, ColumnKind::Number)};
    // The receipt column sits between period and date, matching the value order of TQRHESEXT1's
    // lambda. TQRHESEXT passes false, so its five values meet five columns.
    if (withReceipt) columns.push_back(print::column(QStringLiteral("Makbuz No"), 9, ColumnKind::Number));
    columns.push_back(print::column(QStringLiteral("Tarihi"), 10, ColumnKind::Date));
    columns.push_back(print::column(QStringLiteral("Tutarı"), 12, ColumnKind::Money, true));
    return columns;
}

// One report row per list row, its values given by `valuesOf`.
template <typename Row, typename Values>
void addRows(print::Report& report, const std::vector<Row>& rows, Values valuesOf) {
    // Rows are appended, so one reservation covers the whole list.
    report.rows.reserve(rows.size());
    for (const Row& r : rows) report.rows.push_back({valuesOf(r), {}});
}

}  // namespace

print::Report TQRHESDOK(const std::vector<AccountRow>& rows, const AccountRow* current, const RecordPanel& panel,
                        const ReportFrame& frame) {
    print::Report report = accountReport(QStringLiteral("MÜKELLEF HESAP ÖZETİ LİSTESİ"), panel, frame);
    report.totalCaption = QStringLiteral("Genel Toplam");
    report.columns = {
        typeColumn("Gelir Türü"),
        print::column(QStringLiteral(" Hesap Yılı"), 8, ColumnKind::Text),
        print::column(QStringLiteral("Tahakkuk Tutarı"), 12, ColumnKind::Money, true),
        print::column(QStringLiteral("Tahsilat Tutarı"), 12, ColumnKind::Money, true),
        print::column(QStringLiteral("Bakiye Tutarı"), 12, ColumnKind::Money, true),
    };
    // The balance is derived per row by BAKIYE(); for example, 150,00 accrued and 100,00 collected
    // prints 50,00.
    addRows(report, rows, [](const AccountRow& r) -> std::vector<print::ReportValue> {
        return {accountTypeName(r.TUR), r.YIL, r.THKTUT, r.THSTUT, r.BAKIYE()};
    });
    // With no current row, an empty AccountRow is used, so both lines print its default Money.
    // These two figures follow the chosen row only, not the sum of all rows.
    const AccountRow none;
    const AccountRow& chosen = current ? *current : none;
    report.summary = {{QStringLiteral("Tahakkuksuz Tahsilat :"), formatMoney(chosen.LTHS)},
                      {QStringLiteral("Gecikme Tahsilatı        :"), formatMoney(chosen.LGEC)}};
    return report;
}

print::Report TQRHESEXT(const std::vector<ExtractAccrual>& rows, const RecordPanel& panel, const ReportFrame& frame) {
    print::Report report = accountReport(QStringLiteral("MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHAKKUK)"), panel, frame);
    report.columns = extractColumns(false);
    addRows(report, rows, [](const ExtractAccrual& r) -> std::vector<print::ReportValue> {
        // DONEM is widened to std::int64_t for the Number column. The order matches
        // extractColumns(false): type, year, period, date, amount.
        return {accountTypeName(r.TUR), r.YIL, std::int64_t{r.DONEM}, r.TARIH, r.TUTAR};
    });
    return report;
}

print::Report TQRHESEXT1(const std::vector<ExtractCollection>& rows, const RecordPanel& panel,
                         const ReportFrame& frame) {
    print::Report report = accountReport(QStringLiteral("MÜKELLEF HESAP ÖZETİ LİSTESİ (TAHSİLAT)"), panel, frame);
    report.columns = extractColumns(true);
    addRows(report, rows, [](const ExtractCollection& r) -> std::vector<print::ReportValue> {
        // Same as the accrual list, with MAKNO after the period as in extractColumns(true).
        return {accountTypeName(r.TUR), r.YIL, std::int64_t{r.DONEM}, std::int64_t{r.MAKNO}, r.TARIH, r.TUTAR};
    });
    return report;
}

}  // namespace mrx::reports
