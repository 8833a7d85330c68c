/*
 * Makes the numeric keypad's decimal key type a comma in amount edits. A KeypadComma event filter,
 * owned by its line edit, swallows that key and inserts ',' instead, and AmountCellDelegate
 * installs it on each line-edit editor it creates.
 */
#include "ui/amount_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace mrx::ui {

namespace {

class KeypadComma final : public QObject {
public:
    explicit KeypadComma(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress) return false;
        if (!isKeypadDecimal(*static_cast<QKeyEvent*>(event))) return false;
        box_->insert(QStringLiteral(","));
        // Consumed, so the layout's own character is not typed as well.
        return true;
    }

private:
    QLineEdit* box_;
};

}  // namespace

bool isKeypadDecimal(const QKeyEvent& key) {
    // The keypad modifier leaves the main keyboard's full stop and comma typing as before.
    return key.modifiers().testFlag(Qt::KeypadModifier) &&
           (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
}

void keypadTypesComma(QLineEdit* box) { box->installEventFilter(new KeypadComma(box)); }

QWidget* AmountCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) keypadTypesComma(box);
    return editor;
}

}  // namespace mrx::ui
