#pragma once
// The collection control as the tests' oracle: its check run over every
// voucher of a database finds every collection voucher row that differs
// from its own lines and every one without lines. A test that has recorded,
// changed, cancelled or collected instalments expects it to find nothing.

#include <QStringList>

#include <vector>

#include "data/database.h"
#include "desk/control/collection_control.h"

namespace mrx::test {

// The control's findings over the whole of `db`, read in a transaction of
// their own (what every desk sees committed).
[[nodiscard]] std::vector<desk::ControlRow> controlFindings(data::Database& db);
// The same, each as "ACIK voucher THSFISNO record TEKSICNO subscriber MUKNO
// kind THSTUR amount TUTAR": a failure shows what was found.
[[nodiscard]] QStringList controlFindingTexts(data::Database& db);
[[nodiscard]] QStringList controlFindingTexts(data::Transaction& tr);
// Expects the control to find nothing in `db` (or as `tr` sees it).
void expectControlFindsNothing(data::Database& db);
void expectControlFindsNothing(data::Transaction& tr);

}  // namespace mrx::test
