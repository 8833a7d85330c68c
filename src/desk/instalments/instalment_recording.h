#pragma once
// Recording an instalment collection (KAYITISLEMI of the instalment screen):
// the picked instalments become a voucher of kind "T", one TAHSIL row per
// revenue type and subscriber; each instalment is stamped while it is still
// open, and a plan whose last open instalment is paid has its accrual lines
// closed with the voucher. A change saves the voucher fields of a recorded
// instalment voucher. Numbers, savepoint and voucher rows are those of the
// collection recording.

#include <QDate>
#include <QString>

#include <functional>

#include "common/datetime.h"
#include "desk/instalments/instalment_work.h"
#include "desk/recording/recording.h"
#include "session/session.h"

namespace mrx::desk {

struct InstalmentInput {
    int GECNO = 0;
    InstalmentHandOver handOver;
    int Tag = 0;               // 0 new, 1 change of handOver.THSFISNO
    int openedMAKNO = 0;       // change: the receipt number the voucher had when opened
    InstalmentVoucher voucher;  // the panel; ODTUR the letter of the payment type
    DateTime now;
    // MAKDUR "H": asked when the receipt number was used this work year;
    // true goes on.
    std::function<bool(const QString& question)> confirm;
};

class InstalmentRecording {
public:
    explicit InstalmentRecording(session::Session& session);

    // F5 and F7 alike: both draw a number when the box is empty. The result
    // carries the numbers as recorded; `message` a refusal or failure.
    [[nodiscard]] RecordingResult KAYITISLEMI(const InstalmentInput& in);

    static const QString kReceiptUsed;
    static const QString kFailure;

private:
    // IZLKAY: the audit row of a recorded instalment collection.
    void IZLKAY(const InstalmentInput& in, RecordingResult& r);

    session::Session& session_;
};

}  // namespace mrx::desk
