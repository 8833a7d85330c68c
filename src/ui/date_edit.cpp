#include "ui/date_edit.h"

#include "common/datetime.h"

namespace mrx::ui {

TurkishDateEdit::TurkishDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask("99.99.9999;_");
}

QDate TurkishDateEdit::date() const { return mrx::parseDate(text()); }

void TurkishDateEdit::setDate(const QDate& date) { setText(mrx::formatDate(date)); }

}  // namespace mrx::ui
