#pragma once
// Features that only some installations use, named in the workstation
// setting KURULUM as a list of codes ("THSLST4,SILYOK"); an installation
// without the setting runs the standard program.

#include <QString>
#include <QStringList>

namespace mrx::session {

struct Installation {
    // THSLST4: "Tahsilat Giriş" opens the older registry entry screen once,
    // with its own collection screen, instead of the two switchable ones.
    bool entryScreen4 = false;
    bool hideDelete = false;        // SILYOK: no "Sil (F10)" on the entry screen
    bool ticketCollection = false;  // BILET: "Bilet Tahsilatı" shown
    bool voucherCheck = false;      // FISKONT: the voucher check "X" shown
    bool shortDescription = false;  // ACIK30: a collection's description takes 30 characters, not 60
    bool accrualLine = false;       // THKACIK: the defined receipt prints the accrual's description under the address
    QStringList unknown{};          // codes this program does not know
};

[[nodiscard]] Installation installationFeatures(const QString& KURULUM);

}  // namespace mrx::session
