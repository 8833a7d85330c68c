#pragma once
// "HESAP ÖZETİ": what one registry record was accrued, paid and still owes
// per revenue type and year, with the collections without accrual and the
// surcharges collected of the current row and the lines of its year;
// printed as "MÜKELLEF HESAP ÖZETİ LİSTESİ". Reads only; reads again at
// every opening and after a printout.

#include <memory>
#include <vector>

#include "reports/account_statement.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class AccountPanelBox;

class TFRMHESDOK : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMHESDOK(session::Session& session, QWidget* parent = nullptr);
    ~TFRMHESDOK() override;

    // FormActivate: the account of registry record `teksicno`.
    void prepare(int teksicno);
    int run() { return showModalTag(); }

    void QRTHKAfterScroll();  // the current row's figures and the lines of its year
    void BitBtn3Click();      // "F7-Yazdır"
    void BitBtn1Click();      // "ESC-Çıkış"

    [[nodiscard]] const std::vector<AccountRow>& listed() const;

private:
    void buildWidgets();
    void load();
    [[nodiscard]] const AccountRow* current() const;

    session::Session& session_;
    int teksicno_ = 0;
    std::unique_ptr<AccountSummary> summary_;

    AccountPanelBox* PANEL1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;  // per revenue type and year
    QLabel* STTHK = nullptr;
    QLabel* STTHS = nullptr;
    QLabel* STBAK = nullptr;
    QLabel* LTHS = nullptr;
    QLabel* LGEC = nullptr;
    QTableWidget* DBGrid2 = nullptr;  // the lines of the current row's year
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
