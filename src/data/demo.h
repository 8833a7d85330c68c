#pragma once
// Demo data: a small municipality with a registry, account codes of every
// revenue type, rates, periods, desks, users and open and paid debts.

#include <QDate>

#include "data/database.h"

namespace mrx::data {

// Fills a database created by createSchema(). `today` anchors the dates, so
// that some debts are overdue whatever day the demo is built.
void loadDemoData(Database& db, const QDate& today);

}  // namespace mrx::data
