#pragma once
// "KART KREDİ GİRİŞİLERİ": the card credit sale of one meter make. The card
// is read and its subscriber shown, money or m³ priced by the tariff, the
// credit written onto the card, and "Kayıt (F5)" or "Yazdır (F7)" records
// the sale (F7 prints its receipt). The screen closes only through "Çıkış",
// "Kayıt" or "Yazdır"; Tag 1 tells the opener a sale was recorded.

#include <QPrinterInfo>

#include <functional>
#include <memory>

#include "desk/screens/collection_recorder.h"
#include "ui/modal_screen.h"
#include "water/cardlib/card_device.h"
#include "water/credit/credit_desk.h"
#include "water/credit/credit_receipt.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx {
class Clock;
}
namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
class TurkishDateEdit;
}

namespace mrx::water {

// What the screen is wired to beside the session; tests replace parts.
struct CreditScreenLinks {
    // The pause between the two Manas reads (two seconds keeping events
    // running when not given) and the simulators' hook.
    std::function<void()> pause;
    std::shared_ptr<cardlib::sim::SimHook> hook;
    // The workstation's file of card writes the database did not take.
    QString pendingFile;
    // The printer chosen before F7 records; nothing (cancelled) stops.
    desk::PrinterChoice choosePrinter = desk::printerDialog();
    // Whoever wants to see each receipt built (the tests).
    std::function<void(const credit::CreditReceipt&)> built;
    // The registry the screen opens its small screens through.
    ui::ScreenRegistry* screens = nullptr;
};

class TFRMKREDIGIR : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMKREDIGIR(session::Session& session, Make make, CreditScreenLinks links, QWidget* parent = nullptr);
    ~TFRMKREDIGIR() override;

    // Clears the screen for a new sale; the opener's Tag 0.
    void FormActivate();
    int run();
    // The registry number of the recorded sale (Tag 1).
    [[nodiscard]] int soldTEKSICNO() const { return soldTEKSICNO_; }
    // The screen as a cashier sees it after loading 500,00 onto the card of
    // subscription `ABONENO`, without a card reader (for a picture).
    void showLoadedPicture(int ABONENO);

    void SB2Click();          // "Kart Oku (F1)"
    void SB1Click();          // "Kredi Yükle(F2)"
    void SB7Click();          // "Kayıt (F5)"
    void SB6Click();          // "Yazdır (F7)"
    void SB8Click();          // "Çıkış"
    void SBSILClick();        // undo the load
    void SBSIL1Click();       // delete the credit on the card
    void SpeedButton1Click(); // "Kredi Hareketleri Listesi"
    void SpeedButton3Click(); // "Hesapla"
    void GECClick();          // Ctrl+K
    void CBPESINClick();

    [[nodiscard]] const credit::CreditDesk& desk() const { return *desk_; }

private:
    void buildWidgets();
    void connectKeys();
    void clearShown();
    void showCard();
    void showSubscriber();
    void showGrid();
    void showPrice(const CreditPrice& price);
    void setLoadedState(bool loaded);
    void say(const QStringList& messages);
    void entryReturn(QLineEdit* edit);
    // Any edit of one entry field clears the other and the price.
    void entryEdited(QLineEdit* edit);
    // The operation date (and the due date of a sale left unpaid) readable;
    // otherwise the date message, and false.
    [[nodiscard]] bool datesReadable();
    [[nodiscard]] credit::SaleEntries entries() const;
    // Records the sale; true when recorded (the warning shown).
    [[nodiscard]] bool recordSale(credit::CreditSaleResult& result);
    void finish(const credit::CreditSaleResult& result);
    QStringList printReceipt(const credit::CreditSaleResult& result, const QPrinterInfo& printer);
    void openSimulator();
    std::optional<int> openSmall(const char* name, const QVariantMap& values, QVariantMap* answer);

    session::Session& session_;
    Make make_;
    CreditScreenLinks links_;
    std::unique_ptr<credit::CreditDesk> desk_;
    int soldTEKSICNO_ = 0;
    QLineEdit* lastTyped_ = nullptr;  // the entry field "Hesapla" prices

public:
    QLabel *STABNO = nullptr, *STSICIL = nullptr, *STBILGI = nullptr, *STATUR = nullptr, *STSAYNO = nullptr,
           *STILGILI = nullptr, *STAKART = nullptr, *STADR = nullptr, *STSGTAR = nullptr, *Memo1 = nullptr;
    ui::TurkishDateEdit* MaskEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CBPESIN = nullptr;
    ui::TurkishDateEdit* MEVTAR = nullptr;
    QComboBox* COTUR = nullptr;
    QLabel *STKART = nullptr, *STCIHAZ = nullptr, *STKTIPI = nullptr, *STISDUR = nullptr;
    QLabel *STANA = nullptr, *STYEDEK = nullptr, *STKRITIK = nullptr, *STANATAR = nullptr, *STANAMIK = nullptr;
    QLabel *LSFIYAT = nullptr, *STFIYAT = nullptr;
    QLabel *LSTAR = nullptr, *LSTUT = nullptr, *LBORC = nullptr;
    QLineEdit *ETUT = nullptr, *ETON = nullptr;
    QLabel *LLITRE = nullptr, *LYEDEK = nullptr;
    QTableWidget* SG = nullptr;
    QGroupBox* cardGroup = nullptr;
    QWidget *VadeLabel = nullptr, *OdemeLabel = nullptr;
    QPushButton *SB2 = nullptr, *SB1 = nullptr, *SB7 = nullptr, *SB6 = nullptr, *SB8 = nullptr;
    QPushButton *SBSIL = nullptr, *SBSIL1 = nullptr, *SpeedButton1 = nullptr, *SpeedButton3 = nullptr;
    QPushButton* SBSANAL = nullptr;
};

}  // namespace mrx::water
