/*
 * Loads one subscriber type's credit tariff into a TariffSnapshot with three queries: the SARF
 * steps, the template-5 lines joined to their accounts and type prices, and account "01"'s VAT
 * switches for the unit price. tariffSettings builds the settings from the session's definitions.
 */
#include <QStringLiteral>

#include "data/database.h"
#include "data/statement.h"
#include "session/definitions.h"
#include "water/tariff/tariff.h"

namespace mrx::water {

namespace {

// A NULL column becomes no value, so an empty template amount or a missing price row stays
// distinct from a stored 0.
std::optional<Money> optionalMoney(const data::Statement& st, std::string_view column) {
    if (st.isNull(column)) return std::nullopt;
    return st.money(column);
}

std::vector<TariffStep> readSteps(data::Transaction& tr, int tkod) {
    // DN order matters: flat pricing uses the last step a volume reaches, so the steps must be in
    // this order.
    data::Statement st(tr, "SELECT ILK,SON,SFIYAT,CFIYAT,AFIYAT,KFIYAT FROM SARF WHERE TKOD=:TK ORDER BY DN");
    st.bind("TK", tkod);
    std::vector<TariffStep> steps;
    while (st.next()) {
        steps.push_back({st.integer("ILK"), st.integer("SON"), st.money("SFIYAT"), st.money("CFIYAT"),
                         st.money("AFIYAT"), st.money("KFIYAT")});
    }
    return steps;
}

// Template 5 with the accounts of revenue type 1 and the type's prices.
std::vector<TemplateLine> readLines(data::Transaction& tr, int tkod) {
    // The LEFT JOINs keep every template line even without a HESKOD or ATFIYAT row; FIYAT is then
    // empty.
    data::Statement st(tr,
                       "SELECT T.YHKOD,H.YHADI,T.TUTAR,H.KDV,H.KDVOR,H.HKOD,F.FIYAT FROM TSABHAR T "
                       "LEFT JOIN HESKOD H ON(H.TUR='1' AND H.YHKOD=T.YHKOD) "
                       "LEFT JOIN ATFIYAT F ON(F.YHKOD=T.YHKOD AND F.TKOD=:TK) "
                       "WHERE T.SNO=5 ORDER BY T.YHKOD");
    st.bind("TK", tkod);
    std::vector<TemplateLine> lines;
    while (st.next()) {
        TemplateLine line;
        line.YHKOD = st.text("YHKOD").trimmed();
        line.YHADI = st.text("YHADI").trimmed();
        line.HKOD = st.text("HKOD").trimmed();
        line.TUTAR = optionalMoney(st, "TUTAR");
        line.vat = {st.text("KDV").trimmed(), st.real("KDVOR")};
        line.FIYAT = optionalMoney(st, "FIYAT");
        lines.push_back(std::move(line));
    }
    return lines;
}

Money unitPrice(data::Transaction& tr, const std::vector<TariffStep>& steps, const VatSettings& settings) {
    if (steps.empty()) return {};
    // Without a row here the water VAT switches stay default-constructed.
    data::Statement st(tr, "SELECT KDV,KDVOR FROM HESKOD WHERE TUR='1' AND YHKOD='01'");
    VatSwitches water;
    if (st.atMostOne()) water = {st.text("KDV").trimmed(), st.real("KDVOR")};
    const TariffStep& first = steps.front();
    const Money vat = KDVHESAPLA(&water, settings, first.SFIYAT);
    return (first.SFIYAT + first.CFIYAT + first.AFIYAT + first.KFIYAT + vat).roundedToKurus();
}

}  // namespace

TariffSettings tariffSettings(const session::Definitions& d) {
    TariffSettings s;
    // A blank KADEME means flat pricing.
    s.KADEME = d.KADEME.trimmed().isEmpty() ? QStringLiteral("H") : d.KADEME.trimmed();
    s.KSIND = d.KSIND;
    s.vat = {d.KDVSEK, d.KDVOR, d.YUV};
    return s;
}

TariffSnapshot readTariff(data::Transaction& tr, int tkod, const TariffSettings& settings) {
    TariffSnapshot t;
    t.TKOD = tkod;
    t.settings = settings;
    t.steps = readSteps(tr, tkod);
    t.lines = readLines(tr, tkod);
    // Runs after readSteps because the unit price is built from the first step.
    t.BIRIMFIYAT = unitPrice(tr, t.steps, settings.vat);
    return t;
}

}  // namespace mrx::water
