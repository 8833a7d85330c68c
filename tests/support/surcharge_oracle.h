#pragma once
// The surcharge of one line read with queries of its own: the oracle that a
// debt load's rules, read once, must agree with.
//
// An account is looked up by the line's revenue type and account code
// together; only when no row matches both does the first row of the code
// (lowest revenue type) stand for it.

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "common/surcharge.h"
#include "data/database.h"

namespace mrx::test {

// The surcharge of one line with one to three queries of its own; the same
// result as GECIKMEBEDELI on the rules a debt load reads.
inline Surcharge gecikmeBedeliPerCall(data::Transaction& tr, const SurchargeSettings& settings, const QString& tur,
                                      const QString& yhkod, Money amount, DateTime dueDate, DateTime calcDate,
                                      DateTime now) {
    data::Statement heskod(tr,
                           "SELECT FIRST 1 GEC,YOR FROM HESKOD WHERE YHKOD=:YH"
                           " ORDER BY CASE WHEN TUR=:TUR THEN 0 ELSE 1 END, TUR");
    heskod.bind("YH", yhkod).bind("TUR", tur);
    std::optional<AccountSwitches> account;
    if (heskod.atMostOne()) account = AccountSwitches{heskod.text("GEC").trimmed(), heskod.text("YOR").trimmed()};

    std::vector<RateRow> rates;
    if (account && account->GEC == "E" && account->YOR != "1") {
        data::Statement faiz(tr, "SELECT TAR,ORAN FROM FAIZ WHERE TAR<=:TT ORDER BY TAR");
        faiz.bind("TT", calcDate.date());
        while (faiz.next()) rates.push_back({faiz.date("TAR"), RatePercent::fromDouble(faiz.real("ORAN"))});
    }
    return computeSurcharge(account ? &*account : nullptr, settings, rates, amount, dueDate, calcDate, now);
}

}  // namespace mrx::test
