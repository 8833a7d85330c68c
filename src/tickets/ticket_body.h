#pragma once
// The body of a ticket receipt as lines, before it is laid out: the line
// limit counts these lines, and the receipt prints them.

#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::tickets {

// A range list is cut into lines of this many characters.
inline constexpr int kRangeLineWidth = 60;

struct BodyLine {
    QString text;
    std::optional<Money> amount;  // printed right-aligned at HTUT
};

// A ticket type of the chosen ranges with its sum and the ranges joined as
// "(first-last)(first-last)…".
struct TypeGroup {
    QString ACIK;
    Money TUTAR;
    QString ranges;
};

// A range chosen on the collection screen (a work row marked "X").
struct ChosenRange {
    int HARNO = 0, THKNO = 0;
    QString BASNO, SONNO;  // as printed; empty for a line whose range is gone
    QString BKOD;
    QString ACIK;  // ticket type name
    Money TUTAR;
};
// The chosen ranges of a work number, ordered by type and first ticket.
[[nodiscard]] std::vector<ChosenRange> chosenRanges(data::Transaction& tr, int KAYNO);
// The same read on a statement of kChosenRanges kept prepared.
extern const char* const kChosenRanges;
[[nodiscard]] std::vector<ChosenRange> chosenRanges(data::Statement& st, int KAYNO);
// The receipt body of chosen ranges: grouped by ticket type, or one line per
// range ("BASNO/SONNO ACIK" and the amount).
[[nodiscard]] std::vector<BodyLine> chosenBody(const std::vector<ChosenRange>& chosen, bool grouped);
// The lines of a voucher grouped by ticket type.
[[nodiscard]] std::vector<TypeGroup> voucherGroups(data::Transaction& tr, int THSFISNO);
// Per group its name with the sum, its range lines and an empty line after
// every group but the last.
[[nodiscard]] std::vector<BodyLine> groupedBody(const std::vector<TypeGroup>& groups);

}  // namespace mrx::tickets
