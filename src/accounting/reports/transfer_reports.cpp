/*
 * Builds two printable reports. The voucher sheet is a columnar report with one row per work line
 * under a titled frame. The delivery note is a layout of items placed in millimetres. noteHalf
 * offsets every item by `top`, so TQRTESMUZ reuses it to stack an identical second half. The
 * note's amount and account lines come from amountSentence and accountSentence, which are also
 * exposed alone.
 */
#include "accounting/reports/transfer_reports.h"

#include "common/words.h"

namespace mrx::accounting {

namespace {

using print::Align;
using print::column;
using print::ColumnKind;
using print::placed;
using print::PlacedItem;

// One half of the delivery note, `top` millimetres down the sheet.
std::vector<PlacedItem> noteHalf(const DeliveryNote& n, const QString& institution, double top) {
    // Both helpers add `top` to every y, so one set of coordinates serves either half. In the
    // lower half, "Sıra No :" lands at 135 + 24 = 159.
    const auto caption = [top](double left, double y, double width, const char* text) {
        return print::placedCaption(left, top + y, width, QString::fromUtf8(text), true);
    };
    const auto value = [top](double left, double y, double width, print::ReportValue v, Align align = Align::Left) {
        return placed(left, top + y, width, std::move(v), align);
    };
    // All y offsets (4 to 109) stay below kNoteHalfHeight, so the two halves never overlap. The
    // 190-wide bands centre their text across the printable width.
    return {
        placed(0, top + 4, 190, QStringLiteral("T.C."), Align::Center, true),
        placed(150, top + 4, 40, QStringLiteral("ÖRNEK : 18"), Align::Right, true),
        placed(0, top + 10, 190, institution, Align::Center, true),                      // QRBEL
        placed(0, top + 16, 190, QStringLiteral("TESLİMAT MÜZEKKERESİ"), Align::Center, true),
        caption(130, 24, 22, "Sıra No :"),
        value(152, 24, 38, std::int64_t{n.SIRNO}),                                       // QRTESNO
        caption(130, 29, 22, "Yevmiye :"),
        value(152, 29, 38, std::int64_t{n.YEVNO}),                                       // QRYEVNO
        caption(4, 38, 62, "Teslim Edilen Tutar"),
        value(68, 38, 120, formatMoney(n.TUTAR) + QStringLiteral(" TL.")),               // QRTUTAR
        caption(4, 44, 62, "Teslim Edilecek Banka Adı"),
        value(68, 44, 120, n.BANKA + ' ' + n.SUBE),                                      // QRBANSUB
        caption(4, 50, 62, "Kimin Tarafından Teslim Edildiği"),
        value(68, 50, 120, n.KIMYAT),                                                    // QRKIMTES
        caption(4, 56, 62, "Teslim Edilme Nedeni"),
        value(68, 56, 120, n.TESNED),                                                    // QRTESNED
        value(4, 66, 184, amountSentence(n.TUTAR)),                                      // QRYAZIYLA
        value(4, 71, 184, accountSentence(n.BANHES)),                                    // QRHESNO
        value(150, 80, 38, n.TARIH, Align::Right),                                       // QRTAR
        value(4, 86, 90, n.BANKA),                                                       // QRBANKA
        value(4, 91, 90, n.SUBE),                                                        // QRSUBE
        value(120, 104, 68, n.SAY, Align::Center),                                       // QRSAY
        value(120, 109, 68, n.SUNV, Align::Center),                                      // QRSGOR
    };
}

}  // namespace

print::Report TQRTHSMUH(const std::vector<WorkLine>& lines, const WorkSheetFacts& facts,
                        const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TAHSİLAT İRSALİYESİ MUHASEBE FİŞİ"), frame);
    report.header = {{QStringLiteral("Yevmiye Tarihi"), facts.voucherDate},
                     {QStringLiteral("Açıklama"), facts.description},
                     {QStringLiteral("Kullanıcı:"), facts.user}};
    report.columns = {column(QStringLiteral("Hesap Kodu"), 14, ColumnKind::Text),
                      column(QStringLiteral("Hesap Açıklaması"), 24, ColumnKind::Text),
                      column(QStringLiteral("Alacak Tutarı"), 11, ColumnKind::Money, true),
                      column(QStringLiteral("K.D.V. Tutarı"), 10, ColumnKind::Money, true),
                      column(QStringLiteral("Gecikme Bedeli"), 10, ColumnKind::Money, true)};
    report.rows.reserve(lines.size());
    // The cells follow the five columns' order: account code, description, credit, VAT, surcharge.
    for (const WorkLine& l : lines) report.rows.push_back({{l.GECSTR, l.YHADI, l.TUTAR, l.KDV, l.GEC}, {}});
    report.totalCaption = QStringLiteral("TOPLAM");
    report.note = QString::fromUtf8(kWorkSheetCreditLine);
    return report;
}

QString amountSentence(Money amount) {
    // The amount is formatted with MoneyFormat::NoLeadingZero before YAZIYLA gets it.
    return QStringLiteral("Yukarıda yazılı yalnız ") + YAZIYLA(formatMoney(amount, MoneyFormat::NoLeadingZero));
}

QString accountSentence(const QString& accountNumber) {
    // The number is used as given; an empty one leaves the sentence starting at " nolu".
    return accountNumber + QStringLiteral(" nolu hesabınıza alacak kaydedilmek üzere tahsil edilmiştir.");
}

print::Report TQRTESMUZ(const DeliveryNote& note, bool twoHalves, const print::ReportFrame& frame) {
    print::Report report = print::framedReport(QStringLiteral("TESLİMAT MÜZEKKERESİ"), frame);
    print::PlacedLayout form;
    form.header = noteHalf(note, frame.institution, 0);
    form.headerHeight = kNoteHalfHeight;
    // The twin items are appended after the upper half's items, and headerHeight grows from 135 to
    // 270 so the frame reserves both halves.
    if (twoHalves) {
        // The lower half is the twin of the upper one, label for label.
        const std::vector<PlacedItem> twin = noteHalf(note, frame.institution, kNoteHalfHeight);
        form.header.insert(form.header.end(), twin.begin(), twin.end());
        form.headerHeight += kNoteHalfHeight;
    }
    report.placed = std::move(form);
    return report;
}

}  // namespace mrx::accounting
