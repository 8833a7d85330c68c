// Correcting the last allocation, a Baylan card made at the save, and two
// desks saving at once, against a real database.
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "water/allocation_fixture.h"
#include "water/cardlib/sim_card.h"

namespace mrx::water::allocation::test {
namespace {

using Outcome = SaveResult::Outcome;

// Tests that correct 501's allocation after it was first saved.
class AllocationCorrection : public AllocationFixture {
protected:
    // 501 allocated with its two charges; the correction opened.
    AllocationWork allocatedAndReopened() {
        // The first save draws record 100 and voucher 700 from the restarted sequences, which is
        // why `reopen` asks for record 100.
        AllocationWork w = ready();
        const SaveResult r = save(w);
        EXPECT_TRUE(r.saved()) << r.message.toStdString();
        return reopen();
    }
    AllocationWork reopen() {
        // Opens the correction of record 100 with the fixture's settings and clock.
        Opened o = openCorrection(db.db(), Make::Manas, 100, settings(), clock);
        EXPECT_TRUE(o.work.has_value()) << o.message.toStdString();
        return o.work.value_or(AllocationWork{});
    }
    // Finds a line by its code. If the code is missing, it records a failure and returns -1.
    int indexOf(const AllocationWork& w, const char* yhkod) {
        for (std::size_t i = 0; i < w.lines.size(); ++i) {
            if (w.lines[i].YHKOD == QLatin1String(yhkod)) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no line " << yhkod;
        return -1;
    }
};

// Shows that the correction opens with the stored voucher, the clock's date as due date and both
// charges. A record number with no allocation gives the error message instead of work.
TEST_F(AllocationCorrection, OpensTheRecordWithItsVoucher) {
    const AllocationWork w = allocatedAndReopened();
    EXPECT_EQ(w.mode, Mode::Correction);
    EXPECT_EQ(w.voucher, 700);
    EXPECT_TRUE(w.voucherStored);
    EXPECT_EQ(w.remark, "SAYAÇ/KART TAHSİSİ");
    EXPECT_EQ(w.record.SAYACNO, "1001");
    EXPECT_EQ(w.dueDate, QDate(2026, 3, 14));
    EXPECT_EQ(w.lines.size(), 2U);
    EXPECT_EQ(openCorrection(db.db(), Make::Manas, 4242, settings(), clock).message, "DİKAT HATA OLUŞTU");
}

// The remark is cut to 30 characters. The total becomes 100 plus the new 40, so 140, in both TAHAK
// and KSISLEM, from a single save.
TEST_F(AllocationCorrection, RemarkDateAndTotalInOneCommit) {
    AllocationWork w = allocatedAndReopened();
    w.remark = QStringLiteral("Duzeltilen fis bilgisi uzun bir metin");
    w.record.TARIH = QDate(2026, 3, 20);
    ASSERT_TRUE(setAmount(w, indexOf(w, "41"), Money::fromLira(40)).isEmpty());
    const SaveResult r = save(w);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    data::Transaction tr(db.db());
    data::Statement st(tr, "SELECT ACIK,TARIH,TUTAR FROM TAHAK WHERE THKFISNO=700");
    st.one();
    EXPECT_EQ(st.text("ACIK"), QStringLiteral("Duzeltilen fis bilgisi uzun bi"));  // 30 characters
    EXPECT_EQ(st.date("TARIH"), QDate(2026, 3, 20));
    EXPECT_EQ(st.money("TUTAR"), Money::fromLira(140));
    EXPECT_EQ(scalar(tr, "SELECT CAST(TUTAR AS INTEGER) FROM KSISLEM WHERE KAYNO=100"), 140);
}

// With UDUR set and `right5.D` empty, removing a line is refused with `kNoRight`, and both lines
// stay. Once D is "E", the removal goes through, leaving only the 100 charge.
TEST_F(AllocationCorrection, RightFiveWithAndWithoutD) {
    AllocationWork w = allocatedAndReopened();
    ASSERT_TRUE(removeLine(w, indexOf(w, "41")).isEmpty());
    AllocationSettings s = settings();
    s.UDUR = true;
    s.right5 = {"E", "E", "", "E"};
    EXPECT_EQ(save(w, nullptr, false, s).message, kNoRight);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 2);
    s.right5.D = "E";
    ASSERT_TRUE(save(w, nullptr, false, s).saved());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 1);
    EXPECT_EQ(rows("SELECT CAST(TUTAR AS INTEGER) FROM TAHAK"), 100);
}

// A line with THSFISNO set cannot be deleted, and one with TAKFISNO set cannot be changed. The
// lines still sum to 125, that is 100 plus 25.
TEST_F(AllocationCorrection, ALineCollectedMeanwhileIsRefused) {
    AllocationWork w = allocatedAndReopened();
    // The desk collects the card fee after the correction opened.
    run(db.db(), "UPDATE THKTHS SET THSFISNO=55 WHERE YHKOD='41'");
    ASSERT_TRUE(removeLine(w, indexOf(w, "41")).isEmpty());
    SaveResult r = save(w);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 2);
    // Changed instead of deleted: refused the same way.
    run(db.db(), "UPDATE THKTHS SET THSFISNO=0 WHERE YHKOD='41'");
    // Reopened after THSFISNO is cleared, so the amount change is checked afresh against the
    // TAKFISNO set below.
    w = reopen();
    ASSERT_TRUE(setAmount(w, indexOf(w, "41"), Money::fromLira(3)).isEmpty());
    run(db.db(), "UPDATE THKTHS SET TAKFISNO=8 WHERE YHKOD='41'");
    r = save(w);
    EXPECT_EQ(r.message, "DİKKAT! Bu Kayıt için Taksitlendirme yapılmıştır. Değişiklik Yapamazsınız.");
    EXPECT_EQ(rows("SELECT CAST(SUM(TUTAR) AS INTEGER) FROM THKTHS"), 125);
}

