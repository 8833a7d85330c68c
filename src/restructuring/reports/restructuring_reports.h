#pragma once
// The printouts of the restructuring screen: the voucher TQRYAPLST over the
// grid and the payment table TQRYAPTBL over the instalments.

#include <QDate>
#include <QString>

#include <vector>

#include "print/report.h"
#include "restructuring/plan/debt_set.h"
#include "restructuring/plan/instalment_plan.h"
#include "restructuring/plan/payment_table.h"

namespace mrx::restructuring {

// The taxpayer and the restructuring as the screen shows them.
struct VoucherFacts {
    int TEKSICNO = 0;
    QString name;     // "Adı ve Soyadı"
    QString address;  // quarter and street
    QDate ETAR;       // "İşlem Tarihi"
    QString DUZ;      // "Düzenleyen"
};

// TQRYAPLST "6552 BORÇ YAPILANDIRMA LİSTESİ": one row per debt with the
// five amounts, "Genel Toplam" their totals, then the instalment block
// (its four amounts empty for "Peşin Ödeme").
[[nodiscard]] print::Report TQRYAPLST(const VoucherFacts& facts, const std::vector<PlanRow>& rows,
                                      const InstalmentChoice& choice, const print::ReportFrame& frame);

// TQRYAPTBL "6552 S.K. ÖDEME TABLOSU": the instalments, "TOPLAM" with the
// restructuring's "Toplam Tutar".
[[nodiscard]] print::Report TQRYAPTBL(const VoucherFacts& facts, int mukno, const std::vector<TableRow>& rows,
                                      Money total, const print::ReportFrame& frame);

}  // namespace mrx::restructuring
