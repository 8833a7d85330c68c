#pragma once
// "İADE LİSTESİ" (list "TAHSİLAT RAPORU"): the cash refunds of a day (and
// the later ones) or a date range, by payment type, desk and user, with
// their total; the pop-up "İade Sil" deletes a refund accounting has not
// booked, "F7- Yazdır" prints TQRIADLIST. Leaves by "ESC-Çıkış" only.

#include "reports/lists/refund_list.h"
#include "ui/modal_screen.h"

class QAction;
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

namespace mrx::reports {

class TFRMIADLIST1 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMIADLIST1(session::Session& session, QWidget* parent = nullptr);

    // FormActivate; nothing when the screen comes back from its own
    // printout (LISTEGERI).
    void activate();
    int run() { return showModalTag(); }

    void RG2Click();      // report type change
    void SORGULA();       // the list and its total
    void IadeSilClick();  // pop-up "İade Sil" on the highlighted row
    void BitBtn2Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] lists::RefundFilter filter() const;
    [[nodiscard]] const lists::RefundList& listed() const { return list_; }

private:
    void buildWidgets();
    void connectInputs();
    [[nodiscard]] bool mayDelete() const;

    session::Session& session_;
    lists::RefundList list_;
    bool filling_ = false;  // choice lists being filled: no re-read per item

    QButtonGroup* RG2 = nullptr;  // "Rapor Türü"
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Sonrakiler Dahil"
    QComboBox* ComboBox1 = nullptr;  // payment type
    QComboBox* ComboBox2 = nullptr;  // desk
    QComboBox* ComboBox3 = nullptr;  // user
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    QTableWidget* DBGrid1 = nullptr;
    QAction* IadeSil1 = nullptr;
    QLabel* STTOPTHS = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
