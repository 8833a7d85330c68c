#pragma once
// What the two collection entry screens share: the way into the collection
// screen, the change of a recorded collection, the screens their keys and
// pop-ups open by name, and the way back to the menu or to the other screen.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "common/money.h"
#include "desk/debts/hand_over.h"
#include "ui/modal_screen.h"

class QPushButton;

namespace mrx::session {
class Session;
}

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::desk {

// Screens an entry screen opens.
struct EntryLinks {
    // The collection screen: tag 0 a new collection, 1 the change of the
    // voucher handOver.THSFISNO. Without one the registry's TFRMTAHSIL opens.
    std::function<void(const HandOver& handOver, int tag)> collection;
    // Where the screens are asked for by name; the program's registry when none.
    ui::ScreenRegistry* screens = nullptr;
};

// The hand-over values of a collection under their program-wide names, and back.
[[nodiscard]] QVariantMap handOverValues(const HandOver& handOver);
[[nodiscard]] HandOver handOverFrom(const QVariantMap& values);

// A collection of a list as the keys act on it.
struct ListedCollection {
    int TEKSICNO = 0;
    int MUKNO = 0;
    int THSFISNO = 0;
    QString ODTUR;   // payment type
    QString THSTUR;  // "N" collection, "T" instalment, "İ" cancelled
    int MAKNO = 0;   // receipt number
    QDate TARIH;
    Money TUTAR;     // the amount the list shows
};

class EntryScreenBase : public ui::ModalScreen {
    Q_OBJECT
public:
    EntryScreenBase(session::Session& session, EntryLinks links, QWidget* parent);

    // Shows the screen; 0 back to the menu, 1 the menu opens the entry
    // screen THSFRM names next.
    int run() { return showModalTag(); }

    void SBCIKClick();  // "Çıkış(Esc)"
    // What a cancellation and a deletion that went through say.
    static constexpr const char* kCancelled = "Makbuz iptal edildi.";
    static constexpr const char* kDeleted = "Silme işlemi gerçekleşti.";
    // The switch button: the other screen next.
    void switchTo(const char* thsfrm);

protected:
    // F4 on a collection; `handOver` carries the values of a new collection
    // of its record. False when nothing was opened.
    bool changeCollection(const ListedCollection& c, HandOver handOver);
    // Double-click on a collection: its details or its instalment screen;
    // nothing on a cancelled voucher.
    void openCollectionDetails(const ListedCollection& c);
    // "Makbuz İptal": the collection becomes a void voucher.
    void cancelCollection(const ListedCollection& c);
    // "Sil (F10)" and "SIL": the collection is deleted.
    void deleteCollection(const ListedCollection& c);
    // The lists re-read after a cancellation, a deletion or a change made
    // on the instalment screen.
    virtual void reReadLists() {}
    // Opens the screen `name` with the Tag and hand-over values; a screen
    // not in the program says so. Nothing when nothing was opened.
    std::optional<int> openScreen(const char* name, const QVariantMap& values = {}, int tag = 0);
    // A search screen's choice: its Tag (1 chosen) and the record chosen.
    struct Chosen {
        int tag = 0;
        int TEKSICNO = 0;
        int MUKNO = 0;
    };
    // Opens the search `name` (TFRMSICARA, TFRMABONEARA, TFRMMUKSEC); a tag
    // of 0 when it was left, failed or is not in the program.
    Chosen chooseRecord(const char* name, const QVariantMap& values = {});
    // The collection screen for `handOver`; a database failure is shown.
    void openCollection(const HandOver& handOver, int tag);
    // Ends the main transaction's pending work and starts it again, so that
    // the screen reads what every desk has committed.
    void freshRead();

    session::Session& session_;
    EntryLinks links_;

private:
    void undoCollection(const ListedCollection& c, bool cancel);
    // The instalment screen on an instalment collection, the lists re-read after.
    void changeInstalmentCollection(const ListedCollection& c);
};

}  // namespace mrx::desk
