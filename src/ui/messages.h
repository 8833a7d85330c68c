#pragma once
// Every message box of the program goes through this interface, so that
// tests answer the questions and read the texts shown.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>

class QWidget;

namespace mrx::ui {

// What a number field says to text that is not a whole number.
inline constexpr const char* kInvalidNumber = "DİKKAT! Geçersiz Sayı..";

class Messages {
public:
    virtual ~Messages() = default;
    // A plain message box with an OK button ("DİKKAT!..." texts included).
    virtual void show(QWidget* parent, const QString& text) = 0;
    // A Yes/No question with No as the default button; true for Yes.
    [[nodiscard]] virtual bool ask(QWidget* parent, const QString& text) = 0;
    // An input box with `prompt` and the text `preset`; the text typed, or
    // nothing when the box was cancelled.
    [[nodiscard]] virtual std::optional<QString> input(QWidget* parent, const QString& title, const QString& prompt,
                                                       const QString& preset) = 0;
};

// Real message boxes.
class BoxMessages final : public Messages {
public:
    void show(QWidget* parent, const QString& text) override;
    [[nodiscard]] bool ask(QWidget* parent, const QString& text) override;
    [[nodiscard]] std::optional<QString> input(QWidget* parent, const QString& title, const QString& prompt,
                                               const QString& preset) override;
};

// For tests: records every text; answers questions from a queue (No when
// the queue is empty) and input boxes from another (cancelled when empty).
class RecordingMessages final : public Messages {
public:
    void show(QWidget* parent, const QString& text) override;
    [[nodiscard]] bool ask(QWidget* parent, const QString& text) override;
    [[nodiscard]] std::optional<QString> input(QWidget* parent, const QString& title, const QString& prompt,
                                               const QString& preset) override;

    void queueAnswer(bool yes) { answers_.push_back(yes); }
    // The text an input box answers; queueCancel() for a cancelled box.
    void queueInput(const QString& text) { inputs_.push_back({true, text}); }
    void queueCancel() { inputs_.push_back({false, {}}); }
    [[nodiscard]] const QStringList& shown() const { return shown_; }
    [[nodiscard]] const QStringList& asked() const { return asked_; }
    [[nodiscard]] QString last() const { return shown_.isEmpty() ? QString() : shown_.last(); }
    void clear() {
        shown_.clear();
        asked_.clear();
        answers_.clear();
        inputs_.clear();
    }

private:
    QStringList shown_;
    QStringList asked_;
    std::deque<bool> answers_;
    std::deque<std::pair<bool, QString>> inputs_;  // (given, text)
};

// Qt's own texts (the "Tamam", "Evet", "Hayır", "İptal" of dialog buttons)
// in Turkish, from Qt's translations; false when they are not installed.
// Called once, after the application object exists.
bool installQtTurkish();

// The program's message service; tests replace it.
Messages& messages();
void setMessages(Messages* m);  // nullptr restores the real boxes

}  // namespace mrx::ui
