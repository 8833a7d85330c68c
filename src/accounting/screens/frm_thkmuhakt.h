#pragma once
// "TAHAKKUK AKTARMA İŞLEMLERİ": the accruals the accrual summary shows,
// turned into one accounting voucher and a dispatch. Opening attaches the
// accounting database (finishing a transfer left half done) and writes the
// work lines; "F5-Aktar" transfers; every way out removes the lines and
// lets the accounting database go.

#include <QString>

#include "accounting/screens/transfer_screen.h"
#include "accounting/transfer/accrual_transfer.h"

class QLabel;

namespace mrx::accounting {

// What the accrual summary hands over with "Muhasebeye Aktar".
struct AccrualTransferInput {
    reports::dispatch::Selection selection;
    reports::dispatch::AccrualSummary summary;
    QString user;  // the list's user text ("TÜMÜ" for every user)
};

class TFRMTHKMUHAKT : public TransferScreen {
    Q_OBJECT
public:
    explicit TFRMTHKMUHAKT(session::Session& session, QWidget* parent = nullptr);

    // FormActivate: false when the screen cannot open (it said why and let
    // everything go).
    [[nodiscard]] bool prepare(const AccrualTransferInput& input);
    int run() { return showModalTag(); }

    void BitBtn4Click();  // "F5-Aktar"
    void BitBtn5Click();  // "F6-Vazgeç"

private:
    void buildWidgets();
    [[nodiscard]] bool writeWorkLines();
    void fillChoices();
    [[nodiscard]] AccrualTransferRequest request() const;

    AccrualTransferInput input_;
    QLabel* STKUL = nullptr;
};

}  // namespace mrx::accounting
