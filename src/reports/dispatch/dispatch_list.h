#pragma once
// The dispatch list of a selection: one row per collection voucher and
// revenue type (every voucher kind), the total of the normal collections,
// the totals per payment type and the receipt range the sheet prints.

#include <QDate>
#include <QString>

#include <map>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/selection.h"

namespace mrx::reports::dispatch {

// "Sıralama": "Mükellef No", "Sicil No", "Makbuz No", "Fiş Numarası".
enum class ListOrder { Subscriber = 0, Registry = 1, Receipt = 2, Voucher = 3 };

// The name column of the lists: the name (a body's institution name), or
// "GENEL" and the description of a general voucher (its description begins
// with "-").
[[nodiscard]] QString listName(const QString& adsoy, const QString& kurum, const QString& acik);

struct DispatchRow {
    int TEKSICNO = 0;
    int MUKNO = 0;
    int THSFISNO = 0;
    QString ODTUR;
    int VEZNO = 0;
    int MAKNO = 0;
    int BELGENO = 0;
    QDate TARIH;
    QString STUR;  // registry type
    QString ADSOY;
    QString KURUM;
    QString THSTUR;
    QString PTUR;  // revenue type
    Money TOPTHS;
    QString ACIK;
    // The name column: the name (a body's institution name), or "GENEL" and
    // the description of a general collection (its description begins
    // with "-").
    [[nodiscard]] QString BILGI() const;
};

// Payment-type letter → total of the normal collections paid that way.
using PaymentTotals = std::map<QString, Money>;

// The printed receipt range and the first and last collection date.
struct ReceiptRange {
    int first = 0;
    int last = 0;
    QString series;
    QDate firstDate;
    QDate lastDate;
};

// SORGULA: the rows in the chosen order.
[[nodiscard]] std::vector<DispatchRow> dispatchRows(data::Transaction& tr, const Selection& s, ListOrder order);
// STTOPTHS: the normal collections of the selection.
[[nodiscard]] Money dispatchTotal(data::Transaction& tr, const Selection& s);
// ALTTOPLAM1: the normal collections of the selection per payment type;
// with `withInstalments` the instalment collections too (the summary's
// "TOPLAM" counts them, so a card-paid instalment is card money there).
[[nodiscard]] PaymentTotals paymentTotals(data::Transaction& tr, const Selection& s, bool withInstalments = false);
// MAKNOBUL: every voucher of the selection's receipts, whatever its kind or
// dispatch; a document-number range does not narrow it.
[[nodiscard]] ReceiptRange receiptRange(data::Transaction& tr, const Selection& s);

// A name offered in a choice list with the number it stands for.
struct Choice {
    QString name;
    int number = 0;
};
// The desks ("SELECT VEZNE FROM VEZNE ORDER BY VEZNE") and the users
// ("SELECT ACIK FROM USERS ORDER BY ACIK") with their numbers, so that a
// choice keeps its number and two equal names stay two choices.
[[nodiscard]] std::vector<Choice> deskChoices(data::Transaction& tr);
[[nodiscard]] std::vector<Choice> userChoices(data::Transaction& tr);

// Texts of the lists: payment type "Nakit", ..., "Posta Çeki", "Internet"
// ("" for an unknown letter); voucher kind "Tahs", "İpt", others as stored.
[[nodiscard]] QString paymentText(const QString& letter);
[[nodiscard]] QString voucherKindText(const QString& thstur);

}  // namespace mrx::reports::dispatch
