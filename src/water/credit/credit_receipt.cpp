// The credit sale's receipt on the municipality's own stationery: the
// header items, one body line for the water with the VAT and the volume
// loaded below it, and the footer with the total and its words.

#include "water/credit/credit_receipt.h"

#include <QLatin1String>

#include "admin/receipt_layout.h"
#include "common/datetime.h"
#include "common/words.h"

namespace mrx::water::credit {

namespace {

// Amounts are right-aligned in a field of this many characters.
constexpr int kAmountWidth = 8;

QString aligned(Money amount) { return TUTARHIZALA(formatMoney(amount, MoneyFormat::Plain), kAmountWidth); }

class Layout {
public:
    explicit Layout(admin::LayoutRow row) : row_(std::move(row)) {}

    [[nodiscard]] int number(const char* column) const { return row_.number(QLatin1String(column)); }
    [[nodiscard]] QString code(const char* column) const { return row_.code(QLatin1String(column)); }
    [[nodiscard]] QString code(const QString& column) const { return row_.code(column); }

    // The text at the position pair `prefix`1 (line), `prefix`2 (column),
    // `shift` lines lower; an unset position (0, 0) prints nothing.
    void put(CharPage& page, const QString& prefix, int shift, const QString& text) const {
        admin::putAt(page, row_, prefix, shift, text);
    }
    [[nodiscard]] const admin::LayoutRow& row() const { return row_; }

private:
    admin::LayoutRow row_;
};

struct Sums {
    Money TUTAR, KDV;
};

Sums sumsOf(const CreditSaleInput& sale) {
    Sums s;
    for (const ChargeLine& l : sale.lines) {
        if (l.TUTAR <= Money()) continue;
        s.TUTAR += l.TUTAR;
        s.KDV += l.KDV;
    }
    return s;
}

void header(CharPage& page, const Layout& f, const CreditReceiptInput& in, int shift) {
    // The page number counts each copy from 1.
    page.KONUMYAZ(f.number("MAKNO2"), shift, QStringLiteral("Sf:1"));
    if (in.result.MAKNO > 0) f.put(page, QStringLiteral("MAKNO"), shift, QString::number(in.result.MAKNO));
    f.put(page, QStringLiteral("TARIH"), shift, formatDate(in.sale.TARIH));
    f.put(page, QStringLiteral("ABNNO"), shift, QString::number(in.sale.ABONENO));
    f.put(page, QStringLiteral("SCLNO"), shift, QString::number(in.sale.TEKSICNO));
    f.put(page, QStringLiteral("ADSOY"), shift, in.ADSOY);
    f.put(page, QStringLiteral("ADRES"), shift, in.ADRES);
}

// The VAT line by where the layout puts VAT: "H" below each voucher and
// "F" once at the end both give a line here; "T" has it in the amount.
QString vatText(const Layout& f, Money vat) {
    const QString kdv = f.code("KDVDUR");
    const QString gec = f.code("GECDUR");
    const QString joined = QStringLiteral("Kdv Tutarı:") + formatMoney(vat) + ' ';
    const QString own = QStringLiteral("Katma Değer Vergisi");
    if (kdv == QLatin1String("H")) return gec == QLatin1String("H") ? joined : own;
    if (kdv == QLatin1String("F")) return gec == QLatin1String("F") ? joined : own;
    return {};
}

void body(CharPage& page, const Layout& f, const CreditReceiptInput& in, int shift) {
    const Sums sums = sumsOf(in.sale);
    const int textColumn = f.number("HACIK");
    const int amountColumn = f.number("HTUT");
    int line = f.number("HBASSAT") + shift;
    const bool vatInAmount = f.code("KDVDUR") == QLatin1String("T");
    page.KONUMYAZ(textColumn, line, QStringLiteral("Su Tüketim Ücreti (Kredi)"));
    page.KONUMYAZ(amountColumn, line, aligned(vatInAmount ? sums.TUTAR + sums.KDV : sums.TUTAR));
    ++line;
    const QString vat = vatText(f, sums.KDV);
    if (!vat.isEmpty() && sums.KDV > Money()) {
        page.KONUMYAZ(textColumn, line, vat);
        page.KONUMYAZ(amountColumn, line, aligned(sums.KDV));
        ++line;
    }
    if (f.code("ENDDUR") == QLatin1String("H") && in.sale.V > 0) {
        page.KONUMYAZ(textColumn, line, QStringLiteral("(Yüklenen Miktar:") + in.ETON + QStringLiteral(" m3)"));
    }
}

void footer(CharPage& page, const Layout& f, const CreditReceiptInput& in, int shift) {
    f.put(page, QStringLiteral("YET"), shift, in.THS + QStringLiteral("   "));
    f.put(page, QStringLiteral("TOPTUT"), shift, aligned(in.sale.T));
    f.put(page, QStringLiteral("YAZI"), shift, YAZIYLA(formatMoney(in.sale.T, MoneyFormat::NoLeadingZero)));
    admin::putFixedTexts(page, f.row(), shift);
}

}  // namespace

CreditReceipt creditReceipt(data::Transaction& tr, const CreditReceiptInput& in) {
    CreditReceipt receipt;
    auto row = admin::readReceiptLayout(tr);
    if (!row) return receipt;
    const Layout f(std::move(*row));
    std::vector<int> shifts{0};
    if (f.code("YAZSEK") == QLatin1String("2")) shifts.push_back(f.number("ARALIK"));
    CharPage page;
    for (int shift : shifts) {
        header(page, f, in, shift);
        body(page, f, in, shift);
        footer(page, f, in, shift);
    }
    receipt.sheets.push_back(std::move(page));
    receipt.font = admin::layoutFont(f.row());
    return receipt;
}

}  // namespace mrx::water::credit
