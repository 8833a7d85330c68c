#pragma once
// "MÜKELLEF BORÇ LİSTESİ": the open debts per registry record, subscriber,
// revenue type and account under a program type, account, period, the
// first and last accrual year and "Vadesi Gelen Borçlar", with each row's
// surcharge under "Gecikme Hesapla"; the time of the read in "Sn", the
// totals on a double-click, the printout (F7) and the summary per account
// ("F5- İcmali"). Skips its set-up when it comes back from its own printout
// (LISTEGERI); reads only.

#include <vector>

#include "reports/debts/debt_list_reports.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class DebtTotals;
class ListModel;
class TFRMBORCICM;

class TFRMBORCLIST1 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCLIST1(session::Session& session, QWidget* parent = nullptr);
    ~TFRMBORCLIST1() override;

    // FormActivate: the filters back to the working year, every type, and
    // the list read.
    void activate();
    int run() { return showModalTag(); }

    void SORGULA();
    void SpeedButton1Click();  // takes the two year fields and reads again
    void STBORCDblClick();
    void STGECDblClick();
    void BitBtn2Click();  // "F5- İcmali"
    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] debts::DebtFilter filter() const;
    [[nodiscard]] debts::DebtFilterTexts filterTexts() const;
    [[nodiscard]] const std::vector<debts::TaxpayerDebtRow>& rows() const { return rows_; }
    [[nodiscard]] TFRMBORCICM& summaryScreen();

private:
    void buildWidgets();
    void fillAccounts();

    session::Session& session_;
    std::vector<debts::TaxpayerDebtRow> rows_;
    int year1_ = 0, year2_ = 0;  // the years last taken from the fields
    bool filling_ = false;

    QComboBox* ComboBox1 = nullptr;  // "Program Türü"
    QComboBox* ComboBox2 = nullptr;  // "Gelir Türü"
    QComboBox* ComboBox3 = nullptr;  // "Dönem"
    QLineEdit* Edit1 = nullptr;      // first accrual year
    QLineEdit* Edit2 = nullptr;      // last accrual year
    QToolButton* SpeedButton1 = nullptr;
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    QCheckBox* CheckBox1 = nullptr;       // "Vadesi Gelen Borçlar"
    QCheckBox* CheckBox2 = nullptr;       // "Gecikme Hesapla"
    ListModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    DebtTotals* totals_ = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "F5- İcmali"
    QPushButton* BitBtn3 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
