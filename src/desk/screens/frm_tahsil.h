#pragma once
// "TAHSİLAT İŞLEMLERİ": one payment of one registry record is put together.
// The record's open debts are offered, the cashier picks what is paid, adds
// free lines against an account code, sets an amount to collect or changes
// surcharges; F5 and F7 hand the screen to the recording. The same screen
// changes the voucher fields of a recorded collection. The older screen of
// one installation's entry screen is this screen with `variant` set.

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/money.h"
#include "common/surcharge.h"
#include "desk/debts/collection_handover.h"
#include "desk/debts/collection_header.h"
#include "desk/debts/collection_screen_logic.h"
#include "desk/debts/debt_pick.h"
#include "desk/debts/hand_over.h"
#include "desk/debts/offered_list.h"
#include "desk/debts/picked_actions.h"
#include "desk/receipt/receipt_parts.h"
#include "desk/screens/collection_request.h"
#include "ui/modal_screen.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::desk {

class CollectionWork;
class TFRMFAZLA;
class TFRMGBHES;
class TFRMTHSGIR;

struct CollectionScreenConfig {
    bool variant = false;  // TFRMTAHSIL1
    int descriptionWidth = 60;
};

// The voucher fields of "TAHSİLAT FİŞİ BİLGİLERİ".
struct VoucherPanel {
    int EFISNO = 0;
    QDate ETAR;
    QString EMAKNO;  // as typed; empty when no receipt number is given
    QString EBELNO;  // as typed; empty when no document number is given
    int COTUR = 0;   // "Ödeme Türü": 0 "Nakit" ... 7 "W (Int)"
    int EVNO = 0;
    QString ESERI, EACIK, EDUZ;
};

class TFRMTAHSIL : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMTAHSIL(session::Session& session, CollectionScreenConfig config = {}, QWidget* parent = nullptr);
    ~TFRMTAHSIL() override;

    // The picked grid's "Tutar" column, followed by "KDV Tut.", "Gec.Bed."
    // and "Toplam".
    static constexpr int kPickedAmountColumn = 6;

    // Opens the screen for record handOver.THSTEKSICNO: tag 0 a new
    // collection, 1 a change of voucher handOver.THSFISNO. Returns after the
    // screen closed: 1 recorded, 0 left.
    int showFor(const HandOver& handOver, int tag);
    // The opening without showing the screen.
    void prepare(const HandOver& handOver, int tag);

    // F5 (print false) and F7 (print true) hand the screen's request to the
    // recorder and apply its result; a saved collection closes the screen.
    void setRecorder(CollectionRecorder record);
    // What F5 (print false) or F7 (print true) hands to the recorder now:
    // the work number (0 when the screen is not open), the hand-over values
    // (in all-subscriber mode THSADRES is the address read from the record),
    // the voucher fields, the amount to collect and the switches.
    [[nodiscard]] CollectionRequest request(bool print) const;

    // The totals of the picked rows as last shown (THSTOPLAM).
    [[nodiscard]] const Totals& pickedTotals() const { return picked_; }
    [[nodiscard]] Money discountTotal() const;
    // The deposit of a changed voucher ("Emanet"); never recorded.
    [[nodiscard]] Money deposit() const { return deposit_; }
    [[nodiscard]] const SurchargeRules& rules() const;
    // The work of the open screen; only while the screen is open.
    [[nodiscard]] CollectionWork& work() const { return *work_; }
    static const QString kReloadedAfterReconnection;

    // The dialogs the screen opens.
    [[nodiscard]] TFRMTHSGIR& FRMTHSGIR() const { return *thsgir_; }
    [[nodiscard]] TFRMGBHES& FRMGBHES() const { return *gbhes_; }
    [[nodiscard]] TFRMFAZLA& FRMFAZLA() const { return *fazla_; }

    // Keys, buttons and menu items.
    void DBGrid2DblClick();     // pick the highlighted offered row
    void mnTahsilEt1Click();    // "Tümünü Tahsil Et"
    void KaytSil1Click();       // "Kayıt Sil"
    void BitBtn5Click();        // "F2-Hesap Listesi": a free line
    void SpeedButton1Click();   // "Gec.Bed.Hesapla"
    void GecikmeBedeli1Click();
    void GecikmeSfrla1Click();
    void KdvHesapla1Click();
    void TUTARGIRClick();       // F3: the amount to collect
    // An amount to collect as F3 takes it, for a picture of the screen: a
    // partial payment below the picked total, else nothing changes.
    void showPartialPayment(Money amount);
    void BitBtn1Click();        // "F6-Vazgeç"
    void BitBtn2Click();        // "F5-Kayıt"
    void BitBtn3Click();        // "F7-Fiş Yazdır"
    void EmanetClick();
    void TahakkukYazdirClick();  // the older screen's debt statement

protected:
    void done(int result) override;

