#pragma once
// "MAKBUZ TANIMLARI": where each item of a receipt is printed on the
// pre-printed stationery. With no layout defined yet the screen shows the
// default one, which is stored only with "F5-Kayıt".

#include <QString>

#include <map>

#include "admin/receipt_layout.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mrx::session {
class Session;
}

namespace mrx::admin {

class TFRMFORMTAN : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMFORMTAN(session::Session& session, QWidget* parent = nullptr);

    // Shows the receipt layout (Tag 1) modally; 1 when it was saved.
    int showScreen();

    // Reads the layout into the screen without showing it.
    void prepare();
    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"

private:
    QSpinBox* number(const QString& column);
    QGroupBox* positionGroup(const char* name, const std::vector<LayoutItem>& items, bool texts);
    QGroupBox* detailGroup();
    QGroupBox* choiceGroup();
    QGroupBox* lineGroup();
    QLayout* pageRow();
    void addTexts(QGridLayout* grid, int firstRow);
    void display(const LayoutRow& row);
    [[nodiscard]] LayoutRow collect() const;
    void applyRights();

    session::Session& session_;
    std::map<QString, QSpinBox*> numbers_;
    std::map<QString, QComboBox*> letters_;
    std::map<QString, QLineEdit*> texts_;
    QCheckBox* DONDUR;
    QButtonGroup* GRPDUR;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    LayoutRow row_;
};

}  // namespace mrx::admin
