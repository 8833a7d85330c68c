#pragma once
// Entry screens for the main form's tests: each only hands its kind (THSFRM
// "0", "1", or "4" for the older screen) to `open`, which gives back the Tag
// the screen closes with.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include "ui/screen_registry.h"

namespace mrx::test {

inline void stubEntryScreens(ui::ScreenRegistry& screens, const std::function<int(const QString& kind)>& open) {
    for (const auto& [name, kind] : {std::pair{"TFRMTHSLST", "0"}, {"TFRMTHSLST1", "1"}, {"TFRMTHSLST4", "4"}}) {
        screens.add(QLatin1String(name),
                    [open, kind](QWidget*, const ui::ScreenContext&) { return open(QLatin1String(kind)); });
    }
}

// Entry screens that note their kinds in `opened` and go back to the menu.
inline void recordEntryScreens(ui::ScreenRegistry& screens, QStringList& opened) {
    stubEntryScreens(screens, [&opened](const QString& kind) {
        opened << kind;
        return 0;
    });
}

}  // namespace mrx::test
