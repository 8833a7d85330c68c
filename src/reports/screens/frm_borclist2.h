#pragma once
// "TAHAKKUK TAHSİLAT LİSTESİ": per registry record what was accrued (by
// accrual voucher date) against what was collected (by collection date),
// for a program type and account, optionally only lines due by a date;
// the totals on "x", the printout on "F7- Yazdır" and the summary by
// account on "F8-İcmal". Keeps its choices while the program runs; reads
// only.

#include <vector>

#include "reports/debts/accrued_collected.h"
#include "reports/screens/frm_borcicm2.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class ListModel;

// The filter inputs this list and its summary share: program type,
// account, both date windows and the due date.
struct AccruedCollectedInputs {
    QComboBox* ComboBox1 = nullptr;  // program type
    QComboBox* ComboBox2 = nullptr;  // account
    QLineEdit* MaskEdit1 = nullptr;  // accrual window
    QLineEdit* MaskEdit2 = nullptr;
    QLineEdit* MaskEdit3 = nullptr;  // collection window
    QLineEdit* MaskEdit4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Yalnız Vadesi Gelenler"
    QLineEdit* MEVADE = nullptr;

    [[nodiscard]] debts::AccruedCollectedFilter filter() const;
    [[nodiscard]] debts::AccruedCollectedTexts texts() const;
};

class TFRMBORCLIST2 : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMBORCLIST2(session::Session& session, QWidget* parent = nullptr);
    ~TFRMBORCLIST2() override;

    // FormActivate: the due date is today and the list is read. The menu
    // opens it without clearing LISTEGERI, and its printout neither sets
    // nor reads that flag.
    void activate();
    int run() { return showModalTag(); }

    void ComboBox1Change();  // program type: its accounts
    void SORGULA();          // the list; a stopped read shows nothing
    void SpeedButton1Click();  // "x": the totals of the rows shown
    void BitBtn3Click();     // "F8-İcmal"
    void BitBtn2Click();     // "F7- Yazdır"
    void BitBtn1Click();     // "ESC-Çıkış"

    [[nodiscard]] const std::vector<debts::AccruedCollectedRow>& listed() const { return rows_; }
    [[nodiscard]] const AccruedCollectedInputs& inputs() const { return in_; }
    [[nodiscard]] TFRMBORCICM2& summaryScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void connectInputs();

    session::Session& session_;
    std::vector<debts::AccruedCollectedRow> rows_;
    bool filling_ = false;  // choices being set: no re-read per change

    AccruedCollectedInputs in_;
    QButtonGroup* RadioGroup1 = nullptr;  // "Sıralama"
    ListModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    AccruedCollectedLabels totals_;  // STTAHAK, STTAHSIL, STGEC, STKALAN
    QToolButton* SpeedButton1 = nullptr;  // "x"
    QToolButton* SpeedButton2 = nullptr;  // re-reads the list
    QPushButton* BitBtn3 = nullptr;       // "F8-İcmal"
    QPushButton* BitBtn2 = nullptr;       // "F7- Yazdır"
    QPushButton* BitBtn1 = nullptr;       // "ESC-Çıkış"
};

// The program type and account boxes, the two date windows and the due
// date; `filterOwner` watches the date fields (double-click, Enter).
[[nodiscard]] AccruedCollectedInputs accruedCollectedInputs(QObject* filterOwner);
// The accounts of the chosen program type after "TÜMÜ" ("YHKOD YHADI").
void fillAccounts(QComboBox* box, const std::vector<std::pair<QString, QString>>& accounts);
// Empties a date field on a double-click (not the due date); true when it
// did.
bool emptiedOnDoubleClick(const AccruedCollectedInputs& in, QObject* watched, QEvent* event);
// Whether `event` is Enter in a date field or the due date.
[[nodiscard]] bool enterInDateField(const AccruedCollectedInputs& in, QObject* watched, QEvent* event);

}  // namespace mrx::reports
