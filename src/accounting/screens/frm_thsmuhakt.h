#pragma once
// "TAHSİLAT AKTARMA İŞLEMLERİ": the batch the collection summary shows,
// turned into one accounting voucher (with the bank's delivery note) and a
// dispatch. Opening attaches the accounting database and writes the work
// lines; "F5-Aktar" transfers; "F6-Vazgeç" removes the lines and detaches.

#include <QString>

#include "accounting/screens/transfer_screen.h"
#include "accounting/transfer/collection_transfer.h"

class QCheckBox;

namespace mrx::accounting {

// What the summary hands over with "Muhasebeye Aktar".
struct TransferInput {
    reports::dispatch::Selection selection;
    reports::dispatch::CollectionSummary summary;
    QString user;  // the dispatch list's user text ("TÜMÜ" for every user)
};

class TFRMTHSMUHAKT : public TransferScreen {
    Q_OBJECT
public:
    explicit TFRMTHSMUHAKT(session::Session& session, QWidget* parent = nullptr);

    // FormActivate: attaches the accounting database, finishes a transfer
    // left half done, writes the work lines and fills the choices. False
    // when the screen cannot open (it said why and let everything go).
    [[nodiscard]] bool prepare(const TransferInput& input);
    int run() { return showModalTag(); }

    void SpeedButton1Click();  // "Bilgileri Kaydet"
    void BitBtn4Click();       // "F5-Aktar"
    void BitBtn3Click();       // "F7- Yazdır"
    void BitBtn5Click();       // "F6-Vazgeç"

private:
    void buildWidgets();
    void fillChoices();
    [[nodiscard]] TransferDefaults chosenDefaults() const;
    [[nodiscard]] TransferRequest request() const;
    void showNote(const TransferOutcome& done);
    // The tag of every way out: 1 once the summary's "Muhasebeye Aktar" is
    // spent, else 0.
    [[nodiscard]] int exitTag() const { return transferStarted_ ? 1 : 0; }

    TransferInput input_;
    AccountingChoices choices_;
    bool transferStarted_ = false;

    QComboBox* ComboBox2 = nullptr;  // bank accounts
    QLineEdit* EDKREDI = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Teslimat Yazdır /Aktar"
    QCheckBox* CheckBox2 = nullptr;  // "İki Sayfa Yazdır"
    QCheckBox* CBGrup = nullptr;
    QCheckBox* CBBirles = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // "Hazırlık Fişlerine Ekle", shown only
    QPushButton* BitBtn3 = nullptr;
};

}  // namespace mrx::accounting
