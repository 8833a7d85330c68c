#pragma once
// "VERSİYON BİLGİSİ": the program's version and the maker's notes on newer
// versions, with the way to update. The notes are read while the window is
// open; it stays responsive and closes at once, also while it waits.

#include "app/version_info.h"
#include "ui/modal_screen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mrx::app {

class Session;

class TFRMVERBILGI : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMVERBILGI(session::Session& session, QWidget* parent = nullptr);

    // Starts reading the notes, then shows the window modally; 1 when the
    // updater was started (the program then ends).
    int open(const QString& version);
    // Shows the version and starts reading the notes into Memo1; a failure
    // shows "Versiyon Bilgisi Alınamadı" when it comes.
    void FormShow(const QString& version);
    // The read time-out of the settings' server (tests shorten it).
    void setReadTimeoutMs(int ms) { readTimeoutMs_ = ms; }
    [[nodiscard]] bool waiting() const { return request_ && request_->running(); }

    void BitBtn1Click();  // "Güncelle"
    void BitBtn2Click();  // "ESC-Çıkış"

signals:
    // The notes came (true) or the failure was shown (false).
    void notesRead(bool ok);

private:
    void notesAnswered(const QStringList& notes);
    void notesFailed();
    void leave(int tag);

    session::Session& session_;
    QLabel* LBLVER;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    VersionNotesRequest* request_ = nullptr;
    int readTimeoutMs_ = VersionServer{}.readTimeoutMs;
};

}  // namespace mrx::app
