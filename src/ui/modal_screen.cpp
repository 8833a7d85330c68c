/*
 * Holds the behaviour all screens share and the colour scheme they paint with. Function keys are
 * window-wide QShortcuts. Before a key or a mouse press on a button acts, settleEditors tidies the
 * focused line edit and commits every grid's open cell editor, stopping at a refusal. The filter
 * installed on every child at show time routes button presses through that settling and lets the
 * screen's keys win over an edit's own shortcuts. Closing is refused unless closeWith has set the
 * tag and permitted it; showModalTag clears that permission around exec.
 */
#include "ui/modal_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScreen>
#include <QLineEdit>
#include <QShortcut>

#include <cmath>

#include "data/database.h"
#include "session/session.h"
#include "ui/grid.h"
#include "ui/guard.h"

namespace mrx::ui {

namespace {

// The relative luminance of a colour, 0 for black to 1 for white.
double luminance(const QColor& c) {
    // Linearises a channel; for example, 0.5 gives ((0.5+0.055)/1.055)^2.4 ≈ 0.214.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QColor inkOn(const QColor& ground) {
    // Black and white each stand out from a ground by (lighter + 0.05) /
    // (darker + 0.05); the one that stands out more is taken.
    const double l = luminance(ground);
    // Mid grey (l ≈ 0.214) gives black 0.264/0.05 = 5.28 against white 1.05/0.264 ≈ 3.98, so the
    // ink is black; a tie also goes to black.
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

void paintGround(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    // Only the Active and Inactive groups get the new text colour; the Disabled group keeps its
    // own greyed text.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, inkOn(colour));
    }
    w->setPalette(p);
    // Without auto-fill, a child widget does not paint its Window colour behind itself.
    w->setAutoFillBackground(true);
}

QColor schemeColour(const QString& text) {
    if (!text.startsWith('$')) return {};
    bool ok = false;
    // "$00FF8000" gives 0xFF8000: red 0x00, green 0x80, blue 0xFF; the top byte is ignored. "$"
    // alone or non-hex text fails here.
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok) return {};
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

ColourScheme& colourScheme() {
    static ColourScheme scheme;
    return scheme;
}

void followColourScheme(session::Session& session) {
    session.definitionsRead = [](const session::Definitions& d) {
        colourScheme() = ColourScheme{d.scheme.ANARENK, d.scheme.PANELRENK};
    };
}

ModalScreen::ModalScreen(QWidget* parent) : QDialog(parent) { setModal(true); }

void ModalScreen::addFunctionKey(const QKeySequence& key, QAbstractButton* button, OpenEditor editor) {
    keys_.append(key);
    // Dropped buttons are remembered so the mouse filter lets them act without settling.
    if (editor == OpenEditor::Dropped) dropping_.insert(button);
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    // click() does nothing on a disabled button, so the key follows it.
    connect(shortcut, &QShortcut::activated, button, [this, button, editor] {
        if (!button->isVisible()) return;
        // Settling is done only for an enabled button, so a key whose button cannot act reports no
        // refused cell.
        if (editor == OpenEditor::Settled && button->isEnabled() && !settleEditors()) return;
        button->click();
    });
}

void ModalScreen::addFunctionKey(const QKeySequence& key, std::function<void()> action) {
    keys_.append(key);
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
        if (settleEditors()) action();
    });
}

void ModalScreen::tidyOnLeaving(QLineEdit* field, std::function<void()> tidy) {
    connect(field, &QLineEdit::editingFinished, this, tidy);
    // The map lets settleEditors run the tidy-up while the cursor is still in the field, before
    // editingFinished has fired.
    tidyUps_.insert(field, std::move(tidy));
}

bool ModalScreen::settleEditors() {
    const auto* field = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    if (const auto tidy = tidyUps_.constFind(field); field != nullptr && tidy != tidyUps_.constEnd()) (*tidy)();
    // Nested grids are included; the first refusal stops the loop and leaves the editors of later
    // grids open.
    for (QAbstractItemView* grid : findChildren<QAbstractItemView*>()) {
        if (!settleCellEditor(grid)) return false;
    }
    return true;
}

void ModalScreen::showEvent(QShowEvent* event) {
    tabBetweenWidgets(this);
    // Children are collected at each show, so widgets added since an earlier show also get the
    // filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->removeEventFilter(this);
        child->installEventFilter(this);
    }
    QDialog::showEvent(event);
}

bool ModalScreen::eventFilter(QObject* watched, QEvent* event) {
    // A button pressed with the mouse settles the open cell editor as its
    // key does; a refusal keeps the button up.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* button = qobject_cast<QAbstractButton*>(watched);
        // Swallowing the press keeps the button from going down and clicking; disabled and Dropped
        // buttons get the press without settling.
        if (button != nullptr && button->isEnabled() && !dropping_.contains(button) && !settleEditors()) return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An edit claims a key through ShortcutOverride; leaving the event ignored but handled
        // lets the QShortcut fire instead.
        if (keys_.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();  // not the edit's: the screen's shortcut takes it
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ModalScreen::closeWith(int tag) {
    tag_ = tag;
    closeAllowed_ = true;
    // Tag 0 maps to Rejected and any other tag to Accepted; showModalTag returns the tag, not
    // exec's result.
    done(tag == 0 ? QDialog::Rejected : QDialog::Accepted);
}

QSize openingSize(QSize least, QSize room) {
    // A margin is left for the window's frame and the desktop's bars.
    return least.expandedTo(QSize(room.width() * 94 / 100, room.height() * 94 / 100));
}

void ModalScreen::setVisible(bool visible) {
    // This runs once: least_ is cleared even without a display, so later shows keep whatever size
    // the window has by then.
    if (visible && !isVisible() && least_.isValid()) {
        if (const QScreen* display = screen(); display != nullptr) {
            resize(openingSize(least_, display->availableGeometry().size()));
        }
        least_ = QSize();
    }
    QDialog::setVisible(visible);
}

int ModalScreen::showModalTag() {
    // Cleared before exec so a permission left from an earlier run cannot let Esc close this one,
    // and cleared after so the next show also starts closed.
    closeAllowed_ = false;
    exec();
    closeAllowed_ = false;
    return tag_;
}

// Only DbError is caught; any other exception reaches the caller.
bool ModalScreen::runDbStep(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const data::DbError& e) {
        showFailure(this, e);
        return false;
    }
}

void ModalScreen::reject() {
    if (closeAllowed_) QDialog::reject();
}

void ModalScreen::closeEvent(QCloseEvent* event) {
    if (closeAllowed_) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void ModalScreen::applyScheme() {
    const ColourScheme& scheme = colourScheme();
    // A main text of "0" turns off the whole scheme, panels included; an unreadable main colour
    // skips only the background.
    if (scheme.main == "0") return;  // keep the designed colours
    if (const QColor main = schemeColour(scheme.main); main.isValid()) paintGround(this, main);
    const QColor panel = schemeColour(scheme.panel);
    if (!panel.isValid()) return;
    for (QFrame* frame : findChildren<QFrame*>()) {
        // Frames are painted only when their "panel" property is true; every group box is painted.
        if (frame->property("panel").toBool()) paintGround(frame, panel);
    }
    for (QGroupBox* group : findChildren<QGroupBox*>()) paintGround(group, panel);
}

}  // namespace mrx::ui
