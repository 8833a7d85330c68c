/*
 * Builds the demo's two dispatches. In one transaction on the main database it records deposit
 * refunds at desk 1 for two days ago and for yesterday, then commits. It then transfers each day's
 * open collections to the accounting database, two days ago as a final transfer and yesterday as a
 * preparatory one, and returns both IRSNO values.
 */
#include "sample/demo_dispatches.h"

#include "accounting/transfer/collection_transfer.h"
#include "common/datetime.h"
#include "desk/refund/deposit_refund.h"
#include "sample/demo.h"
#include "sample/demo_desk.h"

namespace mrx::sample {

namespace {

constexpr int kChief = 3;  // SOZTURK, "Tahsilat Şefi"
constexpr int kRefundDesk = 1;

// A deposit collected months before, paid back whole in cash on `day` at
// desk 1 by the desk's own refund: one refund per deposit.
void refundDeposit(data::Transaction& tr, const QDate& today, const QDate& day) {
    // Each call adds a subscription whose deposit was collected 150 days before `day`.
    // writePaidDeposit saves desk 1's counter, so the second call in the same transaction
    // continues the first one's receipts.
    const demo::LastDayGround paid = demo::writePaidDeposit(tr, today, day.addDays(-150));
    data::Statement tanim(tr, "SELECT THK FROM TANIM");
    tanim.one();
    const QString officer = tanim.text(0).trimmed();
    tanim.close();
    desk::DepositRefundForm refund(tr, {QString::fromLatin1(demo::kDepositAccount), paid.TEKSICNO,
                                        paid.depositSubscriber, kRefundDesk, kChief, officer, day});
    const QString refused = refund.save(tr);
    if (!refused.isEmpty()) throw data::DbError("demo refund", refused.toStdString());
}

// The open collections of `day` handed to accounting as the summary shows
// them, in the working year `year`.
int transferDay(data::Database& main, data::Database& accounting, const QDate& day, int year, bool preparatory) {
    accounting::TransferRequest r;
    r.selection.date1 = day;
    r.selection.year = year;
    r.selection.openOnly = true;
    {
        // The summary is read and committed in its own transaction before transferCollections,
        // which takes both connections itself.
        data::Transaction tr(main);
        r.summary = reports::dispatch::readSummary(tr, r.selection);
        tr.commit();
    }
    r.preparatory = preparatory;
    r.year = year;
    r.userNo = kChief;
    r.userName = QStringLiteral("Şükrü Öztürk");
    r.choices.voucherDate = formatDate(day);
    r.choices.description = accounting::proposedDescription(r.selection);
    r.choices.unitCode = QStringLiteral("02");
    r.choices.currentAccount = 1;
    r.choices.bankAccount = QStringLiteral("102.01.01");
    r.choices.cardAccount = QStringLiteral("108.02.01");
    r.choices.writeNote = !preparatory;
    r.choices.variant = accounting::Variant::Merged;
    return accounting::transferCollections(main, accounting, r).IRSNO;
}

}  // namespace

DemoDispatches writeDemoDispatches(data::Database& main, data::Database& accounting, const QDate& today, int year) {
    const QDate dayBefore = today.addDays(-2);
    const QDate yesterday = today.addDays(-1);
    {
        data::Transaction tr(main);
        // Committed before the transfers, so the summaries each transfer reads include both
        // refunds.
        refundDeposit(tr, today, dayBefore);
        refundDeposit(tr, today, yesterday);
        tr.commit();
    }
    DemoDispatches made;
    made.finalIRSNO = transferDay(main, accounting, dayBefore, year, false);
    made.preparatoryIRSNO = transferDay(main, accounting, yesterday, year, true);
    return made;
}

}  // namespace mrx::sample
