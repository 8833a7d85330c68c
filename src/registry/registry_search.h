#pragma once
// How callers open the searches: the workstation's ARATUR picks the long
// form, the short form ("K") or the form without result list ("S").

#include <memory>

#include "registry/search_screen.h"

namespace mrx::registry {

// The kind of registry or subscriber search ARATUR picks.
[[nodiscard]] SearchKind registrySearchKind(const QString& ARATUR);
[[nodiscard]] SearchKind subscriberSearchKind(const QString& ARATUR);

// Opens the registry search ARATUR picks and returns what was chosen.
SearchResult openRegistrySearch(session::Session& session, QWidget* parent);
// Opens the subscriber search ARATUR picks and returns what was chosen.
SearchResult openSubscriberSearch(session::Session& session, QWidget* parent);
// "MÜKELLEF SEÇ" for taxpayer number `MUKARA`.
SearchResult openTaxpayerChoice(session::Session& session, QWidget* parent, int MUKARA);

// The long registry search ("SİCİL ARAMA") laid out and filled as if
// `text` had been typed under the surname criterion, not shown: for a
// picture of the screen taken offscreen.
[[nodiscard]] std::unique_ptr<TFRMSICARA> registrySearchPicture(session::Session& session, const QString& text);

}  // namespace mrx::registry
