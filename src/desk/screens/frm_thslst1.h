#pragma once
// "TAHSİLAT İŞLEMLERİ", the registry-centred collection entry screen: the
// registry list with its quick search and filters, the highlighted record's
// details, subscribers, open accrual vouchers with debt totals and its
// collections; from here a collection is started or changed. The older
// screen of one installation is the same screen with `older` set.

#include <vector>

#include "session/installation.h"
#include "common/surcharge.h"
#include "desk/entry/entry_actions.h"
#include "desk/entry/entry_list.h"
#include "desk/entry/entry_queries.h"
#include "desk/screens/entry_screen_base.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableWidget;

namespace mrx::desk {

struct EntryScreenConfig {
    bool older = false;  // the older screen of one installation
    session::Installation installation{};
};

class TFRMTHSLST1 : public EntryScreenBase {
    Q_OBJECT
public:
    TFRMTHSLST1(session::Session& session, EntryLinks links, EntryScreenConfig config, QWidget* parent = nullptr);

    // What showing does: index names, the mode's queries, the list, the
    // first record's details, rights and focus.
    void prepare();

    // The registry list; the highlighted record (and subscriber) stays
    // when it is still in the list, else the first record is taken.
    void SORGULA(int teksicno = 0, int mukno = 0);
    void SORGUDET();              // details of the highlighted record
    void quickSearch(QLineEdit* field);  // Enter in Edit1, Edit2 or Edit3
    void SBEKLEClick();           // "Tahsilat Ekle (F2)"
    void SBDEGClick();            // "Değiştir (F4)"
    void SBSILClick();            // "Sil (F10)" and pop-up "SIL"
    void MakbuzIptalClick();      // pop-up "Makbuz İptal"
    void SBARAClick();            // "Ara (F3)"
    void SBYENILEClick();         // "Yenile": what other desks did since
    void SpeedButton3Click();     // "İade"
    void SBTAKTHSClick();         // "Taksit Tahsilatı" of the older screen
    void Button1Click();          // "X", the voucher check
    void STGECDblClick();         // the surcharge-inclusive total on demand
    void DBGrid2DblClick();       // an accrual voucher
    // Pop-up "İcra Kapat": the enforcement file of the highlighted voucher
    // (THKFISNO) is closed with the record's name (ADSOY); the details are
    // read again afterwards.
    void IcraKapatClick();
    // Pop-up "Sicil Ekle" (Tag 0) and "Sicil Düzelt" (Tag 1): the registry
    // record's screen; after a save the list is read again and moves to it.
    void SicilClick(int tag);
    void subscriberChosen(int row);

    [[nodiscard]] int currentRecord() const;
    [[nodiscard]] int chosenSubscriber() const { return mukno_; }
    [[nodiscard]] const std::vector<RegistryRow>& records() const { return records_; }
    [[nodiscard]] const std::vector<OpenVoucher>& vouchers() const { return vouchers_; }
    [[nodiscard]] const Collections& collections() const { return collections_; }

protected:
    // Double-clicks on the surcharge total and on the enforcement figure.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reReadLists() override;

private:
    void buildWidgets();
    QWidget* buildListSide();
    QWidget* buildRecordSide();
    QWidget* buildDetailsPanel();
    QWidget* buildVoucherBox();
    QWidget* buildCollectionBox();
    QLayout* buildBottomBar();
    void buildPopups();
    void connectWidgets();
    void applyMode();
    void HAKVER();
    [[nodiscard]] EntryQueries queries();
    // Water subscribers (APTUR "1"), known without the database.
    [[nodiscard]] bool waterMode() const;
    // The highlighted record and its chosen subscriber, as the screens
    // opened from here take them.
    [[nodiscard]] QVariantMap recordValues() const;
    // The credit loading and the card-meter allocation screens of the
    // meter make SAYTIP names.
    [[nodiscard]] const char* creditScreen() const;
    // "Kredi Yükle": the credit screen of the make; after a sale the list
    // moves to the sale's record.
    void SBKREDIClick();
    [[nodiscard]] const char* allocationScreen() const;
    [[nodiscard]] RegistryFilter filter() const;
    void showDetails(const RecordDetails& d);
    void SORGUTHK();
    void SORGUTHS();
    void showSubscriberTotals();
    // Moves the list to a record (and subscriber); false when the record is
    // not in the list.
    bool moveTo(int teksicno, int mukno);
    void outsideList(int teksicno, int mukno);
    // Commits the list transaction, so that the list reads what every desk
    // has committed.
    void commitListReads();
    void afterCollection();
    [[nodiscard]] bool haveCollection(ListedCollection& c) const;
    void popupOnSubscriber(bool waterOnly, bool cardMeter, bool propertyOnly, const char* screen, int tag = 0);

    EntryScreenConfig config_;
    SurchargeRules rules_{};
    EntryButtons buttons_{};
    std::vector<RegistryRow> records_;
    std::vector<Subscriber> subscribers_;
    std::vector<OpenVoucher> vouchers_;
    Collections collections_{};
    int mukno_ = 0;

    QTableWidget* DBGrid1 = nullptr;  // "SİCİL  LİSTESİ"
    QLineEdit* Edit1 = nullptr;       // "Mükellef No"
    QLineEdit* Edit2 = nullptr;       // "Ortak Sicil"
    QLineEdit* Edit3 = nullptr;       // "T.C.K. No"
    QTableWidget* DBGrid4 = nullptr;  // "MÜKELLEF  LİSTESİ"
    QTableWidget* DBGrid2 = nullptr;  // "ÖDENMEMİŞ TAHAKKUK LİSTESİ"
    QLabel* STTHK = nullptr;
    QLabel* STGEC = nullptr;
    QTableWidget* DBGrid3 = nullptr;  // "TAHSİLAT LİSTESİ"
    QLabel* STTHS = nullptr;
    QComboBox* ComboBox3 = nullptr;  // year
    QComboBox* ComboBox4 = nullptr;  // order
    QLabel* Panel1 = nullptr;        // "MÜKELLEF  BİLGİLERİ"
    QLabel* LTAK = nullptr;
    QLabel* LTAKTUT = nullptr;
    QLabel* LICR = nullptr;
    QLabel* LICRTUT = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* RBSICIL = nullptr;  // "Sıralama": "Sicil No"
    QRadioButton* RBAD = nullptr;     // "Adı,Soyadı"
    QComboBox* ComboBox1 = nullptr;   // " Meslek"
    QCheckBox* CheckBox1 = nullptr;   // "Tüm Siciller"
    QCheckBox* CheckBox2 = nullptr;   // "Tüm Mükellefler"
    QPushButton* SBEKLE = nullptr;
    QPushButton* SBDEG = nullptr;
    QPushButton* SBSIL = nullptr;
    QPushButton* SBARA = nullptr;
    QPushButton* SB8 = nullptr;
    QPushButton* SBCIK = nullptr;
    QPushButton* SBYENILE = nullptr;
    QPushButton* SBTAKSIT = nullptr;
    QPushButton* SBTAKTHS = nullptr;  // "Taksit Tahsilatı", the older screen only
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SBKREDI = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QMenu* registryPopup_ = nullptr;
    QAction* sicilEkle_ = nullptr;
    QAction* sicilDuzelt_ = nullptr;
};

}  // namespace mrx::desk
