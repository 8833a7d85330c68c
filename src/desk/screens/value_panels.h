#pragma once
// Read-only values in sunken boxes under their captions, in a titled panel
// of two columns: the header panels of the voucher detail and the refund.

#include <QString>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QWidget;

namespace mrx::desk {

// A sunken value box named as the system names it.
[[nodiscard]] QLabel* sunkenValue(const char* name, int minimumWidth = 140);

struct PanelRow {
    const char* caption;
    QWidget* field;
};

// A panel titled `title` with two columns of captioned fields, the left
// one twice as wide.
[[nodiscard]] QGroupBox* twoColumnPanel(const QString& title, std::initializer_list<PanelRow> left,
                                        std::initializer_list<PanelRow> right);

}  // namespace mrx::desk
