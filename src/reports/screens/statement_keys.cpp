/*
 * Binds F7 and Esc to a statement screen's print and exit buttons, and gives the screen a
 * right-click menu whose single "YAZ" entry calls printClick. The menu is parented to the screen
 * and the lambda captures the screen by reference, so both live exactly as long as the screen.
 */
#include "reports/screens/statement_keys.h"

#include <QMenu>
#include <QPushButton>

#include "ui/modal_screen.h"

namespace mrx::reports {

void addStatementKeys(ui::ModalScreen& screen, QPushButton* print, QPushButton* leave,
                      const std::function<void()>& printClick) {
    screen.addFunctionKey(Qt::Key_F7, print);
    screen.addFunctionKey(Qt::Key_Escape, leave);
    auto* popup = new QMenu(&screen);
    popup->addAction(QStringLiteral("YAZ"), &screen, printClick);
    screen.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&screen, &QWidget::customContextMenuRequested, &screen,
                     [&screen, popup](const QPoint& at) { popup->popup(screen.mapToGlobal(at)); });
}

}  // namespace mrx::reports
