#pragma once
// "SU AKILLI SAYAÇ LİSTESİ": the subscriptions sharing the meter of a card;
// the cashier picks the one the credit is for.

#include <QString>

#include <vector>

#include "ui/modal_screen.h"
#include "water/credit/credit_subscriber.h"

class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::water {

class TFRMSUCHZLST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMSUCHZLST(session::Session& session, QWidget* parent = nullptr);

    // Lists the subscriptions of `meterNo` (Tag 0) without showing the screen.
    void prepare(const QString& meterNo);
    // Shows the list modally: 1 with a subscription chosen, 0 when left.
    int showScreen(const QString& meterNo);
    // The subscription chosen; 0 after "ESC-Çıkış".
    [[nodiscard]] int chosen() const { return chosen_; }

    void BitBtn1Click();  // "F5-Seç", "SEÇ", a double-click
    void BitBtn2Click();  // "ESC-Çıkış"

private:
    session::Session& session_;
    QTableWidget* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* SpeedButton1;  // "SEÇ"
    QPushButton* BitBtn2;
    std::vector<credit::ChooserRow> rows_;
    int chosen_ = 0;
};

}  // namespace mrx::water
