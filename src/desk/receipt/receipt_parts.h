#pragma once
// Pieces shared by the receipt layouts: the picked rows as printed, the
// amount texts and the texts every layout writes the same way.

#include <QDate>
#include <QString>

#include <vector>

#include "desk/receipt/receipt.h"

namespace mrx::desk::receipt {

// A picked row (GECTHS) with the names of its account, as the receipt and the
// collection screen's list show it.
struct NamedPickedRow {
    int KAYNO = 0, HARNO = 0, THKFISNO = 0, MUKNO = 0, TAKNO = 0;
    QString TUR, YHKOD, YIL;
    QString DONEM;  // the period as text; empty when none
    QString YHADI;  // the account's name (HESKOD)
    QString HESAD;  // the account's name, or the kind of instalment
    QDate VTAR, THKTAR;  // due date and accrual voucher date
    Money TUTAR, KDV, GEC;
    bool instalment = false;  // an instalment of a plan: HESAD names it, it has no period
    [[nodiscard]] Money TOPLAM() const { return TUTAR + KDV + GEC; }
    [[nodiscard]] QString DONAD() const { return instalment ? QString() : YIL + '/' + DONEM; }
    [[nodiscard]] bool water() const { return TUR == QLatin1String("1"); }
};

// The picked rows of work number `gecno` in the order they were picked, as
// the receipt prints them and the collection screen lists them.
[[nodiscard]] std::vector<NamedPickedRow> readPickedRows(data::Transaction& tr, int gecno);

// What every layout prints from: the screen's values and the picked rows in
// the order they were picked.
struct Context {
    data::Transaction& tr;
    const ReceiptInput& in;
    std::vector<NamedPickedRow> rows;
    Totals totals;

    // The payer: the registry name, or a description starting with "-".
    [[nodiscard]] QString nameOrDescription() const;
    // The subscriber numbers of the picked rows, distinct ones joined with
    // "/"; the chosen subscriber when no row names one.
    [[nodiscard]] QString subscriber() const;
    [[nodiscard]] QString date() const;
    [[nodiscard]] int registry() const { return in.STSICNO.toInt(); }
};

[[nodiscard]] Context readContext(data::Transaction& tr, const ReceiptInput& in);

// The amount right-aligned in a field of `width` characters plus its two
// decimals. A wider amount keeps its right edge and grows to the left.
[[nodiscard]] QString amountText(Money amount, int width);
void putAmount(CharPage& page, int column, int line, Money amount, int width, const QString& suffix = {});
// The amount in words.
[[nodiscard]] QString words(Money amount);
// "#,0.00".
[[nodiscard]] QString grouped(Money amount);

// YIL "/" DONEM and the first 23 characters of the account's name; an
// instalment's name alone.
[[nodiscard]] QString lineText(const NamedPickedRow& row);
// "Kdv Tutarı:" VAT and "Gecikme Bedeli:" surcharge, each only when above 0.
[[nodiscard]] QString vatSurchargeText(Money kdv, Money gec);

// The layouts.
[[nodiscard]] Receipt builtinReceipt(const Context& c, int layout);
[[nodiscard]] Receipt formReceipt(const Context& c);

}  // namespace mrx::desk::receipt
