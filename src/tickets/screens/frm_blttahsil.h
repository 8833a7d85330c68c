#pragma once
// "BİLET TAHSİLAT İŞLEMLERİ", the collection of a ticket payer: the payer's
// open ranges offered in work rows, chosen by double-click or "Tümünü Seç";
// "F5-Kayıt" records, "F7-Fiş Yazdır" records and prints the two-copy
// ticket receipt, "F6-Vazgeç" leaves without a collection. Every way out
// deletes the work rows.

#include <memory>
#include <vector>

#include "desk/screens/collection_recorder.h"
#include "tickets/tickets.h"
#include "ui/modal_screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::tickets {

class TFRMBLTTAHSIL : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMBLTTAHSIL(session::Session& session, desk::ReceiptRoute route, QWidget* parent = nullptr);
    ~TFRMBLTTAHSIL() override;

    // A new opening for the payer: its open ranges copied into work rows.
    void prepare(int teksicno, int mukno);
    int run() { return showModalTag(); }

    void DBGrid1DblClick();   // the highlighted row chosen or let go
    void TumunuSecClick();    // popup "Tümünü Seç"
    void BitBtn5Click();      // "F5-Kayıt"
    void BitBtn7Click();      // "F7-Fiş Yazdır"
    void BitBtn6Click();      // "F6-Vazgeç"

    [[nodiscard]] const std::vector<WorkRow>& rows() const { return rows_; }
    [[nodiscard]] int KAYNO() const { return work_ ? work_->KAYNO() : 0; }

private:
    void buildWidgets();
    void connectKeys();
    void showRows();
    [[nodiscard]] CollectionEntry entry() const;
    // Shows a recording that did not go through; true when it did.
    bool recorded(const RecordResult& r);
    // Deletes the work rows (after rolling back with `discard`) and closes.
    void leave(bool discard, int tag);

    session::Session& session_;
    desk::ReceiptRoute route_;
    std::unique_ptr<CollectionWork> work_;
    std::vector<WorkRow> rows_;

    QLabel* STADSOY = nullptr;       // "Bilet Mükellefi"
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPLAM = nullptr;      // "Toplam"
    QCheckBox* CBGRP = nullptr;      // "Grup Yazdır."
    QLineEdit* EDTARIH = nullptr;    // "Tarih"
    QLineEdit* EDMAKNO = nullptr;    // "Makbuz No"
    QLineEdit* EDUSR = nullptr;      // the user's description
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn6 = nullptr;
};

}  // namespace mrx::tickets
