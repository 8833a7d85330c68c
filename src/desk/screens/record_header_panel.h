#pragma once
// What the collection and the instalment screens share on their faces: the
// registry record's header panel, the voucher fields, and the way both lay
// out captioned data.

#include <QString>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "desk/debts/collection_header.h"

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::desk {

// A text read from the data: however long, it takes the room the screen
// gives it and never widens the screen.
[[nodiscard]] QLabel* datumLabel(const char* name);

// A grid of captions beside their values, `columns` pairs a line.
[[nodiscard]] QGridLayout* captionedFields(const std::vector<std::pair<QString, QWidget*>>& fields, int columns);

// The header labels, in this order: STSICNO, STTCK, STBILGI, STBABA, STADR,
// STCINS, STMES.
using RecordHeaderLabels = std::array<QLabel*, 7>;

// The panel " Ortak Sicil" ... " Mesleği"; its labels are made into `labels`.
[[nodiscard]] QFrame* recordHeaderPanel(const std::array<QLabel**, 7>& labels);
// The voucher fields both screens show, named as the screens name them:
// EFISNO (read-only), ETAR, EVNO (read-only), ESERI, EACIK, EDUZ (read-only).
[[nodiscard]] std::tuple<QLineEdit*, ui::TurkishDateEdit*, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*>
voucherFields();
// A number box that takes digits only.
void digitsOnly(QLineEdit* box);

// The record's header shown on the labels.
void showRecordHeader(const RecordHeaderLabels& labels, const CollectionHeader& header);

}  // namespace mrx::desk
