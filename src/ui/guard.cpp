/*
 * Turns failures into messages on a screen and keeps the reconnection hook. Database errors go
 * through showFailure, and a lost connection calls the hook set by setReconnection. Each
 * successful reconnection raises a counter that screens can compare before and after their work.
 * waitForConnection runs its own modal retry loop on a timer until the connect call succeeds or
 * the dialog is rejected.
 */
#include "ui/guard.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/database.h"
#include "data/db_trouble.h"
#include "ui/messages.h"

namespace mrx::ui {

namespace {

// A function-local static exists before its first use, so setReconnection works whatever the order
// of static initialisation.
Reconnection& reconnection() {
    static Reconnection hook;
    return hook;
}

// Counts only the reconnections the hook reported as successful; nothing in this file lowers it.
int reconnectionCount = 0;

}  // namespace

QString unknownErrorText(const data::DbError& e) { return data::troubleText(e); }

QString failureText(const std::exception& e) {
    // A DbError caught as a plain std::exception still gets the database wording.
    if (const auto* db = dynamic_cast<const data::DbError*>(&e)) return unknownErrorText(*db);
    return data::troubleWords(data::Trouble::Other) + QLatin1Char('\n') + QString::fromUtf8(e.what());
}

void setReconnection(Reconnection reconnect) { reconnection() = std::move(reconnect); }

bool reconnect(QWidget* screen) {
    // An unset hook is an empty std::function and gives false without being called.
    const bool connected = reconnection() && reconnection()(screen);
    if (connected) ++reconnectionCount;
    return connected;
}

int reconnections() { return reconnectionCount; }

bool waitForConnection(QWidget* screen, const std::function<bool()>& connect, int intervalMs) {
    // The first attempt comes before any window, so a connection that works at once shows nothing.
    if (connect()) return true;
    QDialog wait(screen);
    wait.setObjectName(QStringLiteral("FRMBAGLAN"));
    wait.setWindowTitle(QStringLiteral("Bağlantı"));
    auto* layout = new QVBoxLayout(&wait);
    auto* state = new QLabel(QString::fromUtf8(data::kConnectionLostMessage), &wait);
    state->setObjectName(QStringLiteral("LBLDURUM"));
    layout->addWidget(state);
    auto* giveUp = new QPushButton(QStringLiteral("Vazgeç"), &wait);
    giveUp->setObjectName(QStringLiteral("BTNVAZGEC"));
    layout->addWidget(giveUp);
    QObject::connect(giveUp, &QPushButton::clicked, &wait, &QDialog::reject);
    // The first attempt already happened above, so the first failed timer attempt shows "Deneme:
    // 2".
    int attempts = 1;
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, &wait, [&] {
        if (connect()) {
            wait.accept();
            return;
        }
        state->setText(QString::fromUtf8(data::kConnectionLostMessage) +
                       QStringLiteral("\nDeneme: %1").arg(++attempts));
    });
    retry.start(intervalMs);
    // Any rejection, whether from Vazgeç, Esc or the title-bar box, gives false; only the timer's
    // accept gives true.
    return wait.exec() == QDialog::Accepted;
}

void showFailure(QWidget* screen, const data::DbError& e) {
    messages().show(screen, unknownErrorText(e));
    if (data::connectionGone(e)) (void)reconnect(screen);
}

bool guarded(QWidget* screen, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const data::DbError& e) {
        // Database failures go through showFailure so that a lost connection also asks for a
        // reconnection. Exceptions not derived from std::exception are not caught here.
        showFailure(screen, e);
    } catch (const std::exception& e) {
        messages().show(screen, failureText(e));
    }
    return false;
}

}  // namespace mrx::ui
