/*
 * Supplies the collection screen's lookups and fixed texts: account names from HESKOD, year items
 * from TAHAK, revenue and payment type texts, the load-error text, and the keys left open by
 * rights "21" and "24". The functions are independent of one another. Wherever the older screen
 * differs, `variant` selects its behaviour.
 */
#include "desk/debts/collection_screen_logic.h"

#include <optional>

#include "session/rights_rules.h"

namespace mrx::desk {

namespace {

// The account column holds 30 characters.
constexpr qsizetype kHesadWidth = 30;

}  // namespace

QString accountName(data::Transaction& tr, const QString& tur, const QString& yhkod) {
    data::Statement st(tr, "SELECT YHADI FROM HESKOD WHERE TUR=:TT AND YHKOD=:YK");
    st.bind("TT", tur).bind("YK", yhkod);
    // The name is cut to the column's 30 characters; an unknown account gives an empty string.
    return st.atMostOne() ? st.text("YHADI").trimmed().left(kHesadWidth) : QString();
}

QStringList voucherYears(data::Transaction& tr, int teksicno, int mukno) {
    data::Statement st(tr,
                       "SELECT DISTINCT EXTRACT(YEAR FROM TARIH) YIL FROM TAHAK"
                       " WHERE TEKSICNO=:TN AND MUKNO=:MN AND TARIH IS NOT NULL ORDER BY 1");
    st.bind("TN", teksicno).bind("MN", mukno);
    // "Tümü" always comes first, so a record without dated vouchers still gets a one-item list.
    QStringList years{QStringLiteral("Tümü")};
    while (st.next()) years << QString::number(st.integer("YIL"));
    return years;
}

QString revenueTypeText(const QString& tur, RevenueColumn column, bool variant) {
    static const char* const offered[] = {"Su", "Eml.", "Kira", "Rek.", "Çtv", "Gtt", "Slm"};
    static const char* const offeredInFull[] = {"Su", "Emlak", "Kira", "Reklam", "Çtv", "Gtt", "Sulama"};
    // The picked rows have no text of their own for irrigation water.
    static const char* const picked[] = {"Su", "Emlak", "Kira", "Reklam", "Ç.t.v.", "G.t.t.", nullptr};
    const QString code = tur.trimmed();
    // Only a single digit 1..7 reaches the tables, for example "3" gives index 2 and so "Kira". A
    // non-digit gives digitValue -1 and so index -2, and it comes back trimmed, as do "0", "8" and
    // longer codes.
    const int index = code.size() == 1 ? code.at(0).digitValue() - 1 : -1;
    if (index < 0 || index > 6) return code;
    const char* const* texts = column == RevenueColumn::Picked ? picked : (variant ? offeredInFull : offered);
    const char* text = texts[index];
    // The null entry, type "7" in the picked column, falls back to the code itself.
    return text != nullptr ? QString::fromUtf8(text) : code;
}

QStringList revenueTypeItems() {
    return {QStringLiteral("Tümü"),         QStringLiteral("Su Borcu"),          QStringLiteral("Emlak Borcu"),
            QStringLiteral("Kira Borcu"),   QStringLiteral("İlan&Reklam Borcu"), QStringLiteral("Ç.T.V. Borcu"),
            QStringLiteral("G.T.T Borcu"), QStringLiteral("Sulama Suyu")};
}

QStringList paymentTypeItems() {
    return {QStringLiteral("Nakit"),     QStringLiteral("Kredi Kartı"), QStringLiteral("Banka"),
            QStringLiteral("Mahsup"),    QStringLiteral("Tahsildar"),   QStringLiteral("Posta"),
            QStringLiteral("Diğer"),     QStringLiteral("W (Int)")};
}

QString numberCaption(int paymentTypeIndex) {
    // Indexes 0..2 (Nakit, Kredi Kartı, Banka) get the receipt caption; every higher index gets
    // the document caption.
    return paymentTypeIndex < 3 ? QStringLiteral(" Makbuz No") : QStringLiteral(" Belge No");
}

QString loadErrorText(const QString& message, bool variant) {
    if (!variant) return message;
    const qsizetype lineBreak = message.indexOf('\n');
    // The older screen keeps only the part from the first line break on, the break included, under
    // its generic heading. A one-line message becomes the bare heading.
    return QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu") + (lineBreak < 0 ? QString() : message.mid(lineBreak));
}

CollectionKeys collectionKeys(const session::Rights& rights, bool loginOn, bool variant) {
    CollectionKeys keys;
    // When applicableRights yields nothing, record and unpick keep their default of open.
    if (const std::optional<session::RightLetters> r21 = session::applicableRights(rights, loginOn, QStringLiteral("21"))) {
        keys.record = r21->mayAdd();
        keys.unpick = r21->mayDelete();
    }
    // The older screen returns before right "24" is read, so its surcharge key always stays open.
    if (variant) return keys;
    if (const std::optional<session::RightLetters> r24 = session::applicableRights(rights, loginOn, QStringLiteral("24")))
        keys.surcharge = r24->mayChange();
    return keys;
}

}  // namespace mrx::desk
