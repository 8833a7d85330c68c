/*
 * Turns data already read elsewhere into print::Report values: the dispatch sheet, its summary,
 * the period summary and the two collection statements. Each builder takes its title and frame
 * from framedReport, then fills header caption pairs, column definitions, one cell list per data
 * row, and totals or summary lines. Nothing here touches the database, so every figure shown is
 * exactly what the caller passes in. The caption and text tables are indexed by ReportType's
 * integer value and have four entries each. Every row's cell list has to match its report's
 * columns in count and order.
 */
#include "reports/dispatch/dispatch_reports.h"

#include "common/code_names.h"
#include "common/datetime.h"

namespace mrx::reports::dispatch {

namespace {

using print::column;
using print::ColumnKind;

// Zero prints as empty, so an open range shows only its first number.
QString numberText(int number) { return number == 0 ? QString() : QString::number(number); }

// The captions table has four rows indexed by the type's integer value, so this only serves types
// whose value is 0 to 3.
std::vector<CaptionPair> pairs(const Selection& s, const char* const (&captions)[4][2]) {
    const auto& c = captions[static_cast<int>(s.type)];
    const auto [first, second] = fieldValues(s);
    // The second caption's first character is tested: an empty caption, as Daily has, blanks the
    // second value too, and addPairs then drops the pair.
    return {{QString::fromUtf8(c[0]), first}, {QString::fromUtf8(c[1]), c[1][0] ? second : QString()}};
}

void addPairs(print::Report& report, const std::vector<CaptionPair>& list) {
    for (const CaptionPair& p : list) {
        // A pair with an empty caption is left out entirely, so a Daily selection adds one header
        // line, not two.
        if (!p.caption.isEmpty()) report.header.push_back({p.caption, p.value});
    }
}

// The sheet's payment-type lines, in their order; "W" has none.
void addPaymentLines(print::Report& report, const PaymentTotals& payments) {
    // The lines print in this array's order, not the map's alphabetical one; a letter absent from
    // payments prints no line at all.
    static const std::pair<const char*, const char*> lines[] = {
        {"N", "Nakit:"},     {"B", "Banka:"},     {"M", "Mahsup:"}, {"K", "K.Kartı:"},
        {"T", "Tahsildar:"}, {"P", "Posta Ç.:"}, {"D", "Diğer:"}};
    for (const auto& [letter, caption] : lines) {
        const auto found = payments.find(QString::fromLatin1(letter));
        if (found != payments.end()) report.summary.push_back({QString::fromUtf8(caption), formatMoney(found->second)});
    }
}

// Title, frame and the statements' head.
print::Report statementReport(const char* numberCaption, const StatementHead& head, const print::ReportFrame& frame) {
    // The third header pair has no caption, so the address prints as a bare value under the name;
    // the date is the print time's date, not a collection date.
    print::Report report = print::framedReport(QStringLiteral("TAHSİLAT LİSTESİ"), frame);
    report.header = {{QString::fromUtf8(numberCaption), head.number},
                     {QStringLiteral("Adı ve Soyadı................:"), head.name},
                     {QString(), head.address},
                     {QStringLiteral("Tarih"), formatDate(frame.printed.date())}};
    // Both statements carry the caption "Genel Toplam" for their totals.
    report.totalCaption = QStringLiteral("Genel Toplam");
    return report;
}

std::vector<print::ReportColumn> statementColumns() {
    // Six columns; TQRTHSDOK1 appends two more, and both builders fill their cells in this order.
    return {column(QStringLiteral("Tarih"), 10, ColumnKind::Date),
            column(QStringLiteral("Fiş No"), 8, ColumnKind::Number),
            column(QStringLiteral("Makbuz No"), 8, ColumnKind::Number),
            column(QStringLiteral("Türü"), 9, ColumnKind::Text),
            column(QStringLiteral("Açıklama"), 24, ColumnKind::Text),
            column(QStringLiteral("Tahsilat Tutarı"), 12, ColumnKind::Money, true)};
}

// Widens the int fields to std::int64_t for the numeric cells.
std::int64_t whole(int n) { return n; }

}  // namespace

std::pair<QString, QString> fieldValues(const Selection& s) {
    switch (s.type) {
    // A daily selection uses date1 only; date2 is ignored.
    case ReportType::Daily: return {formatDate(s.date1), {}};
    // An invalid date2 stands for an open range and gives an empty second value.
    case ReportType::DateRange: return {formatDate(s.date1), s.date2.isValid() ? formatDate(s.date2) : QString()};
    case ReportType::ReceiptRange:
    case ReportType::DocumentRange:
    case ReportType::VoucherRange: break;
    }
    // Every number range shows number1 and number2, a number2 of 0 printing empty.
    return {QString::number(s.number1), numberText(s.number2)};
}

std::vector<CaptionPair> sheetPairs(const Selection& s) {
    // Rows follow the types' values 0 to 3; Daily's second caption is empty, so it prints a single
    // date.
    static const char* const captions[4][2] = {{"İrsaliye Tarihi", ""},
                                               {"Başlangıç Tarihi", "Bitiş Tarihi"},
                                               {"İlk Makbuz No", "Son Makbuz No"},
                                               {"İlk Fiş No", "Son Fiş No"}};
    return pairs(s, captions);
}

std::vector<CaptionPair> summaryPairs(const Selection& s) {
    // Same layout as the sheet's table; only the first and last rows' captions differ.
    static const char* const captions[4][2] = {{"Tahsilat Tarihi", ""},
                                               {"Başlangıç Tarihi", "Bitiş Tarihi"},
                                               {"İlk Makbuz No", "Son Makbuz No"},
                                               {"İlk Belge No", "Son Belge No"}};
    return pairs(s, captions);
}

QString summaryKindText(ReportType type) {
    // Indexed by the type's integer value like the caption tables, with four entries.
    static const char* const texts[] = {"Günlük İrsaliye", "Tarih Arası İrsaliye", "Makbuz Arası İrsaliye",
                                        "Belge NoArası İrsaliye"};
    return QString::fromUtf8(texts[static_cast<int>(type)]);
}

QString receiptSentence(const ReceiptRange& range, Money total) {
    // For series "A", first 100 and last 250 this reads "A100 NOLU MAKBUZDAN A250 NOLU MAKBUZA
    // KADAR BORDRO TOPLAMI " followed by the formatted total and " TL. dir.".
    return range.series + QString::number(range.first) + QStringLiteral(" NOLU MAKBUZDAN ") + range.series +
           QString::number(range.last) + QStringLiteral(" NOLU MAKBUZA KADAR BORDRO TOPLAMI ") + formatMoney(total) +
           QStringLiteral(" TL. dir.");
}

print::Report TQRTHSLIST2(const Selection& s, const std::vector<DispatchRow>& rows, Money total,
                          const PaymentTotals& payments, const ReceiptRange& range, const SheetFacts& facts,
                          const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("VEZNE TAHSİLAT İRSALİYESİ"), frame);
    // Landscape page for the twelve columns.
    report.orientation = print::Orientation::Landscape;
    report.header = {{QStringLiteral("Vezne No:"), facts.desk}, {QStringLiteral("Tahsil Türü:"), facts.paymentType}};
    addPairs(report, sheetPairs(s));
    // The untitled four-wide column carries the voucher kind text ("Tahs", "İpt" or the stored
    // kind).
    report.columns = {column(QStringLiteral("Prg Türü"), 6, ColumnKind::Text),
                      column(QStringLiteral("Ortak Sicil No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Mükellef No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Adı ve Soyadı"), 22, ColumnKind::Text),
                      column(QStringLiteral("Ths. Fiş No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Makbuz No"), 8, ColumnKind::Number),
                      column(QStringLiteral("Belge No"), 7, ColumnKind::Number),
                      column(QStringLiteral("Vz. No"), 4, ColumnKind::Number),
                      column(QStringLiteral("Tahsil Türü"), 9, ColumnKind::Text),
                      column(QString(), 4, ColumnKind::Text),
                      column(QStringLiteral("Tahsil Tarihi"), 9, ColumnKind::Date),
                      column(QStringLiteral("Tahsilat Tutarı"), 11, ColumnKind::Money)};
    report.rows.reserve(rows.size());
    for (const DispatchRow& r : rows) {
        // Cells in column order: revenue type name first, then the numbers widened by whole(), the
        // name column, payment text, voucher kind, date and amount.
        report.rows.push_back({{revenueTypeName(r.PTUR), whole(r.TEKSICNO), whole(r.MUKNO), r.BILGI(),
                                whole(r.THSFISNO), whole(r.MAKNO), whole(r.BELGENO), whole(r.VEZNO),
                                paymentText(r.ODTUR), voucherKindText(r.THSTUR), r.TARIH, r.TOPTHS},
                               {}});
    }
    // The list shows every voucher kind; the total is the normal collections'.
    report.totalCaption.clear();
    // TOPLAM prints `total` as given, not a sum of the listed rows; the Bordro, Banka and Teslimat
    // lines carry empty values.
    report.summary = {{QStringLiteral("TOPLAM"), formatMoney(total)},
                      {QStringLiteral("Bordro No:"), {}},
                      {QStringLiteral("Banka No:"), {}},
                      {QStringLiteral("Teslimat No:"), {}}};
    addPaymentLines(report, payments);
    report.summary.push_back({QStringLiteral("Kullanıcı:"), facts.user});
    // A blank or whitespace-only collector falls back to the officer.
    const QString collector = facts.collector.trimmed().isEmpty() ? facts.officer : facts.collector;
    report.summary.push_back({QStringLiteral("TAHSİLDAR"), collector});
    // The chief's line appears only when a non-blank name is given.
    if (!facts.chief.trimmed().isEmpty()) report.summary.push_back({QStringLiteral("TAHSİLAT ŞEFİ"), facts.chief});
    report.note = receiptSentence(range, total);
    return report;
}

