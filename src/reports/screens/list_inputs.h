#pragma once
// Inputs the list screens build alike: a titled radio group and a named
// choice box of fixed items.

#include <QString>

class QButtonGroup;
class QComboBox;
class QGroupBox;

namespace mrx::reports {

// A radio group of `captions` in a box titled `title`, the first chosen.
[[nodiscard]] QGroupBox* radioBox(const QString& title, const char* const* captions, int count, QButtonGroup* group);
// A choice box with its control name and `items`.
[[nodiscard]] QComboBox* namedCombo(const char* name, const char* const* items, int count);

}  // namespace mrx::reports
