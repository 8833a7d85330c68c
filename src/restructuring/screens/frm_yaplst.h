#pragma once
// "6552 BORÇ  YAPILANDIRMA LİSTESİ": the restructurings with their filters
// and totals. From here a restructuring is started (F2), looked at (F4,
// double-click), deleted (F10) or cancelled ("Yapılandırma İptali"), the
// list printed (F7) and the older marked restructurings opened (F8). Left
// only by "ESC-Çıkış".

#include <optional>

#include "restructuring/lists/restructuring_list.h"
#include "restructuring/plan/restructuring_actions.h"
#include "ui/modal_screen.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::restructuring {

// The rights of the list's buttons (code "218", only with login in force).
struct ListButtons {
    bool add = true, change = true, remove = true;
};
[[nodiscard]] ListButtons listButtons(const session::Session& session);

class TFRMYAPLST : public ui::ModalScreen {
    Q_OBJECT
public:
    // `screens` opens the searches and the restructuring screens (the
    // program's registry when none is given).
    TFRMYAPLST(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);

    // FormActivate: unless back from its own printout, both boxes to
    // "Tümü", the rights applied and the list read.
    void activate();
    int run() { return showModalTag(); }

    void SORGULA();         // the list read again as the boxes say
    void BitBtn5Click();    // "F3-Ara"
    void BitBtn2Click();    // "F2-Yeni Yapılandırma"
    void BitBtn1Click();    // "F4-Değiştir", double-click
    void BitBtn4Click();    // "F10-Sil"
    void BitBtn3Click();    // "Yapılandırma İptali"
    void BitBtn7Click();    // "F7-Fiş Yazdır"
    void BitBtn8Click();    // "F8-Diğer Yapılandırmalar"
    void BitBtn6Click();    // "ESC-Çıkış"

    [[nodiscard]] const RestructuringList& list() const { return list_; }
    [[nodiscard]] ListFilter filter() const;
    [[nodiscard]] const ListRow* currentRow() const;

private:
    void buildWidgets();
    void connectKeys();
    void HAKVER();
    void show(int current);
    void goTo(int row);
    [[nodiscard]] QString chosenType() const;
    // A registry record chosen on the search ARATUR picks; nothing when
    // cancelled.
    [[nodiscard]] std::optional<int> searchRecord();
    // The taxpayer number of a new restructuring of `tur` for record
    // `teksicno`, the operator choosing among several.
    [[nodiscard]] std::optional<int> chooseSubscriber(const QString& tur, int teksicno);
    std::optional<int> openScreen(const char* name, const QVariantMap& values, QVariantMap* answer = nullptr);
    [[nodiscard]] static RestructuringKey keyOf(const ListRow& r);

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    RestructuringList list_;
    ListButtons buttons_;

    QComboBox* ComboBox2 = nullptr;  // "Prgram Bölümü"
    QComboBox* ComboBox1 = nullptr;  // "Taksit Sayısı"
    QRadioButton* RBYFISNO = nullptr;
    QRadioButton* RBMUKNO = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* LSAY = nullptr;
    QLabel* STTOPLAM = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn6 = nullptr;
};

}  // namespace mrx::restructuring
