/*
 * Reads the revenue-account data behind surcharges and VAT on the caller's transaction.
 * loadSurchargeRules makes two reads: the FAIZ rates in date order build the rules, then each
 * HESKOD row is added as type, code and switches, in code-then-type order. kdvHesapla takes one
 * HESKOD row for a code, the exact revenue type first, and hands its VAT switches to KDVHESAPLA.
 */
#include "session/accounts.h"

namespace mrx::session {

namespace {

// The row of (revenue type, code), else the code's row of the lowest type.
constexpr const char* kAccountOrder = " ORDER BY CASE WHEN TUR=:TUR THEN 0 ELSE 1 END, TUR";

std::vector<RateRow> rateRows(data::Statement& st) {
    std::vector<RateRow> rows;
    while (st.next()) rows.push_back({st.date("TAR"), RatePercent::fromDouble(st.real("ORAN"))});
    return rows;
}

}  // namespace

SurchargeRules loadSurchargeRules(data::Transaction& tr, const SurchargeSettings& settings) {
    data::Statement faiz(tr, "SELECT TAR,ORAN FROM FAIZ ORDER BY TAR");
    SurchargeRules rules(settings, rateRows(faiz));
    data::Statement accounts(tr, "SELECT TUR,YHKOD,GEC,YOR FROM HESKOD ORDER BY YHKOD,TUR");
    while (accounts.next()) {
        rules.addAccount(accounts.text("TUR").trimmed(), accounts.text("YHKOD").trimmed(),
                         {accounts.text("GEC").trimmed(), accounts.text("YOR").trimmed()});
    }
    return rules;
}

Money kdvHesapla(data::Transaction& tr, const VatSettings& settings, const QString& tur, const QString& yhkod,
                 Money net) {
    // The CASE sorts the row whose TUR matches first and FIRST 1 keeps one row; for a code with
    // rows of types "1" and "3", asking for "3" gives the "3" row and asking for "5" gives the "1"
    // row.
    data::Statement heskod(tr, std::string("SELECT FIRST 1 KDV,KDVOR FROM HESKOD WHERE YHKOD=:YH") + kAccountOrder);
    heskod.bind("YH", yhkod).bind("TUR", tur);
    if (!heskod.atMostOne()) return {};
    const VatSwitches account{heskod.text("KDV").trimmed(), heskod.real("KDVOR")};
    return KDVHESAPLA(&account, settings, net);
}

}  // namespace mrx::session
