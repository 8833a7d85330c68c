#pragma once
// The register of the dispatches handed to accounting ("TAHSİLAT İRSALİYE
// LİSTESİ" for collections, "TAHAKKUK İRSALİYE LİSTESİ" for accruals) and the
// deletion of one dispatch.
//
//   AccountingOpening acc = openAccountingQuietly(store, chset, mainDb);  // on activation
//   data::Transaction accTr(*acc.database());                             // when open
//   std::vector<RegisterRow> rows = readRegister(mainTr, &accTr, year, "2");
//   DeletionOutcome done = deleteDispatch(mainDb, acc.database(), {year, "2", irsno});
//
// A dispatch goes only when accounting says it may, in one two-phase
// transaction over both databases: its final voucher has no journal number,
// or its preparatory voucher (HYEVMIYE, HMUHHAR) is still there and goes with
// it. Its marks are released, the refunds it booked (IADEIRS) set free and
// its row deleted; a dispatch another desk deleted meanwhile is said to be
// gone. Nothing here touches a widget.

#include <QDate>
#include <QDateTime>
#include <QSettings>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "session/audit_log.h"

namespace mrx::accounting {

inline constexpr const char* kNoAccountingForDeletion =
    "DİKKAT! Muhasebe Veritabanı açılamadığından irsaliye silinemez..";
inline constexpr const char* kConfirmDispatchDeletion =
    "DİKKAT! Bu İrsaliye Bilgileri Silinecektir.Onaylıyormusunuz";
inline constexpr const char* kJournalledDispatch = "DİKKAT! Muhasebe Yevmiye kaydı olan irsaliyeyi silemezsiniz.";
inline constexpr const char* kPreparatoryVoucherStays =
    "DİKKAT! Bu irsaliyenin hazırlık fişi muhasebede kalacaktır. Onaylıyormusunuz";
inline constexpr const char* kDispatchGone = "DİKKAT! Bu İrsaliye Silinmiş..";
inline constexpr const char* kDispatchDeleted = "Silme işlemi gerçekleşti.";
inline constexpr const char* kNoDetail = "Detayı Yok";

// The right of "İrsaliye Sil", letter S (the transfers' right).
inline constexpr const char* kDispatchDeletionRight = "60";

// Dispatch kinds (IRSALIYE.IRTUR).
inline constexpr const char* kAccrualDispatch = "1";
inline constexpr const char* kCollectionDispatch = "2";

// "TAHAKKUK İRSALİYE LİSTESİ" for kind "1", "TAHSİLAT İRSALİYE LİSTESİ" else.
[[nodiscard]] QString registerCaption(const QString& irtur);

// The accounting database as the register finds it: open, not set up (no
// message) or not reachable ("DİKKAT! Muhasebe Veritabanı Açılma Hatası..").
class AccountingOpening {
public:
    [[nodiscard]] data::Database* database() { return db_ ? &*db_ : nullptr; }
    [[nodiscard]] bool open() const { return db_.has_value(); }
    // What the cashier is told on opening; empty when nothing.
    [[nodiscard]] const QString& message() const { return message_; }

    friend AccountingOpening openAccountingQuietly(const QSettings& store, const QString& chset,
                                                       data::Database& main);

private:
    std::optional<data::Database> db_;
    QString message_;
};

// Attaches the accounting database the store points at; a transfer cut
// between its two phases is finished first, as a transfer screen does.
[[nodiscard]] AccountingOpening openAccountingQuietly(const QSettings& store, const QString& chset,
                                                       data::Database& main);

struct RegisterRow {
    int IRSNO = 0;
    QString TUR;    // revenue type, "0" several
    QString AKPAR;  // "1" daily, "2" date range, "3" receipts, "4" documents or vouchers
    QDate TAR1, TAR2;
    int NO1 = 0, NO2 = 0;
    Money TUTAR;
    int YEVKAYNO = 0;   // the final voucher, 0 when preparatory
    int HYEVKAYNO = 0;  // the preparatory voucher, 0 when final or older
    QDateTime KAYTAR;
    QString DUZ;
    bool detailed = false;  // some collection (accrual) carries its number
    int YEVNO = 0;          // the final voucher's journal number, 0 when unknown

    // The selection as text: the day, "first / last" date or number.
    [[nodiscard]] QString ARALIK() const;
    // "Detayı Yok" when no row carries the dispatch, else empty.
    [[nodiscard]] QString ACIK() const;
};

// "Su", "Emlak", "Kira", "Reklam", "Çtv", "GTT", "Sulama", "Ortak" for "0".
[[nodiscard]] QString registerTypeText(const QString& tur);

// The working year's dispatches of kind `irtur`, latest first; the journal
// numbers come from `accounting` in one query over the listed vouchers (0
// without it), the details from one query over the marked rows.
[[nodiscard]] std::vector<RegisterRow> readRegister(data::Transaction& main, data::Transaction* accounting, int year,
                                                    const QString& irtur);

// A deletion refused with nothing changed: `what()` is shown as it stands.
class DeletionRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DispatchDeletion {
    int year = 0;
    QString irtur = QString::fromLatin1(kCollectionDispatch);
    int IRSNO = 0;
    bool mayDelete = true;      // right "60" S, or login off
    bool voucherMayStay = false;  // the second question answered "Yes"
};

enum class DeletionResult {
    Deleted,
    // A dispatch of before the preparatory voucher was recorded with it:
    // the second question (kPreparatoryVoucherStays) is asked, and the
    // deletion run again with voucherMayStay.
    AskVoucherStays,
};

struct DeletionOutcome {
    DeletionResult result = DeletionResult::Deleted;
    int IRSNO = 0;
    int YEVKAYNO = 0;
    int HYEVKAYNO = 0;  // the preparatory voucher deleted with it
    Money TUTAR;
    int released = 0;         // collections (accruals) set open again
    int refundsReleased = 0;  // IADEIRS rows removed

    // "İRSALİYE" "S": IZLKAYNO1 the dispatch, IZLKAYNO2 its YEVKAYNO.
    [[nodiscard]] session::AuditEntry audit() const;
};

// "İrsaliye Sil" after the first question: refuses (DeletionRefused) a user
// without the right, a missing accounting database, a journalled or posted
// voucher and a dispatch already gone, each with nothing changed anywhere.
// Other failures come out as data::DbError, both sides rolled back; a commit
// cut after both sides were prepared is a TransferCut for the recovery.
[[nodiscard]] DeletionOutcome deleteDispatch(data::Database& main, data::Database* accounting,
                                             const DispatchDeletion& deletion);

}  // namespace mrx::accounting
