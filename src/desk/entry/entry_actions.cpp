/*
 * Decides what the entry screen offers, from the user's rights, the payment type and database
 * state. entryButtons maps right letters to buttons; internetChangeRefusal gives a message only
 * for internet payments; depositRefund reads the deposit account code, the paid deposit and the
 * first refund; voucherCheck compares each shown voucher's total with the sum of its paid lines.
 */
#include "desk/entry/entry_actions.h"

#include <map>

namespace mrx::desk {

EntryButtons entryButtons(const session::Rights& rights, bool rightsInForce) {
    EntryButtons b;
    // EntryButtons starts with every flag true, so with rights not in force everything stays
    // allowed.
    if (!rightsInForce) return b;
    const session::RightLetters desk = rights.HAKBUL(QStringLiteral("21"));
    b.add = desk.mayAdd();
    b.change = desk.mayChange();
    b.remove = desk.mayDelete();
    session::RightLetters record = rights.HAKBUL(QStringLiteral("1"));
    if (record.K.isEmpty()) record = rights.HAKBUL(QStringLiteral("201"));
    b.addRecord = record.mayAdd();
    b.changeRecord = record.mayChange();
    b.openAccrual = rights.HAKBUL(QStringLiteral("11")).mayChange();
    return b;
}

QString internetChangeRefusal(const QString& odtur, bool loggedIn, const QString& userName,
                              const QString& serviceUser) {
    if (odtur != QLatin1String("W")) return {};
    // With login off or no service user set, the check falls through to the refusal; only the user
    // name is trimmed before comparing.
    if (loggedIn && !serviceUser.isEmpty() && userName.trimmed() == serviceUser) return {};
    return QStringLiteral("DİKKAT! Internet Ödemelerini Değiştiremezsiniz.");
}

DepositRefund depositRefund(data::Transaction& tr, int teksicno, int mukno) {
    DepositRefund r;
    data::Statement tanim(tr, "SELECT DHKOD FROM TANIM");
    tanim.execute();
    if (tanim.next()) r.DHKOD = tanim.text("DHKOD").trimmed();
    tanim.close();
    // Without a deposit account code the refund stops before any amount is read.
    if (r.DHKOD.isEmpty()) {
        r.message = QStringLiteral("Depozito Hesap Kodu Tanımı Yapılmamış.");
        return r;
    }
    data::Statement line(tr, "SELECT FIRST 1 TUTAR,KDV FROM THKTHS"
                             " WHERE TUR='1' AND TEKSICNO=:TSN AND MUKNO=:MN ORDER BY HARNO");
    line.bind("TSN", teksicno).bind("MN", mukno).execute();
    // With no deposit line found, paid stays zero; with no refund row, refunded stays zero, so a
    // deposit of 50 with no refund leaves 50 to give back.
    if (line.atMostOne()) r.paid = line.money("TUTAR") + line.money("KDV");
    data::Statement back(tr, "SELECT FIRST 1 TUTAR FROM ODEME"
                             " WHERE TUR='1' AND TEKSICNO=:TSN AND MUKNO=:MN ORDER BY ODENO");
    back.bind("TSN", teksicno).bind("MN", mukno).execute();
    if (back.atMostOne()) r.refunded = back.money("TUTAR");
    // Equal amounts, as well as a refund above the deposit, block the refund.
    if (!(r.paid > r.refunded)) r.message = QStringLiteral("İade edilecek depozito bulunmamaktadır.");
    return r;
}

QString voucherCheck(data::Transaction& tr, int teksicno, const std::vector<CollectionRow>& shown) {
    data::Statement st(tr, "SELECT THSFISNO,SUM(TUTAR+KDV+GEC) TOPLAM FROM THKTHS"
                           " WHERE TUR>'2' AND TEKSICNO=:TSN AND THSFISNO>0 GROUP BY THSFISNO");
    st.bind("TSN", teksicno).execute();
    std::map<int, Money> paid;
    while (st.next()) paid[st.integer("THSFISNO")] = st.money("TOPLAM");
    for (const CollectionRow& row : shown) {
        if (row.THSTUR == QStringLiteral("İ")) continue;
        const auto it = paid.find(row.THSFISNO);
        // A shown row with TUTAR 120 whose lines sum to 118 stops the check at once.
        if ((it == paid.end() ? Money() : it->second) != row.TUTAR) return QStringLiteral("Hatalı Fiş");
    }
    return QStringLiteral("Hata Bululunamadı");
}

}  // namespace mrx::desk
