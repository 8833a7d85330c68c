#pragma once
// The printouts of the restructuring lists: the list of restructurings, the
// list of the older marked restructurings and the detail of one of them.

#include <QString>

#include "print/report.h"
#include "restructuring/lists/marked_restructurings.h"
#include "restructuring/lists/restructuring_list.h"

namespace mrx::restructuring {

// TQRYAPLST1: the list as shown, titled by the chosen program type, the
// debts summed on "TOPLAM".
[[nodiscard]] print::Report TQRYAPLST1(const RestructuringList& list, const QString& TUR,
                                       const print::ReportFrame& frame);

// TQRYAPLSTX "YAPILANDIRMA LİSTESİ": the marked restructurings with their
// debt, paid and remaining sums, the three summed on "TOPLAM".
[[nodiscard]] print::Report TQRYAPLSTX(const MarkedList& list, const print::ReportFrame& frame);

// TQRYAPDETX "YAPILANDIRMA LİSTESİ": one record's marked lines with their
// state, the debt summed on "TOPLAM".
[[nodiscard]] print::Report TQRYAPDETX(const MarkedDetail& detail, const print::ReportFrame& frame);

}  // namespace mrx::restructuring
