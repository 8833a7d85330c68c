#pragma once
// The day's and the month's collection totals of the main screen, by
// revenue type, over all desks, users and voucher kinds.

#include <QDate>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::session {

struct SummaryRow {
    QString TUR;
    QString name;   // "Gelir Türü"
    Money monthly;  // "Aylık Tahsilat"
    Money daily;    // "Günlük Tahs."
};

struct CollectionSummary {
    std::vector<SummaryRow> rows;
    Money STGUN;  // today
    Money STAY;   // the month
};

// The name of a revenue type on the summary; any other code as stored.
[[nodiscard]] QString revenueName(const QString& tur);

// Totals of month `month` of `year` and of the day `today`.
[[nodiscard]] CollectionSummary ICMALSORGU(data::Transaction& tr, int month, int year, const QDate& today);

}  // namespace mrx::session
