// The receipt layout the municipality defines itself (FORMTAN): the body is
// made first as a list of lines, then laid out on sheets, each sheet with
// its header (BASYAZ) and footer (SONYAZ), once or as two copies one above
// the other.

#include <QLatin1String>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "admin/receipt_layout.h"
#include "desk/receipt/receipt_parts.h"

namespace mrx::desk::receipt {

namespace {

// A position of the layout; (0, 0) is an item that is not printed.
struct Cell {
    int line = 0, column = 0;
    [[nodiscard]] bool set() const { return line != 0 || column != 0; }
};

// A line of the body.
struct BodyLine {
    QString text;
    std::optional<Money> amount;
    Money share;            // what the line adds to the sheet total
    int MUKNO = 0;          // subscriber of the rows printed; 0 for none
    bool newSheet = false;  // an accrual voucher that begins a sheet of its own
    int THKFISNO = 0;       // accrual voucher of the rows printed; 0 for none
    QString TUR{};          // and its revenue type
};

struct Sheet {
    std::vector<BodyLine> lines;
    Money total;
    int MUKNO = 0;  // the subscriber whose address the header prints
    int THKFISNO = 0;  // the accrual voucher of its first row
    QString TUR{};     // and its revenue type
    QString accrual;   // that voucher's description, printed by one installation below the address
};

// A meter reading of an accrual voucher (ENDEKS).
struct Reading {
    QString ILKEND, SONEND, SARF;
    [[nodiscard]] bool consumed() const { return SARF.toInt() > 0; }
};

// A water subscriber's address and contact person.
struct WaterAddress {
    QString text, ILGILI;
};

class Form {
public:
    Form(const Context& context, admin::LayoutRow row) : c(context), row_(std::move(row)) {
        kdv = placement("KDVDUR");
        gec = placement("GECDUR");
        dondur = code("DONDUR") == QLatin1String("1");
        enddur = code("ENDDUR");
    }

    [[nodiscard]] int number(const QString& column) const { return row_.number(column); }
    [[nodiscard]] QString code(const QString& column) const { return row_.code(column); }
    // The pair of columns `prefix`1 (line) and `prefix`2 (column).
    [[nodiscard]] Cell cell(const QString& prefix) const { return {number(prefix + '1'), number(prefix + '2')}; }
    // The text at a position, `offset` lines lower; nothing when the position is not set.
    static void put(CharPage& page, Cell cell, int offset, const QString& text) {
        if (cell.set()) page.KONUMYAZ(cell.column, cell.line + offset, text);
    }
    [[nodiscard]] bool twoCopies() const { return code("YAZSEK") == QLatin1String("2"); }
    [[nodiscard]] const admin::LayoutRow& row() const { return row_; }

    const Context& c;
    QChar kdv, gec;  // "T" in the line's amount, "F" once at the end, "H" after each accrual voucher
    bool dondur = false;
    QString enddur;
    std::map<int, Reading> readings;
    std::set<QString> waterCodes;      // the water consumption accounts
    std::map<int, WaterAddress> addresses;
    bool allWater = false;

private:
    // "T" and "F" as stored; anything else is the first choice, "H".
    [[nodiscard]] QChar placement(const char* column) const {
        const QString value = code(QLatin1String(column));
        return value == QLatin1String("T") || value == QLatin1String("F") ? value[0] : QChar('H');
    }

