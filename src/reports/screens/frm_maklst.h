#pragma once
// "MAKBUZ LİSTESİ", the entry screens' "Mak.List": the desk collections of
// a receipt-number range in the working year with their total. It opens on
// today's first and last receipt numbers; Enter in the first number moves to
// the second, Enter in the second reads the list.

#include "reports/lists/receipt_list.h"
#include "ui/modal_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMMAKLST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMMAKLST(session::Session& session, QWidget* parent = nullptr);

    // FormActivate: today's receipt numbers, the desk and the list.
    void activate();
    int run() { return showModalTag(); }

    void SORGULA();
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const lists::ReceiptList& list() const { return list_; }

private:
    session::Session& session_;
    lists::ReceiptList list_;
    QLineEdit* MaskEdit1 = nullptr;  // "İlk Makbuz No"
    QLineEdit* MaskEdit2 = nullptr;  // "Son Makbuz No"
    QLabel* LVEZNO = nullptr;        // "Vezne No.:"
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTHS = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
