#pragma once
// The demo's restructurings under law 6552: a taxpayer with two water
// subscriptions whose debts of 2012 to 2014 were restructured by the
// program's own save in November 2014 (one restructuring unpaid, one with
// two instalments paid at the desk, one paid at once), and whose general
// debts of those years are still open to be restructured (a whole voucher
// with lines on both sides of 1 May 2014, a line voucher with a paid line
// and a line in an instalment plan).

#include <QDate>

#include <vector>

#include "data/database.h"

namespace mrx::sample::demo {

struct RestructuringExamples {
    int TEKSICNO = 0;
    int waterA = 0, waterB = 0;  // the two subscriptions (MUKNO of type "1")
    int unpaid = 0, partlyPaid = 0, fullyPaid = 0;  // their YFISNO
};

// After the rest of the demo was committed (the desk counts its receipts on
// dates of 2014 and 2015, far from the demo's last day).
RestructuringExamples writeRestructuringExamples(const data::Database& db, const QDate& today);

}  // namespace mrx::sample::demo
