#pragma once
// "TAHSİL TUTARI": the amount to collect of the open collection (F3 of the
// collection screen). 0 collects everything picked; an amount above 0 is
// spread over the picked debts.

#include <optional>

#include "common/money.h"
#include "ui/modal_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mrx::desk {

struct CollectionHandover;

class TFRMTHSGIR : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTHSGIR(QWidget* parent = nullptr);

    // Shows the dialog on values.THSTUTAR; confirmed (1), THSTUTAR takes
    // the new amount. Returns the tag.
    int showFor(CollectionHandover& values);

    // Fills the dialog with the current amount without showing it.
    void prepare(Money current);
    // The amount typed; nothing while the text is not an amount.
    [[nodiscard]] std::optional<Money> amount() const;

    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"

private:
    void Edit1Change();
    void Edit1Enter();

    QLineEdit* Edit1;
    QLabel* Label2;  // the amount "#,0.00"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace mrx::desk
