#pragma once
// "BİLET TAHSİLAT DETAYI": one ticket collection, read-only, with the ranges
// it paid; "Fiş Yazdır" prints its receipt again (grouped), "Çıkış" leaves.
// Opened over the ticket list, 150 pixels right of and 125 below its
// top-left corner.

#include "desk/screens/collection_recorder.h"
#include "tickets/tickets.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::tickets {

// Where the detail stands from the list's top-left corner.
inline constexpr int kDetailLeft = 150;
inline constexpr int kDetailTop = 125;

class TFRMBTHSDET : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMBTHSDET(session::Session& session, desk::ReceiptRoute route, QWidget* parent = nullptr);

    // The voucher to show; placed over the list that opens it.
    void prepare(int thsfisno);
    int run() { return showModalTag(); }

    void BitBtn1Click();  // "Fiş Yazdır"
    void BitBtn2Click();  // "Çıkış"

    [[nodiscard]] const VoucherDetail& detail() const { return detail_; }

private:
    void buildWidgets();
    void showDetail();

    session::Session& session_;
    desk::ReceiptRoute route_;
    VoucherDetail detail_;

    QLabel* STMAKNO = nullptr;   // "Makbuz No"
    QLabel* STTARIH = nullptr;   // "Tarih"
    QLabel* STADSOY = nullptr;   // "Bilet Mükellefi"
    QLabel* STTHSDAR = nullptr;  // "Tahsildar"
    QLabel* STTOPLAM = nullptr;  // "Toplam"
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace mrx::tickets
