#pragma once
// A date edit with the day.month.year mask of the system's screens. Leaving
// it with text that is no date (31.02.2026, a half-typed day) is refused
// with a message, and the focus stays in the edit for the correction.

#include <QDate>
#include <QLineEdit>

#include "common/bad_date.h"

namespace mrx::ui {

// What a date edit says to text that is no date.
inline constexpr const char* kBadDate = mrx::kBadDateText;

class TurkishDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TurkishDateEdit(QWidget* parent = nullptr);
    // Null when the text is not a valid date.
    [[nodiscard]] QDate date() const;
    void setDate(const QDate& date);
    // True when the text is a date; otherwise says so and takes the focus
    // back. For the keys that act on the date without leaving the edit.
    [[nodiscard]] bool checkDate();
    // A screen that checks the date with its own words when it is left
    // turns the edit's own check off.
    void setCheckedOnLeave(bool on) { checkedOnLeave_ = on; }

protected:
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool refusing_ = false;
    bool checkedOnLeave_ = true;
};

}  // namespace mrx::ui