// Once the voucher has IRSNO set, removing a line is refused and both lines stay. A change that
// touches only the record, such as TESLIM, still saves.
TEST_F(AllocationCorrection, ATransferredVoucherKeepsItsLines) {
    AllocationWork w = allocatedAndReopened();
    run(db.db(), "UPDATE TAHAK SET IRSNO=12");
    ASSERT_TRUE(removeLine(w, 0).isEmpty());
    const SaveResult r = save(w);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS"), 2);
    // Without a change to the voucher the record itself may still be corrected.
    AllocationWork record = reopen();
    record.record.TESLIM = QStringLiteral("Komsu");
    ASSERT_TRUE(save(record).saved());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE TESLIM='Komsu'"), 1);
}

TEST_F(AllocationCorrection, NoLineLeftRemovesTheVoucherAndANewLineDrawsOne) {
    AllocationWork w = allocatedAndReopened();
    ASSERT_TRUE(removeLine(w, 1).isEmpty());
    ASSERT_TRUE(removeLine(w, 0).isEmpty());
    // `zeroAccepted` is true because no line, and so a zero total, is left.
    ASSERT_TRUE(save(w, nullptr, true).saved());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(rows("SELECT CAST(THKFISNO AS INTEGER) FROM KSISLEM WHERE KAYNO=100"), 0);

    AllocationWork again = reopen();
    EXPECT_EQ(again.voucher, 0);
    // `setCode` needs an open transaction; it is committed before the save opens its own.
    data::Transaction tr(db.db());
    const int i = addLine(again);
    ASSERT_TRUE(setCode(tr, again, i, "41").isEmpty());
    ASSERT_TRUE(setAmount(again, i, Money::fromLira(15)).isEmpty());
    tr.commit();
    ASSERT_TRUE(save(again).saved());
    // The new line draws a voucher above 700 of type '9' for 15, and the record then points to it
    // with total 15.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK WHERE THKFISNO>700 AND THKTUR='9' AND TUTAR=15"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM K JOIN TAHAK T ON T.THKFISNO=CAST(K.THKFISNO AS INTEGER)"
                   " WHERE K.KAYNO=100 AND K.TUTAR=15"),
              1);
}

// ------------------------------------------------------------ Baylan

