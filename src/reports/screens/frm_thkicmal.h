#pragma once
// "TAHAKKUK İCMALİ" of the per-taxpayer list: the same lines totalled per
// revenue account, printed as "TAHAKKUK İCMALİ"; its "Muhasebeye Aktar"
// does nothing.

#include "reports/dispatch/accrual_reports.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMTHKICMAL : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTHKICMAL(session::Session& session, QWidget* parent = nullptr);

    // FormActivate: the list's filters and their texts; nothing when the
    // screen comes back from its own printout (BASKIGERI).
    void prepare(const dispatch::TaxpayerFilter& filter, const dispatch::TaxpayerFilterTexts& texts);
    int run() { return showModalTag(); }

    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const dispatch::AccountTotals& totals() const { return totals_; }

private:
    void buildWidgets();

    session::Session& session_;
    dispatch::TaxpayerFilterTexts texts_;
    dispatch::AccountTotals totals_;

    QLabel* STPTUR = nullptr;
    QLabel* STDON = nullptr;
    QLabel* STYIL = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTUT = nullptr;
    QLabel* STTOPKDV = nullptr;
    QLabel* STGTOP = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "Muhasebeye Aktar"
    QPushButton* BitBtn3 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