private:
    // Widgets (frm_tahsil_widgets.cpp).
    void buildWidgets();
    QFrame* buildHeader();
    QGroupBox* buildVoucherPanel();
    QFrame* buildFilters();
    QLayout* buildOffered();
    QLayout* buildPicked();
    QLayout* buildButtons();
    void connectWidgets();

    // Opening and leaving.
    void openWork();
    void fillFilterBoxes();
    void newVoucher();
    [[nodiscard]] bool changeVoucher();
    void HAKVER();
    void closeWork();
    bool reloading_ = false;
    void record(bool print);
    // What the recording changed, on the screen: one place for all of it.
    void applyRecording(const CollectionResult& result);
    [[nodiscard]] int GECNO() const;
    [[nodiscard]] VoucherPanel voucher() const;
    void setVoucher(const VoucherPanel& voucher);
    // The picked rows were rewritten (a partial payment reloads them): the
    // grid and its totals again.
    void THSTOPLAM();
    // Where a refused recording puts the focus.
    void focusPickedRows();
    void focusReceiptNumber();
    // The work rows went with a lost connection: the screen opens again on
    // its record, as if new, and says so.
    void reloadAfterReconnection();
    void paymentTypeChanged(int index);
    // Runs a step on the database; a failure is shown and leaves the screen open.
    bool guarded(const std::function<void()>& step);

    // The offered list (frm_tahsil_lists.cpp).
    [[nodiscard]] OfferedFilter filter() const;
    [[nodiscard]] OfferedOrder order() const;
    void THKAC(int current = 0);
    void THKTOPLAM();
    void filterChanged();
    void offeredRowChanged(int row);
    [[nodiscard]] int offeredRow() const;
    void picksMoved(int row);
    // The picked rows.
    void fillPicked();
    [[nodiscard]] bool pickedRowsOpen() const;
    [[nodiscard]] const receipt::NamedPickedRow* pickedRow() const;
    [[nodiscard]] PickedKey pickedKey(const receipt::NamedPickedRow& row) const;
    // What the picked row `row` refuses of the amount text `typed`, or empty.
    [[nodiscard]] QString pickedAmountRefusal(int row, const QString& typed) const;
    void amountTyped(QTableWidgetItem* item);
    void showVerdict(const Verdict& verdict);
    void showAmountToCollect();
    // Picked rows came or went: what is picked is paid whole again.
    void pickedSetChanged();

    session::Session& session_;
    CollectionScreenConfig config_;
    std::unique_ptr<CollectionWork> work_;
    HandOver handOver_;
    int openingTag_ = 0;
    CollectionHandover values_;
    Totals picked_;
    Money deposit_;
    int voucherMakno_ = 0;
    bool loading_ = false;  // no refresh of lists or totals while the opening runs
    CollectionRecorder recorder_;
    std::vector<OfferedListRow> offered_;
    std::vector<receipt::NamedPickedRow> pickedRows_;
    // A free line whose amount is not typed yet: its account code and name.
    std::optional<std::pair<QString, QString>> pendingAccount_;

    TFRMTHSGIR* thsgir_;
    TFRMGBHES* gbhes_;
    TFRMFAZLA* fazla_;

    QLabel *STSICNO = nullptr, *STTCK = nullptr, *STBILGI = nullptr, *STBABA = nullptr, *STADR = nullptr,
           *STCINS = nullptr, *STMES = nullptr;
    QLineEdit *EFISNO = nullptr, *EMAKNO = nullptr, *EBELNO = nullptr, *EVNO = nullptr, *ESERI = nullptr,
              *EACIK = nullptr, *EDUZ = nullptr;
    ui::TurkishDateEdit* ETAR = nullptr;
    QComboBox* COTUR = nullptr;
    QLabel *LMAKNO = nullptr, *LNUMBER = nullptr;
    QCheckBox* CBGRP = nullptr;
    QCheckBox* CB1 = nullptr;        // "Matbu Yazdır"
    QCheckBox* CheckBox1 = nullptr;  // "Yazıcı Seçimi"
    QComboBox *CBPTUR = nullptr, *CBMUKNO = nullptr, *CBYKOD = nullptr, *CBDONEM = nullptr;
    QLineEdit* EDYIL = nullptr;  // the year typed; the older screen has CBYIL instead
    QComboBox* CBYIL = nullptr;
    QLineEdit* EDACK = nullptr;
    QGroupBox* RG1 = nullptr;
    QButtonGroup* order_ = nullptr;
    QTableWidget *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid1 = nullptr;
    QGroupBox *GB1 = nullptr, *GB2 = nullptr;
    QStackedWidget* details_ = nullptr;  // GB1 or GB2 in the same room
    std::vector<QLabel*> lineFields_;  // the DB texts of GB2
    QLabel *STTHK = nullptr, *STGECTOP = nullptr, *STANA = nullptr;
    QLabel *STTUT = nullptr, *STKDV = nullptr, *STGEC = nullptr, *STTOP = nullptr, *STGBIND = nullptr;
    QLabel *LTT1 = nullptr, *LTT2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QAction *mnTahsilEt1 = nullptr, *KaytSil1 = nullptr, *GecikmeBedeli1 = nullptr, *KdvHesapla1 = nullptr,
            *GecikmeSfrla1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn5 = nullptr;
    QPushButton *BTEMANET = nullptr, *BTTHKYAZ = nullptr;
};

}  // namespace mrx::desk
