#pragma once
// The day list of collections (TFRMTHSLST): the collection vouchers of one
// day, or from a day on, narrowed by revenue and payment type, with their
// total.

#include <QDate>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::desk {

// "Sıralama" of the day list: voucher, registry record, name, receipt number.
enum class DayOrder { FisNo, Sicil, AdSoyad, Makno };

struct DayFilter {
    QDate day;
    bool fromDay = false;  // the box beside the date: that day and later
    QString TUR;           // revenue type code "1".."7"; empty for all
    QString ODTUR;         // payment type letter; empty for all
    DayOrder order = DayOrder::FisNo;
};

struct DayRow {
    int TEKSICNO = 0, THSFISNO = 0, VEZNO = 0, MAKNO = 0;
    QString ODTUR, TUR, ADSOY, KURUM, THSTUR;
    QDate TARIH;
    Money TOPTHS;
};

struct DayList {
    std::vector<DayRow> rows;
    Money STTOPTHS;
};

[[nodiscard]] DayList dayList(data::Transaction& tr, const DayFilter& filter);

// The program-type box ("Tümü", "Su", ...): its index is the revenue code.
[[nodiscard]] QStringList dayRevenueTypes();
// The payment-type box ("TÜMÜ", "Nakit", ...): an item's first letter is
// the payment type's code.
[[nodiscard]] QStringList dayPaymentTypes();
// Payment type and voucher kind as the day list writes them.
[[nodiscard]] QString dayPaymentName(const QString& odtur);
[[nodiscard]] QString dayVoucherKind(const QString& thstur);

}  // namespace mrx::desk
