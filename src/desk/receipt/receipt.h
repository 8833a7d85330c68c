#pragma once
// The receipt of a collection: the picked rows of the collection screen's
// work number laid out on pre-printed stationery, as character-cell pages
// (one per sheet), in one of the eight built-in layouts "0" to "7" or in the
// layout the municipality defined itself (FORMTAN, "F").
//
// The pages are built from what the screen shows (the voucher fields, the
// header) and from the rows of GECTHS as they were recorded; the totals
// printed are those of the same rows, so that a receipt always adds up.

#include <QDate>
#include <QString>

#include <vector>

#include "common/char_page.h"
#include "common/money.h"
#include "data/database.h"
#include "desk/debts/collection_header.h"
#include "desk/debts/debt_pick.h"
#include "print/page_font.h"

namespace mrx::desk {

// What the collection screen shows when the receipt is printed.
struct ReceiptInput {
    int GECNO = 0;          // the work number whose picked rows are printed
    QString BFORM;          // TANIM.BFORM: "0".."7" a built-in layout, "F" the defined one
    QString STSAT = "H";    // "E": water consumption charges printed as one line

    // The voucher fields.
    QString EMAKNO;         // receipt number
    QDate ETAR;             // voucher date
    QString ESERI;          // receipt series
    int EVNO = 0;           // desk
    QString EDUZ;           // issuer
    QString EACIK;          // description; one starting with "-" names another payer

    // The header of the registry record.
    QString STBILGI;        // name
    QString STSICNO;        // registry number
    QString STADR;          // address
    int THSMUKNO = 0;       // the chosen subscriber; 0 when none was chosen

    Money remainingDebt;    // "Kalan Borcunuz:": the debt still open after this collection
    GroupPrintBox CBGRP;    // "Grup Yazdır.": shown, ticked
    // One installation's defined layout prints the accrual voucher's
    // description below the address (KURULUM code THKACIK).
    bool accrualLine = false;

    // The receipt of an instalment collection: the picked rows are
    // instalments (HARNO the instalment number, THKFISNO the plan), each
    // printed as "<n>. Taksit Ödemesi". Layout 0 heads it with THSMUKNO and
    // STSICNO as the instalment screen was opened with them; amounts take
    // one character less (layout 1 keeps its own width), no VAT line is
    // printed but layout 5's, layouts 3 and 4 place their ends apart and
    // layouts "6" and "7" print nothing.
    bool instalments = false;
};

// The font a receipt is printed in (Courier New, or its metric twin).
using ReceiptFont = print::PageFont;

struct Receipt {
    std::vector<CharPage> sheets;  // one page per printed sheet; empty when nothing is printed
    ReceiptFont font;
    Totals totals;                 // of the printed rows
};

// Builds the receipt of layout BFORM; any other value prints nothing.
[[nodiscard]] Receipt buildReceipt(data::Transaction& tr, const ReceiptInput& in);

// Printer preparation, before anything is recorded: printed one line per
// accrual voucher and period ("Grup Yazdır." hidden), a receipt takes at
// most seven of them. Refused with kTooManyPeriods.
[[nodiscard]] Verdict printPreparation(data::Transaction& tr, int gecno, const GroupPrintBox& CBGRP);
extern const QString kTooManyPeriods;

}  // namespace mrx::desk
