#pragma once
// The payment table shown before a save: one row per instalment with its
// due date and amount, kept in GECTHS under a work number of its own.

#include <QDate>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "restructuring/plan/instalment_plan.h"

namespace mrx::restructuring {

struct TableRow {
    int KAYNO = 0;
    QDate THKTAR;  // due date
    Money TUTAR;
};

// The instalments of `choice` over ΣYTUTAR from the first due date: the
// same dates and amounts the save writes.
[[nodiscard]] std::vector<TableRow> paymentTable(const InstalmentChoice& choice, Money sumYTUTAR, const QDate& first);

// GECDOLDUR: the rows into GECTHS under `gecno` (KAYNO and HARNO k).
void GECDOLDUR(data::Transaction& tr, int gecno, const std::vector<TableRow>& rows);

// The rows as GECTHS holds them under `gecno`, in instalment order.
[[nodiscard]] std::vector<TableRow> tableRows(data::Transaction& tr, int gecno);

}  // namespace mrx::restructuring
