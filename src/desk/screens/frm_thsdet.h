#pragma once
// "TAHSİLAT FİŞ DETAYI": one collection voucher, read-only, with the lines
// it paid and their totals; "Yazdır" prints its receipt again. Opened from
// the entry screens by a double-click on a collection; left only by
// "ESC-Çıkış".

#include "desk/voucher_detail/voucher_detail.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::desk {

class TFRMTHSDET : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTHSDET(session::Session& session, QWidget* parent = nullptr);

    // The voucher to show: record and voucher number of the opener.
    void prepare(int teksicno, int thsfisno);
    int run() { return showModalTag(); }

    void FormActivate();  // reads and shows the voucher again
    void BitBtn2Click();  // "Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const VoucherDetail& detail() const { return detail_; }

private:
    void buildWidgets();
    void showDetail(const VoucherDetail& d);

    session::Session& session_;
    int teksicno_ = 0;
    int thsfisno_ = 0;
    VoucherDetail detail_;

    QLabel* STADSOY = nullptr;
    QLabel* STBABA = nullptr;
    QLabel* STTCK = nullptr;
    QLabel* STSICNO = nullptr;
    QLabel* STADR = nullptr;
    QLabel* STFISNO = nullptr;
    QLabel* STTARIH = nullptr;
    QLabel* STACIK = nullptr;
    QLabel* STDUZ = nullptr;
    QLabel* STMAKNO = nullptr;
    QLabel* STODTUR = nullptr;
    QLabel* STVEZNO = nullptr;
    QLabel* STBELGENO = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTUTAR = nullptr;
    QLabel* STKDV = nullptr;
    QLabel* STGEC = nullptr;
    QLabel* STTOPLAM = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::desk
