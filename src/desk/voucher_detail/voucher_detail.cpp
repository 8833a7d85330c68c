/*
 * Reads one collection voucher for the read-only detail screen and turns it into its printed
 * receipt. readVoucherDetail fills a VoucherDetail with three reads on the caller's transaction.
 * The first gives the record's name, father's name and identity number from SICIL, plus its
 * address. The second gives the voucher's TAHSIL row. The third gives its THKTHS lines, joined to
 * the account names in HESKOD and, for revenue type "2", to the declaration's parcel and block.
 * Lines are read only when the voucher row exists. TQRMAKBUZ then places the header and lines on a
 * fixed millimetre form whose footer sums the four money columns.
 */
#include "desk/voucher_detail/voucher_detail.h"

#include <utility>

#include "desk/debts/collection_header.h"

namespace mrx::desk {

namespace {

// Scans the list of code/text pairs in order, and the first match wins. A code with no entry comes
// back unchanged, so a code the list lacks still shows on screen as it is.
QString codeText(const QString& code, const std::vector<std::pair<const char*, const char*>>& names) {
    for (const auto& [key, name] : names)
        if (code == QLatin1String(key)) return QString::fromUtf8(name);
    return code;
}

// The header is filled even when SICIL has no row for the record. Then only TEKSICNO and the
// address are set, and the name, father's name and identity number stay empty.
DetailHeader readHeader(data::Transaction& tr, int teksicno) {
    DetailHeader h;
    h.TEKSICNO = teksicno;
    data::Statement st(tr, "SELECT S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,S.TCKNO,S.BABA,S.TUR,S.KURUM FROM SICIL S"
                           " WHERE S.TEKSICNO=:ABN");
    st.bind("ABN", teksicno);
    if (st.atMostOne()) {
        // A record of type "G" shows the first and last name that the query joins with a space.
        // Any other type shows KURUM, so an institution's name stands where a person's would.
        h.ADSOY = st.text("TUR").trimmed() == QLatin1String("G") ? st.text("ADSOY").trimmed()
                                                                  : st.text("KURUM").trimmed();
        h.BABA = st.text("BABA").trimmed();
        h.TCKNO = st.text("TCKNO").trimmed();
    }
    // The statement is closed before addressText reads on the same transaction.
    st.close();
    h.ADRES = addressText(tr, teksicno);
    return h;
}

// Builds the suffix added to a property line's account name, each part with its own leading space.
// For example, parsel "12" and ada "5" give " Par:12 Ada:5". An empty part is left out, and both
// empty add nothing.
QString parcelText(const QString& parsel, const QString& ada) {
    QString text;
    if (!parsel.isEmpty()) text += QStringLiteral(" Par:") + parsel;
    if (!ada.isEmpty()) text += QStringLiteral(" Ada:") + ada;
    return text;
}

}  // namespace

// Adds the amounts line by line. Each line's TOPLAM is its TUTAR + KDV + GEC, so the TOPLAM total
// equals the sum of the other three totals.
DetailTotals VoucherDetail::totals() const {
    DetailTotals t;
    for (const DetailLine& l : lines) {
        t.TUTAR += l.TUTAR;
        t.KDV += l.KDV;
        t.GEC += l.GEC;
        t.TOPLAM += l.TOPLAM();
    }
    return t;
}

VoucherDetail readVoucherDetail(data::Transaction& tr, int teksicno, int thsfisno) {
    VoucherDetail d;
    d.header = readHeader(tr, teksicno);
    // Several TAHSIL rows can carry the voucher number. With ORDER BY TARIH and a single next(),
    // the earliest-dated row is the one kept.
    data::Statement v(tr, "SELECT THSFISNO,TARIH,ACIK,ODTUR,DUZ,MAKNO,BELGENO,VEZNO FROM TAHSIL"
                          " WHERE TEKSICNO=:TSNO AND THSFISNO=:THF ORDER BY TARIH");
    v.bind("TSNO", teksicno).bind("THF", thsfisno).execute();
    if (v.next()) {
        d.found = true;
        d.voucher = {v.integer("THSFISNO"), v.date("TARIH"),      v.text("ACIK").trimmed(),
                     v.text("ODTUR").trimmed(), v.text("DUZ").trimmed(), v.integer("MAKNO"),
                     v.integer("BELGENO"),  v.integer("VEZNO")};
    }
    v.close();
    // Without a voucher row no lines are read. A caller must check found before using voucher or
    // lines; the header is filled either way.
    if (!d.found) return d;
    // A property line names its declaration by ILGNO; the declaration's key
    // (MUKNO, BHARNO) makes the join give at most one row per line.
    data::Statement st(tr, "SELECT TH.MUKNO,TH.TUR,TH.YIL||'/'||TH.DONEM DONAD,TH.TAKNO,TH.THKFISNO,TH.HARNO,H.YHADI,"
                           "TH.TUTAR,TH.KDV,TH.GEC,B.PARSEL,B.ADA FROM THKTHS TH"
                           " LEFT JOIN HESKOD H ON (H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
                           " LEFT JOIN BEYAN B ON (TH.TUR='2' AND B.MUKNO=TH.MUKNO AND B.BHARNO=TH.ILGNO)"
                           " WHERE TH.TEKSICNO=:TSN AND TH.THSFISNO=:THS ORDER BY TH.YIL,TH.DONEM,TH.HARNO");
    // The lines are read under the number that came back from TAHSIL, which equals thsfisno
    // because that query matched on it.
    st.bind("TSN", teksicno).bind("THS", d.voucher.THSFISNO).execute();
    while (st.next()) {
        DetailLine l;
        l.MUKNO = st.integer("MUKNO");
        l.TUR = st.text("TUR").trimmed();
        l.DONAD = st.text("DONAD").trimmed();
        // A null instalment number becomes 0, and the receipt prints it as 0.
        l.TAKNO = st.isNull("TAKNO") ? 0 : st.integer("TAKNO");
        l.THKFISNO = st.integer("THKFISNO");
        l.HARNO = st.integer("HARNO");
        l.ACK = st.text("YHADI").trimmed();
        // Only revenue type "2" joins a declaration. For other lines the LEFT JOIN condition
        // fails, so PARSEL and ADA are null and are not read.
        if (l.TUR == QLatin1String("2")) l.ACK += parcelText(st.text("PARSEL").trimmed(), st.text("ADA").trimmed());
        l.TUTAR = st.money("TUTAR");
        l.KDV = st.money("KDV");
        l.GEC = st.money("GEC");
        d.lines.push_back(std::move(l));
    }
    return d;
}

QString detailPaymentName(const QString& odtur) {
    return codeText(odtur, {{"N", "Nakit"}, {"B", "Banka"}, {"M", "Mahsup"}, {"K", "Kart"}, {"T", "Tahsildar"},
                            {"D", "Diğer"}, {"P", "Posta"}, {"W", "Internet"}});
}

QString detailRevenueName(const QString& tur) {
    return codeText(tur, {{"1", "Su"}, {"2", "Eml"}, {"3", "Kira"}, {"4", "İlan"}, {"5", "Çtv"}, {"6", "Gtt"},
                          {"7", "S.S"}});
}

// Lays the receipt out in millimetres on a PlacedLayout. The header band is 36.2 mm high with the
// logo, institution, title, record and voucher fields, and the column titles start at 31.8 mm.
// Below it come 4 mm lines, one per paid line, and a 5 mm footer. The footer holds the "Genel
// Toplam" caption and the sums that the layout computes from the summed columns.
print::Report TQRMAKBUZ(const VoucherDetail& detail, const print::ReportFrame& frame) {
    using print::Align;
    using print::ColumnKind;
    using print::placed;
    const auto caption = [](double left, double top, double width, const char* text) {
        return print::placedCaption(left, top, width, QString::fromUtf8(text));
    };
    print::Report report = print::framedReport(QStringLiteral("TAHSİLAT MAKBUZU"), frame);
    print::PlacedLayout form;
    form.headerHeight = 36.2;
    form.headingTop = 31.8;
    form.header = {
        print::placedLogo(0.8, 0.4, 18.0, 14.0),
        // The institution is centred on the sheet and takes what room its name needs.
        placed(0.0, 1.3, 190.0, frame.institution, Align::Center, true),
        placed(44.0, 7.3, 102.0, QStringLiteral("TAHSİLAT MAKBUZU"), Align::Center, true),
        caption(0.8, 15.7, 39.7, "Ortak Sicil No............:"),
        placed(41.8, 15.7, 56.6, std::int64_t{detail.header.TEKSICNO}),
        caption(0.8, 20.5, 39.7, "Adı ve Soyadı.............:"),
        placed(41.8, 20.5, 59.9, detail.header.ADSOY),
        caption(0.8, 25.8, 39.7, "Adresi..........................:"),
        placed(41.5, 25.8, 90.8, detail.header.ADRES),
        caption(138.9, 17.0, 21.7, "Tarihi:"),
        placed(161.2, 17.0, 25.6, detail.voucher.TARIH),
        caption(138.9, 21.8, 21.7, "Makbuz No:"),
        placed(161.2, 21.8, 25.6, std::int64_t{detail.voucher.MAKNO}),
    };
    const auto centred = [](print::ReportColumn c) {
        c.align = Align::Center;
        return c;
    };
    // report.columns and form.columns pair by index, so a column added to one needs its place in
    // the other. The layout uses only as many columns as both lists have.
    report.columns = {print::column(QStringLiteral("Mük.No"), 12, ColumnKind::Text),
                      centred(print::column(QStringLiteral("Dönemi"), 13, ColumnKind::Text)),
                      centred(print::column(QStringLiteral("Taksit No"), 9, ColumnKind::Number)),
                      centred(print::column(QStringLiteral("Türü"), 14, ColumnKind::Text)),
                      print::column(QStringLiteral("Açıklama"), 57, ColumnKind::Text),
                      print::column(QStringLiteral("Tahakkuk"), 17, ColumnKind::Money, true, QStringLiteral("Tutarı")),
                      print::column(QStringLiteral("K.D.V."), 13, ColumnKind::Money, true, QStringLiteral("Tutarı")),
                      print::column(QStringLiteral("Gecikme"), 14, ColumnKind::Money, true, QStringLiteral("Bedeli")),
                      print::column(QStringLiteral("Toplam"), 17, ColumnKind::Money, true)};
    form.columns = {{5.8, 11.9}, {19.0, 13.4}, {33.4, 9.4},   {44.3, 14.1}, {59.2, 57.2},
                    {117.4, 17.4}, {136.6, 12.6}, {150.5, 13.7}, {165.4, 17.4}};
    form.lineHeight = 4.0;
    form.footer = true;
    form.footerHeight = 5.0;
    // The caption sits at 89.1 mm, 27 mm wide, so it ends before the first summed column at 117.4
    // mm.
    form.footerItems = {placed(89.1, 0.0, 27.0, QStringLiteral("Genel Toplam"), Align::Left, true)};
    report.placed = std::move(form);
    report.rows.reserve(detail.lines.size());
    // The registry number goes in as text with a leading space, so it is cut to its text column
    // like any text. The instalment number stays a whole number, so it is printed whole even if
    // its 9.4 mm box must widen. Each row's group is left empty.
    for (const DetailLine& l : detail.lines)
        report.rows.push_back({{QStringLiteral(" %1").arg(l.MUKNO), l.DONAD, std::int64_t{l.TAKNO},
                                detailRevenueName(l.TUR), l.ACK, l.TUTAR, l.KDV, l.GEC, l.TOPLAM()},
                               {}});
    return report;
}

}  // namespace mrx::desk
