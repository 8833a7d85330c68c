#pragma once
// "Sanal Kart Bilgileri": the subscription, card and meter number the credit
// screens use in place of a card read when they work without the library.

#include <QString>

#include "ui/modal_screen.h"

class QLineEdit;
class QPushButton;

namespace mrx::water {

struct VirtualCard {
    int ABONENO = 0;
    QString KARTNO;
    QString SAYACNO;
};

class TFRMKSAN : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMKSAN(QWidget* parent = nullptr);

    // Clears the fields (Tag 0) without showing the screen.
    void prepare();
    int showScreen();
    // What "Kabul" took.
    [[nodiscard]] const VirtualCard& card() const { return card_; }

    void BitBtn1Click();  // "Kabul"
    void BitBtn2Click();  // "Vazgeç"

private:
    QLineEdit* Edit1;  // "Abone No"
    QLineEdit* Edit2;  // "Kart No"
    QLineEdit* Edit3;  // "Sayac No"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    VirtualCard card_;
};

// What "Kabul" says to a subscription number that is not one.
inline const QString kVirtualCardNoSubscriber = QStringLiteral("DİKKAT! Abone No Giriniz..");

}  // namespace mrx::water
