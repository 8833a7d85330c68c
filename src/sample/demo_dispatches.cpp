#include "sample/demo_dispatches.h"

#include "accounting/transfer/collection_transfer.h"
#include "common/datetime.h"
#include "data/generators.h"
#include "sample/demo.h"

namespace mrx::sample {

namespace {

constexpr int kChief = 3;  // SOZTURK, "Tahsilat Şefi"
constexpr int kRefundDesk = 1;

// Half of the first water deposit not yet refunded in full, refunded in
// cash on `day` at desk 1.
void refundDeposit(data::Transaction& tr, const QDate& day) {
    data::Statement paid(tr, "SELECT FIRST 1 T.TEKSICNO,T.MUKNO,T.THSFISNO,H.TUTAR FROM TAHSIL T"
                             " JOIN THKTHS H ON(H.THSFISNO=T.THSFISNO AND H.MUKNO=T.MUKNO AND H.TUR=T.TUR)"
                             " WHERE T.TUR='1' AND H.YHKOD=:DEP AND T.THSTUR='N' AND H.TUTAR>"
                             "COALESCE((SELECT SUM(O.TUTAR) FROM ODEME O WHERE O.TUR='1' AND O.THSFISNO=T.THSFISNO),0)"
                             " ORDER BY T.THSFISNO");
    paid.bind("DEP", demo::kDepositAccount).one();
    const int teksicno = paid.integer("TEKSICNO");
    const int mukno = paid.integer("MUKNO");
    const int thsfisno = paid.integer("THSFISNO");
    const Money half = paid.money("TUTAR").multipliedExactly(1, 1, 2);
    paid.close();
    data::Statement(tr, "INSERT INTO ODEME (TUR,TEKSICNO,MUKNO,ODENO,THSFISNO,ODETUR,VEZNO,USRNO,TARIH,YHKOD,TUTAR,"
                        "ACIK,DUZ) VALUES ('1',:TSN,:ABN,:ODN,:TFN,'N',:VZN,:USR,:TAR,:DEP,:TUT,'Depozito İadesi',"
                        "'Şükrü Öztürk')")
        .bind("TSN", teksicno)
        .bind("ABN", mukno)
        .bind("ODN", static_cast<int>(data::nextId(tr, data::Generator::ODENO)))
        .bind("TFN", thsfisno)
        .bind("VZN", kRefundDesk)
        .bind("USR", kChief)
        .bind("TAR", day)
        .bind("DEP", demo::kDepositAccount)
        .bind("TUT", half)
        .execute();
}

// The open collections of `day` handed to accounting as the summary shows
// them, in the working year `year`.
int transferDay(data::Database& main, data::Database& accounting, const QDate& day, int year, bool preparatory) {
    accounting::TransferRequest r;
    r.selection.date1 = day;
    r.selection.year = year;
    r.selection.openOnly = true;
    {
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
        refundDeposit(tr, dayBefore);
        refundDeposit(tr, yesterday);
        tr.commit();
    }
    DemoDispatches made;
    made.finalIRSNO = transferDay(main, accounting, dayBefore, year, false);
    made.preparatoryIRSNO = transferDay(main, accounting, yesterday, year, true);
    return made;
}

}  // namespace mrx::sample
