#pragma once
// The keys every statement screen shares: F7 clicks its print button, Esc its
// exit button, and the screen's pop-up offers "YAZ" (print).

#include <functional>

class QPushButton;

namespace mrx::ui {
class ModalScreen;
}

namespace mrx::reports {

void addStatementKeys(ui::ModalScreen& screen, QPushButton* print, QPushButton* leave,
                      const std::function<void()>& printClick);

}  // namespace mrx::reports
