#pragma once
// F5 and F7 of the collection screen: the collection recorded, and with F7
// its receipt printed on the form (or written to a file where there is no
// printer), then the screen closed.

#include <QPrinterInfo>

#include <functional>
#include <optional>

namespace mrx::desk {

class TFRMTAHSIL;
struct Receipt;

// How the printer is chosen when "Yazıcı Seçimi" is ticked: the printer
// dialog in the program; nothing (cancelled) stops before recording.
using PrinterChoice = std::function<std::optional<QPrinterInfo>(TFRMTAHSIL& screen, const QPrinterInfo& proposed)>;
[[nodiscard]] PrinterChoice printerDialog();

// Where F7's receipt goes: the printer chosen (when "Yazıcı Seçimi" is
// ticked), and whoever wants to see each receipt built (the tests).
struct ReceiptRoute {
    PrinterChoice choosePrinter = printerDialog();
    std::function<void(const Receipt&)> built{};
};

// Records the screen's collection; `print` is F7.
void recordCollection(TFRMTAHSIL& screen, bool print, const ReceiptRoute& route);

}  // namespace mrx::desk