print::Report TQRTHSICM2(const Selection& s, const CollectionSummary& summary, const ReceiptRange& range,
                         const SheetFacts& facts, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("VEZNE TAHSİLAT İCMAL LİSTESİ"), frame);
    report.orientation = print::Orientation::Landscape;
    report.header = {{QStringLiteral("Vezne No:"), facts.desk},
                     {QStringLiteral("Tahsil Türü:"), facts.paymentType},
                     {summaryKindText(s.type), {}}};
    addPairs(report, summaryPairs(s));
    // Only a receipt range adds the first and last collection dates from `range`; every other type
    // ignores `range`.
    if (s.type == ReportType::ReceiptRange) {
        report.header.push_back({QStringLiteral("İlk Tarih"), formatDate(range.firstDate)});
        report.header.push_back({QStringLiteral("Son Tarih"), formatDate(range.lastDate)});
    }
    // Past-year and working-year principal are separate columns; the working-year figure is
    // derived per row, not read.
    report.columns = {column(QStringLiteral("Hes. Kodu"), 6, ColumnKind::Text),
                      column(QStringLiteral("Hesap Açıklaması"), 20, ColumnKind::Text),
                      column(QStringLiteral("Geçmiş Yıl Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Mevcut Yıl Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("K.D.V. Tutarı"), 10, ColumnKind::Money, true),
                      column(QStringLiteral("Gecikme Bedeli"), 10, ColumnKind::Money, true),
                      column(QStringLiteral("Tahsilat Toplamı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("Muhasebe Kodu"), 14, ColumnKind::Text)};
    for (const SummaryRow& r : summary.rows) {
        // YILTHS is TOPTHS less GECTHS, GEC and KDV: for example 1000 − 300 − 50 − 100 leaves 550.
        report.rows.push_back({{r.YHKOD, r.YHADI, r.GECTHS, r.YILTHS(), r.KDV, r.GEC, r.TOPTHS, r.MHKOD}, {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    const SummaryTotals& t = summary.totals;
    // "TOPLAM" as the screen shows it: the instalment collections are in it.
    report.totals = {{}, {}, t.STGECTOP, t.STYILTOP, t.STKDV, t.STGEC, t.STTHSTOP, {}};
    // The net amount is printed as stored in the totals; nothing is recomputed here, so it shows
    // what readSummary set.
    report.summary = {{QStringLiteral("Taksit Toplamı"), formatMoney(t.STTAK)},
                      {QStringLiteral("İade Olunan Tutar"), formatMoney(t.STIADE)},
                      {QStringLiteral("Net Tutar"), formatMoney(t.STNET)},
                      {QStringLiteral("Kullanıcı:"), facts.user}};
    return report;
}

print::Report TQRDONICM(const PeriodSummary& summary, const print::ReportFrame& frame) {
    // The title keeps its double space as given.
    print::Report report = print::framedReport(QStringLiteral("BORÇ  DÖNEM İCMALİ"), frame);
    report.header = {{QStringLiteral("Tarihi    :"), formatDate(frame.printed.date())}};
    report.columns = {column(QStringLiteral("Ortal Sicil No"), 10, ColumnKind::Number),
                      column(QStringLiteral("Mükellef Adı ve Soyadı"), 30, ColumnKind::Text),
                      column(QStringLiteral("Gelir Programı"), 10, ColumnKind::Text),
                      column(QStringLiteral("Borç Yılı"), 6, ColumnKind::Text),
                      column(QStringLiteral("Toplam Borç"), 12, ColumnKind::Money, true)};
    report.rows.reserve(summary.rows.size());
    for (const PeriodRow& r : summary.rows) {
        // BILGI chooses the person's or the institution's name by registry type, and
        // periodTypeText turns the digit code into the revenue text.
        report.rows.push_back({{whole(r.TEKSICNO), r.BILGI(), periodTypeText(r.TUR), r.YIL, r.BORC}, {}});
    }
    report.totalCaption = QStringLiteral("TOPLAM");
    return report;
}

print::Report TQRTHSDOK(const std::vector<RecordCollection>& rows, const StatementHead& head,
                        const print::ReportFrame& frame) {
    // The two statements differ only in the number caption and in TQRTHSDOK1's two extra columns.
    print::Report report = statementReport("Tek Sicil No.................:", head, frame);
    report.columns = statementColumns();
    for (const RecordCollection& r : rows) {
        report.rows.push_back(
            {{r.TARIH, whole(r.THSFISNO), whole(r.MAKNO), revenueTypeName(r.TUR), r.ACIK, r.TUTAR}, {}});
    }
    return report;
}

print::Report TQRTHSDOK1(const std::vector<SubscriberCollection>& rows, const StatementHead& head,
                         const print::ReportFrame& frame) {
    print::Report report = statementReport("Abone / Sicil No............:", head, frame);
    report.columns = statementColumns();
    // Desk number and desk name follow the six shared columns, matching the last two cells below.
    report.columns.push_back(column(QStringLiteral("V.No"), 4, ColumnKind::Number));
    report.columns.push_back(column(QStringLiteral("Vezne Adı"), 12, ColumnKind::Text));
    for (const SubscriberCollection& r : rows) {
        // Here the "Türü" column holds the payment type name and "Açıklama" holds THKACIK, where
        // TQRTHSDOK puts the revenue type name and ACIK.
        report.rows.push_back({{r.TARIH, whole(r.THSFISNO), whole(r.MAKNO), paymentTypeName(r.ODTUR), r.THKACIK,
                                r.TUTAR, whole(r.VEZNO), r.VEZNE},
                               {}});
    }
    return report;
}

}  // namespace mrx::reports::dispatch
