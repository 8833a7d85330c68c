#pragma once
// "TAHSİLAT İRSALİYE LİSTESİ" / "TAHAKKUK İRSALİYE LİSTESİ": the working
// year's dispatches to accounting of one kind, with their journal numbers
// when the accounting database opens; the pop-up "İrsaliye Sil" deletes a
// dispatch that accounting lets go. Leaves by "ESC-Çıkış" only.

#include <QString>

#include <vector>

#include "accounting/register/dispatch_register.h"
#include "ui/modal_screen.h"

class QAction;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::accounting {

class TFRMIRSLIST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMIRSLIST(session::Session& session, QWidget* parent = nullptr);

    // FormActivate for dispatches of kind `irtur` ("1" accruals, "2"
    // collections): the accounting database opened (said when it fails),
    // the list read.
    void activate(const QString& irtur);
    int run() { return showModalTag(); }

    void SORGULA();
    void IrsaliyeSilClick();  // pop-up "İrsaliye Sil" on the highlighted row
    void BitBtn1Click();      // "ESC-Çıkış"

    [[nodiscard]] const std::vector<RegisterRow>& listed() const { return rows_; }

private:
    void deleteRow(const RegisterRow& row);
    [[nodiscard]] bool mayDelete() const;

    session::Session& session_;
    QString irtur_;
    AccountingOpening accounting_;
    std::vector<RegisterRow> rows_;

    QTableWidget* DBGrid1 = nullptr;
    QAction* IrsaliyeSil1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace mrx::accounting
