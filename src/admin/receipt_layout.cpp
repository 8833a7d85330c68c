/*
 * Describes the receipt print layout kept in FORMTAN. It holds fixed lists of printable items,
 * each placed by a line column and a position column, the detail-line columns, the style letter
 * lists, and eight fixed texts ACK1 to ACK8 with their own places. numberColumns and textColumns
 * derive every column name from these lists. The same names drive reading, defaults, parameter
 * binding and the INSERT or UPDATE, so an item added to a list gains its columns everywhere. putAt
 * and putFixedTexts write text onto a CharPage at the stored places, with the lines shifted by an
 * offset.
 */
#include "admin/receipt_layout.h"

namespace mrx::admin {

namespace {

// Example: pairColumn("ABNNO", 1) gives "ABNNO1", the line of that item, and part 2 gives
// "ABNNO2", its position on the line.
QString pairColumn(const char* prefix, int part) { return QLatin1String(prefix) + QString::number(part); }

QString ackColumn(int n) { return QStringLiteral("ACK") + QString::number(n); }

// Every column but KAYNO, as the table holds them.
std::vector<QString> numberColumns() {
    // Each name here must match a FORMTAN column, and it is also used as the bound parameter of
    // the same name.
    std::vector<QString> columns{"FNTSIZE", "YUKSEK", "GENIS", "ARALIK"};
    for (const auto* list : {&headerPositions(), &footerPositions()}) {
        for (const LayoutItem& item : *list) {
            columns.push_back(pairColumn(item.column, 1));
            columns.push_back(pairColumn(item.column, 2));
        }
    }
    for (const LayoutItem& item : detailColumns()) columns.emplace_back(QLatin1String(item.column));
    // These columns have no list entry in this file, but they are still read, defaulted and saved
    // with the rest.
    for (const char* hidden : {"HDON", "HBYIL", "HDONYIL", "HHKOD", "HHADI"}) columns.emplace_back(QLatin1String(hidden));
    for (int n = 1; n <= 8; ++n) {
        // Fixed text n is placed by ACKn_1 (line) and ACKn_2 (position), while ACKn itself, in
        // textColumns, holds the text.
        columns.push_back(ackColumn(n) + "_1");
        columns.push_back(ackColumn(n) + "_2");
    }
    return columns;
}

std::vector<QString> textColumns() {
    std::vector<QString> columns{"TUR", "CTUR", "YZTUR", "FTYPE", "YAZSEK", "KDVDUR",
                                 "GECDUR", "ENDDUR", "GRPDUR", "DONDUR"};
    for (int n = 1; n <= 8; ++n) columns.push_back(ackColumn(n));
    return columns;
}

std::vector<QString> allColumns() {
    std::vector<QString> columns = numberColumns();
    const std::vector<QString> texts = textColumns();
    columns.insert(columns.end(), texts.begin(), texts.end());
    return columns;
}

void bindRow(data::Statement& st, const LayoutRow& row) {
    st.bind("KAYNO", row.KAYNO);
    for (const QString& column : numberColumns()) {
        const auto it = row.numbers.find(column);
        // A column missing from the row is bound as 0, and a missing text as empty, so a partial
        // row still writes every column.
        st.bind(column.toStdString(), it == row.numbers.end() ? 0 : it->second);
    }
    for (const QString& column : textColumns()) {
        const auto it = row.texts.find(column);
        st.bind(column.toStdString(), it == row.texts.end() ? QString() : it->second);
    }
}

int nextLayoutNumber(data::Transaction& tr) {
    // On an empty table this gives 1.
    data::Statement st(tr, "SELECT COALESCE(MAX(KAYNO),0)+1 KAYNO FROM FORMTAN");
    st.one();
    return st.integer("KAYNO");
}

}  // namespace

const std::vector<LayoutItem>& headerPositions() {
    static const std::vector<LayoutItem> items{
        {"ABNNO", "Abone Numarası"}, {"SCLNO", "Sicil Numarası"}, {"ADSOY", "Adı Soyadı Ünvanı"},
        {"ADRES", "Adres Bilgileri"}, {"SAYDRM", "Sayaç Durumu"}, {"ABNTUR", "Abone Türü"},
        {"FISNO", "Fiş Numarası"}, {"TARIH", "Fiş Tarihi"}, {"SAYNO", "Sayaç Numarası"},
        {"DONEM", "Borç Dönemi"}, {"MAKNO", "Makbuz Numarası"}, {"SERI", "Makbuz Seri Numarası"},
    };
    return items;
}

const std::vector<LayoutItem>& detailColumns() {
    static const std::vector<LayoutItem> items{
        {"HBASSAT", "İlk Satır"}, {"HSONSAT", "Son Satır"}, {"HACIK", "Hareket Bilgisi"}, {"HTUT", "Tutarı"},
    };
    return items;
}

const std::vector<LayoutItem>& footerPositions() {
    static const std::vector<LayoutItem> items{
        {"TOPTUT", "Toplam Tutar"}, {"BORC", "Borç Tutarı"}, {"ILKEND", "İlk Endeks"},
        {"SONEND", "Son Endeks"}, {"SARF", "Sarfiyat"}, {"GBED", "Gecikme Bedeli"},
        {"YAZI", "Yazıyla"}, {"YET", "Tahsilat Memuru"}, {"SONOD", "Son Ödeme Tarihi"},
    };
    return items;
}

const std::vector<LetterList>& letterLists() {
    static const std::vector<LetterList> lists{
        {"FTYPE", "Yazı Türü", {"Normal", "Kalın", "Eğik"}},
        {"KDVDUR", "Kdv Durumu", {"Her dönemin Sonuna", "Tutara Dahil Et", "Fişin Sonuna Toplam Yaz"}},
        {"GECDUR", "Gecikme Bilgisi", {"Her dönemin Sonuna", "Tutara Dahil Et", "Fişin Sonuna Toplam Yaz"}},
        {"ENDDUR", "Endeks Bilgisi", {"Aynı Satıra Yaz", "Her Dönemin Sonuna", "En Son Dönemi Yaz"}},
    };
    return lists;
}

int letterIndex(const LetterList& list, const QString& code) {
    // An empty code matches nothing, instead of matching every text as a prefix would.
    if (code.isEmpty()) return -1;
    for (std::size_t i = 0; i < list.texts.size(); ++i) {
        // Codes match as text prefixes, and the first match wins. For example, "K" finds "Kalın"
        // at 1 in the font list, and "H" finds "Her dönemin Sonuna" at 0 in the VAT list.
        if (QString::fromUtf8(list.texts[i]).startsWith(code)) return static_cast<int>(i);
    }
    return -1;
}

const std::vector<GroupChoice>& lineChoices() {
    static const std::vector<GroupChoice> choices{
        {"H", "Ayrıntılı Yazdır"}, {"E", "Yazdırıken Grupla"}, {"1", "Her Dönem Tek satır"}};
    return choices;
}

LayoutRow defaultReceiptLayout() {
    LayoutRow row;
    // Every column starts at 0 or empty, and the values below then override some of them.
    for (const QString& column : numberColumns()) row.numbers[column] = 0;
    for (const QString& column : textColumns()) row.texts[column] = QString();
    const std::map<QString, QString> texts{{"TUR", "1"},    {"CTUR", "1"},   {"YZTUR", "N"},
                                           {"FTYPE", "K"},  {"KDVDUR", "H"}, {"GECDUR", "H"},
                                           {"ENDDUR", "H"}, {"DONDUR", "1"}};
    for (const auto& [column, value] : texts) row.texts[column] = value;
    const std::map<QString, int> numbers{
        {"FNTSIZE", 10}, {"ABNNO1", 4},   {"ABNNO2", 10},  {"ADSOY1", 5},   {"ADSOY2", 10},
        {"ADRES1", 6},   {"ADRES2", 10},  {"TARIH1", 3},   {"TARIH2", 51},  {"MAKNO1", 1},
        {"MAKNO2", 51},  {"SAYNO1", 4},   {"SAYNO2", 42},  {"DONEM1", 4},   {"DONEM2", 57},
        {"ABNTUR1", 5},  {"ABNTUR2", 42}, {"HBASSAT", 9},  {"HSONSAT", 16}, {"HACIK", 1},
        {"HTUT", 54},    {"TOPTUT1", 17}, {"TOPTUT2", 50}, {"ILKEND1", 19}, {"ILKEND2", 6},
        {"SONEND1", 19}, {"SONEND2", 18}, {"SARF1", 19},   {"SARF2", 33},   {"GBED1", 21},
        {"GBED2", 12},   {"YAZI1", 18},   {"YAZI2", 8},    {"YET1", 19},    {"YET2", 8},
        {"SONOD1", 20},  {"SONOD2", 15},
    };
    for (const auto& [column, value] : numbers) row.numbers[column] = value;
    return row;
}

std::optional<LayoutRow> readReceiptLayout(data::Transaction& tr) {
    data::Statement st(tr,
                       "SELECT * FROM FORMTAN WHERE TUR='1' AND CTUR='1' AND YZTUR='N' ORDER BY KAYNO");
    // When no row matches, the result is empty.
    if (!st.next()) return std::nullopt;
    LayoutRow row;
    row.KAYNO = st.integer("KAYNO");
    for (const QString& column : numberColumns()) row.numbers[column] = st.integer(column.toStdString());
    for (const QString& column : textColumns()) row.texts[column] = st.text(column.toStdString());
    st.close();
    return row;
}

int saveLayout(data::Transaction& tr, const LayoutRow& row) {
    // The column names come from the fixed lists above; values are parameters.
    const std::vector<QString> columns = allColumns();
    QStringList names, params, assignments;
    for (const QString& column : columns) {
        names << column;
        params << ':' + column;
        assignments << column + "=:" + column;
    }
    LayoutRow stored = row;
    QString sql;
    // KAYNO 0 marks a layout that was never saved, so it is given the next number and inserted.
    // Any other number updates that row.
    if (stored.KAYNO == 0) {
        stored.KAYNO = nextLayoutNumber(tr);
        sql = "INSERT INTO FORMTAN (KAYNO," + names.join(',') + ") VALUES (:KAYNO," + params.join(',') + ")";
    } else {
        sql = "UPDATE FORMTAN SET " + assignments.join(',') + " WHERE KAYNO=:KAYNO";
    }
    data::Statement st(tr, sql.toStdString());
    bindRow(st, stored);
    st.execute();
    // The caller gets the number that the row is stored under, whether newly assigned or
    // unchanged.
    return stored.KAYNO;
}

void putAt(CharPage& page, const LayoutRow& row, const QString& prefix, int offset, const QString& text) {
    const int line = row.number(prefix + '1');
    const int column = row.number(prefix + '2');
    // A place of 0,0 means the item is not placed, and nothing is written. The offset moves only
    // the line, never the position on the line.
    if (line != 0 || column != 0) page.KONUMYAZ(column, line + offset, text);
}

void putFixedTexts(CharPage& page, const LayoutRow& row, int offset) {
    for (int n = 1; n <= 8; ++n) {
        const QString ack = QStringLiteral("ACK") + QString::number(n);
        const QString text = row.code(ack);
        // A fixed text with empty content is skipped, even when it has a place.
        if (!text.isEmpty()) putAt(page, row, ack + '_', offset, text);
    }
}

print::PageFont layoutFont(const LayoutRow& row) {
    const QString style = row.code(QStringLiteral("FTYPE"));
    const int size = row.number(QStringLiteral("FNTSIZE"));
    // A size of 0 or less falls back to 10. The second and third fields are set from the letters
    // "K" and "E", the first letters of "Kalın" and "Eğik" in the font style list.
    return {size > 0 ? size : 10, style == QLatin1String("K"), style == QLatin1String("E")};
}

}  // namespace mrx::admin
