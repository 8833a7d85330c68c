#pragma once
// What the two collection entry screens share: the way into the collection
// screen, the change of a recorded collection, the keys of screens not in
// the program yet, and the way back to the menu or to the other screen.

#include <QString>

#include <functional>

#include "desk/debts/hand_over.h"
#include "ui/modal_screen.h"

class QPushButton;

namespace mrx::session {
class Session;
}

namespace mrx::desk {

// Screens an entry screen opens; the program wires them.
struct EntryLinks {
    // The collection screen: tag 0 a new collection, 1 the change of the
    // voucher handOver.THSFISNO.
    std::function<void(const HandOver& handOver, int tag)> collection;
};

// A collection of a list as the keys act on it.
struct ListedCollection {
    int TEKSICNO = 0;
    int MUKNO = 0;
    int THSFISNO = 0;
    QString ODTUR;   // payment type
    QString THSTUR;  // "N" collection, "T" instalment, "İ" cancelled
};

class EntryScreenBase : public ui::ModalScreen {
    Q_OBJECT
public:
    EntryScreenBase(session::Session& session, EntryLinks links, QWidget* parent);

    // Shows the screen; 0 back to the menu, 1 the menu opens the entry
    // screen THSFRM names next.
    int run() { return showModalTag(); }

    void SBCIKClick();  // "Çıkış(Esc)"
    // The switch button: the other screen next.
    void switchTo(const char* thsfrm);

protected:
    // F4 on a collection; `handOver` carries the values of a new collection
    // of its record. False when nothing was opened.
    bool changeCollection(const ListedCollection& c, HandOver handOver);
    // Double-click on a collection: its details or its instalment screen.
    void openCollectionDetails(const ListedCollection& c);
    // F10 and "Makbuz İptal".
    void deleteCollection(const ListedCollection& c);
    void notAvailable();
    // Ends the main transaction's pending work and starts it again, so that
    // the screen reads what every desk has committed.
    void freshRead();

    session::Session& session_;
    EntryLinks links_;
};

}  // namespace mrx::desk
