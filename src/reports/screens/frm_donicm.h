#pragma once
// "DÖNEM İCMALİ": the open debts of every registry record per revenue type
// and year ("BORÇ DÖNEM İCMALİ"), read at every opening from the home
// screen, printed as TQRDONICM.

#include "reports/dispatch/period_summary.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMDONICM : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMDONICM(session::Session& session, QWidget* parent = nullptr);

    // FormActivate: nothing on the way back from its own printout.
    void activate();
    int run() { return showModalTag(); }

    void BitBtn2Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const dispatch::PeriodSummary& summary() const { return summary_; }

private:
    session::Session& session_;
    dispatch::PeriodSummary summary_;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTUT = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
