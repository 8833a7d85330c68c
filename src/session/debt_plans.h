#pragma once
// Forced plans of the debt queries. The primary keys of THKTHS and TAHAK are
// named by the server, differently in every database file; the names read
// at start-up go into the plans. An unknown name leaves the plan out.

#include <QString>

#include <string>

namespace mrx::session {

// " PLAN JOIN (TH INDEX (..), T INDEX (..))" for lines TH joined to vouchers
// T, the stream that comes first named first; `sorted` wraps it as a sorted
// (grouped and ordered) join.
[[nodiscard]] std::string joinPlan(const QString& thkthsPk, const QString& tahakPk, bool vouchersFirst,
                                   bool sorted = false);

// " PLAN (<alias> INDEX (..))" for a query of the lines alone.
[[nodiscard]] std::string linePlan(const QString& thkthsPk, const char* alias);

}  // namespace mrx::session
