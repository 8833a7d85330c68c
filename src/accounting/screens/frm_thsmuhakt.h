#pragma once
// "TAHSİLAT AKTARMA İŞLEMLERİ": the batch the collection summary shows,
// turned into one accounting voucher (with the bank's delivery note) and a
// dispatch. Opening attaches the accounting database and writes the work
// lines; "F5-Aktar" transfers; "F6-Vazgeç" removes the lines and detaches.

#include <QString>

#include <optional>

#include "accounting/transfer/collection_transfer.h"
#include "ui/modal_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::accounting {

// What the summary hands over with "Muhasebeye Aktar".
struct TransferInput {
    reports::dispatch::Selection selection;
    reports::dispatch::CollectionSummary summary;
    QString user;  // the dispatch list's user text ("TÜMÜ" for every user)
};

class TFRMTHSMUHAKT : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTHSMUHAKT(session::Session& session, QWidget* parent = nullptr);
    ~TFRMTHSMUHAKT() override;

    // FormActivate: attaches the accounting database, finishes a transfer
    // left half done, writes the work lines and fills the choices. False
    // when the screen cannot open (it said why and let everything go).
    [[nodiscard]] bool prepare(const TransferInput& input);
    int run() { return showModalTag(); }

    void SpeedButton1Click();  // "Bilgileri Kaydet"
    void BitBtn4Click();       // "F5-Aktar"
    void BitBtn3Click();       // "F7- Yazdır"
    void BitBtn5Click();       // "F6-Vazgeç"

    // The work number of the lines on show; 0 when none are held.
    [[nodiscard]] int workNumber() const { return work_ ? work_->number() : 0; }

private:
    void buildWidgets();
    [[nodiscard]] bool attach();
    void showLines();
    void fillChoices();
    [[nodiscard]] TransferDefaults chosenDefaults() const;
    [[nodiscard]] bool preparatory() const;
    [[nodiscard]] TransferRequest request() const;
    void showNote(const TransferOutcome& done);
    // Every way out: the work lines removed, the accounting database let go.
    void release() noexcept;
    void leave();

    session::Session& session_;
    TransferInput input_;
    std::optional<data::Database> accounting_;
    std::optional<WorkLines> work_;
    AccountingChoices choices_;
    bool transferStarted_ = false;

    ui::TurkishDateEdit* ME1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // spending units
    QComboBox* ComboBox2 = nullptr;  // bank accounts
    QLineEdit* EDKREDI = nullptr;
    QComboBox* ComboBox3 = nullptr;  // current accounts
    QLineEdit* ED1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Teslimat Yazdır /Aktar"
    QCheckBox* CheckBox2 = nullptr;  // "İki Sayfa Yazdır"
    QCheckBox* CBGrup = nullptr;
    QCheckBox* CBBirles = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // "Hazırlık Fişlerine Ekle", shown only
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
};

}  // namespace mrx::accounting
