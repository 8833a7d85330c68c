/*
 * Lays out three debt lists as print::Report data: by taxpayer, a summary by account, and by
 * registry record. Each builds its header from the filter texts with head and sets its own
 * columns. It then calls addSurchargeColumns to append the surcharge and total, so every row's
 * cells follow that column order and end with GEC and TOPLAM(). Only the registry list carries a
 * note, chosen by whether the surcharge was included.
 */
#include "reports/debts/debt_list_reports.h"

#include "common/datetime.h"

namespace mrx::reports::debts {

const QString kSurchargeIncluded = QStringLiteral("Gecikme Bedeli Borç Toplamına Dahil Edilmiştir.");
const QString kSurchargeNotComputed = QStringLiteral("Gecikme Bedeli hesaplanmamıştır.");

namespace {

using print::column;
using print::ColumnKind;

std::int64_t whole(int n) { return n; }

// Program type and years are always shown. The account appears only with withAccount, the period
// only when its text is set, and the due flag only when set; the print date from the frame comes
// last.
std::vector<print::ReportField> head(const DebtFilterTexts& t, const print::ReportFrame& frame, bool withAccount) {
    std::vector<print::ReportField> fields{{QStringLiteral("Program Türü"), t.programType}};
    if (withAccount) fields.push_back({QStringLiteral("Gelir Türü"), t.account});
    if (!t.period.isEmpty()) fields.push_back({QStringLiteral("Dönem"), t.period});
    fields.push_back({QStringLiteral("Tahakkuk Yılı"), t.years});
    if (t.dueOnly) fields.push_back({QStringLiteral("Vadesi Gelen Borçlar"), QStringLiteral("Evet")});
    fields.push_back({QStringLiteral("Tarihi"), formatDate(frame.printed.date())});
    return fields;
}

// The surcharge and the row's total closing every list.
void addSurchargeColumns(print::Report& report) {
    // These columns are appended, so the call must follow each list's own columns. Each list's
    // cells end with GEC and then the row's total, in the same order.
    report.columns.push_back(column(QStringLiteral("Gecikme"), 11, ColumnKind::Money, true));
    report.columns.push_back(column(QStringLiteral("Toplam"), 12, ColumnKind::Money, true));
    report.totalCaption = QStringLiteral("TOPLAM");
}

}  // namespace

print::Report TQRBRCLIST1(const std::vector<TaxpayerDebtRow>& rows, const DebtFilterTexts& texts,
                          const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("MÜKELLEF BORÇ LİSTESİ"), frame);
    report.orientation = print::Orientation::Landscape;
    report.header = head(texts, frame, true);
    // Eight columns plus the two appended make ten, matching the ten cells of each row below.
    report.columns = {column(QStringLiteral("Sicil No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Mükellef No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı Soyadı"), 24, ColumnKind::Text),
                      column(QStringLiteral("Kurum"), 18, ColumnKind::Text),
                      column(QStringLiteral("Prg."), 3, ColumnKind::Text),
                      column(QStringLiteral("Hes."), 4, ColumnKind::Text),
                      column(QStringLiteral("Gelir Türü"), 16, ColumnKind::Text),
                      column(QStringLiteral("Borç Tutarı"), 12, ColumnKind::Money, true)};
    addSurchargeColumns(report);
    report.rows.reserve(rows.size());
    for (const TaxpayerDebtRow& r : rows) {
        report.rows.push_back({{whole(r.TEKSICNO), whole(r.MUKNO), r.BILGI(), r.KURUM, r.TUR1, r.YHKOD, r.YHADI,
                                r.BAKIYE, r.GEC, r.TOPLAM()},
                               {}});
    }
    return report;
}

print::Report TQRBORCICM(const std::vector<DebtSummaryRow>& rows, const DebtFilterTexts& texts,
                         const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("BORÇ İCMALİ"), frame);
    report.header = head(texts, frame, true);
    // Six columns plus two appended make eight cells per row. TUR is printed as the row holds it.
    report.columns = {column(QStringLiteral("Prg."), 3, ColumnKind::Text),
                      column(QStringLiteral("Hes."), 4, ColumnKind::Text),
                      column(QStringLiteral("Gelir Türü"), 18, ColumnKind::Text),
                      column(QStringLiteral("Mük. Sayısı"), 7, ColumnKind::Number),
                      column(QStringLiteral("Borç Tutarı"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("K.D.V."), 10, ColumnKind::Money, true)};
    addSurchargeColumns(report);
    for (const DebtSummaryRow& r : rows) {
        report.rows.push_back({{r.TUR, r.YHKOD, r.YHADI, whole(r.MSAY), r.TOPBORC, r.TOPKDV, r.GEC, r.TOPLAM()}, {}});
    }
    return report;
}

print::Report TQRBRCLIST3(const std::vector<RecordDebtRow>& rows, const DebtFilterTexts& texts, bool surcharged,
                          const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("SİCİL BORÇ LİSTESİ"), frame);
    // false leaves the account field out of this list's header.
    report.header = head(texts, frame, false);
    report.columns = {column(QStringLiteral("Sicil No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı Soyadı"), 26, ColumnKind::Text),
                      column(QStringLiteral("Baba Adı"), 12, ColumnKind::Text),
                      column(QStringLiteral("T.C.K. No"), 11, ColumnKind::Text),
                      column(QStringLiteral("Ana Borç"), 12, ColumnKind::Money, true)};
    addSurchargeColumns(report);
    report.rows.reserve(rows.size());
    for (const RecordDebtRow& r : rows) {
        report.rows.push_back({{whole(r.TEKSICNO), r.BILGI(), r.BABA, r.TCKNO, r.BAKIYE, r.GEC, r.TOPLAM()}, {}});
    }
    // surcharged picks which of the two notes prints under the list.
    report.note = surcharged ? kSurchargeIncluded : kSurchargeNotComputed;
    return report;
}

}  // namespace mrx::reports::debts
