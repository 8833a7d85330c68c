#pragma once
// "SİCİL BİLGİLERİ": a registry record created (Tag 0) or changed (Tag 1)
// on two tabs, the person or body with its identity details and its home
// and work addresses. Every control is named after the column it edits;
// "F5-Kayıt" saves the three rows whole, "F6-Vazgeç" leaves them as they
// were, and "NVI" copies the population register's answer into the record.

#include <QHash>
#include <QString>
#include <QVariantMap>

#include "registry/record/sicil_lists.h"
#include "registry/record/sicil_record.h"
#include "ui/modal_screen.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mrx::session {
class Session;
}

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::registry {

class TFRMSICBIL : public ui::ModalScreen {
    Q_OBJECT
public:
    // `screens` opens TFRMMESEKLE and TFRMNONAY from this screen.
    TFRMSICBIL(session::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);

    // Reads the lists and the record: a new one for `tag` 0, record
    // `sicbilno` for 1. False when the record could not be read.
    bool prepare(int tag, int sicbilno);
    // The registry number of the saved record (0 before a save).
    [[nodiscard]] int SICBILNO() const { return sicbilno_; }

    void BitBtn1Click();  // "F5-Kayıt"
    void BitBtn2Click();  // "F6-Vazgeç"
    void NVIClick();      // the identity query next to the identity number
    void MeslekEkleClick();  // the occupation combo's pop-up "Meslek Ekle"

    // The record as the controls hold it now.
    [[nodiscard]] const SicilRecord& record();

private:
    void buildSicilTab(QWidget* page);
    void buildAddressTab(QWidget* page);
    void buildAddressBlock(QWidget* page, const QString& title, const QString& p);
    QLineEdit* textEdit(const char* column);
    QLineEdit* dateEdit(const char* column);
    QComboBox* codeCombo(const char* column);
    QComboBox* listCombo(const char* column);
    QLabel* label(const char* name, const QString& text);
    // A province combo and the district combo that follows it.
    void pairDistricts(const char* province, const char* district);
    void fillDistricts(const QString& province);
    void fillList(QComboBox* combo, const std::vector<CodeName>& items);
    void readLists();
    void showLabels();
    void fromRecord();
    // A list combo (occupation, province, district) at the record's code.
    void showListed(const QString& column);
    // A code combo's fixed items at the record's code.
    void showCode(QComboBox* combo, const QString& column);
    void toRecord();
    void focusColumn(const QString& column);
    [[nodiscard]] QString occupationName() const;

    session::Session& session_;
    ui::ScreenRegistry& screens_;
    SicilRecord record_;
    int sicbilno_ = 0;
    QTabWidget* PageControl1;
    QHash<QString, QLineEdit*> edits_;    // text, number and date columns
    QHash<QString, QComboBox*> combos_;   // code and lookup columns
    QHash<QString, QString> districtOf_;  // province column -> its district column
    std::vector<CodeName> provinces_;
    QLabel* LADI = nullptr;
    QLabel* LSOYADI = nullptr;
    QLabel* LKURUM = nullptr;
    QFormLayout* sicilBlock_ = nullptr;  // holds the body's name row
    QPushButton* NVI = nullptr;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace mrx::registry
