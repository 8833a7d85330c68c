#pragma once
// The key and focus handlers of the small dialogs' edit boxes: which
// characters a box takes, what Enter does in it and what happens when the
// focus leaves it for another control of the dialog.

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace mrx::desk {

struct BoxHandlers {
    // Whether the box takes a typed character (backspace included) given
    // its current text; keys that type nothing always pass.
    std::function<bool(const QString& boxText, QChar key)> takes;
    std::function<void()> enter;  // Enter or Return; nothing when empty
    std::function<void()> leave;  // the focus moved on inside the dialog
};

// Installs the handlers on `box`; they live as long as the box.
void watchBox(QLineEdit* box, BoxHandlers handlers);

}  // namespace mrx::desk
