#pragma once
// "SİCİL BORÇ LİSTESİ": the open debts per registry record under an accrual
// type, the first and last accrual year, the balance bounds ("Ana Borç
// Tutarı 1" and "2"), "Vadesi Gelen Borçlar", "Yapılandırma Hariç" and
// "Taksit Hariç", with each record's surcharge under "Gecikme Hesapla"; the
// time of the read in "Sn", the surcharge total on a double-click and the
// printout (F7) with its surcharge note. Skips its set-up when it comes back
// from its own printout (LISTEGERI); reads only.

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

class TFRMBORCLIST3 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCLIST3(session::Session& session, QWidget* parent = nullptr);
    ~TFRMBORCLIST3() override;

    // FormActivate: the working year, every type, no bounds, the list read.
    void activate();
    int run() { return showModalTag(); }

    void SORGULA();  // the list and "Ana Borç Toplamı"
    void STGECDblClick();
    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] debts::DebtFilter filter() const;
    [[nodiscard]] debts::BalanceBounds bounds() const;
    [[nodiscard]] const std::vector<debts::RecordDebtRow>& rows() const { return rows_; }

private:
    void buildWidgets();

    session::Session& session_;
    std::vector<debts::RecordDebtRow> rows_;
    bool surcharged_ = false;  // the rows read with their surcharges
    bool filling_ = false;

    QComboBox* ComboBox1 = nullptr;  // " Tahakkuk Türü"
    QLineEdit* Edit1 = nullptr;      // " Thk. Yılı": first
    QLineEdit* Edit2 = nullptr;      // last
    QLineEdit* Edit3 = nullptr;      // "Ana Borç Tutarı 1"
    QLineEdit* Edit4 = nullptr;      // "Ana Borç Tutarı 2"
    QCheckBox* CheckBox1 = nullptr;  // "Vadesi Gelen Borçlar"
    QCheckBox* CheckBox2 = nullptr;  // "Yapılandırma Hariç"
    QCheckBox* CheckBox3 = nullptr;  // "Taksit Hariç"
    QCheckBox* CheckBox4 = nullptr;  // "Gecikme Hesapla"
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    QToolButton* SpeedButton1 = nullptr;  // "Listele"
    ListModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    DebtTotals* totals_ = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