    admin::LayoutRow row_;
};

// --- what is read once per receipt -----------------------------------------

// The first meter reading of each water accrual voucher of the picked rows
// (a voucher of another revenue type may carry the same number).
std::map<int, Reading> readReadings(const Context& c) {
    data::Statement st(c.tr,
                       "SELECT THKFISNO,ILKEND,SONEND,SARF FROM ENDEKS WHERE TEKSICNO=:TSN"
                       " AND THKFISNO IN (SELECT THKFISNO FROM GECTHS WHERE USRNO=:USR AND TUR='1')"
                       " ORDER BY THKFISNO,EKAYNO");
    st.bind("TSN", c.registry()).bind("USR", c.in.GECNO);
    std::map<int, Reading> readings;
    while (st.next()) {
        readings.try_emplace(st.integer("THKFISNO"), Reading{st.text("ILKEND"), st.text("SONEND"), st.text("SARF")});
    }
    return readings;
}

std::set<QString> readWaterCodes(data::Transaction& tr) {
    data::Statement st(tr, "SELECT YHKOD FROM TSABHAR WHERE SNO=1");
    std::set<QString> codes;
    while (st.next()) codes.insert(st.text("YHKOD").trimmed());
    return codes;
}

void appendWhenSet(QString& text, const char* label, const QString& value) {
    if (!value.isEmpty()) text += QString::fromUtf8(label) + value;
}

std::map<int, WaterAddress> readAddresses(const Context& c) {
    data::Statement st(c.tr,
                       // From the picked subscribers to their subscriptions: an IN subquery
                       // here had the engine read every subscription of the municipality.
                       "SELECT A.ABONENO,M.MAHALLE,D.CADDE,A.KAPI,A.DNO,A.BNO,A.DAIRE,A.APT,A.KAT,A.ILGILI"
                       " FROM (SELECT DISTINCT MUKNO FROM GECTHS WHERE USRNO=:USR) G JOIN ABONE A ON A.ABONENO=G.MUKNO"
                       " LEFT JOIN MAHALLE M ON (M.TUR='1' AND A.MKOD=M.MKOD)"
                       " LEFT JOIN CADDE D ON (D.TUR='1' AND D.CKOD=A.CKOD AND D.MKOD=A.MKOD)");
    st.bind("USR", c.in.GECNO);
    std::map<int, WaterAddress> addresses;
    while (st.next()) {
        QString text = st.text("MAHALLE").trimmed() + ' ' + st.text("CADDE").trimmed();
        appendWhenSet(text, " Apt:", st.text("APT").trimmed());
        appendWhenSet(text, " Kapı:", st.text("KAPI").trimmed());
        appendWhenSet(text, " Bl:", st.text("BNO").trimmed());
        appendWhenSet(text, " D:", st.text("DNO").trimmed());
        appendWhenSet(text, "/", st.text("DAIRE").trimmed());
        appendWhenSet(text, " Kat:", st.text("KAT").trimmed());
        addresses[st.integer("ABONENO")] = {text, st.text("ILGILI").trimmed()};
    }
    return addresses;
}

// Water consumption charges printed as one line; instalments are printed
// one by one.
bool waterJoined(const Context& c) { return c.in.STSAT == QLatin1String("E") && !c.in.instalments; }

bool waterConsumption(const Form& f, const NamedPickedRow& row) {
    return row.water() && f.waterCodes.count(row.YHKOD) > 0;
}

// --- the body ----------------------------------------------------------------

// A printed unit of the modes that follow the accrual vouchers: a picked row,
// a voucher's water consumption, or a voucher.
struct Entry {
    QString text;
    Money shown, kdv, gec, total;
    int THKFISNO = 0, MUKNO = 0;
    bool water = false;
    QString TUR{};  // with THKFISNO the accrual voucher's key
};

Money shownAmount(const Form& f, Money tutar, Money kdv, Money gec) {
    Money shown = tutar;
    if (f.kdv == 'T') shown += kdv;
    if (f.gec == 'T') shown += gec;
    return shown;
}

// The voucher's meter reading written on the same line.
QString sameLineReading(const Form& f, int thkfisno) {
    const auto it = f.readings.find(thkfisno);
    if (f.enddur != QLatin1String("A") || it == f.readings.end() || !it->second.consumed()) return {};
    const Reading& r = it->second;
    return "(İ:" + r.ILKEND + " S:" + r.SONEND + " Sarf:" + r.SARF + ')';
}

Entry rowEntry(const Form& f, const NamedPickedRow& r) {
    QString text = lineText(r);
    if (r.YHKOD == QLatin1String("01")) text += sameLineReading(f, r.THKFISNO);
    return {text,       shownAmount(f, r.TUTAR, r.KDV, r.GEC), r.KDV, r.GEC, r.TOPLAM(), r.THKFISNO, r.MUKNO,
            r.water(), r.TUR};
}

std::vector<Entry> rowEntries(const Form& f) {
    std::vector<Entry> entries;
    for (const NamedPickedRow& r : f.c.rows) entries.push_back(rowEntry(f, r));
    return entries;
}

// Water consumption as one line per accrual voucher, then the other rows by account.
std::vector<Entry> waterJoinedEntries(const Form& f) {
    std::map<int, Entry> vouchers;
    std::vector<NamedPickedRow> others;
    for (const NamedPickedRow& r : f.c.rows) {
        if (!waterConsumption(f, r)) {
            others.push_back(r);
            continue;
        }
        const auto [it, fresh] = vouchers.try_emplace(r.THKFISNO);
        Entry& e = it->second;
        if (fresh) {
            e = {"Su Tüketim Ücreti " + sameLineReading(f, r.THKFISNO), {}, {}, {}, {}, r.THKFISNO, r.MUKNO, true, r.TUR};
        }
        e.shown += shownAmount(f, r.TUTAR, r.KDV, r.GEC);
        e.kdv += r.KDV;
        e.gec += r.GEC;
        e.total += r.TOPLAM();
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const NamedPickedRow& a, const NamedPickedRow& b) { return a.YHKOD < b.YHKOD; });
    std::vector<Entry> entries;
    for (const auto& [thkfisno, e] : vouchers) entries.push_back(e);
    for (const NamedPickedRow& r : others) entries.push_back(rowEntry(f, r));
    return entries;
}

QString vatSurchargeParts(Money kdv, Money gec) {
    QString text;
    if (kdv > Money()) text += " Kdv:" + grouped(kdv);
    if (gec > Money()) text += " Gec:" + grouped(gec);
    return text;
}

// One line per water accrual voucher with a meter reading, one per picked
// row otherwise. Vouchers are told apart by number and revenue type.
std::vector<Entry> voucherEntries(const Form& f) {
    std::map<std::pair<int, QString>, std::vector<const NamedPickedRow*>> vouchers;
    for (const NamedPickedRow& r : f.c.rows) vouchers[{r.THKFISNO, r.TUR}].push_back(&r);
    std::vector<Entry> entries;
    for (const auto& [key, rows] : vouchers) {
        const auto& [thkfisno, tur] = key;
        const auto reading = tur == QLatin1String("1") ? f.readings.find(thkfisno) : f.readings.end();
        if (reading == f.readings.end()) {
            for (const NamedPickedRow* r : rows) {
                const QString name = r->instalment ? r->HESAD : r->YHADI + " Tak:" + QString::number(r->TAKNO);
                const QString text = name + vatSurchargeParts(r->KDV, r->GEC);
                entries.push_back({text, r->TOPLAM(), {}, {}, r->TOPLAM(), thkfisno, r->MUKNO, r->water(), tur});
            }
            continue;
        }
        Totals sum;
        for (const NamedPickedRow* r : rows) {
            sum.TUTAR += r->TUTAR;
            sum.KDV += r->KDV;
            sum.GEC += r->GEC;
        }
        const Reading& e = reading->second;
        QString text = rows.front()->DONAD() + " Su Ücreti";
        if (e.consumed()) text += "(E:" + e.ILKEND + '-' + e.SONEND + " S:" + e.SARF + ')';
        text += vatSurchargeParts(sum.KDV, sum.GEC);
        entries.push_back({text, sum.TOPLAM(), {}, {}, sum.TOPLAM(), thkfisno, rows.front()->MUKNO, true, tur});
    }
    return entries;
}

// The VAT and surcharge lines of the kinds placed as `placement` ("H" or "F").
void appendVatLines(std::vector<BodyLine>& out, const Form& f, QChar placement, Money kdv, Money gec, int mukno) {
    const bool withVat = f.kdv == placement;
    const bool withGec = f.gec == placement;
    if (withVat && withGec) {
        if (kdv > Money() || gec > Money()) out.push_back({vatSurchargeText(kdv, gec), kdv + gec, {}, mukno});
    } else if (withVat && kdv > Money()) {
        out.push_back({QStringLiteral("Katma Değer Vergisi"), kdv, {}, mukno});
    } else if (withGec && gec > Money()) {
        out.push_back({QStringLiteral("Gecikme Bedeli"), gec, {}, mukno});
    }
}

// The lines of entries that follow the accrual vouchers. With `extras` the
// meter reading goes below a voucher's lines and VAT and surcharge get
// lines of their own by KDVDUR and GECDUR.
std::vector<BodyLine> voucherLines(const Form& f, const std::vector<Entry>& entries, bool extras) {
    std::vector<BodyLine> out;
    Money kdv, gec;  // of the lines since the last VAT line
    auto closeVoucher = [&](const Entry& last, bool vatLine) {
        if (!extras) return;
        const auto reading = f.readings.find(last.THKFISNO);
        if (f.enddur != QLatin1String("H") && last.water && reading != f.readings.end()) {
            const Reading& r = reading->second;
            out.push_back({"(İlk:" + r.ILKEND + " Son:" + r.SONEND + " Sarf:" + r.SARF + ')', {}, {}, last.MUKNO});
        }
        if (vatLine) {
            appendVatLines(out, f, 'H', kdv, gec, last.MUKNO);
            kdv = gec = Money();
        }
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const bool newVoucher = i > 0 && (e.THKFISNO != entries[i - 1].THKFISNO || e.TUR != entries[i - 1].TUR);
        if (newVoucher) closeVoucher(entries[i - 1], f.dondur);
        out.push_back({e.text, e.shown, e.total, e.MUKNO, newVoucher && f.dondur, e.THKFISNO, e.TUR});
        kdv += e.kdv;
        gec += e.gec;
    }
    if (entries.empty()) return out;
    closeVoucher(entries.back(), true);
    if (extras) appendVatLines(out, f, 'F', f.c.totals.KDV, f.c.totals.GEC, entries.back().MUKNO);
    return out;
}

// One line per account, the VAT and surcharge totals and the periods paid;
// an instalment collection has a line per instalment and no periods.
std::vector<BodyLine> groupedLines(const Form& f) {
    const Context& c = f.c;
    const bool joinWater = waterJoined(c);
    std::optional<Money> water;
    std::map<std::tuple<QString, int, QString>, Money> accounts;  // account, instalment, name
    std::set<std::pair<QString, int>> periods;
    for (const NamedPickedRow& r : c.rows) {
        if (joinWater && waterConsumption(f, r)) {
            water = water.value_or(Money()) + r.TUTAR;
        } else if (r.instalment) {
            accounts[{r.YHKOD, r.HARNO, r.HESAD}] += r.TUTAR;
        } else {
            accounts[{r.YHKOD, 0, r.YHADI}] += r.TUTAR;
        }
        if (!r.instalment) periods.insert({r.YIL, r.DONEM.toInt()});
    }
    const int mukno = c.rows.empty() ? 0 : c.rows.front().MUKNO;
    std::vector<BodyLine> out;
    if (water) out.push_back({QStringLiteral("Su Tüketim Ücreti"), *water, *water, mukno});
    for (const auto& [account, sum] : accounts) out.push_back({std::get<2>(account), sum, sum, mukno});
    if (c.totals.KDV > Money()) out.push_back({QStringLiteral("Katma Değer Vergisi"), c.totals.KDV, c.totals.KDV, mukno});
    if (c.totals.GEC > Money()) out.push_back({QStringLiteral("Gecikme Bedeli"), c.totals.GEC, c.totals.GEC, mukno});
    if (c.in.instalments) return out;
    QString text = QStringLiteral("(Dönem:");
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) text += ' ' + it->first + '/' + QString::number(it->second);
    out.push_back({text + ')', {}, {}, mukno});
    return out;
}

