#pragma once
// "TAHAKKUK İRSALİYESİ": selects a batch of accruals (by day, date range or
// accrual voucher numbers; by revenue type, user, whether already dispatched
// and "Internet"), lists it with its total, prints it and opens the summary
// by revenue account ("F8-İcmal"). Keeps its choices while the program
// runs; reads only.

#include <vector>

#include "reports/dispatch/accrual_list.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::reports {

class TFRMTHKICM2;

class TFRMTHKLIST2 : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMTHKLIST2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);
    ~TFRMTHKLIST2() override;

    // FormActivate; nothing when the screen comes back from its own
    // printout (LISTEGERI).
    void activate();
    int run() { return showModalTag(); }

    void RG2Click();      // report type change
    void SORGULA();       // the list and its total
    void BitBtn3Click();  // "F8-İcmal"
    void BitBtn2Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] dispatch::Selection selection() const;
    [[nodiscard]] const std::vector<dispatch::AccrualRow>& listed() const { return rows_; }
    [[nodiscard]] TFRMTHKICM2& summaryScreen();

private:
    void buildWidgets();
    void connectInputs();
    void fillUsers();
    void firstFieldEnter();

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    std::vector<dispatch::AccrualRow> rows_;
    Money total_;
    bool filling_ = false;  // choice lists being filled: no re-read per item

    QButtonGroup* RG2 = nullptr;  // "Rapor Türü"
    QLabel* Label3 = nullptr;     // caption of MaskEdit1
    QLabel* Label4 = nullptr;     // caption of MaskEdit2
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Sonrakiler Dahil"
    QCheckBox* CheckBox2 = nullptr;  // "Tüm Yıllar"
    QCheckBox* CheckBox3 = nullptr;  // "Açık İrsaliye"
    QCheckBox* CheckBox6 = nullptr;  // "Internet"
    QComboBox* ComboBox4 = nullptr;  // program type
    QComboBox* ComboBox3 = nullptr;  // user
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTHK = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // does nothing
    QToolButton* SpeedButton2 = nullptr;  // re-reads the list
    QPushButton* BitBtn3 = nullptr;  // "F8-İcmal"
    QPushButton* BitBtn2 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn4 = nullptr;  // "Ths Detay"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
