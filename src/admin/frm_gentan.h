#pragma once
// "GENEL TANIMLAR": the workstation's program-wide settings, changed in
// memory (they reach the settings store when the program closes), and the
// last receipt number, stored at once.

#include <QString>
#include <QVector>

#include "ui/modal_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mrx::session {
class Session;
}

namespace mrx::admin {

class TFRMGENTAN : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMGENTAN(session::Session& session, QWidget* parent = nullptr);

    // Shows the screen modally; afterwards the caller refreshes the receipt
    // counter and the summary of the main form.
    int showScreen();

    // Fills the screen from the settings without showing it.
    void prepare();
    void BitBtn1Click();  // "ESC-Çıkış", the only way out
    void BitBtn2Click();  // "Yazıcı Seç"
    void BitBtn3Click();  // back to the default printer

private:
    void showPrinter();
    void storeChoices();

    session::Session& session_;
    QVector<QComboBox*> combos_;  // in the order of settingChoices()
    QLineEdit* MaskEdit1;
    QLineEdit* EDNYOL;
    QLabel* LPRN;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QString shownNumber_;
};

}  // namespace mrx::admin
