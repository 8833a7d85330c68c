#pragma once
// The cash refunds of water deposits ("İADE LİSTESİ", list "TAHSİLAT
// RAPORU"): ODEME rows of type "1" of a day (and the later ones) or a date
// range, narrowed by payment type, desk and user, with their total; and the
// deletion of one refund that accounting has not booked.

#include <QDate>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/selection.h"
#include "session/audit_log.h"

namespace mrx::reports::lists {

inline constexpr const char* kConfirmRefundDeletion = "DİKKAT!  Bu İade Fişi Silinecektir. Onaylıyormusunuz";
inline constexpr const char* kBookedRefund = "DİKKAT! Muhasebeye aktarılmış iade silinemez..";
inline constexpr const char* kRefundGone = "DİKKAT! Bu İade Fişi Silinmiş..";
inline constexpr const char* kRefundDeletionFailed =
    "DİKKAT! Bilinmeyen bir hatadan dolayı silme işlemi gerçkleşmedi...";

// The right of "İade Sil", letter S.
inline constexpr const char* kRefundDeletionRight = "22";

// "Sıralama": "Abone No", "Fiş Numarası".
enum class RefundOrder { Subscriber = 0, Voucher = 1 };

// The filters: the selection's report type ("Günlük" or "Tarih Arası"),
// dates, "Sonrakiler Dahil", payment type, desk and user (deskMode set: a
// desk chosen always narrows).
struct RefundFilter {
    dispatch::Selection selection;
    RefundOrder order = RefundOrder::Subscriber;
};

struct RefundRow {
    int TEKSICNO = 0;
    int MUKNO = 0;
    int ODENO = 0;
    int THSFISNO = 0;
    QString ODETUR;
    int VEZNO = 0;
    QDate TARIH;
    QString STUR;  // registry type
    QString ADSOY;
    QString KURUM;
    Money TUTAR;

    // The name, a body's institution name.
    [[nodiscard]] QString BILGI() const;
};

struct RefundList {
    std::vector<RefundRow> rows;
    Money STTOPTHS;  // the rows' sum
};

[[nodiscard]] RefundList readRefunds(data::Transaction& tr, const RefundFilter& filter);

// "İADE" "S" with the refund's subscriber, voucher, date and amount.
[[nodiscard]] session::AuditEntry refundAudit(const RefundRow& row);

struct RefundDeletion {
    bool deleted = false;
    QString message;  // why not, as the cashier is told
};

// "İade Sil" after its question, in `tr`: refuses a user without the right,
// a refund booked with a dispatch (IADEIRS) and one deleted meanwhile; the
// booking is claimed in the deletion itself, so a transfer booking the same
// refund at that moment waits for it and then finds it gone. Commits
// (retaining) what it deleted, rolls back (retaining) anything else.
[[nodiscard]] RefundDeletion deleteRefund(data::Transaction& tr, const RefundRow& row, bool mayDelete);

}  // namespace mrx::reports::lists