std::vector<BodyLine> bodyLines(const Form& f) {
    const GroupPrintBox& box = f.c.in.CBGRP;
    if (!box.visible) return voucherLines(f, voucherEntries(f), false);
    if (box.checked) return groupedLines(f);
    if (waterJoined(f.c)) return voucherLines(f, waterJoinedEntries(f), true);
    return voucherLines(f, rowEntries(f), true);
}

// --- sheets ------------------------------------------------------------------

// The body lines on sheets of `capacity` lines (0: no limit); an accrual
// voucher printed on a sheet of its own begins a new one.
std::vector<Sheet> sheetsOf(const std::vector<BodyLine>& lines, std::size_t capacity, const NamedPickedRow& first) {
    std::vector<Sheet> sheets(1);
    for (const BodyLine& line : lines) {
        const bool full = capacity > 0 && sheets.back().lines.size() >= capacity;
        if (!sheets.back().lines.empty() && (line.newSheet || full)) sheets.emplace_back();
        Sheet& s = sheets.back();
        s.lines.push_back(line);
        s.total += line.share;
        if (s.MUKNO == 0) s.MUKNO = line.MUKNO;
        if (s.THKFISNO == 0) std::tie(s.THKFISNO, s.TUR) = std::tie(line.THKFISNO, line.TUR);
    }
    for (Sheet& s : sheets) {
        if (s.MUKNO == 0) s.MUKNO = first.MUKNO;
        if (s.THKFISNO == 0) std::tie(s.THKFISNO, s.TUR) = std::tie(first.THKFISNO, first.TUR);
    }
    return sheets;
}

