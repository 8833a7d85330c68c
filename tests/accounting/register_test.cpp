// The dispatch register over a real main and accounting database: dispatches
// made by the transfers, listed with their journal numbers, and deleted only
// when accounting lets them go, with everything they held released.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <string>
#include <thread>

#include "accounting/register/dispatch_register.h"
#include "accrual_transfer_fixture.h"
#include "session/rights_rules.h"
#include "transfer_checks.h"
#include "transfer_fixture.h"

namespace mrx::accounting::test {
namespace {

using desk::test::m;

// The dispatch of the water day, final or preparatory, made by the transfer.
int dispatchDay(TransferDatabases& d, bool preparatory) {
    // Builds the request from the current summary of the 13th's open collections. The preparatory
    // flag decides whether the voucher goes to the preparatory tables (HYEVMIYE/HMUHHAR) or the
    // final ones (YEVMIYE/MUHHAR).
    TransferRequest r = requestFor(d.main.db(), openDay());
    r.preparatory = preparatory;
    return transferCollections(d.main.db(), d.accounting.db(), r).IRSNO;
}

// Only DeletionRefused is turned into its message. An empty string means the call went through,
// and any other exception escapes and fails the test.
QString refusal(const std::function<void()>& run) {
    try {
        run();
        return {};
    } catch (const DeletionRefused& e) {
        return QString::fromUtf8(e.what());
    }
}

// Deletes from the working year's collection register (kind "2") with the permission value set.
// voucherMayStay answers the second question that an older dispatch is asked.
DeletionOutcome remove(TransferDatabases& d, int irsno, bool voucherMayStay = false) {
    return deleteDispatch(d.main.db(), &d.accounting.db(), {kYear, "2", irsno, true, voucherMayStay});
}

// After a deletion: no collection or accrual carries the number, no refund is
// booked with it, and accounting keeps no voucher it recorded.
void expectGone(TransferDatabases& d, const DeletionOutcome& out) {
    data::Database& main = d.main.db();
    data::Database& acc = d.accounting.db();
    EXPECT_EQ(countOf(main, "SELECT COUNT(*) FROM IRSALIYE WHERE IRSNO=:K", out.IRSNO), 0);
    EXPECT_EQ(countOf(main, "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO=:K", out.IRSNO), 0);
    EXPECT_EQ(countOf(main, "SELECT COUNT(*) FROM TAHAK WHERE IRSNO=:K", out.IRSNO), 0);
    EXPECT_EQ(countOf(main, "SELECT COUNT(*) FROM IADEIRS WHERE IRSNO=:K", out.IRSNO), 0);
    // Accounting is checked only for the voucher numbers the outcome reports. A zero number, as
    // when the voucher was left to stay, has nothing to look for.
    if (out.YEVKAYNO > 0) {
        EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM YEVMIYE WHERE KAYNO=:K", out.YEVKAYNO), 0);
        EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM MUHHAR WHERE KAYNO=:K", out.YEVKAYNO), 0);
    }
    if (out.HYEVKAYNO > 0) {
        EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM HYEVMIYE WHERE KAYNO=:K", out.HYEVKAYNO), 0);
        EXPECT_EQ(countOf(acc, "SELECT COUNT(*) FROM HMUHHAR WHERE KAYNO=:K", out.HYEVKAYNO), 0);
    }
}

// Each case starts on fresh databases and lets accounting change what it holds before the
// deletion. A refusal must leave every count that booked() takes as it was, and a deletion must
// free the whole day.
TEST(DispatchDeletion, AccountingDecides) {
    struct Case {
        const char* why;
        bool preparatory;
        const char* accountingMeanwhile;  // what the accounting program did since
        const char* refused;              // nullptr: deleted
    } cases[] = {
        {"a final voucher carries its journal number", false, nullptr, kJournalledDispatch},
        {"a preparatory voucher goes with the dispatch", true, nullptr, nullptr},
        {"the preparatory voucher was posted to the journal", true, "DELETE FROM HYEVMIYE", kJournalledDispatch},
        {"a final voucher whose journal number accounting took back goes", false, "UPDATE YEVMIYE SET YEVNO=0",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TransferDatabases d;
        const int irsno = dispatchDay(d, c.preparatory);
        // Stands for the accounting program acting in between. Deleting the preparatory header
        // plays its posting to the journal, and zeroing YEVNO plays accounting taking the journal
        // number back.
        if (c.accountingMeanwhile) exec(d.accounting.db(), c.accountingMeanwhile);
        const std::string before = booked(d);
        DeletionOutcome out;
        const QString said = refusal([&] { out = remove(d, irsno); });
        if (c.refused) {
            EXPECT_EQ(said, QString::fromUtf8(c.refused));
            EXPECT_EQ(booked(d), before);
            continue;
        }
        EXPECT_EQ(said, QString());
        EXPECT_EQ(out.result, DeletionResult::Deleted);
        // The water day has vouchers 200 to 203 and one cash refund. TUTAR is the day's TOPLAM:
        // 164 + 30 + 170 + 50 = 414.
        EXPECT_EQ(out.released, 4);         // the day's four vouchers
        EXPECT_EQ(out.refundsReleased, 1);  // and its refund
        EXPECT_EQ(out.TUTAR, m("414"));
        // Afterwards the released collections transfer again, under a dispatch number above the
        // deleted one.
        expectGone(d, out);
        // The day can be transferred again.
        EXPECT_GT(dispatchDay(d, true), irsno);
    }
}

TEST(DispatchDeletion, WithoutAccountingNothingChanges) {
    TransferDatabases d;
    const int irsno = dispatchDay(d, true);
    const std::string before = booked(d);
    // With no accounting database at all, even a preparatory dispatch is refused rather than
    // deleted from the main side alone.
    EXPECT_EQ(refusal([&] { (void)deleteDispatch(d.main.db(), nullptr, {kYear, "2", irsno}); }),
              QString::fromUtf8(kNoAccountingForDeletion));
    EXPECT_EQ(booked(d), before);
}

TEST(DispatchDeletion, OpeningTheAccountingDatabase) {
    TransferDatabases d;
    QTemporaryDir dir;
    // The settings live in a temporary INI file, so an empty store is an installation where the
    // VORNIK/YOL key was never set.
    QSettings store(dir.filePath("MRX.conf"), QSettings::IniFormat);
    // Not set up: nothing said, nothing open.
    AccountingOpening none = openAccountingQuietly(store, QStringLiteral("WIN1254"), d.main.db());
    EXPECT_FALSE(none.open());
    EXPECT_EQ(none.message(), QString());
    // Set up but not there: said, and a deletion refused with nothing changed.
    store.setValue("VORNIK/YOL", dir.filePath("nowhere"));
    store.sync();
    AccountingOpening failed = openAccountingQuietly(store, QStringLiteral("WIN1254"), d.main.db());
    EXPECT_FALSE(failed.open());
    EXPECT_EQ(failed.message(), QString::fromUtf8(kCannotOpenAccounting));
    const int irsno = dispatchDay(d, true);
    const std::string before = booked(d);
    // Whatever the failed opening hands over as its database is refused the same way as no
    // accounting at all.
    EXPECT_EQ(refusal([&] { (void)deleteDispatch(d.main.db(), failed.database(), {kYear, "2", irsno}); }),
              QString::fromUtf8(kNoAccountingForDeletion));
    EXPECT_EQ(booked(d), before);
}

TEST(DispatchDeletion, RightSixtyWithDelete) {
    TransferDatabases d;
    const int irsno = dispatchDay(d, true);
    const std::string before = booked(d);
    // The fourth value of the request is false here, and that alone turns the deletion into the
    // rights rules' no-permission refusal, with nothing changed.
    EXPECT_EQ(refusal([&] { (void)deleteDispatch(d.main.db(), &d.accounting.db(), {kYear, "2", irsno, false}); }),
              QString::fromUtf8(session::kNoPermissionMessage));
    EXPECT_EQ(booked(d), before);
}

// A dispatch written before its preparatory voucher was recorded with it:
// the second question first, then deleted with the voucher left.
TEST(DispatchDeletion, AnOlderDispatchAsksFirst) {
    TransferDatabases d;
    const int irsno = dispatchDay(d, true);
    const int kayno = countOf(d.main.db(), "SELECT HYEVKAYNO FROM IRSALIYE WHERE IRSNO=:K", irsno);
    // Clearing HYEVKAYNO makes the dispatch look written before its voucher number was recorded.
    // The statement clears every row, but only this one dispatch exists.
    exec(d.main.db(), "UPDATE IRSALIYE SET HYEVKAYNO=NULL");
    const std::string before = booked(d);
    // Without the answer the deletion only asks (AskVoucherStays) and changes nothing. With
    // voucherMayStay true it deletes the dispatch and leaves in HYEVMIYE the preparatory voucher
    // whose number was read beforehand.
    EXPECT_EQ(remove(d, irsno).result, DeletionResult::AskVoucherStays);
    EXPECT_EQ(booked(d), before);
    const DeletionOutcome out = remove(d, irsno, true);
    EXPECT_EQ(out.result, DeletionResult::Deleted);
    expectGone(d, out);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM HYEVMIYE WHERE KAYNO=:K", kayno), 1);
}

TEST(DispatchDeletion, TwoDesksDeleteOneDispatch) {
    TransferDatabases d;
    const int irsno = dispatchDay(d, true);
    data::Database otherMain = d.main.attachAgain();
    data::Database otherAccounting = d.accounting.attachAgain();
    // Each desk uses its own attachments to the same databases, so the two deletions run on
    // separate connections at once.
    const auto attempt = [irsno](data::Database& main, data::Database& acc) {
        return refusal([&] { (void)deleteDispatch(main, &acc, {kYear, "2", irsno}); });
    };
    QString theirs;
    std::thread desk([&] { theirs = attempt(otherMain, otherAccounting); });
    const QString mine = attempt(d.main.db(), d.accounting.db());
    desk.join();
    const QString gone = QString::fromUtf8(kDispatchGone);
    // Either desk may win, and the other must see kDispatchGone. In both orders the dispatch, its
    // preparatory voucher and every collection mark end up gone.
    EXPECT_TRUE((mine.isEmpty() && theirs == gone) || (mine == gone && theirs.isEmpty())) << mine.toStdString()
                                                                                          << " / "
                                                                                          << theirs.toStdString();
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IRSALIYE"), 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM HYEVMIYE"), 0);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHSIL WHERE IRSNO>0"), 0);
}

TEST(DispatchDeletion, AnAccrualDispatchReleasesItsAccruals) {
    AccrualDatabases d;
    AccrualTransferRequest r = accrualRequestFor(d.main.db(), openAccrualDay());
    r.preparatory = true;
    const AccrualTransferOutcome made = transferAccruals(d.main.db(), d.accounting.db(), r);
    // The transfer must have marked accruals, or the counts compared below would prove nothing.
    ASSERT_GT(made.marked, 0);
    // The collection register does not reach it.
    EXPECT_EQ(refusal([&] { (void)deleteDispatch(d.main.db(), &d.accounting.db(), {kYear, "2", made.IRSNO}); }),
              QString::fromUtf8(kDispatchGone));
    // Kind "1" is the accrual register; asked under the collection kind, this dispatch counts as
    // gone. The released count equals the accruals the transfer marked, and the reported
    // preparatory voucher is the one the transfer wrote.
    const DeletionOutcome out = deleteDispatch(d.main.db(), &d.accounting.db(), {kYear, "1", made.IRSNO});
    EXPECT_EQ(out.released, made.marked);
    EXPECT_EQ(out.HYEVKAYNO, made.KAYNO);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM TAHAK WHERE IRSNO=:K", made.IRSNO), 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM HYEVMIYE WHERE KAYNO=:K", made.KAYNO), 0);
    EXPECT_EQ(countOf(d.accounting.db(), "SELECT COUNT(*) FROM HMUHHAR WHERE KAYNO=:K", made.KAYNO), 0);
    EXPECT_EQ(countOf(d.main.db(), "SELECT COUNT(*) FROM IRSALIYE"), 0);
}

