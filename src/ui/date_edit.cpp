#include "ui/date_edit.h"

#include <QFocusEvent>

#include "common/datetime.h"
#include "ui/messages.h"

namespace mrx::ui {

TurkishDateEdit::TurkishDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask("99.99.9999;_");
}

QDate TurkishDateEdit::date() const { return mrx::parseDate(text()); }

void TurkishDateEdit::setDate(const QDate& date) { setText(mrx::formatDate(date)); }

bool TurkishDateEdit::checkDate() {
    if (date().isValid()) return true;
    if (refusing_) return false;
    // The message box takes the focus while it is open: that is no leaving.
    refusing_ = true;
    messages().show(this, QString::fromUtf8(kBadDate));
    setFocus(Qt::OtherFocusReason);
    selectAll();
    refusing_ = false;
    return false;
}

bool TurkishDateEdit::focusNextPrevChild(bool next) {
    // Tab and Backtab stay here until the date can be read.
    if (checkedOnLeave_ && isEnabled() && !isReadOnly() && !checkDate()) return true;
    return QLineEdit::focusNextPrevChild(next);
}

void TurkishDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A message box, a popup or the window closing takes the focus away
    // without the cashier leaving the edit.
    const Qt::FocusReason reason = event->reason();
    if (!checkedOnLeave_ || refusing_ || isReadOnly() || !isVisible()) return;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    (void)checkDate();
}

}  // namespace mrx::ui
