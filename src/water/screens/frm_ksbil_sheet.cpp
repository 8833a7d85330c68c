// "SAYAÇ TAHSİS BİLGİLERİ": the allocation sheet the subscriber signs, a
// form with the subscription in its header, one line per charge or
// instalment, the sums and the declaration with the name under it.

#include "common/datetime.h"
#include "water/screens/frm_ksbil.h"

namespace mrx::water {

using namespace allocation;
using print::Align;
using print::ColumnKind;
using print::placed;

// Builds the printable allocation sheet from an allocation work: seven columns filled with one row
// per work line, a header of subscription and record fields, and a placed layout for the logo, the
// titles, the header captions, the column slots and a footer holding the declaration and the
// subscriber's name. The header is filled before the layout, so the placed loop below can walk its
// fields.
print::Report TQRKSBIL1(const AllocationWork& work, const std::vector<QString>& names,
                        const print::ReportFrame& frame) {
    const QString title = QStringLiteral("SAYAÇ TAHSİS BİLGİLERİ");
    print::Report report = print::framedReport(title, frame);
    report.columns = {
        print::column(QStringLiteral("H.Kodu"), 1, ColumnKind::Text),
        print::column(QStringLiteral("Açıklama"), 4, ColumnKind::Text),
        print::column(QStringLiteral("Taksit No"), 1, ColumnKind::Number),
        print::column(QStringLiteral("Son Ödeme Tarihi"), 2, ColumnKind::Date),
        print::column(QStringLiteral("Tutarı"), 2, ColumnKind::Money, true),
        print::column(QStringLiteral("K.D.V."), 2, ColumnKind::Money, true),
        print::column(QStringLiteral("Toplam"), 2, ColumnKind::Money, true),
    };
    for (std::size_t i = 0; i < work.lines.size(); ++i) {
        const AllocationLine& l = work.lines[i];
        print::ReportRow row;
        // Account names are matched to lines by index; when `names` is shorter than the lines, the
        // missing names print blank instead of reading past its end.
        row.values = {l.YHKOD, i < names.size() ? names[i] : QString(), static_cast<std::int64_t>(l.TAKNO),
                      l.VTAR, l.TUTAR, l.KDV, l.TOPLAM()};
        // An instalment number of 0 and an invalid due date become empty values, so those cells
        // print blank instead of "0" or an empty date, while a line with TAKNO 3 keeps 3.
        if (l.TAKNO == 0) row.values[2] = std::monostate{};
        if (!l.VTAR.isValid()) row.values[3] = std::monostate{};
        report.rows.push_back(std::move(row));
    }
    const AllocationSubscriber& s = work.subscriber;
    const AllocationRecord& r = work.record;
    report.header = {{QStringLiteral("Abone No"), QString::number(s.ABONENO)},
                     {QStringLiteral("Adı ve Soyadı"), s.ADSOY},
                     {QStringLiteral("Abone Türü"), s.TURADI},
                     {QStringLiteral("Tarihi"), formatDate(r.TARIH)},
                     {QStringLiteral("Kart No"), r.KARTNO},
                     {QStringLiteral("Sayaç No"), r.SAYACNO}};

    print::PlacedLayout form;
    form.headerHeight = 70;
    form.header.push_back(print::placedLogo(0, 0, 25, 20));
    form.header.push_back(placed(30, 2, 160, frame.institution, Align::Center, true));
    form.header.push_back(placed(30, 12, 160, title, Align::Center, true));
    // With the six header fields, captions start at 26 and step by 5, so the last one sits at 51,
    // above the column headings at 62.
    double top = 26;
    for (const print::ReportField& f : report.header) {
        form.header.push_back(print::placedCaption(0, top, 30, f.label, true));
        form.header.push_back(placed(32, top, 120, QStringLiteral(": ") + f.value));
        top += 5;
    }
    form.headingTop = 62;
    // Each pair is a left offset and a width, and each slot starts where the previous one ends
    // (0+14=14, 14+50=64 …, 160+30=190), matching the 190-wide declaration line in the footer.
    form.columns = {{0, 14}, {14, 50}, {64, 18}, {82, 30}, {112, 26}, {138, 22}, {160, 30}};
    form.lineHeight = 5;
    form.footer = true;
    form.footerHeight = 40;
    form.footerItems = {
        placed(0, 0, 70, QStringLiteral("Toplam"), Align::Left, true),
        placed(0, 10, 190,
               QStringLiteral("Taksitleri zamanında ödeyeceğimi, ödemediğim takdirde gecikme faiziyle ödeyeceğimi "
                              "kabul ve beyan ederim. ")),
        placed(120, 20, 70, s.ADSOY, Align::Center, true),
    };
    report.placed = form;
    return report;
}

}  // namespace mrx::water