TEST(DispatchDeletion, TheAuditEntry) {
    // A hand-filled outcome with no preparatory voucher. HYEVKAYNO keeps its default and appears
    // as Hazırlık:0, and the amount is written with a decimal comma.
    DeletionOutcome out;
    out.IRSNO = 7;
    out.YEVKAYNO = 12;
    out.TUTAR = m("414");
    const session::AuditEntry e = out.audit();
    EXPECT_EQ(e.IZLBOLUM, QStringLiteral("İRSALİYE"));
    EXPECT_EQ(e.IZLTUR, QStringLiteral("S"));
    // IZLKAYNO1 carries the dispatch number and IZLKAYNO2 the final voucher's KAYNO.
    EXPECT_EQ(e.IZLKAYNO1, 7);
    EXPECT_EQ(e.IZLKAYNO2, 12);
    EXPECT_EQ(e.IZLACIK, QStringLiteral("İrs No:7 Yevkayno:12 Hazırlık:0 Tutar:414,00"));
}

// The register: the working year's dispatches of the kind, latest first,
// with range, detail and journal number.
TEST(DispatchRegister, ListsTheWorkingYear) {
    TransferDatabases d;
    // The 13th goes out as a final dispatch. Its single YEVMIYE row later gives the journal number
    // the register shows.
    const int finalOne = dispatchDay(d, false);
    // A second day, preparatory, on receipt numbers.
    collect(d.main.db(), 210, "N", "40", 700, "N", "2026-12-14");
    // Collection 210 of 40 on receipt 700, dated the 14th, is selected by the receipt range 700 to
    // 700. Its register row therefore shows "700 / 700" rather than a date.
    paidLine(d.main.db(), 10, 210, "2026", "01", "40");
    TransferRequest r = requestFor(d.main.db(), [] {
        reports::dispatch::Selection s = openDay(14);
        s.type = reports::dispatch::ReportType::ReceiptRange;
        s.number1 = 700;
        s.number2 = 700;
        return s;
    }());
    r.preparatory = true;
    const int preparatory = transferCollections(d.main.db(), d.accounting.db(), r).IRSNO;
    // Moves the preparatory dispatch's KAYTAR later, so the latest-first order puts it ahead of
    // the final one.
    exec(d.main.db(), "UPDATE IRSALIYE SET KAYTAR=KAYTAR+1 WHERE IRSNO=" + std::to_string(preparatory));
    // Another year's, and an accrual dispatch, are not listed; nor carries
    // this one any collection.
    exec(d.main.db(), "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR,AKPAR,TAR1,TUTAR,YEVKAYNO,KAYTAR) VALUES"
                      " (90,'2025','1','2','1','2025-12-31',5,0,'2025-12-31 17:00')");
    // Row 91 is of the working year and kind "2" but carries no collection. It is listed with
    // "Detayı Yok" and both dates of its range. Row 90 of 2025 is left out.
    exec(d.main.db(), "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR,AKPAR,TAR1,TAR2,TUTAR,YEVKAYNO,KAYTAR) VALUES"
                      " (91,'2026','6','2','2','2026-01-02','2026-01-05',7,0,'2026-01-05 17:00')");
    // Kind "1" marks an accrual dispatch, so the collection register leaves row 92 out.
    exec(d.main.db(), "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR,AKPAR,TAR1,TUTAR,YEVKAYNO,KAYTAR) VALUES"
                      " (92,'2026','1','1','1','2026-12-13',9,0,'2026-12-13 17:00')");
    // Only the final voucher is in YEVMIYE, so this reads its journal number. The assertion
    // requires it to be numbered before the register is compared.
    const int yevno = countOf(d.accounting.db(), "SELECT YEVNO FROM YEVMIYE");
    ASSERT_GE(yevno, 1);

    // Reads the register inside one transaction per database, passing accounting only when asked.
    // Each row is rendered as number, type text, range, amount, journal number and detail.
    const auto shown = [&](bool withAccounting) {
        data::Transaction main(d.main.db());
        data::Transaction acc(d.accounting.db());
        QStringList out;
        for (const RegisterRow& row : readRegister(main, withAccounting ? &acc : nullptr, kYear, "2")) {
            out << QString::number(row.IRSNO) + " " + registerTypeText(row.TUR) + " " + row.ARALIK() + " " +
                       formatMoney(row.TUTAR) + " " + QString::number(row.YEVNO) + " " + row.ACIK();
        }
        main.commit();
        acc.commit();
        return out;
    };
    const QString p = QString::number(preparatory), f = QString::number(finalOne);
    // Latest first: the preparatory row with journal number 0, then the final row with its journal
    // number, then row 91 from early January.
    EXPECT_EQ(shown(true), QStringList({p + " Ortak 700 / 700 40,00 0 ", f + " Ortak 13.12.2026 414,00 " +
                                            QString::number(yevno) + " ",
                                        "91 GTT 02.01.2026 / 05.01.2026 7,00 0 Detayı Yok"}));
    // Without accounting every journal number is 0.
    EXPECT_EQ(shown(false).at(1), f + " Ortak 13.12.2026 414,00 0 ");
    // Kind "1" titles the accrual dispatch list and kind "2" the collection list.
    EXPECT_EQ(registerCaption("1"), QStringLiteral("TAHAKKUK İRSALİYE LİSTESİ"));
    EXPECT_EQ(registerCaption("2"), QStringLiteral("TAHSİLAT İRSALİYE LİSTESİ"));
}

}  // namespace
}  // namespace mrx::accounting::test
