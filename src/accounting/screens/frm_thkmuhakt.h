#pragma once
// "TAHAKKUK AKTARMA İŞLEMLERİ": the accruals the accrual summary shows,
// turned into one accounting voucher and a dispatch. Opening attaches the
// accounting database (finishing a transfer left half done) and writes the
// work lines; "F5-Aktar" transfers; every way out removes the lines and
// lets the accounting database go.

#include <QString>

#include <optional>

#include "accounting/transfer/accrual_transfer.h"
#include "ui/modal_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::accounting {

// What the accrual summary hands over with "Muhasebeye Aktar".
struct AccrualTransferInput {
    reports::dispatch::Selection selection;
    reports::dispatch::AccrualSummary summary;
    QString user;  // the list's user text ("TÜMÜ" for every user)
};

class TFRMTHKMUHAKT : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTHKMUHAKT(session::Session& session, QWidget* parent = nullptr);
    ~TFRMTHKMUHAKT() override;

    // FormActivate: false when the screen cannot open (it said why and let
    // everything go).
    [[nodiscard]] bool prepare(const AccrualTransferInput& input);
    int run() { return showModalTag(); }

    void BitBtn4Click();  // "F5-Aktar"
    void BitBtn5Click();  // "F6-Vazgeç"

    // The work number of the lines on show; 0 when none are held.
    [[nodiscard]] int workNumber() const { return work_ ? work_->number() : 0; }

private:
    void buildWidgets();
    [[nodiscard]] bool attach();
    [[nodiscard]] bool writeWorkLines();
    void fillChoices();
    [[nodiscard]] AccrualTransferRequest request() const;
    // Every way out: the work lines removed, the accounting database let go.
    void release() noexcept;
    void leave(int tag);

    session::Session& session_;
    AccrualTransferInput input_;
    std::optional<data::Database> accounting_;
    std::optional<WorkLines> work_;

    QLabel* Label1 = nullptr;
    ui::TurkishDateEdit* ME1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // spending units of the working year
    QLineEdit* ED1 = nullptr;
    QComboBox* ComboBox3 = nullptr;  // current accounts
    QLabel* STKUL = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
};

}  // namespace mrx::accounting
