#pragma once
// F5 and F7 of the collection screen: the collection recorded, and with F7
// its receipt printed on the form (or written to a file where there is no
// printer), then the screen closed.

#include <QPrinterInfo>

#include <functional>
#include <optional>

#include "desk/screens/collection_request.h"

class QWidget;

namespace mrx::session {
class Session;
}

namespace mrx::desk {

struct Receipt;
struct ReceiptInput;

// How the printer is chosen when "Yazıcı Seçimi" is ticked: the printer
// dialog in the program; nothing (cancelled) stops before recording.
using PrinterChoice = std::function<std::optional<QPrinterInfo>(QWidget& screen, const QPrinterInfo& proposed)>;
[[nodiscard]] PrinterChoice printerDialog();

// Where F7's receipt goes: the printer chosen (when "Yazıcı Seçimi" is
// ticked), and whoever wants to see each receipt built (the tests).
struct ReceiptRoute {
    PrinterChoice choosePrinter = printerDialog();
    std::function<void(const Receipt&)> built{};
};

// A receipt built already: handed to the route's watcher, then sent to
// `printer` (or written to the file `fileStem` where there is none); what is
// to be said about its paper.
[[nodiscard]] QStringList sendBuiltReceipt(const session::Session& session, const Receipt& receipt,
                                           const QPrinterInfo& printer, const ReceiptRoute& route,
                                           const QString& fileStem);

// The receipt of a recorded collection built and sent to `printer` (or
// written to a file where there is none); what is to be said about its
// paper. The collection stands recorded whatever happens to the paper.
[[nodiscard]] QStringList printReceipt(session::Session& session, const ReceiptInput& in, const QPrinterInfo& printer,
                                       const ReceiptRoute& route);

// Records the screen's request; F7 prints its receipt through `route`.
[[nodiscard]] CollectionResult recordCollection(session::Session& session, QWidget& screen,
                                                const CollectionRequest& request, const ReceiptRoute& route);

// The recorder a collection screen of `session` is given.
[[nodiscard]] CollectionRecorder collectionRecorder(session::Session& session, ReceiptRoute route);

}  // namespace mrx::desk
