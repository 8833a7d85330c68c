/*
 * Reads a password from standard input with the terminal's echo off, and stores a database
 * password in the keychain. HiddenInput saves the terminal's settings and switches echo off in its
 * constructor, but only when standard input is a terminal; its destructor puts the saved settings
 * back. readPassword holds one HiddenInput across the prompt and the read. setSecret reads the
 * password once, or twice at a terminal to confirm it, then writes it with session::writeKeychain.
 */
#include "tools/admin_secret.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "session/secrets.h"

namespace mrx::tools {

namespace {

// The terminal's echo off while it lives, as it was after.
class HiddenInput {
public:
    HiddenInput() : terminal_(isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!terminal_) return;
        termios hidden = saved_;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the typed line end, so output after the prompt starts on a new line.
        hidden.c_lflag |= static_cast<tcflag_t>(ECHONL);
        // TCSAFLUSH drops any input typed before echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    ~HiddenInput() {
        if (terminal_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    [[nodiscard]] bool terminal() const { return terminal_; }

private:
    // Declared before terminal_ so that this zero initialisation runs first; terminal_'s
    // initialiser then fills it through tcgetattr.
    termios saved_{};
    bool terminal_;
};

}  // namespace

QString readPassword(QTextStream& shown, const QString& prompt) {
    const HiddenInput hidden;
    shown << prompt << Qt::flush;
    std::string line;
    std::getline(std::cin, line);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // At a terminal the typed line end ended the prompt's line; a script's did not show.
    if (!hidden.terminal()) shown << '\n' << Qt::flush;
    return QString::fromStdString(line);
}

int setSecret(const QString& group, QTextStream& out, QTextStream& err) {
    const QString shownGroup = group.isEmpty() ? QStringLiteral("ana veritabanı") : group;
    const QString password = readPassword(err, QStringLiteral("Veritabanı parolasını giriniz (%1): ").arg(shownGroup));
    if (password.isEmpty()) {
        err << "DİKKAT! Parola boş olamaz..\n";
        return 1;
    }
    // Piped input is read only once, without asking for a second copy.
    if (isatty(STDIN_FILENO) == 1 && readPassword(err, QStringLiteral("Parolayı tekrar giriniz: ")) != password) {
        err << "DİKKAT! Parolalar birbirini tutmuyor..\n";
        return 1;
    }
    if (!session::writeKeychain(group, password)) {
        err << "DİKKAT! Parola saklama servisine ulaşılamadı; parola saklanmadı..\n";
        return 1;
    }
    out << "Veritabanı parolası parola saklama servisine kaydedildi (" << shownGroup << ").\n";
    return 0;
}

}  // namespace mrx::tools
