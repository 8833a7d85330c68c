/*
 * Turns the loaded rights into the decisions screens make, each a lookup of one code through
 * HAKBUL; only applicableRights and mayCancelTicketCollection look at login.
 */
#include "session/rights_rules.h"

namespace mrx::session {

std::optional<RightLetters> applicableRights(const Rights& rights, bool loginOn, const QString& code) {
    const bool alwaysChecked = code == QLatin1String("11") || code == QLatin1String("23");
    if (!loginOn && !alwaysChecked) return std::nullopt;
    return rights.HAKBUL(code);
}

RightLetters registryItemRights(const Rights& rights) {
    const RightLetters one = rights.HAKBUL("1");
    // HAKBUL gives empty letters for a missing code, so a row "1" with an empty K and no row "1"
    // both fall back to "201".
    return one.K.isEmpty() ? rights.HAKBUL("201") : one;
}

bool mayEnterCollectionEntry(const Rights& rights) { return rights.HAKBUL("23").mayEnter(); }

bool mayEnterRestructuringList(const Rights& rights) { return rights.HAKBUL("218").mayEnter(); }

bool mayEnterMarkedRestructurings(const Rights& rights) { return rights.HAKBUL("17").mayEnter(); }

bool mayCancelTicketCollection(const Rights& rights, bool loginOn) {
    return loginOn && rights.HAKBUL("228").mayDelete();
}

}  // namespace mrx::session
