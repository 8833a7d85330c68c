#pragma once
// The accrual dispatch list ("TAHAKKUK İRSALİYESİ") and its summary by
// revenue account ("TAHAKKUK İCMALİ"): the accruals of a day, a date range
// or a voucher-number range, narrowed by revenue type, user, whether already
// dispatched and "Internet", chosen by the same selection as the collection
// lists. The list shows one row per accrual voucher with the voucher's
// total; the summary totals every line of the selected vouchers per revenue
// type and account. The accrual transfer books the summary's rows and marks
// the selection's accruals.

#include <QDate>
#include <QMetaType>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/selection.h"

namespace mrx::reports::dispatch {

// "Rapor Türü" of the accrual list: "Günlük", "Tarih Arası", "Fiş Arası".
[[nodiscard]] ReportType accrualReportType(int index);

// "Sıralama": "Mükellef No", "Sicil No", "Fiş Numarası".
enum class AccrualOrder { Subscriber = 0, Registry = 1, Voucher = 2 };

struct AccrualRow {
    QString PTUR;  // revenue type
    int TEKSICNO = 0;
    int MUKNO = 0;
    int THKFISNO = 0;
    QDate TARIH;
    QString STUR;  // registry type
    QString ADSOY;
    QString KURUM;
    Money TOPTHK;  // the voucher's TUTAR
    QString ACIK;
    [[nodiscard]] QString BILGI() const;
};

// The list's rows in the chosen order.
[[nodiscard]] std::vector<AccrualRow> accrualRows(data::Transaction& tr, const Selection& s, AccrualOrder order);
// STTOPTHK: the vouchers' TUTAR over the selection.
[[nodiscard]] Money accrualTotal(data::Transaction& tr, const Selection& s);

// One revenue type and account of the summary.
struct AccrualSummaryRow {
    QString TUR;
    QString YHKOD;
    QString YHADI;  // empty for a code without its account row
    QString HKOD;   // the account's accounting code, empty without one
    Money TUTAR;
    Money KDV;
    [[nodiscard]] Money TOPTHK() const { return TUTAR + KDV; }
};

struct AccrualSummary {
    std::vector<AccrualSummaryRow> rows;  // by revenue type and code
    Money STTUTAR;
    Money STKDV;
    Money STTHKTOP;
    // The list's total against the summary's, as the screens show them (to
    // the kuruş).
    [[nodiscard]] bool agreesWith(Money listTotal) const;
};

// Every line of the selected accruals, joined to its voucher by registry
// number, voucher number and revenue type whatever its subscriber, and
// counted also when its code has no account row.
[[nodiscard]] AccrualSummary readAccrualSummary(data::Transaction& tr, const Selection& s);

// The revenue type as the summary shows it: "Su", "Eml", "Kir", "İln",
// "Çtv", "Gen"; others as stored.
[[nodiscard]] QString summaryTypeText(const QString& tur);

// The revenue type as the accrual list shows it: "3".."7" "Kira",
// "Reklam", "Ç.T.V", "G.T.T", "Sulama"; others as stored.
[[nodiscard]] QString accrualTypeText(const QString& tur);

extern const QString kAccrualMismatch;

}  // namespace mrx::reports::dispatch

// Handed to the accrual transfer screen by value.
Q_DECLARE_METATYPE(mrx::reports::dispatch::AccrualSummary)
