#pragma once
// "TAHAKKUK TAHSİLAT LİSTESİ" and its summary "TAHAKKUK TAHSİLAT İCMALİ":
// what was accrued against what was collected, per registry record and per
// revenue account within its revenue type. Accrued amounts are the accrual
// lines of the chosen type and account whose voucher date lies in the
// accrual window; collected amounts (with the surcharge they were paid
// with) the paid lines of the same type and account whose collection
// voucher is dated in the collection window. "Yalnız Vadesi Gelenler"
// keeps lines due by `MEVADE` on both sides; a line without its own due
// date falls due on its accrual voucher's date.
//
// Each side is one grouped query over the whole selection, names joined in;
// the statements sent do not grow with the rows. The totals ("x") are the
// sums of the rows shown.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "print/report_progress.h"

namespace mrx::reports::debts {

struct AccruedCollectedFilter {
    QString TUR = QStringLiteral("0");  // "0" every type, "1".."7"
    QString YHKOD;                      // empty for every account
    QDate accrual1, accrual2;           // accrual voucher dates; an empty end is open
    QDate collection1, collection2;     // collection voucher dates; an empty end is open
    std::optional<QDate> MEVADE;        // "Yalnız Vadesi Gelenler": lines due by then

    [[nodiscard]] bool typeChosen() const { return !TUR.isEmpty() && TUR != QLatin1String("0"); }
};

// "Sıralama": "Ortak Sicil", "Program Türü" (the record's lowest revenue
// type, then its number).
enum class AccruedCollectedOrder { Registry = 0, ProgramType = 1 };

struct AccruedCollectedRow {
    int TEKSICNO = 0;
    QString PTUR;   // the lowest revenue type of the record's accrued lines
    QString BILGI;  // ADI SOYADI of a person ("G"), else KURUM
    Money TAHAK;    // accrued, VAT included
    Money TAHSIL;   // collected, VAT included
    Money GEC;      // the surcharge collected with it
    [[nodiscard]] Money KALAN() const { return TAHAK - TAHSIL; }
};

// STTAHAK, STTAHSIL, STGEC, STKALAN
struct AccruedCollectedTotals {
    Money STTAHAK;
    Money STTAHSIL;
    Money STGEC;
    [[nodiscard]] Money STKALAN() const { return STTAHAK - STTAHSIL; }
};

// The list in the chosen order; nothing when `progress` stopped it.
[[nodiscard]] std::optional<std::vector<AccruedCollectedRow>> accruedCollectedRows(
    data::Transaction& tr, const AccruedCollectedFilter& filter, AccruedCollectedOrder order,
    const print::Progress& progress = {});

// One revenue account of the summary, within its revenue type.
struct AccruedCollectedAccount {
    QString TUR;
    QString YHKOD;
    QString ACIK;   // HESKOD.YHADI, empty for a code without its account row
    Money TOPTHK;   // accrued
    Money TOPTHS;   // collected
    Money GEC;
    [[nodiscard]] Money KALAN() const { return TOPTHK - TOPTHS; }
};

// The summary by revenue type and account code; nothing when stopped.
[[nodiscard]] std::optional<std::vector<AccruedCollectedAccount>> accruedCollectedAccounts(
    data::Transaction& tr, const AccruedCollectedFilter& filter, const print::Progress& progress = {});

[[nodiscard]] AccruedCollectedTotals totalsOf(const std::vector<AccruedCollectedRow>& rows);
[[nodiscard]] AccruedCollectedTotals totalsOf(const std::vector<AccruedCollectedAccount>& rows);

// The filter as the summary's panel and the printouts show it: program
// type, account and the two date windows joined by " / ".
struct AccruedCollectedTexts {
    QString programType;  // the chosen item, "TÜMÜ" for every type
    QString account;      // the chosen item, "TÜMÜ" for every account
    [[nodiscard]] static QString window(const QDate& first, const QDate& second);
};

// The program-type items of these screens, "TÜMÜ" first.
[[nodiscard]] const std::vector<QString>& accruedCollectedTypes();

}  // namespace mrx::reports::debts