class BaylanAllocation : public AllocationFixture {
protected:
    // The simulated reader and the device share this folder as the card store.
    QTemporaryDir folder;
    // Shared with the device, so the test can read the calls it made and inject faults into them.
    std::shared_ptr<cardlib::sim::SimHook> hook = std::make_shared<cardlib::sim::SimHook>();
    cardlib::sim::SimReader reader{folder.path()};

    std::unique_ptr<cardlib::CardDevice> baylan() {
        cardlib::CardSetup s;
        s.KARTSIM = folder.path();
        s.hook = hook;
        // A fresh Baylan device over the test's folder, hook and clock.
        return cardlib::openCardDevice(Make::Baylan, s, clock);
    }
};

// Makes a card at save time on blank card "11" for meter 1002. Card and meter numbers go into both
// the record and subscription 501, and the notice lines are separated by `\r`.
TEST_F(BaylanAllocation, TheCardsNumberGoesIntoRecordAndSubscription) {
    const auto name = reader.createBlankCard(Make::Baylan, QStringLiteral("11"));
    ASSERT_TRUE(name && reader.insertCard(*name));
    AllocationWork w = openFor(501, 9101, Make::Baylan);
    w.record.SAYACNO = QStringLiteral("1002");
    w.makeCard = true;
    const auto device = baylan();
    const SaveResult r = save(w, device.get());
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    EXPECT_EQ(r.notice, "Yapılan Kart Bilgisi\rKart No:11\rSayaç No:1002");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE KAYNO=100 AND KARTNO='11' AND KYAP='1'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE ABONENO=501 AND KARTNO='11' AND SAYACNO='1002'"), 1);
    // The caliber of the subscription's meter first, then the setters.
    const QStringList calls = hook->calls();
    ASSERT_GE(calls.size(), 3);
    // "4(3)" carries the caliber 3 of meter type 1 from the seeded SAYAC row.
    EXPECT_EQ(calls.mid(0, 3), QStringList({"4(3)", "2(1)", "18"}));
    const auto seen = [&calls](const QString& call) { return calls.contains(call); };
    // Among the setters are 501 as the subscription, 1002 as the meter and MESKEN, the ATUR name
    // of TKOD 1.
    for (const char* setter : {"card.2(501)", "card.4(1002)", "card.6(1)", "card.10(30)", "card.12(0)", "card.14(0)",
                               "card.16(0)", "card.18(0)", "card.30(0)", "card.20(1)", "card.22(1)", "card.24(1)",
                               "card.26(1)", "card.32(0)", "9.2(MESKEN)"}) {
        EXPECT_TRUE(seen(QString::fromLatin1(setter))) << setter << " in " << calls.join(' ').toStdString();
    }
    const cardlib::sim::SimCard card = reader.insertedCard().value_or(cardlib::sim::SimCard{});
    EXPECT_EQ(card.subscriberNo, "501");
    EXPECT_EQ(card.meterNo, "1002");
}

// The injected false status on call "19" makes the save end as `CardFailed` with the card's
// message. Nothing is kept: only 504's record exists, no accrual is written, 501 keeps its SDKOD
// and the work's card number is cleared.
TEST_F(BaylanAllocation, AFalseFromTheCardKeepsNothing) {
    const auto name = reader.createBlankCard(Make::Baylan, QStringLiteral("12"));
    ASSERT_TRUE(name && reader.insertCard(*name));
    AllocationWork w = openFor(501, 9101, Make::Baylan);
    w.record.SAYACNO = QStringLiteral("1002");
    w.makeCard = true;
    // Registers a fault the hook applies when call "19" is made.
    hook->inject(QStringLiteral("19"), {cardlib::sim::FaultKind::FalseStatus, QStringLiteral("Kart Yazılamadı")});
    const auto device = baylan();
    const SaveResult r = save(w, device.get());
    EXPECT_EQ(r.outcome, Outcome::CardFailed);
    EXPECT_EQ(r.message, "Kart Yazılamadı");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE ABONENO=501 AND SDKOD=10"), 0);
    EXPECT_TRUE(w.record.KARTNO.isEmpty());
    // Nothing was kept, so a retry saves the allocation once.
    ASSERT_TRUE(save(w, device.get()).saved());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE KARTNO='12'"), 1);
}