// The description of accrual voucher `thkfisno` of type `tur` of subscriber
// `mukno` of registry record `teksicno` (a taxpayer number repeats across records).
QString accrualDescription(data::Transaction& tr, int teksicno, int thkfisno, const QString& tur, int mukno) {
    data::Statement st(tr, "SELECT ACIK FROM TAHAK WHERE TEKSICNO=:TSN AND THKFISNO=:TFN AND TUR=:TUR AND MUKNO=:ABN");
    st.bind("TSN", teksicno).bind("TFN", thkfisno).bind("TUR", tur).bind("ABN", mukno);
    if (!st.next()) return {};
    QString acik = st.text("ACIK");
    st.close();
    return acik;
}

// Addresses longer than this take a second line.
constexpr qsizetype kAddressWidth = 55;
constexpr qsizetype kSecondAddressWidth = 45;
// The accrual description two lines below the address.
constexpr qsizetype kAccrualWidth = 30;

void BASYAZ(CharPage& page, const Form& f, int pageNo, int offset, const Sheet& sheet) {
    const ReceiptInput& in = f.c.in;
    const Cell makno = f.cell("MAKNO");
    if (makno.set()) page.KONUMYAZ(makno.column, offset, "Sf:" + QString::number(pageNo));
    Form::put(page, makno, offset, in.EMAKNO);
    Form::put(page, f.cell("TARIH"), offset, f.c.date());
    if (f.number("ABNNO2") > 0) Form::put(page, f.cell("ABNNO"), offset, f.c.subscriber());
    Form::put(page, f.cell("SCLNO"), offset, in.STSICNO);
    const Cell adres = f.cell("ADRES");
    WaterAddress water;
    if (!f.allWater) {
        Form::put(page, adres, offset, in.STADR);
    } else {
        const auto it = f.addresses.find(sheet.MUKNO);
        if (it != f.addresses.end()) water = it->second;
        Form::put(page, adres, offset, water.text.left(kAddressWidth));
        if (water.text.size() > kAddressWidth) {
            Form::put(page, {adres.line + 1, adres.column}, offset, water.text.mid(kAddressWidth, kSecondAddressWidth));
        }
    }
    const QString payer = in.EACIK.startsWith('-') ? in.STBILGI + in.EACIK : in.STBILGI + ' ' + water.ILGILI;
    Form::put(page, f.cell("ADSOY"), offset, payer);
    if (adres.set() && !sheet.accrual.isEmpty()) {
        Form::put(page, {adres.line + 2, adres.column}, offset, sheet.accrual.left(kAccrualWidth));
    }
}

