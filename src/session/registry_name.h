#pragma once
// The name a list shows for a registry record, read by a join to SICIL in
// the list's own query: the institution name (KURUM) of a body, "ADI
// SOYADI" of a person (SICIL.TUR "G").

#include <QString>

#include "data/database.h"

namespace mrx::session {

// The columns a list selects from SICIL joined as S; BILGI reads them.
inline constexpr const char* kRegistryNameColumns = "S.TUR STUR,S.ADI,S.SOYADI,S.KURUM";

// The name of the current row of a statement that selected
// kRegistryNameColumns; empty for a number without a registry record.
[[nodiscard]] QString BILGI(const data::Statement& st);

}  // namespace mrx::session
