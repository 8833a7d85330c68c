/*
 * Puts an event filter on a dialog's edit box that routes its key presses and focus losses to the
 * given handlers. The watcher is parented to the box, so Qt deletes it with the box. Enter is
 * consumed when there is an enter handler, typed characters the takes handler refuses are
 * swallowed, and leaving the box calls leave.
 */
#include "desk/screens/box_keys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/amount_keys.h"

namespace mrx::desk {

namespace {

class BoxWatcher final : public QObject {
public:
    BoxWatcher(QLineEdit* box, BoxHandlers handlers) : QObject(box), box_(box), handlers_(std::move(handlers)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_) return false;
        if (event->type() == QEvent::KeyPress) return keyPress(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut) focusOut(*static_cast<QFocusEvent*>(event));
        return false;
    }

private:
    // Returning true swallows the key. Enter with no enter handler, and every key when takes is
    // empty, fall through to the box's own handling.
    bool keyPress(const QKeyEvent& key) {
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && handlers_.enter) {
            handlers_.enter();
            return true;
        }
        if (!handlers_.takes) return false;
        if (ui::isKeypadDecimal(key)) {
            // The decimal comma, whatever the keyboard layout types there.
            if (handlers_.takes(box_->text(), QLatin1Char(','))) box_->insert(QStringLiteral(","));
            return true;
        }
        const QString text = key.text();
        if (text.isEmpty()) return false;
        const QChar c = text.front();
        // Arrows, Tab, Delete and other non-printing keys other than backspace type nothing, so
        // they pass without asking takes.
        if (!c.isPrint() && c != QLatin1Char('\b')) return false;
        return !handlers_.takes(box_->text(), c);
    }

    void focusOut(const QFocusEvent& focus) {
        // A message box or the dialog closing takes the focus away without
        // the cashier leaving the box.
        const Qt::FocusReason reason = focus.reason();
        // These reasons mean the focus went to another window or a popup, not to another control.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
        if (handlers_.leave) handlers_.leave();
    }

    QLineEdit* box_;
    BoxHandlers handlers_;
};

}  // namespace

void watchBox(QLineEdit* box, BoxHandlers handlers) {
    box->installEventFilter(new BoxWatcher(box, std::move(handlers)));
}

}  // namespace mrx::desk
