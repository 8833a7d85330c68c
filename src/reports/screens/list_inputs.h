#pragma once
// Inputs the list screens build alike: a titled radio group, a named
// choice box of fixed items, the range fields of a report type and the
// choices of desks and users; and the head of the summaries.

#include <QString>

#include <tuple>
#include <vector>

#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch/dispatch_reports.h"
#include "reports/dispatch/selection.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace mrx::reports {

// A radio group of `captions` in a box titled `title`, the first chosen.
[[nodiscard]] QGroupBox* radioBox(const QString& title, const char* const* captions, int count, QButtonGroup* group);
// A choice box with its control name and `items`.
[[nodiscard]] QComboBox* namedCombo(const char* name, const char* const* items, int count);

// The inputs of every list with a day or a range: the report type's radio
// group "RG2" (owned by `owner`) in its box "Rapor Türü" of `reportTypes`,
// the captions "Label3" and "Label4" of the range fields "MaskEdit1" and
// "MaskEdit2", and "Sonrakiler Dahil" ("CheckBox1"), in that order.
using RangeInputs = std::tuple<QButtonGroup*, QGroupBox*, QLabel*, QLabel*, QLineEdit*, QLineEdit*, QCheckBox*>;
[[nodiscard]] RangeInputs rangeInputs(QObject* owner, const char* const* reportTypes, int count);

// The two range fields of a report type: the second and its caption hidden
// for a day; a date mask for dates, digits only for numbers.
void showRangeFields(QLineEdit* first, QLineEdit* second, QLabel* secondCaption, bool daily, bool dates);
// The dates or numbers of the two fields into `s` by its report type.
void readRange(dispatch::Selection& s, const QLineEdit* first, const QLineEdit* second);
// "TÜMÜ" (standing for -1) and then the choices with their numbers, "TÜMÜ"
// chosen.
void fillChoices(QComboBox* box, const std::vector<dispatch::Choice>& choices);

// Commits the main transaction `tr` (so that what other desks committed
// shows), starts it again and fills `desks` (when given) and `users` with
// "TÜMÜ" and the names read; a database failure is shown on `screen` and
// leaves "TÜMÜ" alone.
void refillDesksAndUsers(ui::ModalScreen& screen, data::Transaction& tr, QComboBox* desks, QComboBox* users);

// The head of a summary: the report kind, the selection's two captions and
// values, and the list's user (panel "Panel1").
struct SummaryHead {
    QGroupBox* panel = nullptr;
    QLabel* LBLTUR = nullptr;
    QLabel* LBLACK1 = nullptr;
    QLabel* LBLDEG1 = nullptr;
    QLabel* LBLACK2 = nullptr;
    QLabel* LBLDEG2 = nullptr;
    QLabel* STKUL = nullptr;

    void show(const QString& kind, const std::vector<dispatch::CaptionPair>& pairs, const QString& user) const;
};
[[nodiscard]] SummaryHead summaryHead();

}  // namespace mrx::reports
