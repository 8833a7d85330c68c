/*
 * Turns a selection and the rows read by the accrual and taxpayer queries into print::Report
 * values. Each builder starts from framedReport with its title and frame, fills the header pairs
 * and lays out the columns. It then adds one row per input row in column order and sets "TOPLAM"
 * as the total caption. typeIndex folds a ReportType into the three accrual cases, and
 * accrualKindText and accrualPairs both index their fixed tables with it. Nothing here reads the
 * database; the caller reads the rows and hands them in.
 */
#include "reports/dispatch/accrual_reports.h"

#include "common/datetime.h"

namespace mrx::reports::dispatch {

namespace {

using print::column;
using print::ColumnKind;

// Row cells take integer numbers as std::int64_t, so each int field is widened through this before
// it goes into a cell.
std::int64_t whole(int n) { return n; }

// Gives the index into the three-entry tables below: 0 for daily, 1 for a date range, 2 for every
// number range. ReceiptRange and DocumentRange share the voucher-range texts, and any value
// outside the cases falls to 0.
int typeIndex(ReportType type) {
    switch (type) {
    case ReportType::DateRange: return 1;
    case ReportType::VoucherRange:
    case ReportType::ReceiptRange:
    case ReportType::DocumentRange: return 2;
    case ReportType::Daily: break;
    }
    return 0;
}

}  // namespace

QString accrualKindText(ReportType type) {
    static const char* const texts[] = {"Günlük İrsaliye", "Tarih Arası İrsaliye", "Fiş Arası İrsaliye"};
    // typeIndex never returns more than 2, so the lookup stays inside the three texts.
    return QString::fromUtf8(texts[typeIndex(type)]);
}

std::vector<CaptionPair> accrualPairs(const Selection& s) {
    static const char* const captions[3][2] = {
        {"Tahakkuk Tarihi", ""}, {"Başlangıç Tarihi", "Bitiş Tarihi"}, {"İlk Fiş No", "Son Fiş No"}};
    const auto& c = captions[typeIndex(s.type)];
    const auto [first, second] = fieldValues(s);
    // The daily row's second caption is empty, so its first character tests false and the second
    // value is dropped too. This leaves an empty second pair, as the header comment states.
    return {{QString::fromUtf8(c[0]), first}, {QString::fromUtf8(c[1]), c[1][0] ? second : QString()}};
}

print::Report TQRTHKLIST2(const Selection& s, const std::vector<AccrualRow>& rows, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("SU TAHAKKUK İRSALİYESİ"), frame);
    const auto [first, second] = fieldValues(s);
    // A daily list shows its one value followed by " ... ". A range shows both values as "first /
    // second", such as two dates or two voucher numbers.
    const QString period = s.type == ReportType::Daily ? first + QStringLiteral(" ... ") : first + " / " + second;
    report.header = {{QStringLiteral("Bütçe Yılı"), QString::number(s.year)},
                     {QStringLiteral("Tahakkuk Dönemi"), period}};
    // There are seven columns, and the cells pushed below follow this order one to one. A column
    // added or moved here needs the same change in the row built in the loop.
    report.columns = {column(QStringLiteral("Ortak Sicil"), 8, ColumnKind::Number),
                      column(QStringLiteral("Abone No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı ve Soyadı"), 24, ColumnKind::Text),
                      column(QStringLiteral("Thk. Fiş No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Tahak. Tarihi"), 10, ColumnKind::Date),
                      column(QStringLiteral("Fiş Açıklaması"), 22, ColumnKind::Text),
                      column(QStringLiteral("Tahakkuk Tutarı"), 12, ColumnKind::Money, true)};
    // Each input row becomes exactly one printed row, so the size is known ahead.
    report.rows.reserve(rows.size());
    for (const AccrualRow& r : rows) {
        report.rows.push_back(
            {{whole(r.TEKSICNO), whole(r.MUKNO), r.BILGI(), whole(r.THKFISNO), r.TARIH, r.ACIK, r.TOPTHK}, {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

print::Report TQRTHKICM2(const Selection& s, const AccrualSummary& summary, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TAHAKKUK  İCMAL LİSTESİ"), frame);
    const auto [first, second] = fieldValues(s);
    // The period shows both selection values side by side, separated by spaces.
    report.header = {{QStringLiteral("Tahakkuk Tarihi"), first + QStringLiteral("   ") + second},
                     {QStringLiteral("Tahakkuk Yılı"), QString::number(s.year)}};
    report.columns = {column(QStringLiteral("Hes. Kodu"), 6, ColumnKind::Text),
                      column(QStringLiteral("Hesap Açıklaması"), 26, ColumnKind::Text),
                      column(QStringLiteral("Mevcut Yıl Tutarı"), 13, ColumnKind::Money, true),
                      column(QStringLiteral("K.D.V. Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Toplam Tahakkuk"), 13, ColumnKind::Money, true)};
    for (const AccrualSummaryRow& r : summary.rows) {
        // The last column is computed per row by TOPTHK(), TUTAR plus KDV; the summary's own
        // totals are not used here.
        report.rows.push_back({{r.YHKOD, r.YHADI, r.TUTAR, r.KDV, r.TOPTHK()}, {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

print::Report TQRTHKLIST1(const std::vector<TaxpayerRow>& rows, const TaxpayerFilterTexts& texts,
                          const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TAHAKKUK LİSTESİ"), frame);
    // Of the four builders, only this one prints landscape, for its seven wider columns.
    report.orientation = print::Orientation::Landscape;
    report.header = {{QStringLiteral("Tahakkuk Yılı"), texts.year},
                     {QStringLiteral("Tahakkuk Dönemi"), texts.period},
                     {QStringLiteral("Program Türü"), texts.programType},
                     {QStringLiteral("Gelir Türü"), texts.account},
                     {QStringLiteral("Tarihi    :"), formatDate(frame.printed.date())}};
    report.columns = {column(QStringLiteral("Gelir Bölümü"), 14, ColumnKind::Text),
                      column(QStringLiteral("Sicil No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Mükellef No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı ve Soyadı / Ünvanı"), 28, ColumnKind::Text),
                      column(QStringLiteral("Baba Adı"), 12, ColumnKind::Text),
                      column(QStringLiteral("T.C.K. No"), 11, ColumnKind::Text),
                      column(QStringLiteral("Tahakkuk Tutarı"), 12, ColumnKind::Money, true)};
    report.rows.reserve(rows.size());
    for (const TaxpayerRow& r : rows) {
        // programTypeText turns PRGTUR into the text of the first column; the other cells are the
        // row's fields in column order.
        report.rows.push_back({{programTypeText(r.PRGTUR), whole(r.TEKSICNO), whole(r.MUKNO), r.BILGI(), r.BABA,
                                r.TCKNO, r.TOPTHK},
                               {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

print::Report TQRTHKICMAL(const AccountTotals& totals, const TaxpayerFilterTexts& texts,
                          const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TAHAKKUK İCMALİ"), frame);
    report.header = {{QStringLiteral("Tahakkuk Yılı"), texts.year},
                     {QStringLiteral("Tahakkuk Dönemi"), texts.period},
                     {QStringLiteral("Program"), texts.programType}};
    report.columns = {column(QStringLiteral("Hesap Kodu"), 6, ColumnKind::Text),
                      column(QStringLiteral("Hesap Adı"), 26, ColumnKind::Text),
                      column(QStringLiteral("Tahakkuk Tutarı"), 13, ColumnKind::Money, true),
                      column(QStringLiteral("K.D.V. Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Toplam Tahakkuk"), 13, ColumnKind::Money, true)};
    for (const AccountTotalRow& r : totals.rows) {
        // TOPLAM() gives the last column, while TOPTHK and TOPKDV are printed as stored.
        report.rows.push_back({{r.YHKOD, r.YHADI, r.TOPTHK, r.TOPKDV, r.TOPLAM()}, {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

}  // namespace mrx::reports::dispatch
