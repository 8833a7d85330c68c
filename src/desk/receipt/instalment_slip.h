#pragma once
// TQRTHSYAZ, "SU TAHSİLAT FİŞİ": the slip of an instalment collection on
// plain paper, when the instalment screen does not print on the
// pre-printed receipt. The record and the voucher head the page; one line
// carries the amount of the instalments, the VAT (an instalment has none),
// the surcharge and the grand total, as the screen showed them.

#include <QDate>
#include <QString>

#include "common/money.h"
#include "print/report.h"

namespace mrx::desk {

// What the instalment screen shows when the slip is printed.
struct InstalmentSlip {
    QString STSICNO;   // registry number
    QString STBILGI;   // name
    QString STADR;     // address
    QDate ETAR;        // voucher date
    int THSFISNO = 0;  // voucher number
    Money STTUT;       // the instalments' amount
    Money STGEC;       // their surcharge
    Money STTOP;       // grand total
};

[[nodiscard]] print::Report TQRTHSYAZ(const InstalmentSlip& slip, const print::ReportFrame& frame);

}  // namespace mrx::desk
