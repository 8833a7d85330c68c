#pragma once
// "TAHSİLAT İRSALİYESİ": selects a batch of desk collections (by day, date
// range, receipt or document numbers; by revenue type, payment type, desk,
// user and whether already dispatched), lists it with its total, prints the
// dispatch sheet and opens the summary ("F8-İcmal"). Keeps its choices while
// the program runs; reads only.

#include <memory>
#include <vector>

#include "reports/dispatch/dispatch_reports.h"
#include "reports/dispatch/selection.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QCheckBox;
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

namespace mrx::reports {

class TFRMTHSICM2;

class TFRMTHSLIST2 : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMTHSLIST2(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);
    ~TFRMTHSLIST2() override;

    // FormActivate; nothing when the screen comes back from its own
    // printout (LISTEGERI).
    void activate();
    int run() { return showModalTag(); }

    void RG2Click();       // report type change
    void SORGULA();        // the list and its total
    void BitBtn3Click();   // "F8-İcmal"
    void BitBtn2Click();   // "F7- Yazdır"
    void BitBtn5Click();   // the collection control over the list
    void BitBtn1Click();   // "ESC-Çıkış"

    [[nodiscard]] dispatch::Selection selection() const;
    [[nodiscard]] const std::vector<dispatch::DispatchRow>& listed() const { return rows_; }
    [[nodiscard]] TFRMTHSICM2& summaryScreen();

private:
    void buildWidgets();
    void connectInputs();
    void fillChoices();
    [[nodiscard]] dispatch::ReportType reportType() const;
    [[nodiscard]] dispatch::SheetFacts facts() const;
    void firstFieldEnter();

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    std::vector<dispatch::DispatchRow> rows_;
    Money total_;
    bool filling_ = false;  // choice lists being filled: no re-read per item

    QButtonGroup* RG2 = nullptr;  // "Rapor Türü"
    QLabel* Label3 = nullptr;     // caption of MaskEdit1
    QLabel* Label4 = nullptr;     // caption of MaskEdit2
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Sonrakiler Dahil"
    QCheckBox* CheckBox2 = nullptr;  // "Tüm Yıllar"
    QCheckBox* CheckBox3 = nullptr;  // "Açık İrsaliye"
    QComboBox* ComboBox4 = nullptr;  // revenue type
    QComboBox* ComboBox1 = nullptr;  // payment type
    QLabel* Label5 = nullptr;        // " Vezne"
    QComboBox* ComboBox2 = nullptr;  // desk
    QComboBox* ComboBox3 = nullptr;  // user
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    QLineEdit* Edit1 = nullptr;      // "Tahsilat Şefi"
    QLineEdit* Edit2 = nullptr;      // "Tahsildar"
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTHS = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "F8-İcmal"
    QPushButton* BitBtn2 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn5 = nullptr;  // "Kontrol"
    QPushButton* BitBtn4 = nullptr;  // "Ths Detay"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
