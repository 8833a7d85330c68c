/*
 * Reads the lists shown around a meter and writes nothing: the stock meters not yet allocated, the
 * subscriber panel, the index readings and the credit history. Each query runs on the caller's
 * transaction, binds the subscription number and copies trimmed columns into plain structs.
 * creditLines runs two queries in turn, allocations and then credit movements, and appendLines
 * numbers and totals them as one list. creditReport then lays a panel from meterPanel and those
 * lines out as a printable list, with the litre figures passed through cubicMetres.
 */
#include "water/meter/meter_history.h"

#include <QLocale>
#include <QStringLiteral>

#include <cmath>

#include "data/statement.h"
#include "water/credit/credit_subscriber.h"

namespace mrx::water::meter {

namespace {

QString trimmed(const data::Statement& st, std::string_view column) { return st.text(column).trimmed(); }
// A NULL column reads as 0, so a reading with no consumption or receipt number shows 0.
int intOrZero(const data::Statement& st, std::string_view column) { return st.isNull(column) ? 0 : st.integer(column); }

// One line of the credit history from a row of KSISLEM or KREDI.
CreditLine creditLine(const data::Statement& st, bool allocation) {
    CreditLine line;
    line.allocation = allocation;
    // A NULL date leaves TARIH invalid, which creditReport prints as an empty cell.
    if (!st.isNull("TARIH")) line.TARIH = st.date("TARIH");
    line.ACIK = trimmed(st, "ACIK").left(15);
    line.SAYACNO = trimmed(st, "SAYACNO").left(15);
    line.KARTNO = trimmed(st, "KARTNO").left(15);
    line.TUTAR = st.isNull("TUTAR") ? Money() : st.money("TUTAR");
    // The allocation query selects no LITRE column, so only credit rows read it. The real value is
    // rounded to whole litres, halves away from zero: 1234.5 becomes 1235.
    if (!allocation && !st.isNull("LITRE")) line.LITRE = std::llround(st.real("LITRE"));
    return line;
}

void appendLines(data::Transaction& tr, const char* sql, int ABONENO, bool allocation, CreditLines& out) {
    data::Statement st(tr, sql);
    st.bind("ABN", ABONENO);
    while (st.next()) {
        CreditLine line = creditLine(st, allocation);
        // Numbering continues from the lines already in `out`, so after three allocations the
        // first credit movement is number 4.
        line.EMHARNO = static_cast<int>(out.lines.size()) + 1;
        // Allocations add their amount to the totals but nothing to LITRE, since their LITRE stays
        // 0.
        out.TUTAR += line.TUTAR;
        out.LITRE += line.LITRE;
        out.lines.push_back(std::move(line));
    }
}

}  // namespace

std::vector<StockRow> freeStock(data::Transaction& tr) {
    // SERINO is cast to text before it is compared with the allocation records' SAYACNO; rows come
    // out by serial number, then by KAYNO.
    data::Statement st(tr, "SELECT H.CIHAZNO,H.SERINO,H.MODEL FROM SSTOKHAR H "
                           "WHERE NOT EXISTS (SELECT 1 FROM KSISLEM K "
                           "WHERE K.SAYACNO=CAST(H.SERINO AS VARCHAR(20))) "
                           "ORDER BY H.SERINO,H.KAYNO");
    std::vector<StockRow> rows;
    while (st.next()) rows.push_back({trimmed(st, "CIHAZNO"), trimmed(st, "SERINO"), trimmed(st, "MODEL")});
    return rows;
}

int firstStockRow(const std::vector<StockRow>& rows, const QString& typed) {
    // An empty or all-blank entry matches the first row, because every string begins with the
    // empty string; the match is case sensitive.
    const QString wanted = typed.trimmed();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].SERINO.startsWith(wanted)) return static_cast<int>(i);
    }
    return -1;
}

