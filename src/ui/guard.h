#pragma once
// What every handler of a screen does with a database failure: the step
// stops, the screen says so in its own words and the program goes on. One
// helper for every handler, so that no failure leaves a screen through the
// event loop.

#include <QString>

#include <functional>

class QWidget;

namespace mrx::data {
class DbError;
}

namespace mrx::ui {

// "DİKKAT! Bilinmeyen Hata Oluştu", a line break and Firebird's own text.
[[nodiscard]] QString unknownErrorText(const data::DbError& e);

// Runs `step`; a database error is shown on `screen` and gives false.
bool guarded(QWidget* screen, const std::function<void()>& step);

}  // namespace mrx::ui
