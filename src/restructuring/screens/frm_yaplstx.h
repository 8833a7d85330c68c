#pragma once
// "BORÇ  YAPILANDIRMA LİSTESİ": the older restructurings marked "Tk", one
// row per registry record and accrual date with its debt, paid and
// remaining sums and their totals. "Detay" opens a record's lines,
// "Yapılandırma İptali" takes the marker off its unpaid lines, "F7-Liste
// Yazdır" prints the list. Left only by "ESC-Çıkış".

#include "restructuring/lists/marked_restructurings.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::restructuring {

class TFRMYAPLSTX : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMYAPLSTX(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);

    // The rights applied at every activation; the list read unless back
    // from its own printout.
    void activate();
    int run() { return showModalTag(); }

    void SORGULA();
    void BitBtn1Click();  // "Detay"
    void BitBtn3Click();  // "Yapılandırma İptali"
    void BitBtn5Click();  // "F3-Ara"
    void BitBtn7Click();  // "F7-Liste Yazdır"
    void BitBtn6Click();  // "ESC-Çıkış"

    [[nodiscard]] const MarkedList& list() const { return list_; }
    [[nodiscard]] const MarkedRow* currentRow() const;

private:
    void HAKVER();

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    MarkedList list_;
    bool detail_ = true, cancel_ = true;

    QTableWidget* DBGrid1 = nullptr;
    QLabel* LSAY = nullptr;
    QLabel* STBORC = nullptr;
    QLabel* STODENEN = nullptr;
    QLabel* STKALAN = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn6 = nullptr;
};

// "YAPILANDIRMA DETAYI": the registry panel, a record's marked lines with
// their state and their total; "Yazdır" prints them.
class TFRMYAPDETX : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMYAPDETX(session::Session& session, QWidget* parent = nullptr);

    // SICOKUYAZ and SORGULA for record `TEKSICNO`.
    void prepare(int TEKSICNO);
    int run() { return showModalTag(); }

    void BitBtn1Click();  // "Yazdır"
    void BitBtn2Click();  // "ESC-Çıkış"

    [[nodiscard]] const MarkedDetail& detail() const { return detail_; }

private:
    session::Session& session_;
    MarkedDetail detail_;
    QLabel* STSICNO = nullptr;
    QLabel* STBILGI = nullptr;
    QLabel* STBABA = nullptr;
    QLabel* STTCK = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPLAM = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace mrx::restructuring
