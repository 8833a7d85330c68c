#pragma once
// "TAHAKKUK İŞLEMLERİ": one accrual voucher of a registry record opened from
// the entry screen for editing: its description and collection mode, lines
// typed, changed, deleted ("Kayıt Sil") and split ("Tahakkuk Böl"). The
// edit stays in memory; "F5-Kayıt" writes it, "F6-Vazgeç" drops it.

#include <QVariantMap>

#include <memory>

#include "desk/accrual_edit/accrual_edit.h"
#include "ui/modal_screen.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace mrx::session {
class Session;
}

namespace mrx::desk {

// The values the screen is opened with for voucher `key`.
[[nodiscard]] QVariantMap accrualValues(const AccrualKey& key);

class TFRMTAHAK : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMTAHAK(session::Session& session, QWidget* parent = nullptr);
    ~TFRMTAHAK() override;

    // Opens the voucher the values name (TUR, TEKSICNO, MUKNO, THKFISNO) and
    // shows the screen; returns the tag (1 saved, 0 cancelled).
    int showFor(const QVariantMap& values);
    // Fills the screen without showing it; false when the voucher could not be read.
    bool prepare(const QVariantMap& values);

    void KaytSil1Click();       // "Kayıt Sil"
    void ahakkukBl1Click();     // "Tahakkuk Böl"
    void BitBtn2Click();        // "F5-Kayıt"
    void BitBtn1Click();        // "F6-Vazgeç"

    [[nodiscard]] const AccrualEdit* edit() const { return edit_.get(); }

private:
    void SICOKUYAZ(int teksicno);
    void showHeader();
    void ALTTOPLAM();
    void fillGrid(int current);
    void cellTyped(QTableWidgetItem* item);
    void newLine();
    void descriptionTyped(const QString& text);
    void ComboBox1Change(int index);
    void HAKVER();
    // Shows a refusal; true when there was none.
    bool accepted(const QString& refusal);

    session::Session& session_;
    std::unique_ptr<AccrualEdit> edit_;
    bool filling_ = false;
    QLabel *STSICNO, *STTCK, *STBILGI, *STADR, *STBABA, *STMES, *STCINS;
    QLineEdit* DBEdit1;  // "Fiş Numarası"
    QLineEdit* DBEdit2;  // "Fiş Tarihi"
    QLineEdit* DBEdit3;  // "Açıklama"
    QLineEdit* DBEdit4;  // "Düzenleyen"
    QComboBox* ComboBox1;  // "Tahsilat Türü"
    QLabel* STTHK;         // "Fiş Toplamı"
    QTableWidget* DBGrid1;
    QAction* KaytSil1;
    QAction* ahakkukBl1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;
};

}  // namespace mrx::desk
