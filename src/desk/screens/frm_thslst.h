#pragma once
// "TOPLU TAHSİLAT LİSTESİ": the collections of one day (or from a day on),
// narrowed by revenue and payment type; a collection is started for a
// registry record found by the search screen and dated the list's day.

#include "desk/entry/entry_actions.h"
#include "desk/entry/entry_day_list.h"
#include "desk/screens/entry_screen_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::desk {

class TFRMTHSLST : public EntryScreenBase {
    Q_OBJECT
public:
    TFRMTHSLST(session::Session& session, EntryLinks links, QWidget* parent = nullptr);

    // What showing does: today's list.
    void prepare();
    void SORGULA();          // the list and its total
    void SBEKLEClick();      // "Tahsilat Ekle (F2)"
    void SBDEGClick();       // "Değiştir (F4)"
    void SBSILClick();       // "Sil (F10)" and pop-up "SIL"
    void SBKONTClick();      // "Tahsilat Kontrol": the control over the list
    void MakbuzIptalClick(); // pop-up "Makbuz İptal"

    [[nodiscard]] const DayList& list() const { return list_; }
    void setDay(const QDate& day, bool fromDay);

protected:
    void reReadLists() override;

private:
    void buildWidgets();
    [[nodiscard]] DayFilter filter() const;
    [[nodiscard]] bool haveCollection(ListedCollection& c) const;
    void goTo(int thsfisno);

    DayList list_{};
    EntryButtons buttons_{};
    QComboBox* ComboBox1 = nullptr;  // program (revenue) type
    QComboBox* ComboBox2 = nullptr;  // payment type
    ui::TurkishDateEdit* MaskEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // the day and later
    QComboBox* RadioGroup1 = nullptr;  // "Sıralama"
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STTOPTHS = nullptr;
    QPushButton* SBEKLE = nullptr;
    QPushButton* SBDEG = nullptr;
    QPushButton* SBSIL = nullptr;
    QPushButton* SBBORC = nullptr;   // "Borç Listesi"
    QPushButton* SBKONT = nullptr;   // the collection control screen
    QPushButton* SpeedButton1 = nullptr;  // to the registry-centred screen
    QPushButton* SBCIK = nullptr;
};

}  // namespace mrx::desk
