#pragma once
// "GECİKME HESABI": the late-payment surcharge of one picked line, computed
// from the line's amount and due date or typed by the cashier.

#include <optional>

#include "common/money.h"
#include "common/surcharge.h"
#include "desk/debts/collection_handover.h"
#include "ui/modal_screen.h"

class QLineEdit;
class QPushButton;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::desk {

class TFRMGBHES : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMGBHES(session::Session& session, QWidget* parent = nullptr);

    // Shows the dialog on `line` with the surcharge rules of the open
    // collection. Confirmed (1): line.GEC takes the surcharge and
    // values.GBINDTUT the discount of the last computation, if any.
    int showFor(SurchargeLine& line, CollectionHandover& values, const SurchargeRules& rules);

    // Fills the dialog without showing it; `rules` must outlive the dialog's use.
    void prepare(const SurchargeLine& line, const SurchargeRules& rules);
    // " Gecikme Tutarı" read as an amount; nothing when it is not one of 0
    // or more.
    [[nodiscard]] std::optional<Money> surcharge() const;

    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"

private:
    void applyRights();
    // Computes from " Hesap Tutarı" and " Vade Tarihi" when the cashier
    // leaves either of them.
    void recompute();
    void Edit2Exit();
    void refuse(const char* message, QLineEdit* box);
    [[nodiscard]] Money computed(Money amount, const QDate& dueDate);

    session::Session& session_;
    SurchargeLine line_;
    const SurchargeRules* rules_ = nullptr;
    std::optional<Money> discount_;  // of the last computation
    bool refusing_ = false;
    ui::TurkishDateEdit* MaskEdit1;  // " Vade Tarihi"
    QLineEdit* Edit1;                // " Hesap Tutarı"
    QLineEdit* Edit2;                // " Gecikme Tutarı"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace mrx::desk
