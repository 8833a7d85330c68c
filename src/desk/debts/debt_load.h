#pragma once
// The load of the offered debts (THKDOLDUR): the open accruals of one
// registry record copied into GECTHK under the screen's work number, each
// overdue row with its late-payment surcharge.

#include <QDate>
#include <QString>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"

namespace mrx::desk {

// What the collection screen loads.
struct LoadRequest {
    int TEKSICNO = 0;
    int MUKNO = 0;        // the chosen subscriber
    bool TEKMUK = false;  // only the chosen subscriber's debts
    QDate ETAR;           // the payment date of the surcharges
    DateTime now;         // the clock
    // Primary-key index names of THKTHS and TAHAK for the forced plans;
    // an empty name leaves the plan out.
    QString THKTHSPK, TAHAKPK;
    // The older collection screen's load: its rows carry no registry number
    // for the consistency guard, its meter text is the short one and only
    // instalments of restructured debts carry a surcharge.
    bool variant = false;
};

// The accrual account of restructuring and instalment rows.
inline const QString kInstalmentAccount = QStringLiteral("00");

// The surcharge of one accrual line paid on `payDate`: due at VTAR, or at
// the voucher date TARIH when VTAR is empty; 0 unless the payment is later.
[[nodiscard]] Surcharge lineSurcharge(const SurchargeRules& rules, const QString& tur, const QString& yhkod,
                                      Money amount, const QDate& vtar, const QDate& tarih, const QDate& payDate,
                                      DateTime now);

struct LoadOutcome {
    int rows = 0;   // offered rows written
    QString error;  // the message of a load that stopped; empty when it ran through
};

// Three passes into GECTHK under `gecno`: whole vouchers (one row per
// voucher, its open lines only), line vouchers (one row per open line) and
// instalment groups of restructured debts and instalment plans. A database
// error stops the load; what was written so far stays.
[[nodiscard]] LoadOutcome THKDOLDUR(data::Transaction& tr, int gecno, const LoadRequest& request,
                                    const SurchargeRules& rules);

}  // namespace mrx::desk
