#pragma once
// "KREDİ HAREKETLERİ": the credit movements of a subscription, newest first,
// and its monthly average consumption.

#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::water {

class TFRMKREDILST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMKREDILST(session::Session& session, QWidget* parent = nullptr);

    // Reads the movements of `ABONENO` without showing the screen.
    void prepare(int ABONENO);
    int showScreen(int ABONENO);

private:
    session::Session& session_;
    QTableWidget* DBGrid1;
    QLabel* LORT;  // "Aylık Ortalama Tüketim"
    QPushButton* BitBtn1;
};

}  // namespace mrx::water
