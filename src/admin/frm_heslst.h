#pragma once
// "HESAP TANIMLARI": the cashier picks a revenue account of the general
// accruals for a free collection line.

#include <QString>

#include <vector>

#include "admin/account_list.h"
#include "ui/modal_screen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::admin {

// The account chosen: revenue type and account code (YHKOD).
struct HESSEC {
    QString TUR;
    QString YHKOD;
};

class TFRMHESLST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMHESLST(session::Session& session, QWidget* parent = nullptr);

    // Shows the list modally; 1 with an account chosen, 0 when left.
    int showScreen();
    // The account chosen by the last opening; empty after "ESC-Çıkış".
    [[nodiscard]] const HESSEC& chosen() const { return chosen_; }

    // Reads the accounts without showing the screen.
    void prepare();
    void BitBtn1Click();  // "F5-Seç"
    void BitBtn2Click();  // "ESC-Çıkış"

private:
    void fill();
    void search(const QString& text);

    session::Session& session_;
    QTableWidget* DBGrid1;
    QLineEdit* Edit1;  // "Ara"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;  // "F2-Hesap Ekle": hidden, without an action
    std::vector<AccountRow> rows_;
    HESSEC chosen_;
};

}  // namespace mrx::admin
