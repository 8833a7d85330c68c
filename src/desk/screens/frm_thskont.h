#pragma once
// "TAHSİLAT KONTROLÜ": the collection vouchers of the opener's list that
// differ from their own lines, and every voucher without lines, newest
// first ("TAHSİLAT HATA LİSTESİ"). A double-click opens the voucher for
// correction, in the collection screen or the instalment screen, and the
// list is checked again when that screen closes. A chief releases the marks
// whose dispatch is missing ("İrsaliye Yok" rows). Opened with Tag 1 from the
// day list, with Tag 2 from the dispatch list; left only by "ESC-Çıkış".

#include <memory>
#include <vector>

#include "desk/control/collection_control.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::desk {

class TFRMTHSKONT : public ui::ModalScreen {
    Q_OBJECT
public:
    // `screens` opens the correction screens; the program's registry when none.
    TFRMTHSKONT(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);
    ~TFRMTHSKONT() override;

    // The opener's Tag (1 the day list, 2 the dispatch list) and its vouchers
    // in list order; checks them under a new work number (FormActivate).
    void prepare(int mode, std::vector<int> listed);
    int run() { return showModalTag(); }

    void FormActivate();
    void KONTROLET();       // the check, the list shown again
    void DBGrid1DblClick();  // the current row's voucher opened for correction
    void BitBtn6Click();    // "ESC-Çıkış"
    void BitBtn7Click();    // "İşaretleri Kaldır": the marks without their dispatch released

    [[nodiscard]] int mode() const { return mode_; }
    [[nodiscard]] const std::vector<ControlRow>& rows() const { return rows_; }
    [[nodiscard]] int GECNO() const { return control_ ? control_->GECNO() : 0; }

private:
    void buildWidgets();
    void showRows();
    [[nodiscard]] bool mayReleaseMarks() const;

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    int mode_ = 1;
    std::vector<int> listed_;
    std::unique_ptr<CollectionControl> control_;
    std::vector<ControlRow> rows_;

    QLabel* Label1 = nullptr;       // "Düzeltmek İçin Çift Tıklayınız"
    QLabel* StaticText1 = nullptr;  // "TAHSİLAT HATA LİSTESİ"
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn6 = nullptr;  // "ESC-Çıkış"
    QPushButton* BitBtn7 = nullptr;  // "İşaretleri Kaldır"
};

}  // namespace mrx::desk
