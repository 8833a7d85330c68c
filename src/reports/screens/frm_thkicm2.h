#pragma once
// "TAHAKKUK İCMALİ": every line of the accruals the list selected, totalled
// per revenue type and account; printed as "TAHAKKUK  İCMAL LİSTESİ". Hands
// the selection and these rows to the accrual transfer ("Muhasebeye
// Aktar", open accruals only) and opens the dispatch register ("İrsaliye
// Listesi").

#include <optional>

#include "reports/dispatch/accrual_list.h"
#include "reports/screens/list_inputs.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::reports {

// What the accrual list hands over with "F8-İcmal".
struct AccrualSummaryRequest {
    dispatch::Selection selection;
    Money listTotal;  // STTOPTHK
    QString user;     // the user box's text
};

extern const QString kOpenDispatchOnly;

class TFRMTHKICM2 : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMTHKICM2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);

    // FormActivate: recomputed from the list's current selection, unless
    // the screen comes back from its own printout (BASKIGERI).
    void prepare(const AccrualSummaryRequest& request);
    int run() { return showModalTag(); }

    void BitBtn2Click();  // "Muhasebeye Aktar"
    void BitBtn4Click();  // "İrsaliye Listesi"
    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const dispatch::AccrualSummary& summary() const { return summary_; }
    [[nodiscard]] QPushButton* transferButton() const { return BitBtn2; }

private:
    void buildWidgets();
    std::optional<int> open(const char* name, const QVariantMap& values);

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    AccrualSummaryRequest request_;
    dispatch::AccrualSummary summary_;

    SummaryHead head_;  // the report type, the selection and the user of the list
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTUTAR = nullptr;
    QLabel* STKDV = nullptr;
    QLabel* STTHKTOP = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