// ------------------------------------------------------------ two desks

// Runs two saves at once, each on its own connection.
std::pair<SaveResult, SaveResult> atOnce(data::Database& one, data::Database& two, AllocationWork& a,
                                         AllocationWork& b, const AllocationSettings& s, const Clock& clock) {
    // Each thread bumps the counter and spins until both have, so the two saves start as close
    // together as possible.
    std::atomic<int> ready{0};
    SaveResult ra, rb;
    auto run = [&](data::Database& db, AllocationWork& w, SaveResult& out) {
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        // Each thread builds its own saver on its own connection, with no card device.
        AllocationSave saver(db, s, nullptr, clock);
        out = saver.save(w);
    };
    // `std::ref` is needed because `std::thread` copies its arguments, and the results must land
    // in `ra` and `rb`.
    std::thread ta(run, std::ref(one), std::ref(a), std::ref(ra));
    std::thread tb(run, std::ref(two), std::ref(b), std::ref(rb));
    ta.join();
    tb.join();
    return {ra, rb};
}

// Both desks claim stock meter 1001. Exactly one save succeeds, and the loser's message names the
// winning subscription. One record and one accrual are written, and SDKOD 10 is held by 504 and
// the winner.
TEST_F(AllocationFixture, TwoDesksOneStockMeter) {
    data::Database other = db.attachAgain();
    AllocationWork a = ready(501, 9101, "1001");
    AllocationWork b = ready(502, 9102, "1001");
    // A different card number for b, so the two works clash only on the meter.
    b.record.KARTNO = QStringLiteral("5502");
    const auto [ra, rb] = atOnce(db.db(), other, a, b, settings(), clock);
    EXPECT_NE(ra.saved(), rb.saved()) << ra.message.toStdString() << " / " << rb.message.toStdString();
    const SaveResult& refused = ra.saved() ? rb : ra;
    const int winner = ra.saved() ? 501 : 502;
    EXPECT_EQ(refused.message, meterTakenMessage(winner));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE SAYACNO='1001'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ABONE WHERE SDKOD=10"), 2);  // 504 and the winner
}

// Both desks allocate 501, with different meters. The loser is refused with `kAllocatedAlready`,
// leaving a single record and accrual for 501.
TEST_F(AllocationFixture, TwoDesksOneSubscription) {
    data::Database other = db.attachAgain();
    AllocationWork a = ready(501, 9101, "1001");
    AllocationWork b = ready(501, 9101, "1002");
    const auto [ra, rb] = atOnce(db.db(), other, a, b, settings(), clock);
    EXPECT_NE(ra.saved(), rb.saved()) << ra.message.toStdString() << " / " << rb.message.toStdString();
    const SaveResult& refused = ra.saved() ? rb : ra;
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.message, kAllocatedAlready);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KSISLEM WHERE ABONENO=501"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TAHAK"), 1);
}

// Another connection updates line '41' and holds that change uncommitted while the correction
// deletes the same line. After the commit, the correction is expected to end refused, with the
// collection kept and the 125 total unchanged.
TEST_F(AllocationCorrection, ACollectionWhileACorrectionDeletesTheLine) {
    AllocationWork w = allocatedAndReopened();
    ASSERT_TRUE(removeLine(w, indexOf(w, "41")).isEmpty());
    // The desk's collection holds the line, uncommitted, while the correction saves.
    data::Database desk = db.attachAgain();
    data::Transaction collecting(desk);
    data::executeImmediate(collecting, "UPDATE THKTHS SET THSFISNO=77 WHERE YHKOD='41'");
    SaveResult r;
    std::thread correction([&] { r = save(w); });
    // Gives the correction thread time to reach its save before the collection commits; otherwise
    // the commit could come first and no overlap would be tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    collecting.commit();
    correction.join();
    EXPECT_EQ(r.outcome, Outcome::Refused) << r.message.toStdString();
    EXPECT_EQ(r.message, "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=77"), 1);
    EXPECT_EQ(rows("SELECT CAST(TUTAR AS INTEGER) FROM TAHAK"), 125);
}

}  // namespace
}  // namespace mrx::water::allocation::test
