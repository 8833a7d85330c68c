#pragma once
// Puts the collection desk behind the main form's "Tahsilat Giriş": the
// entry screen THSFRM names, made once and shown again at every pass of the
// menu's loop.

#include <functional>
#include <memory>

#include "desk/entry_screen_base.h"

class QWidget;

namespace mrx::app {
class Session;
class TFRMMENU;
}

namespace mrx::desk {

// `linksFor(older)`: the screens the entry screens open; the older entry
// screen of one installation has a collection screen of its own.
void wireCollectionDesk(app::TFRMMENU& menu, std::function<EntryLinks(bool older)> linksFor);

// The registry-centred entry screen prepared and moved to record
// `teksicno`, not shown: for a picture of the screen taken offscreen.
[[nodiscard]] std::unique_ptr<QWidget> entryScreenPicture(app::Session& session, int teksicno);

}  // namespace mrx::desk
