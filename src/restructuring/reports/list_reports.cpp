/*
 * Turns the restructuring lists into printable reports. Each function starts from the shared
 * restructuring frame (title, credit line, "TOPLAM" caption), sets its columns, then appends one
 * row per entry with its cells in column order. The two list reports number their rows from 1
 * themselves. The detail report copies its lines in the order given, with no sequence column.
 */
#include "restructuring/reports/list_reports.h"

#include "restructuring/reports/restructuring_report_frame.h"

namespace mrx::restructuring {

namespace {

using print::column;
using print::ColumnKind;

// Widens an int to std::int64_t, the integer type the number cells are given here.
std::int64_t whole(int n) { return n; }

}  // namespace

print::Report TQRYAPLST1(const RestructuringList& list, const QString& TUR, const print::ReportFrame& frame) {
    // The title comes from listTitle for the chosen program type, and the totals caption stays at
    // the default "TOPLAM".
    print::Report report = restructuringReport(listTitle(TUR), frame);
    // A trailing true marks a money column as summed on the "TOPLAM" line; here only the debt
    // column has it.
    report.columns = {column(QStringLiteral("Sıra No"), 6, ColumnKind::Number),
                      column(QStringLiteral("İşlem No"), 7, ColumnKind::Number),
                      column(QStringLiteral("Mükellef No"), 10, ColumnKind::Number),
                      column(QStringLiteral("Adı Soyadı"), 24, ColumnKind::Text),
                      column(QStringLiteral("İşlem Tarihi"), 10, ColumnKind::Date),
                      column(QStringLiteral("Taksit Sayısı"), 12, ColumnKind::Number),
                      column(QStringLiteral("Borç Toplamı"), 12, ColumnKind::Money, true)};
    report.rows.reserve(list.rows.size());
    // Sequence numbers are counted in the loop, so they follow the list's order: the third entry
    // prints 3.
    int n = 0;
    for (const ListRow& r : list.rows) {
        // The cells must stay in the order of the columns above. The trailing {} leaves the row's
        // second member empty.
        report.rows.push_back(
            {{whole(++n), whole(r.YFISNO), whole(r.MUKNO), r.BILGI, r.TARIH, whole(r.TSAY), r.TUTAR}, {}});
    }
    return report;
}

print::Report TQRYAPLSTX(const MarkedList& list, const print::ReportFrame& frame) {
    print::Report report = restructuringReport(QStringLiteral("YAPILANDIRMA LİSTESİ"), frame);
    // Printed landscape to fit eight columns, unlike TQRYAPLST1.
    report.orientation = print::Orientation::Landscape;
    report.columns = {column(QStringLiteral("Sıra No"), 6, ColumnKind::Number),
                      column(QStringLiteral("Sicil No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı Soyadı"), 24, ColumnKind::Text),
                      column(QStringLiteral("İşlem Tarihi"), 10, ColumnKind::Date),
                      column(QStringLiteral("Taksit Sayısı"), 12, ColumnKind::Number),
                      column(QStringLiteral("Borç Toplamı"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Ödeme Toplamı"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Kalan Borç"), 12, ColumnKind::Money, true)};
    report.rows.reserve(list.rows.size());
    int n = 0;
    for (const MarkedRow& r : list.rows) {
        report.rows.push_back(
            {{whole(++n), whole(r.TEKSICNO), r.BILGI, r.TARIH, whole(r.TSAY), r.TUTAR, r.ODENEN, r.KALAN()}, {}});
    }
    return report;
}

print::Report TQRYAPDETX(const MarkedDetail& detail, const print::ReportFrame& frame) {
    print::Report report = restructuringReport(QStringLiteral("YAPILANDIRMA LİSTESİ"), frame);
    // The record's number and name head the page once, because every line belongs to that one
    // record.
    report.header = {{QStringLiteral("Sicil No........:"), QString::number(detail.panel.TEKSICNO)},
                     {QStringLiteral("Adı ve Soyadı..:"), detail.panel.BILGI}};
    report.columns = {column(QStringLiteral("Fiş No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Taksit No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Vade Tarihi"), 10, ColumnKind::Date),
                      column(QStringLiteral("Hesap Adı"), 26, ColumnKind::Text),
                      column(QStringLiteral("Borç Toplamı"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Durumu"), 9, ColumnKind::Text)};
    report.rows.reserve(detail.lines.size());
    for (const MarkedLine& l : detail.lines) {
        // DONEM fills the "Taksit No" column. Only the debt column is summed.
        report.rows.push_back({{whole(l.THKFISNO), whole(l.DONEM), l.VTAR, l.YHADI, l.TUTAR, l.status}, {}});
    }
    return report;
}

}  // namespace mrx::restructuring
