#pragma once
// "İCRA LİSTESİ", a double-click on the entry screen's "İcra:" figure: the
// enforcement files of the registry record with today's surcharge of their
// open lines and the totals "Tutar", "Gecikme" and "Toplam".

#include "reports/lists/enforcement.h"
#include "ui/modal_screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class TFRMICRLST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMICRLST(session::Session& session, QWidget* parent = nullptr);

    // The files of record `teksicno` as they stand now.
    void prepare(int teksicno);
    int run() { return showModalTag(); }

    void BitBtn1Click();  // "ESC-Çıkış"

    [[nodiscard]] const lists::EnforcementList& list() const { return list_; }

private:
    void showTotals(const QString& tut, const QString& gec, const QString& top);

    session::Session& session_;
    lists::EnforcementList list_;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTUT = nullptr;
    QLabel* STGEC = nullptr;
    QLabel* STTOP = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::reports
