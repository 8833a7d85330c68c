#pragma once
// "HESAP EXTRESİ": the accrual vouchers and the collections of one registry
// record as two lists with their totals, printed as two listings previewed
// one after the other. Reads only; reads again at every opening and after a
// printout.

#include <memory>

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

class TFRMBORCDOK1 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCDOK1(session::Session& session, QWidget* parent = nullptr);
    ~TFRMBORCDOK1() override;

    // FormActivate: the extract of registry record `teksicno`.
    void prepare(int teksicno);
    int run() { return showModalTag(); }

    void BitBtn3Click();  // "F7-Fiş Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const AccountExtract* extract() const { return extract_.get(); }

protected:
    // Unlike the other screens this one may be closed from its title bar.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void load();

    session::Session& session_;
    int teksicno_ = 0;
    std::unique_ptr<AccountExtract> extract_;
    bool leaving_ = false;

    AccountPanelBox* PANEL1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;  // the accrual vouchers
    QLabel* STTHK = nullptr;
    QTableWidget* DBGrid2 = nullptr;  // the collections
    QLabel* STTHS = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
