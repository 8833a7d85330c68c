#pragma once
// "Sayaç Bilgileri Düzenle" (TFRMSAYDEG): the meter state, subscriber type,
// meter, device and card number of a Manas subscription, with the card
// read, made or emptied directly; the fields are stored by "F5-Kayıt" only.

#include <functional>
#include <memory>
#include <optional>

#include "ui/modal_screen.h"
#include "water/cardlib/card_device.h"
#include "water/meter/meter_data.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mrx::session {
class Session;
}

namespace mrx::water {

class TFRMSAYDEG : public ui::ModalScreen {
    Q_OBJECT
public:
    using DeviceSource = std::function<std::unique_ptr<cardlib::CardDevice>()>;
    // `device` gives the Manas reader for each operation; when not given,
    // the workstation's (simulated when KARTSIM is set).
    explicit TFRMSAYDEG(session::Session& session, DeviceSource device = {}, QWidget* parent = nullptr);

    // False when there is no such subscription.
    bool prepare(int ABONENO);
    int showScreen(int ABONENO);

    void KartOkuClick();
    void KartYapClick();
    void KartBosaltClick();
    void BitBtn1Click();  // "F5-Kayıt"

private:
    [[nodiscard]] meter::MeterData fields() const;
    std::unique_ptr<cardlib::CardDevice> openDevice();
    [[nodiscard]] meter::CreditTrace trace(credit::PendingMovements& pending);

    session::Session& session_;
    DeviceSource device_;
    std::optional<meter::MeterData> data_;
    std::vector<meter::Choice> states_;
    std::vector<meter::Choice> types_;
    QLabel* LABONE;
    QLabel* LADSOY;
    QLabel* LADRES;
    QComboBox* CBSAYDRM;  // "Sayaç Durumu"
    QComboBox* CBTUR;     // "Abone Türü"
    QLineEdit* EDSAYACNO; // "Sayaç Seri No"
    QLineEdit* EDCIHAZNO; // "Ciahaz No"
    QLineEdit* EDKARTNO;  // "Kart Numarası"
    QPushButton* BTOKU;   // "Kart Oku"
    QPushButton* BTYAP;   // "Kart Yap"
    QPushButton* BTBOS;   // "Kart Boşalt"
    QPushButton* BitBtn1; // "F5-Kayıt"
    QPushButton* BitBtn2; // "F6-Vazgeç"
};

}  // namespace mrx::water
