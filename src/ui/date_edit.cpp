#include "ui/date_edit.h"

#include <QStringList>

namespace mrx::ui {

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

QDate parseDate(const QString& text) {
    const QStringList parts = text.trimmed().split('.');
    if (parts.size() != 3) return {};
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].trimmed().toInt(&okDay);
    const int month = parts[1].trimmed().toInt(&okMonth);
    const int year = parts[2].trimmed().toInt(&okYear);
    if (!okDay || !okMonth || !okYear || parts[2].trimmed().size() != 4) return {};
    return QDate(year, month, day);  // invalid for 31.02.2024 and the like
}

TurkishDateEdit::TurkishDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask("99.99.9999;_");
}

QDate TurkishDateEdit::date() const { return parseDate(text()); }

void TurkishDateEdit::setDate(const QDate& date) { setText(formatDate(date)); }

}  // namespace mrx::ui
