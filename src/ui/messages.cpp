/*
 * Implements the message service twice. BoxMessages opens real Qt dialogs; RecordingMessages
 * stores texts and replays queued answers for tests. The program reaches either one through
 * messages(), which returns whatever setMessages last installed and falls back to this file's
 * BoxMessages. installQtTurkish loads Qt's own Turkish translation and keeps the translator alive
 * for the rest of the program.
 */
#include "ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace mrx::ui {

void BoxMessages::show(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

bool BoxMessages::ask(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton("Evet", QMessageBox::YesRole);
    QPushButton* no = box.addButton("Hayır", QMessageBox::NoRole);
    // With No as both the default and the escape button, Enter or Esc with no choice made answers
    // No.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Anything but a click on Evet gives false.
    return box.clickedButton() == yes;
}

std::optional<QString> BoxMessages::input(QWidget* parent, const QString& title, const QString& prompt,
                                          const QString& preset) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, preset, &ok);
    // A cancelled dialog gives nullopt; an accepted empty text gives an empty string.
    if (!ok) return std::nullopt;
    return text;
}

void RecordingMessages::show(QWidget*, const QString& text) { shown_.append(text); }

bool RecordingMessages::ask(QWidget*, const QString& text) {
    asked_.append(text);
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

std::optional<QString> RecordingMessages::input(QWidget*, const QString&, const QString& prompt, const QString&) {
    asked_.append(prompt);
    if (inputs_.empty()) return std::nullopt;
    // A queued cancel is used up like any other answer, so the inputs queued after it stay in
    // order.
    const auto [given, text] = inputs_.front();
    inputs_.pop_front();
    if (!given) return std::nullopt;
    return text;
}

bool installQtTurkish() {
    static QTranslator qtTurkish;  // lives as long as the program
    // A translator that already holds a translation means an earlier call succeeded, so nothing is
    // installed a second time.
    if (!qtTurkish.isEmpty()) return true;
    if (!qtTurkish.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QApplication::installTranslator(&qtTurkish);
}

namespace {
BoxMessages boxes;
Messages* current = &boxes;
}  // namespace

Messages& messages() { return *current; }

// The caller keeps ownership of m; it must outlive its use as the current service or be replaced
// first.
void setMessages(Messages* m) { current = m ? m : &boxes; }

}  // namespace mrx::ui
