#pragma once
// "BİLET TAHSİLAT İŞLEMLERİ": the ticket payers, the highlighted payer's
// open ranges ("TAHAKKUK LİSTESİ") and ticket collections ("TAHSİLAT
// LİSTESİ") with their totals. From here a ticket collection is started
// (F2), looked at and reprinted (F4, double-click), deleted (F10) or
// cancelled (popup "Tahsilat İptal"), and the payer's list printed (F7).
// Left only by "ESC-Çıkış", which commits what the screen did first.

#include <optional>
#include <vector>

#include "tickets/tickets.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::tickets {

class TFRMBTHSLST : public ui::ModalScreen {
    Q_OBJECT
public:
    // `screens` opens the collection and detail screens (the program's
    // registry when none is given).
    TFRMBTHSLST(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent = nullptr);

    // The payers read again; the first one highlighted.
    void prepare();
    int run() { return showModalTag(); }

    void payerChosen(int row);  // the payer's ranges and collections read again
    void SBEKLEClick();         // "F2-Yeni Tahsilat"
    void SBDEGClick();          // "Tahsilat Detayı"
    void SBSILClick();          // "Tahsilat Sil"
    void IPTALClick();          // popup "Tahsilat İptal"
    void SBYAZClick();          // "F7-Yazdır"
    void SBCIKClick();          // "ESC-Çıkış"

    [[nodiscard]] const std::vector<Payer>& payers() const { return payers_; }
    [[nodiscard]] const std::vector<OpenRange>& ranges() const { return ranges_; }
    [[nodiscard]] const std::vector<Collection>& collections() const { return collections_; }
    [[nodiscard]] const Payer* currentPayer() const;
    [[nodiscard]] const Collection* currentCollection() const;

private:
    void buildWidgets();
    void connectKeys();
    void refresh();
    [[nodiscard]] PayerTickets payerTickets(data::Transaction& tr, const Payer& p);
    // Cancels (or deletes) the highlighted collection after its checks and
    // the cashier's Yes.
    void undo(bool cancel);
    std::optional<int> openScreen(const char* name, const QVariantMap& values);

    session::Session& session_;
    ui::ScreenRegistry* screens_;
    std::optional<TicketListQueries> queries_;  // prepared on the first refresh
    const void* queriesOn_ = nullptr;           // the connection they were prepared on
    std::vector<Payer> payers_;
    std::vector<OpenRange> ranges_;
    std::vector<Collection> collections_;
    Money collected_;

    QTableWidget* DBGrid1 = nullptr;  // payers
    QTableWidget* DBGrid2 = nullptr;  // "TAHAKKUK LİSTESİ"
    QLabel* STTHK = nullptr;          // " Tahakkuk Toplamı"
    QTableWidget* DBGrid3 = nullptr;  // "TAHSİLAT LİSTESİ"
    QLabel* STTHS = nullptr;          // " Tahsilat Toplamı"
    QPushButton* SBEKLE = nullptr;
    QPushButton* SBDEG = nullptr;
    QPushButton* SBSIL = nullptr;
    QPushButton* SBYAZ = nullptr;
    QPushButton* SBCIK = nullptr;
};

}  // namespace mrx::tickets
