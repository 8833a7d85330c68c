#pragma once
// "AKILLI SAYAÇ İŞLEM BİLGİLERİ": a card meter and a card allocated to a
// water subscription, or the last allocation corrected. One screen for both
// makes: the Manas form (TFRMKSBIL) has the stock button, the Baylan form
// (TFRMKSBIL1) prints the allocation sheet. The record and the accrual lines
// stay on the screen until "F5-Kayıt" writes them in one go (the card made
// last); "F6-Vazgeç" drops them. The screen closes only through those two.

#include <QDate>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

#include "print/report.h"
#include "ui/modal_screen.h"
#include "water/allocation/allocation.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
class TurkishDateEdit;
}
namespace mrx::water::cardlib {
class CardDevice;
}

namespace mrx::water {

// The columns of the line grid and their headings.
enum LineColumn {
    kLineCode, kLineName, kLineInstalment, kLineYear, kLinePeriod, kLineDue, kLineAmount, kLineVat, kLineTotal,
    kLineState, kLineColumns
};
[[nodiscard]] QStringList lineHeadings();

// "SAYAÇ TAHSİS BİLGİLERİ": the allocation sheet of the lines as they stand,
// with their account names (`names`, one per line).
[[nodiscard]] print::Report TQRKSBIL1(const allocation::AllocationWork& work, const std::vector<QString>& names,
                                      const print::ReportFrame& frame);

class TFRMKSBIL : public ui::ModalScreen {
    Q_OBJECT
public:
    // `screens` opens the stock list; the program's registry when null.
    TFRMKSBIL(session::Session& session, Make make, ui::ScreenRegistry* screens = nullptr, QWidget* parent = nullptr);
    ~TFRMKSBIL() override;

    // Mode "2": a new allocation for the subscription. False (after the
    // message) when it cannot be allocated.
    bool prepareNew(int TEKSICNO, int ABONENO);
    // Mode "0", Tag 1: the allocation record KAYNO.
    bool prepareCorrection(int KAYNO);
    int showScreen() { return showModalTag(); }

    // The card device the save writes with; the session's own when none was set.
    void setCardDevice(std::unique_ptr<cardlib::CardDevice> device);

    void BitBtn2Click();        // "F5-Kayıt"
    void BitBtn1Click();        // "F6-Vazgeç"
    void BitBtn3Click();        // "F7- Yazdır." (Baylan)
    void KaytSil1Click();       // "Kayıt Sil"
    void TaksitYap1Click();     // "Taksit Yap"
    void SpeedButton2Click();   // the stock list (Manas)
    void meterDblClick();       // "Sayaç No"
    void cardDblClick();        // "Kart No" and "Damga Tarihi"

    [[nodiscard]] const allocation::AllocationWork* work() const { return work_ ? &*work_ : nullptr; }
    // The sheet of the lines as they stand.
    [[nodiscard]] print::Report sheet() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    QWidget* buildSubscriberPanel();
    QWidget* buildRecordPanel();
    QWidget* buildVoucherPanel();
    void connectWidgets();
    [[nodiscard]] allocation::AllocationSettings settings() const;
    bool opened(allocation::Opened o);
    void showSubscriber();
    void showRecord();
    void fillGrid(int current);
    void ALTTOPLAM();
    // What typing `text` into `column` of line `row` does to `work`: the
    // refusal, or empty when the work took it.
    QString typeInto(allocation::AllocationWork& work, int row, int column, const QString& text);
    [[nodiscard]] QString cellText(int row, int column) const;
    void cellTyped(QTableWidgetItem* item);
    void newLine();
    void leaveRow(int previous);
    void instalmentCountChanged(int index);
    void lastDayToggled(bool on);
    void takeRecordFields();
    void HAKVER();
    [[nodiscard]] QString nameOf(const QString& YHKOD);
    bool accepted(const QString& refusal);
    cardlib::CardDevice* cardDevice();

    session::Session& session_;
    Make make_;
    ui::ScreenRegistry* screens_;
    std::optional<allocation::AllocationWork> work_;
    std::unique_ptr<cardlib::CardDevice> device_;
    QHash<QString, QString> names_;  // account names by code
    std::vector<allocation::MeterMake> makes_;
    bool filling_ = false;

    // The subscriber panel.
    QLabel *STABONE, *STSICNO, *STADSOY, *STTUR, *STADR, *STSAYDRM, *STSAYAC, *STKART, *STKDUR;
    // The allocation record.
    QLineEdit* DBEdit1;      // "İşlem Tarihi"
    QLineEdit* DBEdit8;      // "İşlem Türü"
    QLineEdit* DBEdit2;      // "Yetkili Adı Soyadı"
    QLineEdit* DBEdit3;      // "Teslim Alan"
    QLineEdit* DBEdit4;      // "Açıklama"
    QComboBox* DBLookupComboBox1;  // "Sayaç Markası"
    QLineEdit* DBEdit5;      // "Sayaç No"
    QLineEdit* DBEdit6;      // "Kart No"
    ui::TurkishDateEdit* DBEdit7;  // "Damga Tarihi"
    QComboBox* CBCKDUR;
    QPushButton* SpeedButton2 = nullptr;  // Manas: the stock list
    QGroupBox* GBODEME;      // "Peşin Ödeme": never used by an allocation
    // The voucher.
    QLineEdit* EDACIK;       // "Fiş Bilgisi"
    ui::TurkishDateEdit* MEVTAR;  // "Vade Tarihi"
    QComboBox* CBTAKSIT;     // "Taksit Sayısı"
    QComboBox* CBAY;         // "Başlangıç Ayı"
    QLineEdit* EDODGUN;      // "Ödeme Günü"
    QCheckBox* CheckBox1;    // "Ayın Son Günü"
    QLabel* LAY;
    QLabel* LODGUN;
    QCheckBox* CBKYAP;       // "Kart Yap"
    QLabel* STTHK;           // "Fiş Toplamı"
    QTableWidget* DBGrid1;
    QAction* KaytSil1;
    QAction* TaksitYap1;
    QPushButton* BitBtn2;    // "F5-Kayıt"
    QPushButton* BitBtn1;    // "F6-Vazgeç"
    QPushButton* BitBtn3 = nullptr;  // "F7- Yazdır." (Baylan)
};

}  // namespace mrx::water
