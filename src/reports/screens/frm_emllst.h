#pragma once
// "EMLAK LİSTESİ", the subscriber grid's "Emlak Listesi" on the entry
// screen: the property declarations of a taxpayer for the declaration year
// ("Beyan Yılı", the working year at first; every change reads again).

#include <vector>

#include "reports/lists/property_list.h"
#include "ui/modal_screen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMEMLLST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMEMLLST(session::Session& session, QWidget* parent = nullptr);

    // FormActivate for taxpayer `mukno`.
    void prepare(int mukno);
    int run() { return showModalTag(); }

    void SORGULA();
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const std::vector<lists::PropertyRow>& rows() const { return rows_; }

private:
    session::Session& session_;
    int mukno_ = 0;
    std::vector<lists::PropertyRow> rows_;
    QLineEdit* EYIL = nullptr;  // "Beyan Yılı"
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
