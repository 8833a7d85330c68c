#pragma once
// "Sanal Kart Okuyucu": the simulated card reader's own window. It lists the
// card files of the reader's folder (make, card and meter number, main
// credit), puts a card into the reader or takes it out, and makes a blank
// card of a make; it shows the card in the reader.

#include <QString>
#include <QStringList>

#include "ui/modal_screen.h"
#include "water/cardlib/sim_card.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::water {

inline const QString kSimNoCardChosen = QStringLiteral("DİKKAT! Listeden Bir Kart Seçiniz..");
inline const QString kSimBadCardNo =
    QStringLiteral("DİKKAT! Kart No En Fazla 10 Rakam Olmalı ve Aynı Numaralı Kart Bulunmamalıdır..");
inline const QString kSimNotWritten = QStringLiteral("DİKKAT! Kart Okuyucu Klasörüne Yazılamadı..");

class SimReaderWindow : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit SimReaderWindow(const QString& folder, QWidget* parent = nullptr);

    // Reads the folder again: the list and the card in the reader.
    void refresh();

    void BTTAKClick();    // "Kartı Tak": the chosen card goes into the reader
    void BTCIKARClick();  // "Kartı Çıkar"
    void BTBOSClick();    // "Boş Kart Oluştur" with the number and make given

private:
    void selectFile(const QString& name);

    cardlib::sim::SimReader reader_;
    QStringList files_;
    QTableWidget* DBGrid1;
    QLabel* LOKUYUCU;  // the card in the reader
    QLineEdit* EKARTNO;
    QComboBox* CBMARKA;
    QPushButton* BTTAK;
    QPushButton* BTCIKAR;
    QPushButton* BTBOS;
    QPushButton* BTCIKIS;
};

}  // namespace mrx::water
