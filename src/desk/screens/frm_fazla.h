#pragma once
// "EMANET İŞLEMLERİ": the deposit of a voucher being changed. Shows the
// subscriber's earlier deposits and totals them with the amount sent now;
// it writes nothing.

#include "common/money.h"
#include "ui/modal_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mrx::session {
class Session;
}

namespace mrx::desk {

class TFRMFAZLA : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMFAZLA(session::Session& session, QWidget* parent = nullptr);

    // Shows the dialog with `deposit` in " Gönderilen Tutar" and the earlier
    // deposits of subscriber `mukno`; returns the tag. total() is the new
    // deposit amount after a confirm.
    int showFor(Money deposit, int mukno);

    // Fills the dialog without showing it.
    void prepare(Money deposit, int mukno);
    // Earlier deposits plus the amount sent.
    [[nodiscard]] Money total() const { return previous_ + sent_; }

    void BitBtn1Click();  // "Enter-Kabul"
    void BitBtn2Click();  // "ESC-Vazgeç"

private:
    void Edit1Change();

    session::Session& session_;
    Money previous_;
    Money sent_;
    QLineEdit* Edit1;  // " Gönderilen Tutar"
    QLineEdit* Edit2;  // " Açıklama", not used
    QLabel* STGON;     // the amount sent "#,0.00"
    QLabel* STONC;     // " Önceki Emanetler"
    QLabel* STTOP;     // " Toplam Emanet"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace mrx::desk
