#pragma once
// Files that hold a credential or a person's data (the workstation settings,
// the card sales waiting for the database) are their user's alone: the file
// is read and written by its owner only (0600), and a folder made for it is
// the owner's only (0700). Folders that were there already are left as
// they are: they may be shared (a home, /tmp). On Windows the user's own
// profile and registry key keep them; these calls do nothing there.

#include <QString>

namespace mrx {

// Makes the missing folders of `file` owner-only, creates the file empty
// and owner-only when absent and repairs the mode of one that is there.
// False when the folder or the file cannot be made or repaired.
bool createOwnerOnly(const QString& file);

// Repairs the mode of an existing file (group or others could read it);
// nothing when the file is absent. False when it cannot.
bool repairOwnerOnly(const QString& file);

}  // namespace mrx
