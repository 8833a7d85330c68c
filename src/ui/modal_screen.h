#pragma once
// Base of every screen: a modal dialog that closes only through its own exit
// paths, with function keys that work anywhere on the screen.

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QSet>
#include <QSize>

#include <functional>
#include <type_traits>

class QAbstractButton;
class QLineEdit;

namespace mrx::session {
class Session;
}

namespace mrx::ui {

// What a function key's button does with a value still open in a grid's
// cell editor: settles it first (commits it, or stops at its refusal), or
// drops it with the rest of the screen's work (the "Vazgeç" buttons).
enum class OpenEditor { Settled, Dropped };

class ModalScreen : public QDialog {
    Q_OBJECT
public:
    explicit ModalScreen(QWidget* parent = nullptr);

    // Outcome handed to the caller: 1 done or chosen, 0 cancelled.
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Binds a key to a button: the key works anywhere on the screen and
    // follows the button's enabled and visible state; the key clicks the button.
    // The key, and a click of the button, settle the open cell editor first
    // unless the button drops the work.
    void addFunctionKey(const QKeySequence& key, QAbstractButton* button,
                        OpenEditor editor = OpenEditor::Settled);
    // A key bound to an action without a button (hidden menu items); the
    // open cell editor is settled first.
    void addFunctionKey(const QKeySequence& key, std::function<void()> action);

    // Runs `tidy` when the cursor leaves `field`, and before a function key
    // or button that settles the editors acts while the cursor is still in
    // it (a key does not move the cursor).
    void tidyOnLeaving(QLineEdit* field, std::function<void()> tidy);

    // Tidies the field the cursor is in and commits the value still open in
    // a cell editor of the screen's grids, before the screen saves, prints
    // or closes; false when a grid refused it (said, and the editor stays
    // open).
    [[nodiscard]] bool settleEditors();

    // Exit paths: set the tag, permit closing and close.
    void closeWith(int tag);

    // Shows the screen modally and returns its tag.
    int showModalTag();

    // The screen opens, the first time, at a size that uses the display
    // (openingSize), never smaller than `least`; its layout grows with it.
    void openUsingDisplay(QSize least) { least_ = least; }
    void setVisible(bool visible) override;

    // Runs a database step of the screen: a database failure stops it, is
    // shown on this screen (a lost connection then asks for a new one) and
    // gives false. A step may answer whether it went through (false after it
    // refused, say); a plain step that ran gives true. Anything but a database
    // failure is no business of the screen and goes on to the caller.
    template <typename Step>
    bool guardedDb(Step&& step) {
        if constexpr (std::is_void_v<std::invoke_result_t<Step&>>) {
            return runDbStep(step);
        } else {
            bool went = false;
            return runDbStep([&] { went = step(); }) && went;
        }
    }

protected:
    // Esc, the title-bar box and Alt+F4 end up here; they are refused unless
    // an exit path permitted closing. A screen whose Esc is an exit button
    // binds Qt::Key_Escape to that button with addFunctionKey.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Function keys win over the keys an edit would take for itself (Ctrl+V
    // and the like), as the screens' hidden menu items always did.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Applies the colour scheme (background, panels) when one is chosen.
    void applyScheme();

private:
    bool runDbStep(const std::function<void()>& step);

    QList<QKeySequence> keys_;
    QSet<const QAbstractButton*> dropping_;
    QHash<const QLineEdit*, std::function<void()>> tidyUps_;
    int tag_ = 0;
    bool closeAllowed_ = false;
    QSize least_;
};

// The size a screen opens at on a display with `room` free: most of the
// room, never less than `least`.
[[nodiscard]] QSize openingSize(QSize least, QSize room);

// Colours of the chosen scheme as "$00BBGGRR" texts ("0" keeps the designed
// colours); set once by the start-up and read by every screen.
struct ColourScheme {
    QString main = "0";
    QString panel = "0";
};
ColourScheme& colourScheme();
// "$00BBGGRR" (blue, green, red) as a colour; invalid for "0" or anything
// unreadable.
[[nodiscard]] QColor schemeColour(const QString& text);
// Black or white, whichever reads better on `ground`.
[[nodiscard]] QColor inkOn(const QColor& ground);
// Gives `w` the ground colour and the text colour that reads on it; the
// widgets inside follow unless they have colours of their own.
void paintGround(QWidget* w, const QColor& colour);
// The screens take the scheme of every definitions row the session reads.
void followColourScheme(session::Session& session);

}  // namespace mrx::ui
