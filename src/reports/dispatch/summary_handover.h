#pragma once
// What the collection summary hands to the accounting transfer with
// "Muhasebeye Aktar": the screen values USER (the dispatch list's user
// text), SELECTION (the batch) and SUMMARY (the figures shown).

#include <QMetaType>

#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/selection.h"

Q_DECLARE_METATYPE(mrx::reports::dispatch::CollectionSummary)

namespace mrx::reports::dispatch {

inline constexpr const char* kHandedUser = "USER";
inline constexpr const char* kHandedSelection = "SELECTION";
inline constexpr const char* kHandedSummary = "SUMMARY";

// The batch the pictures of the summary and the transfer screen show: the
// open collections of `day`, of every revenue and payment type.
[[nodiscard]] inline Selection openCollectionsOf(const QDate& day, int year, bool deskMode) {
    Selection s;
    s.date1 = day;
    s.openOnly = true;
    s.year = year;
    s.deskMode = deskMode;
    return s;
}

}  // namespace mrx::reports::dispatch
