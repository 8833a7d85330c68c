#pragma once
// "VEZNETANIMLARI": the cashier desks and the users allowed at each, edited
// in place in two grids. Every change is written in a transaction of the
// screen's own, committed by "F5-Kayıt" and rolled back by "F6-Vazgeç".

#include <memory>
#include <vector>

#include "admin/desk_definitions.h"
#include "data/database.h"
#include "ui/modal_screen.h"

class QAction;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace mrx::session {
class Session;
}

namespace mrx::admin {

inline constexpr const char* kDeleteQuestion = "DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?";
inline constexpr const char* kOwnDeskMessage = "DİKKAT! Bu Bilgisayarın Veznesi Silinemez..";
inline constexpr const char* kBadDeskRow = "DİKKAT! Vezne No ve Makbuz No Sayı Olmalıdır..";
inline constexpr const char* kDeskTextTooLong = "DİKKAT! Açıklama En Fazla 25, Seri No En Fazla 4 Karakter Olabilir..";
inline constexpr const char* kDeskTaken = "DİKKAT! Bu Vezne Numarası Başka Bir Vezneye Ait..";

class TFRMVEZTAN : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMVEZTAN(session::Session& session, QWidget* parent = nullptr);
    ~TFRMVEZTAN() override;

    // Shows the screen modally; 1 when saved. Afterwards the caller
    // refreshes the receipt counter of the main form.
    int showScreen();

    // Reads the desks and users without showing the screen.
    void prepare();
    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"
    void N1Click();       // "Tanım Sil" on the desks
    void N2Click();       // "Tanım Sil" on the users

private:
    void fillDesks();
    void appendDeskRow(const DeskRow& desk, bool stored);
    void loadUsers();
    void addUserRow(int usrno);
    void userChosen(QTableWidgetItem* item);
    void showUser(QTableWidgetItem* item, int usrno);
    // Writes the pending edit of the desk grid; false when it was refused.
    bool postDesk();
    [[nodiscard]] int storedVezno(int row) const;
    void deskRowChanged(int row, int previous);
    void applyRights();
    // Shows the refusal of the desk row being posted; false.
    bool refuse(const char* message);

    session::Session& session_;
    std::unique_ptr<data::Transaction> tr_;
    QTableWidget* DBGrid1;  // desks
    QTableWidget* DBGrid2;  // users of the current desk
    QAction* N1;
    QAction* N2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    std::vector<UserChoice> allUsers_;
    std::vector<int> deskUsers_;  // stored USRNO per row of DBGrid2
    int pendingDesk_ = -1;
    bool filling_ = false;
};

}  // namespace mrx::admin
