#pragma once
// Amount boxes take the numeric keypad's decimal key as the decimal comma,
// whatever the keyboard layout makes of it (many type a full stop there).

#include <QStyledItemDelegate>

class QKeyEvent;
class QLineEdit;

namespace mrx::ui {

// The decimal key of the numeric keypad.
[[nodiscard]] bool isKeypadDecimal(const QKeyEvent& key);

// Makes the keypad's decimal key type "," in `box`; the filter lives as long
// as the box.
void keypadTypesComma(QLineEdit* box);

// The editor of an amount column of a grid: the keypad's decimal key types ",".
class AmountCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

}  // namespace mrx::ui
