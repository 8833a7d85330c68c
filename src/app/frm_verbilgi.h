#pragma once
// "VERSİYON BİLGİSİ": the program's version and the maker's notes on newer
// versions, with the way to update.

#include "ui/modal_screen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mrx::app {

class Session;

class TFRMVERBILGI : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMVERBILGI(Session& session, QWidget* parent = nullptr);

    // Fills the window from the version server, then shows it modally;
    // 1 when the updater was started (the program then ends).
    int open(const QString& version);
    // Reads the notes into Memo1; false (with the failure message) when the
    // server gave none.
    bool FormShow(const QString& version);

    void BitBtn1Click();  // "Güncelle"
    void BitBtn2Click();  // "ESC-Çıkış"

private:
    Session& session_;
    QLabel* LBLVER;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace mrx::app
