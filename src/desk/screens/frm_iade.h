#pragma once
// "İADE İŞLEMLERİ": a water subscriber's meter deposit paid back. Each
// opening starts a new refund on the deposit line no refund names yet;
// "F5-Kayıt" saves it, "F7-Fiş Yazdır" saves it and prints "VEZNE İADE
// FİŞİ", "F6-Vazgeç" leaves without a refund.

#include <memory>

#include "desk/refund/deposit_refund.h"
#include "ui/modal_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mrx::ui {
class TurkishDateEdit;
}
namespace mrx::session {
class Session;
}

namespace mrx::desk {

class TFRMIADE : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMIADE(session::Session& session, QWidget* parent = nullptr);
    ~TFRMIADE() override;

    // The opener's deposit account code, record and subscriber.
    void prepare(const QString& dhkod, int teksicno, int mukno);
    int run() { return showModalTag(); }

    void FormActivate();  // a new refund, unless back from its own preview
    void BitBtn5Click();  // "F5-Kayıt"
    void BitBtn7Click();  // "F7-Fiş Yazdır"
    void BitBtn6Click();  // "F6-Vazgeç"

    [[nodiscard]] const DepositRefundForm* refund() const { return refund_.get(); }

private:
    void buildWidgets();
    void connectKeys();
    void showRefund();
    // The edited fields into the row; false (focus on the amount) when a
    // refund may not be saved as it stands.
    [[nodiscard]] bool takeFields();
    // Saves the refund; false when refused or failed (nothing written).
    [[nodiscard]] bool save();
    // The saved refund's audit row, its failure said; then the screen closes.
    void auditAndClose();

    session::Session& session_;
    RefundInputs inputs_;
    std::unique_ptr<DepositRefundForm> refund_;

    QLabel* STABONE = nullptr;
    QLabel* STADSOY = nullptr;
    QLabel* STBABA = nullptr;
    QLabel* STSICNO = nullptr;
    QLabel* STMAH = nullptr;
    QLabel* STTUR = nullptr;
    QLabel* STSAYAC = nullptr;
    ui::TurkishDateEdit* EDTARIH = nullptr;
    QLineEdit* EDACIK = nullptr;
    QLineEdit* EDDUZ = nullptr;
    QLineEdit* EDTUTAR = nullptr;
    QComboBox* CBHESAP = nullptr;
    QComboBox* CBODTUR = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn6 = nullptr;
};

}  // namespace mrx::desk
