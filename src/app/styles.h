#pragma once
// Screen styles the program carries: the styles of the toolkit and a set of
// colour palettes drawn on the Fusion style.

#include <QStringList>

namespace mrx::app {

// The style applied at program entry, before the workstation's own.
inline constexpr const char* kEntryStyle = "Windows10 Green";

// Every style name for the style combo: the toolkit's styles first ("Windows"
// among them), then the palettes.
[[nodiscard]] QStringList styleNames();

// Applies a style to the whole program; false (and nothing changes) when
// the name is not one of styleNames().
bool applyStyle(const QString& name);

}  // namespace mrx::app
