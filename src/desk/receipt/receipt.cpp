/*
 * Reads the rows picked under a work number from GECTHS, with their account names, into a Context
 * whose totals sum exactly those rows. buildReceipt picks a built-in or the defined layout and
 * only then reads the Context. It passes the Context to that builder and cuts every sheet with
 * cutToRoom. The shared helpers right-align amounts, write them in words and compose line texts.
 * printPreparation limits how many voucher and period groups one receipt may print.
 */
#include "desk/receipt/receipt.h"

#include <algorithm>
#include <set>

#include "common/datetime.h"
#include "common/words.h"
#include "desk/receipt/receipt_parts.h"

namespace mrx::desk {

const QString kTooManyPeriods = QStringLiteral("Yazdırılacak dönem sayısı çok fazla");

namespace receipt {

namespace {

// The account column of the picked grid holds 30 characters.
constexpr qsizetype kHesadWidth = 30;
// Room of the account's name in a line text.
constexpr qsizetype kLineNameWidth = 23;
// The two decimals after the whole part: ",50".
constexpr qsizetype kDecimals = 3;

// TAKFISNO is checked before YFISNO. A row with both set reads "Taksit Tutarı". Otherwise the
// trimmed account name is cut to 30 characters.
QString hesad(const data::Statement& st) {
    if (st.integer("TAKFISNO") > 0) return QStringLiteral("Taksit Tutarı");
    if (st.integer("YFISNO") > 0) return QStringLiteral("Yapılandırma Taksit Tutarı");
    return st.text("YHADI").trimmed().left(kHesadWidth);
}

}  // namespace

std::vector<NamedPickedRow> readPickedRows(data::Transaction& tr, int gecno) {
    data::Statement st(tr,
                       "SELECT G.KAYNO,G.HARNO,G.THKFISNO,G.MUKNO,G.TAKNO,G.TUR,G.YHKOD,G.YIL,G.DONEM,G.TUTAR,G.KDV,"
                       "G.GEC,G.YFISNO,G.TAKFISNO,G.VTAR,G.THKTAR,H.YHADI FROM GECTHS G"
                       " LEFT JOIN HESKOD H ON (H.TUR=G.TUR AND H.YHKOD=G.YHKOD)"
                       " WHERE G.USRNO=:USR ORDER BY G.KAYNO,G.HARNO");
    st.bind("USR", gecno);
    std::vector<NamedPickedRow> rows;
    while (st.next()) {
        NamedPickedRow r;
        r.KAYNO = st.integer("KAYNO");
        r.HARNO = st.integer("HARNO");
        r.THKFISNO = st.integer("THKFISNO");
        r.MUKNO = st.integer("MUKNO");
        r.TAKNO = st.integer("TAKNO");
        r.TUR = st.text("TUR").trimmed();
        r.YHKOD = st.text("YHKOD").trimmed();
        r.YIL = st.text("YIL").trimmed();
        // DONEM is left untrimmed, unlike the other text columns.
        r.DONEM = st.text("DONEM");
        r.YHADI = st.text("YHADI").trimmed();
        r.HESAD = hesad(st);
        r.VTAR = st.date("VTAR");
        r.THKTAR = st.date("THKTAR");
        r.TUTAR = st.money("TUTAR");
        r.KDV = st.money("KDV");
        r.GEC = st.money("GEC");
        rows.push_back(r);
    }
    return rows;
}

QString Context::nameOrDescription() const {
    // A description starting with "-" replaces the registry name.
    return in.EACIK.startsWith('-') ? in.EACIK : in.STBILGI;
}

QString Context::subscriber() const {
    // The subscribers whose debts were paid, whoever opened the screen.
    std::set<int> paid;
    // The std::set drops duplicates and sorts. Rows paying 305, 12 and 305 give "12/305".
    for (const NamedPickedRow& r : rows) {
        if (r.MUKNO > 0) paid.insert(r.MUKNO);
    }
    // With no paid subscriber, it falls back to the one the screen chose, or to empty.
    if (paid.empty()) return in.THSMUKNO > 0 ? QString::number(in.THSMUKNO) : QString();
    QStringList numbers;
    for (int mukno : paid) numbers << QString::number(mukno);
    return numbers.join('/');
}

QString Context::date() const { return formatDate(in.ETAR); }

Context readContext(data::Transaction& tr, const ReceiptInput& in) {
    Context c{tr, in, readPickedRows(tr, in.GECNO), {}};
    for (NamedPickedRow& r : c.rows) {
        if (in.instalments) {
            r.instalment = true;
            r.HESAD = QString::number(r.HARNO) + QStringLiteral(". Taksit Ödemesi");
        }
        // Every row is summed, so the receipt's totals always match its printed rows.
        c.totals.TUTAR += r.TUTAR;
        c.totals.KDV += r.KDV;
        c.totals.GEC += r.GEC;
    }
    return c;
}

QString amountText(Money amount, int width) {
    return TUTARHIZALA(formatMoney(amount, MoneyFormat::Plain), width);
}

void putAmount(CharPage& page, int column, int line, Money amount, int width, const QString& suffix) {
    const QString text = amountText(amount, width);
    // When the aligned text is wider than width plus the decimals, it moves left by the excess.
    // With width 9 and 14 characters the excess is 2, so column 45 becomes 43, never below 0.
    const qsizetype excess = std::max<qsizetype>(0, text.size() - (width + kDecimals));
    page.KONUMYAZ(std::max(0, column - static_cast<int>(excess)), line, text + suffix);
}

QString words(Money amount) { return YAZIYLA(formatMoney(amount, MoneyFormat::NoLeadingZero)); }

QString grouped(Money amount) { return formatMoney(amount, MoneyFormat::Grouped); }

QString lineText(const NamedPickedRow& row) {
    // An instalment prints its HESAD alone. Other rows print the period name and the first 23
    // characters of the account.
    return row.instalment ? row.HESAD : row.DONAD() + ' ' + row.HESAD.left(kLineNameWidth);
}

QString vatSurchargeText(Money kdv, Money gec) {
    QStringList parts;
    // Zero or negative parts are left out. When both are left out the text is empty.
    if (kdv > Money()) parts << QStringLiteral("Kdv Tutarı:") + grouped(kdv);
    if (gec > Money()) parts << QStringLiteral("Gecikme Bedeli:") + grouped(gec);
    return parts.join(' ');
}

}  // namespace receipt

Receipt buildReceipt(data::Transaction& tr, const ReceiptInput& in) {
    const QString layout = in.BFORM.trimmed();
    // An instalment collection has no receipt of layouts "6" and "7".
    const QChar lastBuiltin = in.instalments ? '5' : '7';
    // Without instalments, "0" to "7" are built in; with instalments, only "0" to "5". So "6" on
    // an instalment collection returns an empty Receipt without touching the database.
    const bool builtin = layout.size() == 1 && layout[0] >= '0' && layout[0] <= lastBuiltin;
    if (!builtin && layout != QLatin1String("F")) return {};
    const receipt::Context c = receipt::readContext(tr, in);
    Receipt receipt = builtin ? receipt::builtinReceipt(c, layout[0].digitValue()) : receipt::formReceipt(c);
    for (CharPage& sheet : receipt.sheets) sheet.cutToRoom();
    return receipt;
}

Verdict printPreparation(data::Transaction& tr, int gecno, const GroupPrintBox& CBGRP) {
    // A visible group box skips the count.
    if (CBGRP.visible) return {true, {}};
    data::Statement st(tr,
                       "SELECT COUNT(*) FROM (SELECT THKFISNO,DONEM,YIL FROM GECTHS"
                       " WHERE USRNO=:USR GROUP BY THKFISNO,DONEM,YIL)");
    st.bind("USR", gecno).one();
    // More lines than the stationery has room for.
    constexpr int kMostGroups = 7;
    // The count is of distinct THKFISNO, DONEM and YIL groups. Eight groups are refused.
    if (st.integer(0) > kMostGroups) return {false, kTooManyPeriods};
    return {true, {}};
}

}  // namespace mrx::desk
