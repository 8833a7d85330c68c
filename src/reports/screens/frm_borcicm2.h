#pragma once
// "TAHAKKUK TAHSİLAT İCMALİ": the accrued-against-collected list's choices
// totalled per revenue account within its revenue type, with the choices
// shown above; printed on "F7- Yazdır". Reads only.

#include <vector>

#include "reports/debts/accrued_collected.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableView;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class ListModel;

// The four figures of accrued against collected: accrued, collected, the
// surcharge collected with it and what remains.
struct AccruedCollectedLabels {
    QLabel* accrued = nullptr;
    QLabel* collected = nullptr;
    QLabel* surcharge = nullptr;
    QLabel* remaining = nullptr;

    void show(const debts::AccruedCollectedTotals& totals) const;
};

class TFRMBORCICM2 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCICM2(session::Session& session, QWidget* parent = nullptr);
    ~TFRMBORCICM2() override;

    // FormActivate with the list's choices: the panel and the rows; nothing
    // when the screen comes back from its own printout (BASKIGERI).
    void prepare(const debts::AccruedCollectedFilter& filter, const debts::AccruedCollectedTexts& texts);
    int run() { return showModalTag(); }

    void BitBtn2Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const std::vector<debts::AccruedCollectedAccount>& listed() const { return rows_; }

private:
    void buildWidgets();

    session::Session& session_;
    debts::AccruedCollectedFilter filter_;
    debts::AccruedCollectedTexts texts_;
    std::vector<debts::AccruedCollectedAccount> rows_;

    QLabel* LBLTUR = nullptr;  // program type / account
    QLabel* LBLTAR = nullptr;  // accrual window / collection window
    ListModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    AccruedCollectedLabels totals_;  // STTOPTHK, STTOPTHS, STGEC, STKALAN
    QPushButton* BitBtn2 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
