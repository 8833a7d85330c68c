/*
 * Lists and deletes cash refunds, the ODEME rows of TUR '1'. readRefunds appends the filter's
 * conditions to a fixed query, adds the chosen order and sums the amounts as it reads.
 * deleteRefund checks the right first, then removeRefund inserts an IADEIRS row with IRSNO 0 for
 * the voucher. Because of that row, a booking of the same ODENO collides on the key. It then
 * deletes the ODEME row, removes the placeholder and commits retaining, or rolls back retaining on
 * refusal or a database error.
 */
#include "reports/lists/refund_list.h"

#include <stdexcept>
#include <string>

#include "common/datetime.h"
#include "reports/dispatch/dispatch_list.h"
#include "session/rights_rules.h"

namespace mrx::reports::lists {

namespace {

using dispatch::SqlFragment;

// COALESCE reads missing subscriber, voucher and desk numbers as 0. The query already ends in
// WHERE, so conditions are appended as where.sql rather than asWhere.
constexpr const char* kRows =
    "SELECT O.TEKSICNO,COALESCE(O.MUKNO,0) MUKNO,O.ODENO,COALESCE(O.THSFISNO,0) THSFISNO,O.ODETUR,"
    "COALESCE(O.VEZNO,0) VEZNO,O.TARIH,S.TUR,ADI||' '||SOYADI ADSOY,KURUM,O.TUTAR FROM ODEME O"
    " JOIN SICIL S ON(O.TEKSICNO=S.TEKSICNO) WHERE O.TUR='1'";

// deskMode is forced on a copy, so a chosen desk always narrows this list whatever the selection
// held; the payment type is matched against O.ODETUR.
SqlFragment conditions(const RefundFilter& f) {
    dispatch::Selection s = f.selection;
    s.deskMode = true;
    using namespace dispatch;
    return selectionConditions(s, Target{"O", "ODETUR"}, Range | PaymentType | Desk | User);
}

const char* orderBy(RefundOrder order) {
    // By subscriber, with vouchers ascending within each subscriber.
    return order == RefundOrder::Voucher ? " ORDER BY O.ODENO" : " ORDER BY O.MUKNO,O.ODENO";
}

// Marks refusals whose text goes to the cashier as is; deleteRefund shows e.what() only for these.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The booking is claimed: a transfer booking the refund now holds the key
// (and this waits for it) or has booked it already.
void claimBooking(data::Transaction& tr, int odeno) {
    try {
        data::Statement(tr, "INSERT INTO IADEIRS (ODENO,IRSNO) VALUES (:ODN,0)").bind("ODN", odeno).execute();
    } catch (const data::DbError& e) {
        // A duplicate key means an IADEIRS row for this ODENO already exists, so the refund counts
        // as booked. Any other database error propagates.
        if (e.isDuplicateKey()) throw Refused(kBookedRefund);
        throw;
    }
}

void removeRefund(data::Transaction& tr, const RefundRow& row) {
    claimBooking(tr, row.ODENO);
    data::Statement del(tr, "DELETE FROM ODEME WHERE TUR='1' AND TEKSICNO=:TSN AND COALESCE(MUKNO,0)=:ABN"
                            " AND ODENO=:ODN");
    const std::int64_t deleted = del.bind("TSN", row.TEKSICNO).bind("ABN", row.MUKNO).bind("ODN", row.ODENO).execute();
    // Only the placeholder with IRSNO 0 is removed, and this happens whether or not the delete
    // found the refund.
    data::Statement(tr, "DELETE FROM IADEIRS WHERE ODENO=:ODN AND IRSNO=0").bind("ODN", row.ODENO).execute();
    // Throwing after the cleanup sends deleteRefund into its rollback, which undoes both
    // statements.
    if (deleted == 0) throw Refused(kRefundGone);
}

}  // namespace

QString RefundRow::BILGI() const { return dispatch::listName(ADSOY, KURUM, QString()); }

RefundList readRefunds(data::Transaction& tr, const RefundFilter& filter) {
    const SqlFragment where = conditions(filter);
    data::Statement st(tr, std::string(kRows) + where.sql + orderBy(filter.order));
    where.bindTo(st);
    RefundList list;
    while (st.next()) {
        RefundRow r;
        r.TEKSICNO = st.integer("TEKSICNO");
        r.MUKNO = st.integer("MUKNO");
        r.ODENO = st.integer("ODENO");
        r.THSFISNO = st.integer("THSFISNO");
        r.ODETUR = st.text("ODETUR").trimmed();
        r.VEZNO = st.integer("VEZNO");
        r.TARIH = st.date("TARIH");
        r.STUR = st.text("TUR").trimmed();
        r.ADSOY = st.text("ADSOY").trimmed();
        r.KURUM = st.text("KURUM").trimmed();
        r.TUTAR = st.money("TUTAR");
        list.STTOPTHS += r.TUTAR;
        list.rows.push_back(std::move(r));
    }
    return list;
}

session::AuditEntry refundAudit(const RefundRow& row) {
    session::AuditEntry e;
    e.IZLBOLUM = QStringLiteral("İADE");
    e.IZLTUR = QStringLiteral("S");
    e.IZLKAYNO1 = row.MUKNO;
    e.IZLKAYNO2 = row.ODENO;
    e.IZLACIK = (QStringLiteral("Mük No:") + QString::number(row.MUKNO) + " Fiş No:" + QString::number(row.ODENO) +
                 " Tarih:" + formatDate(row.TARIH) + " Tutar:" + formatMoney(row.TUTAR))
                    .left(150);
    return e;
}

RefundDeletion deleteRefund(data::Transaction& tr, const RefundRow& row, bool mayDelete) {
    if (!mayDelete) return {false, QString::fromUtf8(session::kNoPermissionMessage)};
    try {
        if (!tr.active()) tr.start();
        removeRefund(tr, row);
        tr.commitRetaining();
        return {true, {}};
    } catch (const Refused& e) {
        tr.rollbackRetaining();
        return {false, QString::fromUtf8(e.what())};
    } catch (const data::DbError&) {
        // A failure may leave the transaction inactive, and rollback is attempted only while it is
        // active.
        if (tr.active()) tr.rollbackRetaining();
        return {false, QString::fromUtf8(kRefundDeletionFailed)};
    }
}

}  // namespace mrx::reports::lists
