#pragma once
// "TAHAKKUK LİSTESİ (Genel Mükellef)": the accrual lines, paid or open, of a
// program type, revenue account, period and year totalled per registry
// record and subscriber; prints the list and opens its summary per revenue
// account ("F8-Tahakkuk İcmali"). Resets its filters at every opening;
// reads only.

#include <vector>

#include "reports/dispatch/accrual_reports.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMTHKICMAL;

class TFRMTHKLIST1 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTHKLIST1(session::Session& session, QWidget* parent = nullptr);
    ~TFRMTHKLIST1() override;

    // FormActivate; nothing when the screen comes back from its own
    // printout (LISTEGERI).
    void activate();
    int run() { return showModalTag(); }

    void SORGULA();       // the list and its total
    void BitBtn3Click();  // "F8-Tahakkuk İcmali"
    void BitBtn2Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] dispatch::TaxpayerFilter filter() const;
    [[nodiscard]] dispatch::TaxpayerFilterTexts filterTexts() const;
    [[nodiscard]] TFRMTHKICMAL& summaryScreen();

private:
    void buildWidgets();
    void fillAccounts();

    session::Session& session_;
    std::vector<dispatch::TaxpayerRow> rows_;
    int year_ = 0;          // the year filter: the working year, 0 for "TÜMÜ"
    bool filling_ = false;  // choice lists being filled: no re-read per item

    QComboBox* ComboBox1 = nullptr;  // " Prgram Bölümü"
    QComboBox* ComboBox2 = nullptr;  // " Gelir Türü"
    QComboBox* ComboBox3 = nullptr;  // " Thk.Dönemi"
    QComboBox* ComboBox4 = nullptr;  // " Thk. Yılı"
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTHK = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "F8-Tahakkuk İcmali"
    QPushButton* BitBtn2 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn4 = nullptr;  // "Tahakkuk Detayı"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
