// The eight built-in receipt layouts (FATURAYAZ0 to FATURAYAZ7). Each is a
// table: the header fields printed at the top of every sheet, how a picked
// row is written, how VAT and surcharge appear, and what ends a full sheet
// and the last one.

#include <array>
#include <utility>

#include "desk/receipt/receipt_parts.h"

namespace mrx::desk::receipt {

namespace {

// A header field: the text at (column, line).
struct HeaderField {
    int column, line;
    QString (*text)(const Context&);
};

// What the sheets have printed so far.
struct Sums {
    Money amount;       // the amount of this end: the sheet's sum, or the grand total at the last sheet
    Money sheetAmount;  // sum of the amounts (TUTAR) of the sheet's rows
    Money vat, gec;     // VAT and surcharge of every row printed since the first sheet
};

// A field of a sheet's end.
struct EndField {
    enum Kind { Amount, SheetAmount, Vat, Gec, RunningTotal, Words, Issuer, Fixed };
    int column, line;
    Kind kind;
    int width = 9;
    const char* text = "";  // the suffix of an amount, or the fixed text
};

// How VAT and surcharge are printed.
struct VatLines {
    enum Mode { None, Separate, Combined, PerRow };
    Mode mode = None;
    int textColumn = 1, amountColumn = 0, width = 9;
    const char* suffix = "";
    const char* vatLabel = "";  // Separate: the labels of the two lines
    const char* gecLabel = "";
};

struct Layout {
    ReceiptFont font;
    std::vector<HeaderField> header;
    int firstLine, lastLine;
    // Writes a row with its amount `width` characters wide.
    void (*row)(CharPage& page, int line, const NamedPickedRow& row, int width);
    VatLines vat;
    std::vector<EndField> fullSheet;  // what ends a sheet that is full
    std::vector<EndField> footer;     // what ends the last sheet
    int width = 9;                    // of the rows' amounts
    bool instalmentVat = false;       // an instalment collection's receipt still prints VAT
};

void writeEnd(CharPage& page, const Context& c, const std::vector<EndField>& fields, const Sums& sums) {
    for (const EndField& f : fields) {
        const QString suffix = QString::fromUtf8(f.text);
        switch (f.kind) {
        case EndField::Amount: putAmount(page, f.column, f.line, sums.amount, f.width, suffix); break;
        case EndField::SheetAmount: putAmount(page, f.column, f.line, sums.sheetAmount, f.width, suffix); break;
        case EndField::Vat: putAmount(page, f.column, f.line, sums.vat, f.width, suffix); break;
        case EndField::Gec: putAmount(page, f.column, f.line, sums.gec, f.width, suffix); break;
        case EndField::RunningTotal:
            putAmount(page, f.column, f.line, sums.sheetAmount + sums.vat + sums.gec, f.width, suffix);
            break;
        case EndField::Words: page.KONUMYAZ(f.column, f.line, words(sums.amount)); break;
        case EndField::Issuer: page.KONUMYAZ(f.column, f.line, c.in.EDUZ); break;
        case EndField::Fixed: page.KONUMYAZ(f.column, f.line, suffix); break;
        }
    }
}

// The sheets of one receipt: every sheet begins with the layout's header;
// a body item that would pass the last body line ends the sheet as a full
// sheet ends and goes on the next one.
class SheetRun {
public:
    SheetRun(const Context& c, const Layout& layout) : c_(c), layout_(layout) { begin(); }

    // The first line of the next body item of `lines` lines.
    int next(int lines = 1) {
        if (line_ + lines - 1 > layout_.lastLine && line_ > layout_.firstLine) {
            writeEnd(page(), c_, layout_.fullSheet, sums(sheetAmount_));
            begin();
        }
        const int at = line_;
        line_ += lines;
        return at;
    }
    void add(const NamedPickedRow& row) {
        sheetAmount_ += row.TUTAR;
        vat_ += row.KDV;
        gec_ += row.GEC;
    }
    [[nodiscard]] CharPage& page() { return sheets_.back(); }
    [[nodiscard]] Sums sums(Money amount) const { return {amount, sheetAmount_, vat_, gec_}; }
    [[nodiscard]] std::vector<CharPage> sheets() && { return std::move(sheets_); }

private:
    void begin() {
        sheets_.emplace_back();
        for (const HeaderField& f : layout_.header) page().KONUMYAZ(f.column, f.line, f.text(c_));
        line_ = layout_.firstLine;
        sheetAmount_ = Money();
    }

