#pragma once
// Which rights a screen applies. Screens apply their rights only when login
// is in force, except for the few codes checked even with login off (with
// login off no rights are loaded, so those see four empty letters).

#include <QString>

#include <optional>

#include "session/rights.h"

namespace mrx::session {

inline constexpr const char* kNoEntryMessage = "DİKKAT! Giriş Yetkiniz Yoktur..";
inline constexpr const char* kNoPermissionMessage = "Dikkat! İşlem Yetkiniz Yoktur..";

// The letters a screen applies for `code`; nothing when the screen keeps its
// designed state (login off and a code not checked then). Codes "11"
// (accrual entry) and "23" (collection entry) are checked whatever the login.
[[nodiscard]] std::optional<RightLetters> applicableRights(const Rights& rights, bool loginOn,
                                                           const QString& code);

// The registry items of the collection lists: code "1" when the user has a
// row "1" with a K letter, else code "201".
[[nodiscard]] RightLetters registryItemRights(const Rights& rights);

// Entering the collection entry from the main menu (code "23").
[[nodiscard]] bool mayEnterCollectionEntry(const Rights& rights);

// Entering the restructuring list from the main menu (code "218") and the
// list of the older marked restructurings from it (code "17").
[[nodiscard]] bool mayEnterRestructuringList(const Rights& rights);
[[nodiscard]] bool mayEnterMarkedRestructurings(const Rights& rights);

// Cancelling a ticket collection (code "228"): with login off it is always
// refused.
[[nodiscard]] bool mayCancelTicketCollection(const Rights& rights, bool loginOn);

}  // namespace mrx::session