void SONYAZ(CharPage& page, const Form& f, int offset, const Sheet& sheet, bool severalSheets) {
    const ReceiptInput& in = f.c.in;
    Form::put(page, f.cell("YET"), offset, in.EDUZ);
    if (in.remainingDebt > Money()) {
        Form::put(page, f.cell("BORC"), offset, "Kalan Borcunuz:" + grouped(in.remainingDebt) + " TL.");
    }
    const Cell total = f.cell("TOPTUT");
    if (total.set()) {
        putAmount(page, total.column, total.line + offset, sheet.total, 9);
        if (severalSheets) {
            constexpr int kGrandWidth = 4;
            page.KONUMYAZ(total.column, total.line + offset + 1,
                          "(Toplam:" + amountText(f.c.totals.TOPLAM(), kGrandWidth) + ')');
        }
    }
    Form::put(page, f.cell("YAZI"), offset, words(sheet.total));
    admin::putFixedTexts(page, f.row(), offset);
}

void writeBody(CharPage& page, const Form& f, int offset, const Sheet& sheet) {
    const int first = f.number("HBASSAT") + offset;
    const int textColumn = f.number("HACIK");
    const int amountColumn = f.number("HTUT");
    int r = first;
    for (const BodyLine& line : sheet.lines) {
        page.KONUMYAZ(textColumn, r, line.text);
        if (line.amount) putAmount(page, amountColumn, r, *line.amount, 9);
        ++r;
    }
}

}  // namespace

