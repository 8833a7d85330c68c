#pragma once
// "TAHSİLAT İCMALİ": the batch of the dispatch list totalled per revenue
// type and account, with the instalments, refunds, net amount and payment
// types; printed as "VEZNE TAHSİLAT İCMAL LİSTESİ". Hands the batch to the
// accounting transfer ("Muhasebeye Aktar") and opens the dispatch register
// ("İrsaliye Listesi").

#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/dispatch_reports.h"
#include "reports/dispatch/summary_handover.h"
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

// What the dispatch list hands over with "F8-İcmal".
struct SummaryRequest {
    dispatch::Selection selection;
    Money listTotal;  // STTOPTHS
    dispatch::ReceiptRange range;
    dispatch::SheetFacts facts;  // desk, payment type and user texts
};

extern const QString kSummaryMismatch;

class TFRMTHSICM2 : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMTHSICM2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);

    // FormActivate: recomputed from the list's current selection, unless
    // the screen comes back from its own printout (BASKIGERI).
    void prepare(const SummaryRequest& request);
    int run() { return showModalTag(); }

    void BitBtn2Click();  // "Muhasebeye Aktar"
    void BitBtn4Click();  // "İrsaliye Listesi"
    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const dispatch::CollectionSummary& summary() const { return summary_; }
    [[nodiscard]] QPushButton* transferButton() const { return BitBtn2; }

private:
    void buildWidgets();
    void showFigures();
    std::optional<int> open(const char* name, const QVariantMap& values);

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    SummaryRequest request_;
    dispatch::CollectionSummary summary_;

    SummaryHead head_;  // the report type, the selection and the user of the dispatch list
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STGECTOP = nullptr;
    QLabel* STYILTOP = nullptr;
    QLabel* STKDV = nullptr;
    QLabel* STGEC = nullptr;
    QLabel* STTAK = nullptr;
    QLabel* STTHSTOP = nullptr;
    QLabel* STIADE = nullptr;
    QLabel* STNET = nullptr;
    QLabel* STNAKIT = nullptr;
    QLabel* STKREDI = nullptr;
    QLabel* STBANKA = nullptr;
    QLabel* STMAHSUP = nullptr;
    QLabel* STTAHSILDAR = nullptr;
    QLabel* STPOSTA = nullptr;
    QLabel* STDIGER = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
