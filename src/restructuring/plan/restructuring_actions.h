#pragma once
// What the restructuring list does to a taxpayer's restructurings under law
// 6552: the checks before a new one, the deletion of one nothing of which is
// paid yet, and the cancellation of one that is partly paid. Deleting and
// cancelling bring the archived debts back exactly; each runs in one
// transaction, checks in the write itself and commits whole or not at all.
// A refusal writes nothing and carries the text the screen shows.

#include <QString>

#include <stdexcept>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "session/audit_log.h"

namespace mrx::restructuring {

inline constexpr const char* kChooseType = "Yapılandırma için Program Türü seçmelisiniz.";
inline constexpr const char* kEarlierRestructuring =
    "DİKKAT! Bu abone için 6111 Yapılandırma işlemi mevcut.\n6111 Yapılandırma işleminin İptal etmelisiniz.";
inline constexpr const char* kNothingToRestructure = "DİKKAT! Bu abone için Borç Bulunmamaktadır.";
inline constexpr const char* kPaidCannotDelete = "DİKKAT! Tahsilat Yapılmıştır. Silemezsiniz..";
inline constexpr const char* kDeleteFailed = "HATA ! SİLME İŞLEMİ YAPILAMADI";
inline constexpr const char* kNothingPaid =
    "DİKKAT! Tahsilat İşlemi Yapılmıadığından F10-Sil yöntemini kullanabilirsiniz..";
inline constexpr const char* kAllPaid = "DİKKAT! Tamamı ödendiğinden. İptal işlemi yapılamaz..";
inline constexpr const char* kCancelFailed = "HATA ! İPTAL İŞLEMİ YAPILAMADI";
inline constexpr const char* kCancelDone = "İPTAL İŞLEMİ TAMAMLANDI";

// A refusal: what() is the message shown as it stands (UTF-8).
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    [[nodiscard]] QString text() const { return QString::fromUtf8(what()); }
};

// A restructuring as the list's row names it.
struct RestructuringKey {
    QString TUR;  // "1" .. "6"
    int TEKSICNO = 0;
    int MUKNO = 0;
    int YFISNO = 0;
};

// Who acts: the audit entry's user and whether the audit is on, the number
// and name written on headers brought back (USRNO, DUZ = USRACIK).
struct Actor {
    session::AuditUser user;
    bool auditOn = false;
    int USRNO = 0;
    QString USRACIK;
};

// The taxpayer numbers a new restructuring of `tur` may be for: for "6"
// the registry number itself, for "1" to "5" the record's distinct MUKNO of
// TAHAK of that type (the operator picks one when there are several); none
// for "7" or a record without accruals of the type.
[[nodiscard]] std::vector<int> subscribersOf(data::Database& db, const QString& tur, int teksicno);

// Why a new restructuring may not start for this taxpayer (an earlier law's
// restructuring still open, or nothing due before 1 May 2014 to
// restructure); empty when it may.
[[nodiscard]] QString startRefusal(data::Database& db, const QString& tur, int teksicno, int mukno);

// "F10-Sil": brings the archived debts back, then removes the restructuring's
// accrual, its lines and its archive. Refused (kPaidCannotDelete) when any
// line of it is paid, also when paid by another desk meanwhile; the audit
// entry "6111" "S" is written after the commit. `name` is the taxpayer's
// name for the audit text. Database failures come out as data::DbError with
// nothing changed.
void deleteRestructuring(data::Database& db, const RestructuringKey& key, const Actor& actor, const QString& name);

// "Yapılandırma İptali", before the question: the paid sum of the
// restructuring; Refused with kNothingPaid or kAllPaid when it cannot be
// cancelled.
[[nodiscard]] Money cancellationPaid(data::Database& db, const RestructuringKey& key);

// The notice shown after the operator said Yes (the paid sum and what
// cancelling does).
[[nodiscard]] QString cancellationNotice(const Money& paid);

// "Yapılandırma İptali": brings the archived debts back, removes the unpaid
// instalments, sets the accrual's TUTAR to the lines left and removes the
// archive; the checks of cancellationPaid are made again in the write.
// Returns the paid sum kept.
Money cancelRestructuring(data::Database& db, const RestructuringKey& key, const Actor& actor, const QString& name);

}  // namespace mrx::restructuring
