#pragma once
// "YAPILANDIRMA ÖDEME TABLOSU": the instalments of the restructuring being
// prepared, from its work rows in GECTHS (removed on every way out);
// "F7- Yazdır" prints them, "ESC-Çıkış" leaves.

#include <QDate>

#include <memory>

#include "desk/debts/work_area.h"
#include "restructuring/plan/payment_table.h"
#include "ui/modal_screen.h"

class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::restructuring {

// What the restructuring screen hands over.
struct TableRequest {
    int choice = 0;
    Money sumYTUTAR;
    QDate first;
    int MUKNO = 0;
    QString name;
    QDate ETAR;
    QString DUZ;
};

class TFRMYAPTBL : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMYAPTBL(session::Session& session, QWidget* parent = nullptr);
    ~TFRMYAPTBL() override;

    // FormActivate: the work rows written afresh (GECDOLDUR), unless the
    // screen comes back from its own printout (BASKIGERI).
    bool prepare(const TableRequest& request);
    int run() { return showModalTag(); }

    void BitBtn3Click();  // "F7- Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] int GECNO() const { return area_ ? area_->GECNO() : 0; }

private:
    session::Session& session_;
    TableRequest request_;
    std::unique_ptr<desk::WorkArea> area_;
    std::vector<TableRow> rows_;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::restructuring
