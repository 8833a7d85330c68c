#pragma once
// "SİCİL BORÇ DÖKÜMÜ": the debts of one registry record with the surcharge
// each would carry if paid now, narrowed by revenue type, list state,
// subscriber, year and the restructuring switch, sorted, totalled and
// printed as "GENEL BORÇ LİSTESİ". The screen only collects the choices;
// the statement does the work and removes its rows when the screen is left.

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/surcharge.h"
#include "print/report.h"
#include "reports/debt_statement.h"
#include "reports/record_panel.h"
#include "ui/modal_screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMBORCDOK : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCDOK(session::Session& session, QWidget* parent = nullptr);
    ~TFRMBORCDOK() override;

    // FormActivate: a new statement of registry record `teksicno`, narrowed
    // to the opener's subscriber `mukno`; 0 starts with "TÜMÜ".
    void prepare(int teksicno, int mukno);
    int run() { return showModalTag(); }

    void refilter();       // a filter changed: load, list and totals again
    void THKLISTE();       // the list in the chosen order
    void QRTHKAfterScroll();  // the detail boxes of the current row
    void BitBtn3Click();   // "F7-Borç Yazdır"
    // What F7 prints: the list as shown with its note; nothing before an
    // opening or when the note cannot be read (the failure is shown).
    [[nodiscard]] std::optional<print::Report> printout();
    void BitBtn1Click();   // "ESC-Çıkış"

    [[nodiscard]] const std::vector<StatementRow>& listed() const { return rows_; }
    // The statement's work number; 0 before the first opening.
    [[nodiscard]] int GECNO() const { return statement_ ? statement_->GECNO() : 0; }

private:
    void buildWidgets();
    // The sunken value labels of the panel and the detail box, by name.
    void makeValues(std::initializer_list<std::pair<QLabel* TFRMBORCDOK::*, const char*>> values);
    [[nodiscard]] QWidget* buildPanel();
    [[nodiscard]] QWidget* buildDetails();
    void connectFilters();
    [[nodiscard]] StatementFilter filter() const;
    void showPanel();
    void COMBODOLDUR(int teksicno, int mukno);
    void THKTOPLAM();
    void clearLists();

    session::Session& session_;
    std::optional<SurchargeRules> rules_;
    std::unique_ptr<DebtStatement> statement_;
    RecordPanel panel_;
    std::vector<StatementRow> rows_;
    bool filling_ = false;  // the boxes are set up: no reload yet

    QLabel* STSIC = nullptr;
    QLabel* STABN = nullptr;
    QLabel* STBILGI = nullptr;
    QLabel* STADR = nullptr;
    QLabel* STBABA = nullptr;
    QLabel* STMES = nullptr;
    QLabel* STCINS = nullptr;
    QLabel* STADR1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // "Program Türü:"
    QComboBox* ComboBox2 = nullptr;  // "Liste Durumu"
    QComboBox* ComboBox3 = nullptr;  // the subscriber choice
    QLabel* Label3 = nullptr;
    QComboBox* ComboBox4 = nullptr;  // "Sıralama"
    QLineEdit* EDYIL = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Yapılandırma ve Taksit Hariç"
    QTableWidget* DBGrid2 = nullptr;
    QLabel* STTHK = nullptr;
    QLabel* STGECTOP = nullptr;
    QLabel* STGTOP = nullptr;
    QGroupBox* GB1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;  // the voucher's lines
    QGroupBox* GB2 = nullptr;
    QLabel* STHKOD = nullptr;
    QLabel* STACIK = nullptr;
    QLabel* STYILDON = nullptr;
    QLabel* STVTAR = nullptr;
    QLabel* STTUTAR = nullptr;
    QLabel* STKDV = nullptr;
    QLabel* STGEC = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
