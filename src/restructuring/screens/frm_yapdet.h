#pragma once
// "YAPILANDIRMA  İŞLEMLERİ": a taxpayer's debts due before 1 May 2014 with
// their surcharge and their price-index uplift, the instalment choice and
// the first due date; saves the restructuring (new mode) or shows a saved
// one (view mode). Leaves only through "F5-Kayıt" or "F6-Vazgeç"; its work
// rows go on every way out.

#include <QDate>

#include <memory>
#include <optional>

#include "restructuring/plan/instalment_plan.h"
#include "restructuring/plan/restructuring_work.h"
#include "restructuring/plan/taxpayer_panel.h"
#include "ui/modal_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::restructuring {

inline constexpr const char* kTableNeedsInstalments = "Ödeme Tablosu için Taksit Belirtilmelidir.";

class TFRMYAPDET : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMYAPDET(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);
    ~TFRMYAPDET() override;

    // FormActivate: new mode loads the open debts (THKDOLDUR), view mode
    // the archive of key.YFISNO (THKGUNCELLE). False when nothing could be
    // loaded (the failure was shown).
    bool prepare(const RestructuringKey& key, bool viewMode);
    int run() { return showModalTag(); }

    void ComboBox1Change();
    void EDGUNExit();
    void EDAYExit();
    void EDYILExit();
    void BitBtn2Click();  // "F5-Kayıt"
    void BitBtn1Click();  // "F6-Vazgeç"
    void BitBtn3Click();  // "F7-Fiş Yazdır"
    void BitBtn4Click();  // "F8-Ödeme Tablosu"

    [[nodiscard]] const RestructuringWork* work() const { return work_.get(); }

private:
    void buildWidgets();
    QWidget* buildPanel();
    QWidget* buildInstalments();
    void showRows();
    void HAKVER();
    // GECBOSALT, then leave with `tag`.
    void leave(int tag);
    [[nodiscard]] const InstalmentChoice& choice() const;

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    bool viewMode_ = false;
    std::unique_ptr<RestructuringWork> work_;
    TaxpayerPanel panel_;
    QDate etar_;  // "İşlem Tarihi"

    QLineEdit* EFISNO = nullptr;
    QLineEdit* ETAR = nullptr;
    QLineEdit* EDUZ = nullptr;
    QLabel* STADI = nullptr;
    QLabel* STSICNO = nullptr;
    QLabel* STBABA = nullptr;
    QLabel* STTCK = nullptr;
    QLabel* STMAH = nullptr;
    QLabel* STCAD = nullptr;
    QLabel* STAPT = nullptr;
    QLabel* STKAPI = nullptr;
    QLabel* STDAIRE = nullptr;
    QTableWidget* QRTHK = nullptr;
    QLabel* STANA = nullptr;
    QLabel* STGEC = nullptr;
    QLabel* STTOPLAM = nullptr;
    QLabel* STFARK = nullptr;
    QLabel* STYENI = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* STCARPAN = nullptr;
    QLineEdit* EDGUN = nullptr;
    QLineEdit* EDAY = nullptr;
    QLineEdit* EDYIL = nullptr;
    QLabel* STPESIN = nullptr;
    QLabel* STARTIS = nullptr;
    QLabel* STTAKTOP = nullptr;
    QLabel* STTAKTUT = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
};

}  // namespace mrx::restructuring
