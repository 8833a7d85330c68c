#pragma once
// A date edit with the day.month.year mask of the system's screens.

#include <QDate>
#include <QLineEdit>

namespace mrx::ui {

class TurkishDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TurkishDateEdit(QWidget* parent = nullptr);
    // Null when the text is not a valid date.
    [[nodiscard]] QDate date() const;
    void setDate(const QDate& date);
};

}  // namespace mrx::ui
