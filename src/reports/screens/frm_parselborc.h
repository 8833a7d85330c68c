#pragma once
// "PARSEL BORÇ DÖKÜMÜ": the open property-tax lines of a taxpayer number
// and/or of the parcels starting with a number, each with its owner, "V.G."
// once due and its surcharge to now; printed on "F7-Fiş Yazdır". Opened
// from the entry screen's "Rapor" with the record's subscriber. Reads only.

#include "reports/debts/parcel_debts.h"
#include "ui/modal_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class ListModel;

class TFRMPARSELBORC : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMPARSELBORC(session::Session& session, QWidget* parent = nullptr);
    ~TFRMPARSELBORC() override;

    // The subscriber handed over (0 for none) in " Sicil No" with its
    // owner; the list empty until "Listele".
    void prepare(int mukno);
    int run() { return showModalTag(); }

    void Edit1Enter();    // the owner of the number
    void BitBtn3Click();  // "Listele"
    void BitBtn2Click();  // "F7-Fiş Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const debts::ParcelDebts& listed() const { return debts_; }

private:
    void buildWidgets();
    [[nodiscard]] debts::ParcelFilter filter() const;
    void showRows();

    session::Session& session_;
    debts::ParcelDebts debts_;
    debts::ParcelFilter listedFilter_;

    QLineEdit* Edit1 = nullptr;  // " Sicil No" (taxpayer number)
    QLineEdit* Edit2 = nullptr;  // " Parsel No"
    QLabel* STADI = nullptr;
    ListModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* STTHK = nullptr;
    QLabel* STGEC = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "Listele"
    QPushButton* BitBtn2 = nullptr;  // "F7-Fiş Yazdır"
    QPushButton* BitBtn1 = nullptr;  // "ESC-Çıkış"
};

}  // namespace mrx::reports
