#pragma once
// The older restructurings of the demo, marked "…Tk" in THKTHS.TAK on
// instalment lines of year "2014": three registry records of their own
// (numbered on from the registry's generator), one instalment plan of
// general accruals each:
//  - Hatice Arslan: six instalments of 150,00 from 30.11.2014, the first two
//    paid at desk 1 on their due dates;
//  - Yıldız İnşaat Ltd. Şti.: four instalments of 250,00 from 30.11.2014,
//    none paid;
//  - Osman Kara: three instalments of 80,00, all paid (nothing left to
//    cancel).

#include "data/database.h"

namespace mrx::sample::demo {

struct MarkedExample {
    int partlyPaid = 0;  // registry numbers
    int unpaid = 0;
    int allPaid = 0;
};

// Written in the caller's transaction; voucher, line and receipt numbers
// come from the generators.
MarkedExample writeMarkedRestructurings(data::Transaction& tr);

}  // namespace mrx::sample::demo
