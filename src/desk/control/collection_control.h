#pragma once
// The collection control (TFRMTHSKONT): each collection voucher row (voucher,
// revenue type, subscriber) of a list is compared with its own lines, the
// accrual lines it paid (THKTHS, kind "N") or the instalments it paid
// (TAKSIT, kind "T"), as money at four decimals; a difference is "Tutar
// Hatalı". Over the whole TAHSIL table, a row without any line of its own is
// "Detay Yok". Cancelled vouchers ("İ") are never looked at. Over the whole
// TAHSIL and TAHAK tables, a row marked with a dispatch number that has no
// IRSALIYE row is "İrsaliye Yok": a transfer whose transaction died in a crash
// can leave such a mark behind (when the engine's sweep brings back its
// writes), and every later transfer would skip the row. A chief releases those
// marks (releaseMarksWithoutDispatch). While a transfer is in limbo its marks
// are neither listed nor released: the limbo is settled first.
//
// The lines of a list are read in one grouped statement, whatever the length
// of the list. The screen keeps its findings as work rows in GECTHK under a
// work number of its own, written and removed in transactions of their own.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <compare>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "session/audit_log.h"

namespace mrx::desk {

inline constexpr const char* kAmountFault = "Tutar Hatalı";
inline constexpr const char* kNoLines = "Detay Yok";
inline constexpr const char* kMarkWithoutDispatch = "İrsaliye Yok";

// Releasing marks without their dispatch takes the right that deletes a
// dispatch (whose marks it would have released).
inline constexpr const char* kReleaseMarksRight = "60";
inline constexpr const char* kConfirmReleaseMarks =
    "İrsaliyesi olmayan işaretler kaldırılacak; bu kayıtlar bir sonraki aktarımda muhasebeye gönderilecek. "
    "Emin misiniz?";
inline constexpr const char* kMarksReleased = "İrsaliyesi olmayan işaretler kaldırıldı.";
inline constexpr const char* kMarksChanged =
    "DİKKAT! İrsaliyesi olmayan işaretler başka bir veznede değiştirilmiş. Liste yenilendi..";

// One finding, as its work row holds it.
struct ControlRow {
    int KAYNO = 0;      // running number in the order written
    int MUKNO = 0;      // the voucher row's subscriber
    int THKFISNO = 0;   // the collection voucher
    QDate TARIH;
    Money TUTAR;        // the voucher row's amount
    int GEC = 0;        // its receipt number
    QString THSDUR;     // its kind
    int HARNO = 0;      // its registry number
    QString ACIK;       // kAmountFault, kNoLines or markFinding()
    friend bool operator==(const ControlRow&, const ControlRow&) = default;
};

// The findings over the vouchers `listed` (in list order; repeats and 0
// ignored), then "Detay Yok" over every voucher, then "İrsaliye Yok" over
// every mark, numbered from 1 in that order. The listed vouchers are put in GECTHS under `gecno` for the read and
// taken out again before it returns.
[[nodiscard]] std::vector<ControlRow> KONTROLET(data::Transaction& tr, const std::vector<int>& listed, int gecno);
// The same over every voucher of the database, in voucher order.
[[nodiscard]] std::vector<ControlRow> KONTROLET(data::Transaction& tr);

// The whole-table pass alone: every kept voucher row without a line of its
// own ("Detay Yok"), in voucher order, not yet numbered.
[[nodiscard]] std::vector<ControlRow> vouchersWithoutLines(data::Transaction& tr);

// The whole-table pass of marks: every collection voucher row and accrual
// voucher marked with a dispatch number that has no IRSALIYE row, by
// dispatch number, not yet numbered. An accrual's row has the accrual voucher
// in THKFISNO and an empty kind. Nothing while a transaction is in limbo.
[[nodiscard]] std::vector<ControlRow> marksWithoutDispatch(data::Transaction& tr);
// "İrsaliye Yok (İrs.No 51)"
[[nodiscard]] QString markFinding(int irsno);
[[nodiscard]] bool isMarkFinding(const ControlRow& row);

// What the chief saw of the marks without their dispatch: their rows and
// the sum of their amounts.
struct MarksShown {
    int rows = 0;
    Money total;
};
[[nodiscard]] MarksShown marksShown(const std::vector<ControlRow>& rows);

class MarksRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MarksReleased {
    std::vector<int> dispatches;  // the dispatch numbers whose marks went
    int collections = 0;          // TAHSIL rows released
    int accruals = 0;             // TAHAK rows released
    Money total;
    [[nodiscard]] session::AuditEntry audit() const;
};

// Sets IRSNO 0 on every row marked with a dispatch number that has no
// IRSALIYE row, in one transaction. Refused without the right
// (kNoPermissionMessage), and with kMarksChanged (nothing written) when the
// marks are not those `shown`.
MarksReleased releaseMarksWithoutDispatch(data::Database& db, const MarksShown& shown, bool mayRelease);

// The check's two statements, for a benchmark's raw baseline: the voucher
// rows and their line sums (of the vouchers in GECTHS under :G when
// `listed`, else of every voucher), and the whole-table pass.
[[nodiscard]] std::string amountStatement(bool listed);
[[nodiscard]] const char* withoutLinesStatement();

// The kind as the list shows it: "T" "Tahsil", "N" "Normal", "İ" "İptal".
[[nodiscard]] QString QRGECTHSDURGetText(const QString& thsdur);

// The vouchers of an opener's list as the screen registry hands them over
// (under "THSFISNO", in list order), and back.
[[nodiscard]] QVariantMap controlValues(const std::vector<int>& vouchers);
[[nodiscard]] std::vector<int> controlList(const QVariantMap& values);

// The control's work rows of one opening of the screen: a work number drawn
// at construction, the findings written under it by each check, all of it
// removed by GECBOSALT (or, failing that, by the destructor).
class CollectionControl {
public:
    explicit CollectionControl(data::Database& db);
    ~CollectionControl();
    CollectionControl(const CollectionControl&) = delete;
    CollectionControl& operator=(const CollectionControl&) = delete;

    [[nodiscard]] int GECNO() const { return gecno_; }

    // Checks `listed` again: the earlier findings are replaced by the new
    // ones, committed together. Returns the list as shown (QRGEC).
    std::vector<ControlRow> check(const std::vector<int>& listed);
    // The work rows newest first (by date; in writing order within a day).
    [[nodiscard]] std::vector<ControlRow> QRGEC();
    // Deletes the work rows and gives up the work number.
    void GECBOSALT();

private:
    data::Database* db_;
    int gecno_ = 0;
    bool open_ = false;
};

}  // namespace mrx::desk
