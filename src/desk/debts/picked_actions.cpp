/*
 * Surcharge and VAT actions on picked GECTHS rows. actionableRow reads one row by its three-part
 * key and drops rows without an account code or with a zero amount; updateRow builds an UPDATE
 * from a SET fragment using :A and optionally :B. computeSurcharges walks every row of a work
 * number and writes each fee, while mayChangeSurcharge and KdvHesapla check one row first and
 * return a default Verdict when the row is not actionable.
 */
#include "desk/debts/picked_actions.h"

#include <optional>
#include <string>

#include "desk/debts/debt_load.h"

namespace mrx::desk {

namespace {

// The columns of a picked row the checks need, with TUR and YHKOD trimmed.
struct ActionableRow {
    int THKFISNO = 0;
    QString TUR, YHKOD;
    Money TUTAR, KDV;
};

// The row when it has an account code and an amount; the actions leave
// any other row alone.
std::optional<ActionableRow> actionableRow(data::Transaction& tr, const PickedKey& key) {
    data::Statement st(tr, "SELECT THKFISNO,TUR,YHKOD,TUTAR,KDV FROM GECTHS WHERE USRNO=:G AND KAYNO=:K AND HARNO=:H");
    st.bind("G", key.USRNO).bind("K", key.KAYNO).bind("H", key.HARNO);
    // A false result from atMostOne() is treated as no actionable row.
    if (!st.atMostOne()) return std::nullopt;
    ActionableRow row{st.integer("THKFISNO"), st.text("TUR").trimmed(), st.text("YHKOD").trimmed(), st.money("TUTAR"),
                  st.money("KDV")};
    // A row with no account code or a zero amount gives nullopt, so the callers return their
    // default Verdict and change nothing.
    if (row.YHKOD.isEmpty() || row.TUTAR.isZero()) return std::nullopt;
    return row;
}

// Sets :A (and :B) of the row.
void updateRow(data::Transaction& tr, const PickedKey& key, const char* assignments, Money a,
               std::optional<Money> b = std::nullopt) {
    // The SET fragment is pasted into the SQL text; :B is bound only when b is given, so the
    // fragment must name :B exactly when b is set.
    data::Statement st(tr, std::string("UPDATE GECTHS SET ") + assignments +
                               " WHERE USRNO=:G AND KAYNO=:K AND HARNO=:H");
    st.bind("A", a);
    if (b) st.bind("B", *b);
    st.bind("G", key.USRNO).bind("K", key.KAYNO).bind("H", key.HARNO).execute();
}

}  // namespace

void computeSurcharges(data::Transaction& tr, int gecno, const SurchargeRules& rules, const QDate& payDate,
                       DateTime now) {
    data::Statement rows(tr, "SELECT KAYNO,HARNO,TUR,YHKOD,TUTAR,KDV,VTAR,THKTAR FROM GECTHS WHERE USRNO=:G");
    rows.bind("G", gecno);
    // key keeps the work number for every row; KAYNO and HARNO are replaced per row before its
    // update.
    for (PickedKey key{gecno, 0, 0}; rows.next();) {
        key.KAYNO = rows.integer("KAYNO");
        key.HARNO = rows.integer("HARNO");
        // The surcharge is figured on amount plus VAT: TUTAR 100 and KDV 18 give a base of 118.
        // Both VTAR and THKTAR are passed, and lineSurcharge chooses between them.
        const Surcharge s = lineSurcharge(rules, rows.text("TUR").trimmed(), rows.text("YHKOD").trimmed(),
                                          rows.money("TUTAR") + rows.money("KDV"), rows.date("VTAR"),
                                          rows.date("THKTAR"), payDate, now);
        updateRow(tr, key, "GEC=:A", s.fee);
    }
}

Verdict mayChangeSurcharge(data::Transaction& tr, const PickedKey& key) {
    const std::optional<ActionableRow> row = actionableRow(tr, key);
    if (!row) return {};
    // A restructuring instalment row (positive THKFISNO, HARNO 0, instalment account) is refused;
    // every other actionable row may open the dialog.
    if (row->THKFISNO > 0 && key.HARNO == 0 && row->YHKOD == kInstalmentAccount)
        return {false, QStringLiteral("Yapılandırma için sadece gecikme sıfırlama yapabilirsiniz.")};
    return {true, {}};
}

void setSurcharge(data::Transaction& tr, const PickedKey& key, Money gec) { updateRow(tr, key, "GEC=:A", gec); }

Verdict KdvHesapla(data::Transaction& tr, const PickedKey& key) {
    const std::optional<ActionableRow> row = actionableRow(tr, key);
    if (!row) return {};
    // Any positive KDV refuses, so the split happens at most once per row.
    if (row->KDV > Money()) return {false, QStringLiteral("KDV Tutarı Tekrar Hesaplanamaz.")};
    data::Statement heskod(tr, "SELECT YHKOD,KDV,KDVOR FROM HESKOD WHERE TUR=:TT AND YHKOD=:YK");
    heskod.bind("TT", row->TUR).bind("YK", row->YHKOD);
    if (!heskod.atMostOne()) return {false, QStringLiteral("Lütfen Hesap Tanımını Kontrol Ediniz.")};
    // An account whose KDV flag is "H" is refused, as is a zero rate.
    if (heskod.text("KDV").trimmed() == "H")
        return {false, QStringLiteral("Lütfen Hesap Tanımlarından Kdv Hesabı durumunu tanımlayınız.")};
    const long double rate = static_cast<long double>(heskod.real("KDVOR"));
    if (rate == 0.0L) return {false, QStringLiteral("Lütfen Hesap Tanımlarından Kdv Oranını Belirtiniz.")};
    // To the kuruş, and the amount keeps the rest: together they stay what was typed.
    const Money kdv = row->TUTAR.multipliedBy(rate / (rate + 100.0L)).roundedToKurus();
    // With rate 18 and TUTAR 118.00, KDV = 118 × 18/118 = 18.00 and TUTAR becomes 100.00; both
    // columns are written in one UPDATE.
    updateRow(tr, key, "KDV=:A,TUTAR=:B", kdv, row->TUTAR - kdv);
    return {true, {}};
}

}  // namespace mrx::desk
