#pragma once
// The batch of collections chosen on the dispatch list ("İrsaliye"): by day,
// date range, receipt-number range or document-number range, narrowed by
// revenue type, payment type, desk, user and whether already dispatched.
// One builder turns it into the conditions of every query over the batch
// (list, totals, summary, instalments, refunds, receipt range) and of the
// transfer's marking update, so that all of them read the same rows. Values
// only ever go in as parameters, bound in the order of their conditions.

#include <QDate>
#include <QMetaType>
#include <QString>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/database.h"

namespace mrx::reports::dispatch {

// "Rapor Türü": "Günlük", "Tarih Arası", "Makbuz Arası", "Belge No"; the
// accrual lists' "Fiş Arası" ranges over accrual voucher numbers.
enum class ReportType { Daily = 0, DateRange = 1, ReceiptRange = 2, DocumentRange = 3, VoucherRange = 4 };

struct Selection {
    ReportType type = ReportType::Daily;
    QDate date1;      // "Günlük": the day; "Tarih Arası": the start
    QDate date2;      // "Tarih Arası": the end; none: open-ended
    int number1 = 0;  // first receipt or document number
    int number2 = 0;  // last one; 0 (or an empty field): open-ended
    bool laterToo = false;  // "Sonrakiler Dahil"
    bool allYears = false;  // "Tüm Yıllar"
    bool openOnly = false;  // "Açık İrsaliye"
    QString revenueType = QStringLiteral("0");  // "0" all, "1".."7"
    QString paymentType;  // empty for "TÜMÜ", else the letter (N, K, B, M, T, P, D, W)
    int desk = -1;        // VEZNE.VEZNO, -1 for "TÜMÜ"
    int user = -1;        // USERS.HNO, -1 for "TÜMÜ"
    int year = 0;         // the working year
    bool deskMode = false;  // VEZNEMOD "E": the desk choice applies
    // A dispatch number: only the collections it marked, in place of
    // "Açık İrsaliye" (the transfer reads its batch back this way).
    int markedWith = 0;
    bool internetOnly = false;  // accruals: "Internet" (THKTUR 6) only

    [[nodiscard]] bool typeChosen() const { return !revenueType.isEmpty() && revenueType != QLatin1String("0"); }
    // The item of the revenue-type box, 0 ("Tümü") to 7; 0 for anything else.
    [[nodiscard]] int revenueItem() const {
        bool ok = false;
        const int item = revenueType.toInt(&ok);
        return ok && item >= 0 && item <= 7 ? item : 0;
    }
    [[nodiscard]] bool numberRange() const {
        return type == ReportType::ReceiptRange || type == ReportType::DocumentRange ||
               type == ReportType::VoucherRange;
    }
};

// The conditions of the selection in their order.
enum Condition : unsigned {
    DeskCollections = 1u << 0,  // VEZ='E'
    RevenueType = 1u << 1,
    Range = 1u << 2,  // by report type
    PaymentType = 1u << 3,
    Desk = 1u << 4,
    User = 1u << 5,
    OpenOnly = 1u << 6,  // not yet in a dispatch (or marked with `markedWith`)
    // The second to the seventh: what every query adds after its own WHERE.
    Narrowing = RevenueType | Range | PaymentType | Desk | User | OpenOnly,
    All = DeskCollections | Narrowing,
    // Accruals: the "Internet" ones (THKTUR 6) only.
    Internet = 1u << 12,
    // What an accrual query adds after its own WHERE: accruals have no
    // desk, payment type or desk number.
    AccrualNarrowing = RevenueType | Range | User | OpenOnly | Internet,
};

using SqlValue = std::variant<int, QString, QDate>;

// A run of conditions: " AND A=:X AND B=:Y" with its parameters in order.
struct SqlFragment {
    std::string sql;
    std::vector<std::pair<std::string, SqlValue>> parameters;

    // The conditions with "WHERE " in place of the first " AND ".
    [[nodiscard]] std::string asWhere() const;
    void bindTo(data::Statement& st) const;
};

// The table whose columns the conditions name: its alias (empty: the bare
// column names, as in an UPDATE) and the name of its payment-type column.
struct Target {
    std::string alias;
    std::string paymentColumn = "ODTUR";
};

// The selection's conditions of `which` on `target`, in their order. With
// `documentRange` false a document-number range adds no range condition
// (the printed receipt range ignores document numbers).
[[nodiscard]] SqlFragment selectionConditions(const Selection& selection, const Target& target, unsigned which,
                                              bool documentRange = true);

// The marks of a dispatch: "UPDATE TAHSIL SET IRSNO=:IR" over every open
// collection of the selection (every voucher kind), already dispatched ones
// left alone whatever "Açık İrsaliye" says; IR is bound by the caller. The
// accrual transfer marks "TAHAK" with the conditions of AccrualNarrowing.
[[nodiscard]] SqlFragment markingUpdate(const Selection& selection, const char* table = "TAHSIL",
                                        unsigned which = All);

}  // namespace mrx::reports::dispatch

// Handed to the transfer screens by value.
Q_DECLARE_METATYPE(mrx::reports::dispatch::Selection)
