#pragma once
// The debt statement of one registry record: its accruals copied into work
// rows (GECTHK) under a work number of its own, each with the late-payment
// surcharge it would carry if paid now, then listed, totalled and printed.
// The rows are never committed and are removed when the statement is left.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"
#include "desk/debts/work_area.h"

namespace mrx::reports {

// "Liste Durumu"
enum class ListState {
    Open,      // "Borçlar (Tümü)": unpaid lines
    OpenDue,   // "Borçlar (Vadesi Gelen)": unpaid lines due by today
    Accruals,  // "Tahakkuklar": paid lines too
};

// "Sıralama": "Tarih", "Vade", "Yıl/Dönem".
enum class SortOrder { Date, DueDate, YearPeriod };

struct StatementFilter {
    QString TUR = "0";  // "Program Türü" code, "0" for every revenue type
    ListState state = ListState::Open;
    int MUKNO = 0;              // the chosen subscriber; 0 for "TÜMÜ"
    QString year;               // the year box; empty for every year
    bool withoutPlans = false;  // "Yapılandırma ve Taksit Hariç"
};

struct StatementContext {
    int TEKSICNO = 0;
    int MUKNO = 0;  // the opener's subscriber
    DateTime now;
    // Primary-key index names of THKTHS and TAHAK for the forced plans;
    // an empty name leaves the plan out.
    QString THKTHSPK, TAHAKPK;
};

struct StatementRow {
    int KAYNO = 0;
    QDate TARIH;
    QString ACIK;
    int HARNO = 0;
    int THKFISNO = 0;
    QString THSDUR;  // "A" a line of a line voucher, "T" a voucher group or an instalment
    QDate VTAR;
    QString YIL;
    int DONEM = 0;
    QString YHKOD;
    Money TUTAR, KDV, GEC;
    QString TUR;
    int MUKNO = 0;
    int TAKNO = 0;
    int TAKFISNO = 0;
    int YFISNO = 0;

    [[nodiscard]] bool isLine() const { return THSDUR == "A"; }
    [[nodiscard]] bool isInstalment() const { return TAKFISNO > 0 || YFISNO > 0; }
    [[nodiscard]] Money TOPLAM() const { return TUTAR + KDV; }
    [[nodiscard]] Money GENTOP() const { return TUTAR + KDV + GEC; }
    [[nodiscard]] QString DONYIL() const { return YIL + "/" + QString::number(DONEM); }
    // "V.G." for a line past its due date.
    [[nodiscard]] QString DUR(DateTime now) const;
};

struct StatementTotals {
    Money T, K, G;  // sums of TUTAR, KDV and GEC
    [[nodiscard]] Money STTHK() const { return T + K; }
    [[nodiscard]] Money STGECTOP() const { return G; }
    [[nodiscard]] Money STGTOP() const { return T + K + G; }
};

// A line of the voucher behind a list row.
struct VoucherLine {
    QString YDON;  // year "/" period
    int HARNO = 0;
    QString YHKOD;
    QDate VTAR;
    QString YHADI;
    Money TUTAR, KDV;
};

// The short revenue-type text of the list: "Su", "Emlak", "Kira", "Rek",
// "Çtv", "Gtt", "S.S".
[[nodiscard]] QString statementTypeName(const QString& tur);

class DebtStatement {
public:
    // Draws the work number.
    DebtStatement(data::Transaction& tr, StatementContext context, const SurchargeRules& rules);

    [[nodiscard]] int GECNO() const { return work_.GECNO(); }
    [[nodiscard]] const StatementFilter& filter() const { return filter_; }

    // THKDOLDUR2: removes the work rows and loads them again for `filter`.
    // Returns the message of a load that failed; its rows are removed then,
    // so that the list and the totals are empty.
    [[nodiscard]] QString load(const StatementFilter& filter);

    // THKLISTE: the rows in the chosen order.
    [[nodiscard]] std::vector<StatementRow> rows(SortOrder order) const;
    // THKTOPLAM
    [[nodiscard]] StatementTotals totals() const;
    // The lines of the voucher (of the instalment, for an instalment row)
    // behind a row that is not a line row; nothing for a line row.
    [[nodiscard]] std::vector<VoucherLine> voucherLines(const StatementRow& row) const;
    // The printout's note: with the water type chosen and nothing owed, the
    // opener's subscriber's last meter reading; otherwise empty.
    [[nodiscard]] QString zeroDebtNote(const QDate& today) const;

    // "ESC-Çıkış": the work rows removed and the transaction rolled back.
    void leave();

private:
    void loadPasses();

    data::Transaction& tr_;
    StatementContext context_;
    const SurchargeRules& rules_;
    desk::WorkArea work_;
    StatementFilter filter_;
    bool failed_ = false;
};

}  // namespace mrx::reports
