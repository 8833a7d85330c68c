#pragma once
// What the demo's card credit sale needs beside its card-meter subscriptions:
// the receipt layout the credit receipt prints on, and the simulated cards of
// those subscriptions in the folder the workstation setting KARTSIM names.

#include <QString>

#include "data/database.h"

namespace mrx::sample {

// The two blank cards of the demo and the number of the card that is not
// its subscription's (a replacement never entered on the subscription).
inline const QString kDemoBlankCards[] = {QStringLiteral("5199001"), QStringLiteral("5199002")};
inline constexpr qint64 kReplacementCardOffset = 90000;

// Writes into `folder` (made when missing) one card file per card-meter
// subscription of the database, of the make of its meter (SAYKOD 1 Manas,
// 2 Baylan, 3 Euromed) with its card and meter numbers and some credit; the
// last one carries another card number than its subscription's. Then two
// blank Manas cards. Returns the files written; std::runtime_error when a
// file cannot be written.
int writeDemoCards(data::Database& db, const QString& folder);

namespace demo {

// The receipt layout row of the demo (the layout a new installation gets)
// and TANIM.BFORM "F": collection and credit receipts print on it.
void writeReceiptLayout(data::Transaction& tr);

}  // namespace demo

}  // namespace mrx::sample
