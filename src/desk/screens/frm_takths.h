#pragma once
// "TAKSİT TAHSİLAT İŞLEMLERİ": the open instalments of a registry record
// are offered, the cashier picks those being paid, and F5 or F7 records them
// as an instalment collection. The same screen changes the voucher fields
// of a recorded instalment collection (its lists stay closed then).

#include <QString>

#include <memory>
#include <vector>

#include "desk/debts/collection_handover.h"
#include "desk/instalments/instalment_recording.h"
#include "desk/instalments/instalment_work.h"
#include "desk/screens/collection_recorder.h"
#include "ui/modal_screen.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::desk {

class TFRMGBHES;

class TFRMTAKTHS : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTAKTHS(session::Session& session, QWidget* parent = nullptr);
    ~TFRMTAKTHS() override;

    // Opens the screen on record h.TEKSICNO: tag 0 a new instalment
    // collection, 1 a change of voucher h.THSFISNO. Returns after the screen
    // closed: 1 recorded, 0 left.
    int showFor(const InstalmentHandOver& h, int tag);
    // The opening without showing the screen (FormActivate).
    void prepare(const InstalmentHandOver& h, int tag);
    // How F7 asks for the printer (nothing chosen stops before recording)
    // and who wants to see the receipt built.
    void setReceiptRoute(ReceiptRoute route) { route_ = std::move(route); }

    // The work of the open screen; only while the screen is open.
    [[nodiscard]] InstalmentWork& work() const { return *work_; }
    [[nodiscard]] TFRMGBHES& FRMGBHES() const { return *gbhes_; }
    // The recording of the last F5 or F7 that went through.
    [[nodiscard]] const RecordingResult& recorded() const { return recorded_; }

    // Keys, buttons and menu items.
    void DBGrid2DblClick();    // pick the highlighted offered instalment
    void KaytSil1Click();      // "Kayıt Sil"
    void SpeedButton1Click();  // "Gec.Bed.Hesapla"
    void GecikmeBedeli1Click();
    void BitBtn1Click();  // "F6-Vazgeç"
    void BitBtn2Click();  // "F5-Kayıt"
    void BitBtn3Click();  // "F7-Fiş Yazdır"

protected:
    void done(int result) override;

private:
    // Widgets (frm_takths_widgets.cpp).
    void buildWidgets();
    QWidget* buildHeader();
    QWidget* buildVoucherPanel();
    QLayout* buildOffered();
    QLayout* buildPicked();
    QLayout* buildButtons();
    void connectWidgets();

    void THKAC();
    void THKTOPLAM();
    void THSDOLDUR();
    void THSTOPLAM();
    void setVoucher(const InstalmentVoucher& v);
    [[nodiscard]] InstalmentVoucher voucher() const;
    void paymentTypeChanged(int index);
    void KAYITISLEMI(bool print);
    // The receipt of F7 after the recording: with "Matbu" on the form
    // in the layout of the definitions, else the receipt report.
    void printInstalmentReceipt(const RecordingResult& recorded, bool onForm, const QPrinterInfo& printer);
    [[nodiscard]] int offeredKayno() const;
    [[nodiscard]] const InstalmentRow* pickedRow() const;
    void closeWork();
    bool guarded(const std::function<void()>& step);

    session::Session& session_;
    std::unique_ptr<InstalmentWork> work_;
    InstalmentHandOver handOver_;
    int openingTag_ = 0;
    CollectionHandover values_;
    RecordingResult recorded_;
    ReceiptRoute route_;
    std::vector<InstalmentRow> offered_, picked_;
    TFRMGBHES* gbhes_;

    QLabel *STSICNO = nullptr, *STTCK = nullptr, *STBILGI = nullptr, *STBABA = nullptr, *STADR = nullptr,
           *STCINS = nullptr, *STMES = nullptr;
    QLineEdit *EFISNO = nullptr, *EMAKNO = nullptr, *EVNO = nullptr, *ESERI = nullptr, *EACIK = nullptr,
              *EDUZ = nullptr;
    ui::TurkishDateEdit* ETAR = nullptr;
    QComboBox *COTUR = nullptr, *CBPTUR = nullptr;
    QLabel* LNUMBER = nullptr;
    QCheckBox* CB1 = nullptr;  // "Matbu"
    QTableWidget *DBGrid2 = nullptr, *DBGrid1 = nullptr;
    QLabel *STTHK = nullptr, *STGECTOP = nullptr, *STTUT = nullptr, *STGEC = nullptr, *STTOP = nullptr,
           *STGBIND = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QAction *KaytSil1 = nullptr, *GecikmeBedeli1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
};

}  // namespace mrx::desk
