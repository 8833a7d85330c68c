#pragma once
// Pieces the restructuring list screens share: a field under its caption,
// the row count beside the total, buttons bound to their keys, and the way
// a deletion or cancellation's outcome becomes the text shown.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace mrx::ui {
class ModalScreen;
}

namespace mrx::restructuring {

// `field` with `caption` above it.
[[nodiscard]] QWidget* captioned(const QString& caption, QWidget* field);

// "Kayıt Sayısı" with `count` on the left, `totals` right-aligned after
// "TOPLAM".
[[nodiscard]] QHBoxLayout* countAndTotal(QLabel* count, std::initializer_list<QLabel*> totals);

struct KeyedButton {
    QPushButton* button;
    QKeySequence key;  // none for a button without a key
    std::function<void()> action;
};
// Each button runs its action when clicked or when its key is pressed.
void bindButtons(ui::ModalScreen& screen, std::initializer_list<KeyedButton> buttons);

// Runs `step`: empty when it went through, the refusal's own text when it
// refused, `failure` when the database failed (nothing was changed).
[[nodiscard]] QString undoStep(const std::function<void()>& step, const QString& failure);

}  // namespace mrx::restructuring
