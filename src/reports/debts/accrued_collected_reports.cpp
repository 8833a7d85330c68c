/*
 * Lays out three printouts as print::Report data. The two accrued-against-collected reports share
 * a filter header from filterFields and the same note, and list their rows in the order received.
 * The parcel debt report prints the ParcelDebts rows under the record and parcel filter. Its two
 * summary totals are taken from the ParcelDebts object, not summed here. debtTypeText turns a
 * numeric type code into a short name for the summary's first column.
 */
#include "reports/debts/accrued_collected_reports.h"

#include "common/datetime.h"

namespace mrx::reports::debts {

namespace {

using print::column;
using print::ColumnKind;

// Widens an int to std::int64_t, the whole-number type the row cells are built from here.
std::int64_t whole(int n) { return n; }

// The filters every accrued-against-collected printout carries.
std::vector<print::ReportField> filterFields(const AccruedCollectedFilter& f, const AccruedCollectedTexts& texts) {
    // Both date windows are always printed, even when empty. The due date line is added only when
    // MEVADE is set.
    std::vector<print::ReportField> fields = {
        {QStringLiteral("Program Türü"), texts.programType},
        {QStringLiteral("Gelir Türü"), texts.account},
        {QStringLiteral("Tahakkuk Tarihi"), AccruedCollectedTexts::window(f.accrual1, f.accrual2)},
        {QStringLiteral("Tahsilat Tarihi"), AccruedCollectedTexts::window(f.collection1, f.collection2)}};
    if (f.MEVADE) fields.push_back({QStringLiteral("Vade Tarihi"), formatDate(*f.MEVADE)});
    return fields;
}

}  // namespace

QString debtTypeText(const QString& tur) {
    static const char* const texts[] = {"Su", "Emlak", "Kira", "İlan", "Çtv", "Gtt", "Sulama"};
    bool ok = false;
    const int code = tur.toInt(&ok);
    // Codes 1 to 7 index the table from zero, so "3" gives "Kira". "0", "8" or a non-number come
    // back unchanged.
    return ok && code >= 1 && code <= 7 ? QString::fromUtf8(texts[code - 1]) : tur;
}

print::Report TQRBRCLIST2(const std::vector<AccruedCollectedRow>& rows, const AccruedCollectedFilter& filter,
                          const AccruedCollectedTexts& texts, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TAHAKKUK TAHSİLAT LİSTESİ"), frame);
    report.header = filterFields(filter, texts);
    // Six columns; each row below supplies six cells in this same order.
    report.columns = {column(QStringLiteral("Ortak Sicil"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı Soyadı / Ünvanı"), 28, ColumnKind::Text),
                      column(QStringLiteral("Tahakkuk"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Tahsilat"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Gecikme"), 10, ColumnKind::Money, true),
                      column(QStringLiteral("Kalan"), 12, ColumnKind::Money, true)};
    report.rows.reserve(rows.size());
    for (const AccruedCollectedRow& r : rows) {
        // Kalan is TAHAK minus TAHSIL. GEC is printed but takes no part in the balance.
        report.rows.push_back({{whole(r.TEKSICNO), r.BILGI, r.TAHAK, r.TAHSIL, r.GEC, r.KALAN()}, {}});
    }
    report.note = QStringLiteral("DİKKAT! Bu raporda tahakkuk Tarihi esas alınmıştır.");
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

print::Report TQRBORCICM2(const std::vector<AccruedCollectedAccount>& rows, const AccruedCollectedFilter& filter,
                          const AccruedCollectedTexts& texts, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TAHAKKUK TAHSİLAT İCMALİ"), frame);
    report.header = filterFields(filter, texts);
    report.columns = {column(QStringLiteral("Prg"), 6, ColumnKind::Text),
                      column(QStringLiteral("Hes. Kodu"), 5, ColumnKind::Text),
                      column(QStringLiteral("Hesap Açıklaması"), 24, ColumnKind::Text),
                      column(QStringLiteral("Tahakkuk"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Tahsilat"), 12, ColumnKind::Money, true),
                      column(QStringLiteral("Gecikme"), 10, ColumnKind::Money, true),
                      column(QStringLiteral("Kalan"), 12, ColumnKind::Money, true)};
    for (const AccruedCollectedAccount& r : rows) {
        report.rows.push_back(
            {{debtTypeText(r.TUR), r.YHKOD, r.ACIK, r.TOPTHK, r.TOPTHS, r.GEC, r.KALAN()}, {}});
    }
    report.note = QStringLiteral("DİKKAT! Bu raporda tahakkuk Tarihi esas alınmıştır.");
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

print::Report TQRPARSBORC(const ParcelDebts& debts, const ParcelFilter& filter, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("PARSEL BORÇ DÖKÜMÜ"), frame);
    report.orientation = print::Orientation::Landscape;
    // A MUKNO of zero or less leaves the Sicil No field empty.
    report.header = {{QStringLiteral("Sicil No"), filter.MUKNO > 0 ? QString::number(filter.MUKNO) : QString()},
                     {QStringLiteral("Parsel No"), filter.PARSEL}};
    report.columns = {column(QStringLiteral("Parsel"), 10, ColumnKind::Text),
                      column(QStringLiteral("Mükellef No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı Soyadı / Ünvanı"), 24, ColumnKind::Text),
                      column(QStringLiteral("Yıl/Dönem"), 8, ColumnKind::Text),
                      column(QStringLiteral("Vade"), 10, ColumnKind::Date),
                      column(QStringLiteral(""), 4, ColumnKind::Text),
                      column(QStringLiteral("Gelir Türü"), 18, ColumnKind::Text),
                      column(QStringLiteral("Tutar"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("K.D.V."), 9, ColumnKind::Money, true),
                      column(QStringLiteral("Gecikme"), 10, ColumnKind::Money, true)};
    report.rows.reserve(debts.rows.size());
    for (const ParcelRow& r : debts.rows) {
        report.rows.push_back({{r.PARSEL, whole(r.MUKNO), r.BILGI, r.YILDONEM(),
                                r.VTAR.isValid() ? print::ReportValue(r.VTAR) : print::ReportValue(), r.VG, r.YHADI,
                                r.TUTAR, r.KDV, r.GEC},
                               {}});
    }
    // The summary lines format STTHK and STGEC as they arrive in debts.
    report.summary = {{QStringLiteral("Borç Toplamı"), formatMoney(debts.STTHK)},
                      {QStringLiteral("Gecikme Toplamı"), formatMoney(debts.STGEC)}};
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

}  // namespace mrx::reports::debts
