#pragma once
// "BORÇ İCMALİ": the open lines of the taxpayer debt list's filter totalled
// per revenue type and account, with the subscribers counted and, with its
// own "Gecikme Hesapla", each row's surcharge; prints TQRBORCICM. Skips its
// set-up when it comes back from its own printout (BASKIGERI).

#include <vector>

#include "reports/debts/debt_list_reports.h"
#include "ui/modal_screen.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class ListModel;

class TFRMBORCICM : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCICM(session::Session& session, QWidget* parent = nullptr);

    // FormActivate with the list's filter and its texts.
    void prepare(const debts::DebtFilter& filter, const debts::DebtFilterTexts& texts);
    int run() { return showModalTag(); }

    void SORGULA();
    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const std::vector<debts::DebtSummaryRow>& rows() const { return rows_; }

private:
    void buildWidgets();

    session::Session& session_;
    debts::DebtFilter filter_;
    debts::DebtFilterTexts texts_;
    std::vector<debts::DebtSummaryRow> rows_;

    QLabel* STPTUR = nullptr;
    QLabel* STHES = nullptr;
    QLabel* STDON = nullptr;
    QLabel* STYIL = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Gecikme Hesapla"
    ListModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* LSURE = nullptr;
    QLabel* STTOPTUT = nullptr;
    QLabel* STTOPKDV = nullptr;
    QLabel* STGTOP = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
