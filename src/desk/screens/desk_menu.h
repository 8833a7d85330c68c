#pragma once
// Puts the collection desk behind the main form's "Tahsilat Giriş": the
// entry screen THSFRM names, made once and shown again at every pass of the
// menu's loop.

#include <functional>
#include <memory>

#include "desk/screens/collection_recorder.h"
#include "desk/screens/entry_screen_base.h"

class QWidget;

namespace mrx::session {
class Session;
}
namespace mrx::app {
class TFRMMENU;
}

namespace mrx::desk {

// The collection screen behind an entry screen's keys, recording with F5
// and F7; the older entry screen of one installation has a collection
// screen of its own (`older`).
[[nodiscard]] EntryLinks collectionLinks(session::Session& session, QWidget* owner, bool older, ReceiptRoute route);

void wireCollectionDesk(app::TFRMMENU& menu, ReceiptRoute route = {});

// The registry-centred entry screen prepared and moved to record
// `teksicno`, not shown: for a picture of the screen taken offscreen.
[[nodiscard]] std::unique_ptr<QWidget> entryScreenPicture(session::Session& session, int teksicno);
// The collection screen opened on record `teksicno` with its overdue debts
// picked, not shown.
[[nodiscard]] std::unique_ptr<QWidget> collectionScreenPicture(session::Session& session, int teksicno);

}  // namespace mrx::desk
