#pragma once
// Small pieces every screen builds itself from: named edits, buttons and
// labels (the control names tests and the keys find them by), totals, and a
// body above a row of buttons.

#include <QLineEdit>
#include <QString>

#include <initializer_list>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace mrx::ui {

// An edit with its control name.
[[nodiscard]] QLineEdit* namedEdit(const char* name, QLineEdit::EchoMode echo = QLineEdit::Normal);
// A button with its control name; Enter in an edit never clicks it.
[[nodiscard]] QPushButton* namedButton(const char* name, const QString& caption);
// A label with its control name.
[[nodiscard]] QLabel* namedLabel(const char* name, const QString& text = {});
// A check box with its control name.
[[nodiscard]] QCheckBox* namedCheck(const char* name, const QString& caption, bool checked = false);
// A total: "0,00" right-aligned in a sunken frame at least `minimumWidth` wide.
[[nodiscard]] QLabel* totalLabel(const char* name, int minimumWidth);
// "TOPLAM" and the figures of a list, right-aligned under it.
[[nodiscard]] QHBoxLayout* totalRow(std::initializer_list<QLabel*> figures);
// Lays `body` out above a right-aligned row of `buttons`.
void layOut(QWidget* screen, QLayout* body, std::initializer_list<QPushButton*> buttons);

}  // namespace mrx::ui