std::optional<MeterPanel> meterPanel(data::Transaction& tr, int ABONENO) {
    data::Statement st(tr, "SELECT A.ABONENO,A.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,A.SAYACNO,S.BABA,A.SIRNO,"
                           "M.MAHALLE,T.TURADI,C.SAYDRM,A.SAYHAR,S.TUR,S.KURUM FROM ABONE A "
                           "LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO) "
                           "LEFT JOIN SAYDRM C ON(C.SDKOD=A.SDKOD) "
                           "LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD) "
                           "LEFT JOIN ATUR T ON(A.TKOD=T.TKOD) "
                           "WHERE A.ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    // With no subscription row, the caller gets nothing.
    if (!st.next()) return std::nullopt;
    MeterPanel p;
    p.ABONENO = st.integer("ABONENO");
    p.TEKSICNO = st.integer("TEKSICNO");
    p.ADSOY = credit::nameOf(st);
    p.BABA = trimmed(st, "BABA");
    p.SIRNO = trimmed(st, "SIRNO");
    p.MAHALLE = trimmed(st, "MAHALLE");
    p.TURADI = trimmed(st, "TURADI");
    p.SAYACNO = trimmed(st, "SAYACNO");
    p.SAYDRM = trimmed(st, "SAYDRM");
    // Only "D" and "T" are named; any other direction code leaves SAYHAR empty.
    const QString direction = trimmed(st, "SAYHAR");
    if (direction == QLatin1String("D")) p.SAYHAR = QStringLiteral("Düz");
    if (direction == QLatin1String("T")) p.SAYHAR = QStringLiteral("Ters");
    st.close();
    return p;
}

QString readingKindName(const QString& TUR) {
    static const QString names[] = {QStringLiteral("Ara Endeks"), QStringLiteral("Endeks okuma"),
                                    QStringLiteral("Düzeltme"), QStringLiteral("Sayaç Onarım"),
                                    QStringLiteral("Diğer")};
    const QString code = TUR.trimmed();
    // A single digit from 0 to 4 picks a name, so "2" gives "Düzeltme". Anything else, such as "5"
    // or "12", is returned trimmed as it stands.
    if (code.size() == 1 && code[0] >= QLatin1Char('0') && code[0] <= QLatin1Char('4')) {
        return names[code[0].unicode() - u'0'];
    }
    return code;
}

std::vector<IndexRow> indexHistory(data::Transaction& tr, int ABONENO, int TEKSICNO) {
    data::Statement st(tr, "SELECT E.ABONENO,E.EKAYNO,E.TUR,E.TEKSICNO,E.THKFISNO,E.ACIK,S.SAYDRM,E.SONEND,E.SARF,"
                           "E.ENDTAR,E.YIL||'/'||E.DONEM DON FROM ENDEKS E "
                           "LEFT JOIN SAYDRM S ON(S.SDKOD=E.SDKOD) "
                           "WHERE E.ABONENO=:ABN AND E.TEKSICNO=:TSN "
                           "ORDER BY E.YIL,E.DONEM,E.EKAYNO");
    // Both keys must match, so the readings of another registry record on the same subscription
    // are left out.
    st.bind("ABN", ABONENO).bind("TSN", TEKSICNO);
    std::vector<IndexRow> rows;
    while (st.next()) {
        IndexRow r;
        r.TUR = readingKindName(st.text("TUR"));
        r.THKFISNO = intOrZero(st, "THKFISNO");
        if (!st.isNull("ENDTAR")) r.ENDTAR = st.date("ENDTAR");
        r.SAYDRM = trimmed(st, "SAYDRM");
        r.DON = trimmed(st, "DON");
        r.ACIK = trimmed(st, "ACIK");
        r.SARF = intOrZero(st, "SARF");
        r.SONEND = intOrZero(st, "SONEND");
        rows.push_back(std::move(r));
    }
    return rows;
}

QString CreditLine::kindName() const { return allocation ? QStringLiteral("Tahsis") : QStringLiteral("Kredi"); }

CreditLines creditLines(data::Transaction& tr, int ABONENO) {
    CreditLines out;
    // Allocations come first, in date order, and credit movements follow in their own date order;
    // the two are not merged by date.
    appendLines(tr, "SELECT TARIH,ACIK,SAYACNO,KARTNO,TUTAR FROM KSISLEM WHERE ABONENO=:ABN "
                    "ORDER BY TARIH,CKDUR,KAYNO",
                ABONENO, true, out);
    appendLines(tr, "SELECT TARIH,ACIK,SAYACNO,KARTNO,TUTAR,LITRE FROM KREDI WHERE ABONENO=:ABN "
                    "ORDER BY TARIH,KAYNO",
                ABONENO, false, out);
    return out;
}

QString cubicMetres(std::int64_t litres) {
    // The locale uses "." for groups and "," for decimals: 1234567 litres gives "1.234,567".
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toString(static_cast<double>(litres) / 1000.0, 'f', 3);
}

print::Report creditReport(const MeterPanel& panel, const CreditLines& lines, const print::ReportFrame& frame) {
    using print::ColumnKind;
    print::Report report = print::framedReport(QStringLiteral("SU SAYAÇ KREDİ HAREKET LİSTESİ"), frame);
    report.header = {{QStringLiteral("Abone No"), QString::number(panel.ABONENO)},
                     {QStringLiteral("Adı ve Soyadı"), panel.ADSOY},
                     {QStringLiteral("Abone Türü"), panel.TURADI},
                     {QStringLiteral("Tarihi"), frame.printed.date().toString(QStringLiteral("dd.MM.yyyy"))}};
    // The credit cells hold preformatted text, so the column is right aligned explicitly.
    print::ReportColumn credit = print::column(QStringLiteral("Kredi (M3)"), 10, ColumnKind::Text);
    credit.align = print::Align::Right;
    report.columns = {print::column(QStringLiteral("Tarihi"), 10, ColumnKind::Date),
                      print::column(QStringLiteral("Türü"), 7, ColumnKind::Text),
                      print::column(QStringLiteral("Sayaç No"), 12, ColumnKind::Text),
                      print::column(QStringLiteral("Kart No"), 12, ColumnKind::Text),
                      print::column(QStringLiteral("Açıklama"), 16, ColumnKind::Text),
                      print::column(QStringLiteral("Tutarı"), 11, ColumnKind::Money, true),
                      credit};
    for (const CreditLine& l : lines.lines) {
        print::ReportRow row;
        row.values = {l.TARIH.isValid() ? print::ReportValue(l.TARIH) : print::ReportValue(),
                      l.kindName(), l.SAYACNO, l.KARTNO, l.ACIK, l.TUTAR, cubicMetres(l.LITRE)};
        report.rows.push_back(std::move(row));
    }
    // The money total counts allocations and credit movements alike.
    report.summary = {{QStringLiteral("Tutarı Toplamı"), formatMoney(lines.TUTAR)},
                      {QStringLiteral("Kredi (M3) Toplamı"), cubicMetres(lines.LITRE)}};
    return report;
}

}  // namespace mrx::water::meter
