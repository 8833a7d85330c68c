#pragma once
// What every handler of a screen does with a failure: the step stops, the
// screen says so in its own words and the program goes on. One helper for
// every handler, so that no failure leaves a screen through the event loop.
// A lost connection is a state of the program, not an end: the screen says
// so and the program connects again through the hook the top floor sets.

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace mrx::data {
class DbError;
}

namespace mrx::ui {

// The cashier's words for a database failure ("DİKKAT! Veritabanı bağlantısı
// kesildi..", "DİKKAT! Bilinmeyen Hata Oluştu", ...), a line break and
// Firebird's own text.
[[nodiscard]] QString unknownErrorText(const data::DbError& e);
// The same for any failure (other than database ones: "Bilinmeyen Hata").
[[nodiscard]] QString failureText(const std::exception& e);

// What the program does when a screen met a lost connection: connect again
// (and keep trying while the database cannot be reached); true once
// connected. Unset: nothing is tried, false.
using Reconnection = std::function<bool(QWidget* screen)>;
void setReconnection(Reconnection reconnect);
[[nodiscard]] bool reconnect(QWidget* screen);
// How many times the connection was made again so far: a screen whose
// uncommitted work went with the old connection sees the count move.
[[nodiscard]] int reconnections();

// Tries `connect` at once and then every `intervalMs` behind a modal
// "Yeniden bağlanılıyor.." window over `screen` until it succeeds (true) or
// the cashier gives up with "Vazgeç" (false: the program stays without a
// connection and says so at the next database step).
[[nodiscard]] bool waitForConnection(QWidget* screen, const std::function<bool()>& connect, int intervalMs = 2000);

// Shows `e` on `screen`; a lost connection then asks for a new one.
void showFailure(QWidget* screen, const data::DbError& e);

// Runs `step`; a failure is shown on `screen` and gives false.
bool guarded(QWidget* screen, const std::function<void()>& step);

}  // namespace mrx::ui
