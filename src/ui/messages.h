#pragma once
// Every message box of the program goes through this interface, so that
// tests answer the questions and read the texts shown.

#include <QString>
#include <QStringList>

#include <deque>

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
};

// Real message boxes.
class BoxMessages final : public Messages {
public:
    void show(QWidget* parent, const QString& text) override;
    [[nodiscard]] bool ask(QWidget* parent, const QString& text) override;
};

// For tests: records every text; answers questions from a queue (No when
// the queue is empty).
class RecordingMessages final : public Messages {
public:
    void show(QWidget* parent, const QString& text) override;
    [[nodiscard]] bool ask(QWidget* parent, const QString& text) override;

    void queueAnswer(bool yes) { answers_.push_back(yes); }
    [[nodiscard]] const QStringList& shown() const { return shown_; }
    [[nodiscard]] const QStringList& asked() const { return asked_; }
    [[nodiscard]] QString last() const { return shown_.isEmpty() ? QString() : shown_.last(); }
    void clear() { shown_.clear(); asked_.clear(); answers_.clear(); }

private:
    QStringList shown_;
    QStringList asked_;
    std::deque<bool> answers_;
};

// Qt's own texts (the "Tamam", "Evet", "Hayır", "İptal" of dialog buttons)
// in Turkish, from Qt's translations; false when they are not installed.
// Called once, after the application object exists.
bool installQtTurkish();

// The program's message service; tests replace it.
Messages& messages();
void setMessages(Messages* m);  // nullptr restores the real boxes

}  // namespace mrx::ui