    const Context& c_;
    const Layout& layout_;
    std::vector<CharPage> sheets_;
    int line_ = 0;
    Money sheetAmount_, vat_, gec_;
};

// The VAT a layout shows of `kdv`: none on an instalment collection's
// receipt, unless the layout prints it there too.
Money shownVat(const Context& c, const Layout& layout, Money kdv) {
    return c.in.instalments && !layout.instalmentVat ? Money() : kdv;
}

// The VAT and surcharge totals after the rows.
void totalsAfterRows(SheetRun& run, const Context& c, const Layout& layout) {
    const VatLines& v = layout.vat;
    const Money kdv = shownVat(c, layout, c.totals.KDV);
    auto line = [&](const QString& text, Money amount) {
        const int r = run.next();
        run.page().KONUMYAZ(v.textColumn, r, text);
        putAmount(run.page(), v.amountColumn, r, amount, v.width, QString::fromUtf8(v.suffix));
    };
    if (v.mode == VatLines::Separate) {
        if (kdv > Money()) line(QString::fromUtf8(v.vatLabel), kdv);
        if (c.totals.GEC > Money()) line(QString::fromUtf8(v.gecLabel), c.totals.GEC);
    } else if (v.mode == VatLines::Combined && (kdv > Money() || c.totals.GEC > Money())) {
        line(vatSurchargeText(kdv, c.totals.GEC), kdv + c.totals.GEC);
    }
}

Receipt runLayout(const Context& c, const Layout& layout) {
    SheetRun run(c, layout);
    const VatLines& v = layout.vat;
    for (const NamedPickedRow& row : c.rows) {
        const Money kdv = shownVat(c, layout, row.KDV);
        const bool ownLine = v.mode == VatLines::PerRow && (kdv > Money() || row.GEC > Money());
        const int r = run.next(ownLine ? 2 : 1);
        layout.row(run.page(), r, row, layout.width);
        if (ownLine) {
            run.page().KONUMYAZ(v.textColumn, r + 1, vatSurchargeText(kdv, row.GEC));
            putAmount(run.page(), v.amountColumn, r + 1, kdv + row.GEC, v.width);
        }
        run.add(row);
    }
    totalsAfterRows(run, c, layout);
    writeEnd(run.page(), c, layout.footer, run.sums(c.totals.TOPLAM()));
    return {std::move(run).sheets(), layout.font, c.totals};
}

// The name of the first picked row's period (layouts 0 and 1).
QString periodName(const Context& c) {
    if (c.rows.empty() || c.rows.front().DONEM.isEmpty() || c.rows.front().instalment) return {};
    data::Statement st(c.tr, "SELECT DONEM FROM DONEM WHERE TUR='3' AND DON=:DN");
    st.bind("DN", c.rows.front().DONEM.toInt());
    return st.atMostOne() ? st.text("DONEM").trimmed() : QString();
}

QString receiptNo(const Context& c) { return c.in.EMAKNO; }
QString date(const Context& c) { return c.date(); }
QString name(const Context& c) { return c.nameOrDescription(); }
QString address(const Context& c) { return c.in.STADR; }
QString subscriber(const Context& c) { return c.subscriber(); }
QString registry(const Context& c) { return c.in.STSICNO; }
QString seriesDashNo(const Context& c) { return c.in.ESERI + '-' + c.in.EMAKNO; }
// Layout 0 names the subscribers paid; an instalment collection the
// subscriber its screen was opened with.
QString layout0Subscriber(const Context& c) {
    if (!c.in.instalments) return c.subscriber();
    return c.in.THSMUKNO > 0 ? QString::number(c.in.THSMUKNO) : QString();
}

const ReceiptFont kBold10{10, true, false};
const ReceiptFont kPlain10{10, false, false};
const ReceiptFont kPlain9{9, false, false};

// A row as "year/period account" at column 1, with its amount.
template <int AmountColumn, bool TL>
void yearPeriodRow(CharPage& page, int line, const NamedPickedRow& row, int width) {
    page.KONUMYAZ(1, line, lineText(row));
    putAmount(page, AmountColumn, line, row.TUTAR, width, TL ? QStringLiteral(".TL") : QString());
}

Layout FATURAYAZ0() {
    return {kBold10,
            {{51, 2, receiptNo},
             {51, 3, date},
             {9, 5, [](const Context& c) { return layout0Subscriber(c) + " / " + c.in.STSICNO; }},
             // Layout 0 always names the registry record.
             {9, 6, [](const Context& c) { return c.in.STBILGI; }},
             {9, 7, address},
             {45, 7, periodName}},
            // The body ends above the footer; a longer one goes on to a new sheet.
            10, 19, yearPeriodRow<45, true>,
            {VatLines::Separate, 1, 45, 9, ".TL", "Katma Değer Vergisi", "Gecikme Bedeli"},
            {},
            {{45, 20, EndField::Amount, 9, ".TL"}, {8, 21, EndField::Words}, {8, 22, EndField::Issuer}}};
}

Layout FATURAYAZ1() {
    return {kBold10,
            {{30, 2, [](const Context& c) { return "Ref.No.:" + c.in.EMAKNO; }},
             {10, 3, date},
             {38, 4, registry},
             {10, 5, name},
             {10, 6, address},
             {10, 9, periodName}},
            14, 20,  // above the footer, as layout 0
            [](CharPage& page, int line, const NamedPickedRow& row, int) {
                page.KONUMYAZ(1, line, row.HESAD);
                putAmount(page, 35, line, row.TUTAR, 6);
            },
            {VatLines::Separate, 1, 35, 6, "", "K.D.V. Tutarı", "Gecikme Bedeli Tutarı"},
            {},
            {{35, 21, EndField::Amount, 6}}};
}

Layout FATURAYAZ2() {
    const std::vector<EndField> end{{1, 18, EndField::Issuer}, {50, 18, EndField::Amount}, {8, 19, EndField::Words}};
    return {kPlain10,
            {{51, 1, [](const Context& c) { return c.in.ESERI + " / " + c.in.EMAKNO; }},
             {51, 3, date},
             {9, 5, subscriber},
             {9, 6, name},
             {9, 7, address}},
            9, 15, yearPeriodRow<50, false>,
            {VatLines::Combined, 1, 50},
            end, end};
}

Layout FATURAYAZ3() {
    return {kBold10,
            {{51, 2, receiptNo},
             {51, 3, date},
             {7, 5, [](const Context& c) { return c.in.STSICNO + ' ' + c.nameOrDescription(); }},
             {7, 7, address}},
            9, 16, yearPeriodRow<50, false>,
            {VatLines::PerRow, 1, 50},
            {{8, 19, EndField::Issuer}, {1, 20, EndField::Fixed, 0, "Bu Belgeyi Saklayınız.."}},
            {{50, 18, EndField::Amount}, {7, 19, EndField::Words}, {7, 20, EndField::Issuer}}};
}

Layout FATURAYAZ4() {
    return {kPlain9,
            {{68, 3, seriesDashNo}, {68, 4, date}, {12, 5, subscriber}, {12, 6, name}, {12, 8, address}},
            11, 17, yearPeriodRow<65, false>,
            {VatLines::PerRow, 1, 65},
            {},
            {{60, 20, EndField::Amount}, {10, 21, EndField::Words}, {10, 22, EndField::Issuer}}};
}

Layout FATURAYAZ5() {
    const std::vector<EndField> end{{65, 26, EndField::Amount}, {20, 28, EndField::Words}, {22, 31, EndField::Issuer}};
    return {kPlain9,
            {{75, 3, seriesDashNo}, {26, 7, name}, {76, 7, subscriber}, {26, 8, address}, {76, 8, date}},
            12, 23,
            [](CharPage& page, int line, const NamedPickedRow& row, int width) {
                page.KONUMYAZ(15, line, row.HESAD.left(23));
                page.KONUMYAZ(55, line, row.DONAD());
                putAmount(page, 65, line, row.TUTAR, width);
            },
            {VatLines::Combined, 15, 65},
            end, end, 9, true};
}

Layout FATURAYAZ6() {
    return {kPlain9,
            {{87, 2, [](const Context& c) { return c.in.ESERI; }},
             {87, 3, receiptNo},
             {15, 9, name},
             {84, 9, subscriber},
             {15, 10, address},
             {84, 11, date},
             {84, 12, [](const Context& c) { return QString::number(c.in.EVNO); }}},
            15, 22,
            [](CharPage& page, int line, const NamedPickedRow& row, int width) {
                page.KONUMYAZ(3, line, QString::number(row.MUKNO));
                page.KONUMYAZ(10, line, row.HESAD.left(19));
                page.KONUMYAZ(30, line, row.DONAD());
                putAmount(page, 40, line, row.TUTAR, width);
                putAmount(page, 55, line, row.KDV, width);
                putAmount(page, 68, line, row.GEC, width);
                putAmount(page, 85, line, row.TOPLAM(), width);
            },
            {},
            {{40, 24, EndField::SheetAmount}, {55, 24, EndField::Vat}, {68, 24, EndField::Gec},
             {85, 24, EndField::RunningTotal}},
            {{40, 24, EndField::SheetAmount}, {55, 24, EndField::Vat}, {68, 24, EndField::Gec},
             {85, 24, EndField::Amount}, {22, 25, EndField::Issuer}, {11, 27, EndField::Words}}};
}

Layout FATURAYAZ7() {
    return {kBold10,
            {{25, 2, [](const Context&) { return QStringLiteral("VEZNE"); }},
             {50, 2, receiptNo},
             {50, 3, date},
             {11, 5, registry},
             {11, 6, name},
             {41, 6, [](const Context&) { return QStringLiteral("Genel"); }},
             {11, 7, address}},
            10, 17,
            [](CharPage& page, int line, const NamedPickedRow& row, int width) {
                page.KONUMYAZ(1, line, row.DONAD() + ' ' + row.HESAD.left(26));
                putAmount(page, 40, line, row.TUTAR, width, QStringLiteral(".TL"));
            },
            {VatLines::Combined, 1, 40, 9, ".TL"},
            {},
            {{40, 19, EndField::Amount, 9, ".TL"}}};
}

// The receipt of an instalment collection: amounts one character narrower
// (a width of 6 stays), and layouts 3 and 4 place their ends apart.
void forInstalments(Layout& l, int layout) {
    auto narrow = [](int& width) {
        constexpr int kWidth = 9;
        if (width == kWidth) width = kWidth - 1;
    };
    narrow(l.width);
    narrow(l.vat.width);
    for (EndField& f : l.fullSheet) narrow(f.width);
    for (EndField& f : l.footer) narrow(f.width);
    if (layout == 3) {
        l.header = {{51, 1, receiptNo}, {51, 3, date}, {10, 4, registry}, {10, 5, name}, {10, 6, address}};
        l.footer = {{50, 17, EndField::Amount, 8}, {8, 18, EndField::Words}, {7, 20, EndField::Issuer}};
    } else if (layout == 4) {
        l.fullSheet = {{65, 22, EndField::Amount, 8}, {10, 24, EndField::Words}, {10, 25, EndField::Issuer}};
        l.footer = {{60, 20, EndField::Amount, 8}, {10, 22, EndField::Words}, {10, 23, EndField::Issuer}};
    }
}

}  // namespace

Receipt builtinReceipt(const Context& c, int layout) {
    static const std::array<Layout (*)(), 8> kLayouts{FATURAYAZ0, FATURAYAZ1, FATURAYAZ2, FATURAYAZ3,
                                                      FATURAYAZ4, FATURAYAZ5, FATURAYAZ6, FATURAYAZ7};
    Layout chosen = kLayouts.at(static_cast<std::size_t>(layout))();
    if (c.in.instalments) forInstalments(chosen, layout);
    return runLayout(c, chosen);
}

}  // namespace mrx::desk::receipt
