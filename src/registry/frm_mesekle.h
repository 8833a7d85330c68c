#pragma once
// "MESLEK EKLEME": one occupation name typed and added to the occupation
// list at once, so that the registry record can choose it.

#include "ui/modal_screen.h"

class QLineEdit;
class QPushButton;

namespace mrx::session {
class Session;
}

namespace mrx::registry {

class TFRMMESEKLE : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMMESEKLE(session::Session& session, QWidget* parent = nullptr);

    void prepare();
    // The code of the occupation just added (YENIMESKOD); 0 before.
    [[nodiscard]] int YENIMESKOD() const { return yenimeskod_; }

    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"

private:
    session::Session& session_;
    QLineEdit* DBEdit1;  // " Meslek Adı"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    int yenimeskod_ = 0;
};

}  // namespace mrx::registry
