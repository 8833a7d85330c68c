#pragma once
// Picking the offered debts (GECTHK) into the rows being paid (GECTHS), free
// lines against an account code, the surcharge actions on picked rows and
// the totals of both lists. Everything reads and writes the rows of one work
// number only.

#include <QDate>
#include <QString>

#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "common/vat.h"
#include "data/database.h"

namespace mrx::desk {

struct PickSettings {
    int TEKSICNO = 0;
    int MUKNO = 0;        // the chosen subscriber
    bool TEKMUK = false;  // single-subscriber mode
    bool GBHES = false;   // TANIM.GBHES "E": picked rows carry their surcharge at once
    QDate ETAR{};         // the payment date of the surcharges
    DateTime now{};
    QString YIL{};  // work year, the year of free lines
    int AY = 0;     // month of the start date, the period of free lines
    VatSettings vat{};
    // Rows loaded for another registry record are refused (the older
    // collection screen has no such check).
    bool registryGuard = true;
    // Instalments of plans bear a surcharge (the older screen charges only
    // those of restructured debts).
    bool plansBearSurcharge = true;
};

// The answer to a request; `message` is what the screen shows (empty: nothing).
struct Verdict {
    bool done = false;
    QString message;
};

struct Totals {
    Money TUTAR, KDV, GEC;
    [[nodiscard]] Money TOPLAM() const { return TUTAR + KDV + GEC; }
};

// The sums of the TUTAR, KDV and GEC columns of a query's rows.
[[nodiscard]] Totals addUp(data::Statement& rows);
// The picked rows' sums under work number `gecno`.
[[nodiscard]] Totals pickedTotals(data::Transaction& tr, int gecno);

// What the picked list refuses of amount `tutar` typed into a picked row of
// accrual voucher THKFISNO (0 for a free line): an accrual's row keeps its
// amount, a free line needs one above zero. Empty when it is taken.
[[nodiscard]] QString typedAmountRefusal(int THKFISNO, Money tutar);

class DebtPicker {
public:
    DebtPicker(data::Transaction& tr, int gecno, PickSettings settings, const SurchargeRules& rules);

    // Picks the offered row KAYNO (double-click): a whole voucher becomes one
    // picked row per open line, any other row one picked row.
    Verdict pick(int kayno);
    // "Tümünü Tahsil Et": the rows in the list's order, up to the first refusal.
    Verdict pickAll(const std::vector<int>& kaynos);
    // "Kayıt Sil": a row of an accrual goes with every picked row of its
    // voucher; a free line alone.
    bool unpick(int kayno, int harno);

    // A free line (F2) on account `yhkod` of amount `tutar`, with its VAT.
    Verdict addFreeLine(const QString& yhkod, Money tutar);
    // A new amount typed on a picked row: free lines only, VAT recomputed.
    Verdict changeAmount(int kayno, int harno, Money tutar);

    // The voucher's date (ETAR): rows picked from now on bear the
    // surcharge of a payment on that day.
    void setPayDate(const QDate& etar);

    // "Gecikme Sıfırla" (after the cashier confirmed).
    void resetSurcharges();

    // The offered rows not picked yet (THKTOPLAM) and the picked rows (THSTOPLAM).
    [[nodiscard]] Totals offeredTotals();
    [[nodiscard]] Totals pickedTotals();
    // Discounts taken off the surcharges of the picked rows (STGBIND).
    [[nodiscard]] Money discountTotal() const { return discount_; }

    static const QString kGuardMessage;
    static const QString kNoInstalmentMessage;

private:
    struct Offered;
    [[nodiscard]] bool readOffered(int kayno, Offered& row);
    void pickWholeVoucher(const Offered& row);
    void pickRow(const Offered& row);
    [[nodiscard]] Surcharge rowSurcharge(const Offered& row) const;
    [[nodiscard]] int nextKayno();

    struct Line;
    void insert(const Line& line);

    data::Transaction& tr_;
    int gecno_;
    PickSettings s_;
    QDate loadDate_;  // the day the offered rows' surcharges were computed for
    data::Statement insert_;
    const SurchargeRules& rules_;
    Money discount_;
    int freeHarno_ = 0;
};

}  // namespace mrx::desk