Receipt formReceipt(const Context& c) {
    // Without a defined layout the receipt takes the one the definitions screen would start from.
    Form f(c, admin::readReceiptLayout(c.tr).value_or(admin::defaultReceiptLayout()));
    const bool grouped = c.in.CBGRP.visible && c.in.CBGRP.checked;
    if (waterJoined(c)) f.waterCodes = readWaterCodes(c.tr);
    // An instalment's plan number is no accrual voucher: it has neither a
    // meter reading nor an accrual description.
    if (!grouped && !c.in.instalments) f.readings = readReadings(c);
    f.allWater = !c.rows.empty() && std::all_of(c.rows.begin(), c.rows.end(), [](const NamedPickedRow& r) { return r.water(); });
    if (f.allWater) f.addresses = readAddresses(c);

    const int first = f.number("HBASSAT");
    const int last = f.number("HSONSAT");
    // Two copies on one sheet are not broken by lines; nor is a body without a last line.
    const std::size_t capacity =
        f.twoCopies() || last < first ? 0 : static_cast<std::size_t>(last - first + 1);
    std::vector<Sheet> sheets = sheetsOf(bodyLines(f), capacity, c.rows.empty() ? NamedPickedRow{} : c.rows.front());
    if (c.in.accrualLine && !c.in.instalments) {
        for (Sheet& s : sheets) s.accrual = accrualDescription(c.tr, c.registry(), s.THKFISNO, s.TUR, s.MUKNO);
    }

    std::vector<int> offsets{0};
    if (f.twoCopies()) offsets.push_back(f.number("ARALIK"));
    Receipt receipt{{}, admin::layoutFont(f.row()), c.totals};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        CharPage page;
        for (int offset : offsets) {
            BASYAZ(page, f, static_cast<int>(i) + 1, offset, sheets[i]);
            writeBody(page, f, offset, sheets[i]);
            SONYAZ(page, f, offset, sheets[i], sheets.size() > 1);
        }
        receipt.sheets.push_back(std::move(page));
    }
    return receipt;
}

}  // namespace mrx::desk::receipt
