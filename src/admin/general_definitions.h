#pragma once
// The general definitions: the workstation's search and collection switches,
// chosen from fixed lists, and the last receipt number typed by hand.

#include <QString>

#include <optional>
#include <vector>

#include "session/settings.h"

namespace mrx::session {
class Session;
}

namespace mrx::admin {

inline constexpr const char* kBadReceiptNumber = "DİKKAT! Son Makbuz Numarası Hatalı..";
inline constexpr const char* kDefaultPrinter = "Varsayılan Yazıcı";

struct Choice {
    const char* text;
    const char* code;
};

// A drop-down list of the screen and the setting it stands for.
struct SettingChoice {
    const char* control;
    const char* caption;
    QString session::WorkstationSettings::*setting;
    std::vector<Choice> choices;
};

[[nodiscard]] const std::vector<SettingChoice>& settingChoices();

// The item showing `code`; -1 when the code is not in the list.
[[nodiscard]] int choiceIndex(const SettingChoice& choice, const QString& code);

// A whole number of digits only that fits the desk's counter; nothing
// otherwise (empty text included).
[[nodiscard]] std::optional<int> parseReceiptNumber(const QString& text);

// The last receipt number as the main form shows it.
[[nodiscard]] int shownReceiptNumber(session::Session& session);

// Stores a new last receipt number and commits it at once in a transaction
// of its own: numbering mode "G" sets the shared generator, any other mode
// the workstation's desk counter (database and session).
void storeReceiptNumber(session::Session& session, int number);

}  // namespace mrx::admin
