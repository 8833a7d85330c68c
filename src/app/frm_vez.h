#pragma once
// "VEZNE SEÇİMİ": the cashier desk is chosen from the defined desks.

#include "ui/modal_screen.h"

class QPushButton;
class QTableWidget;

namespace mrx::app {

class Session;

class TFRMVEZ : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMVEZ(session::Session& session, QWidget* parent = nullptr);

    // Shows the desks with `currentVezno` as the current row; returns the
    // chosen desk number, or `currentVezno` when left with "ESC-Çıkış".
    int choose(int currentVezno);

    // Reads the desks into the grid without showing the screen.
    void prepare(int currentVezno);
    void BitBtn1Click();  // "F5-Seç"
    void BitBtn2Click();  // "ESC-Çıkış"
    [[nodiscard]] int chosen() const { return chosen_; }

private:
    void fill();

    session::Session& session_;
    QTableWidget* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    int chosen_ = 0;
};

}  // namespace mrx::app
