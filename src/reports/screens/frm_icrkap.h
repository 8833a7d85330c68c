#pragma once
// "İcra Dosya Kapatma", the accrual grid's pop-up "İcra Kapat" on the entry
// screen: the file's revenue type, the person's name, the closing date (the
// one recorded, else today) and description. "F5-Kayıt" (pop-up "KAYIT")
// closes the file after the question; "F6-Vazgeç" ("İPTAL") leaves without
// writing. Tag 1 after a closing.

#include <QString>

#include "reports/lists/enforcement.h"
#include "ui/modal_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMICRKAP : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMICRKAP(session::Session& session, QWidget* parent = nullptr);

    // FormActivate for file `icrano` of the person `adsoy`.
    void prepare(int icrano, const QString& adsoy);
    int run() { return showModalTag(); }

    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"

    [[nodiscard]] const lists::ClosingResult& lastClosing() const { return last_; }

private:
    session::Session& session_;
    int icrano_ = 0;
    lists::ClosingResult last_;
    QLabel* LADSOY = nullptr;
    QLabel* LTUR = nullptr;      // "Gelir Türü"
    QLabel* LICRANO = nullptr;   // "İcra No"
    ui::TurkishDateEdit* EKTARIH = nullptr;  // "Kapatma Tarihi"
    QLineEdit* EACIK = nullptr;  // "Açıklama"
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace mrx::reports
