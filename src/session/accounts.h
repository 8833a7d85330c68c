#pragma once
// Revenue-account look-ups of the shared calculations: the surcharge rules
// read once per debt load and the VAT of a net amount.
//
// An account is looked up by the line's revenue type and account code
// together; only when no row matches both does the first row of the code
// (lowest revenue type) stand for it.

#include <QString>

#include "common/surcharge.h"
#include "common/vat.h"
#include "data/database.h"

namespace mrx::session {

// HESKOD's switches and the FAIZ table, read with two queries.
[[nodiscard]] SurchargeRules loadSurchargeRules(data::Transaction& tr, const SurchargeSettings& settings);

// VAT on top of a net amount on the account (revenue type, code).
[[nodiscard]] Money kdvHesapla(data::Transaction& tr, const VatSettings& settings, const QString& tur,
                               const QString& yhkod, Money net);

}  // namespace mrx::session
