/*
 * Builds PLAN clauses as text for the debt queries from the key index names; a blank name gives an
 * empty string, so the query runs without a forced plan.
 */
#include "session/debt_plans.h"

namespace mrx::session {

std::string joinPlan(const QString& thkthsPk, const QString& tahakPk, bool vouchersFirst, bool sorted) {
    if (thkthsPk.trimmed().isEmpty() || tahakPk.trimmed().isEmpty()) return {};
    const std::string th = "TH INDEX (" + thkthsPk.trimmed().toStdString() + ")";
    const std::string t = "T INDEX (" + tahakPk.trimmed().toStdString() + ")";
    // With names "A" and "B" and vouchersFirst, this is "JOIN (T INDEX (B), TH INDEX (A))".
    const std::string join = "JOIN (" + (vouchersFirst ? t + ", " + th : th + ", " + t) + ")";
    return sorted ? " PLAN SORT (SORT (" + join + "))" : " PLAN " + join;
}

std::string linePlan(const QString& thkthsPk, const char* alias) {
    if (thkthsPk.trimmed().isEmpty()) return {};
    return std::string(" PLAN (") + alias + " INDEX (" + thkthsPk.trimmed().toStdString() + "))";
}

}  // namespace mrx::session
