/*
 * A test base for card meter allocation. `SetUp` seeds a temporary database, and `TearDown` runs
 * the rule queries on whatever a test left behind. Tests build work with `openFor` or `ready` and
 * save it through `save`, with an optional card device. The fixed clock and the `sent`/`answers`
 * pair are shared by every device and save the fixture builds, so a test can queue Manas answers
 * before a save and read the commands afterwards.
 */
#pragma once
// Subscriptions to allocate a card meter to, the charges of template 4, the
// water periods (with a period of another revenue type that a loose query
// would take), free stock meters and a Manas reader that keeps every
// command. After every test the allocation data keeps its rules.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <string>

#include "common/clock.h"
#include "data/database.h"
#include "support/data_checks.h"
#include "support/test_db.h"
#include "water/allocation/allocation.h"
#include "water/cardlib/card_device.h"
#include "water/cardlib/sim_card.h"

namespace mrx::water::allocation::test {

using mrx::test::scalar;

// Each statement gets its own committed transaction, so later reads, even on another connection,
// see it.
inline void run(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    data::executeImmediate(tr, sql);
    tr.commit();
}

// Reads the first column of the query as an integer through the shared `scalar` helper.
inline std::int64_t count(data::Database& db, const std::string& sql) {
    data::Transaction tr(db);
    return scalar(tr, sql);
}

// Subscriptions: 501 and 502 ordinary, 503 closed, 504 allocated already.
inline void insertAllocationRows(data::Database& db) {
    // Template 4 charges '40' at 100 and '41' at 0, while the '41' price for TKOD 1 is 25. A saved
    // allocation therefore totals 125, as the correction tests expect. Stock meter 3001 is already
    // in 504's record, which leaves 1001 and 1002 free.
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9101,'G','Ali','Sayac')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (9102,'G','Veli','Kart')",
        "INSERT INTO ATUR (TKOD,TURADI) VALUES (1,'MESKEN')",
        "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (1,'Normal')",
        "INSERT INTO SAYDRM (SDKOD,SAYDRM) VALUES (10,'Kartli')",
        "INSERT INTO SAYAC (SAYKOD,MARKA,CAP) VALUES (1,'MANAS',3)",
        "INSERT INTO MAHALLE (TUR,MKOD,MAHALLE) VALUES ('1',1,'Merkez')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',1,1,'Ana')",
        "INSERT INTO CADDE (TUR,MKOD,CKOD,CADDE) VALUES ('1',2,1,'Yan')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV) VALUES ('1','40','Sayac Bedeli','H')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV) VALUES ('1','41','Kart Bedeli','H')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,KDV) VALUES ('2','42','Emlak','H')",
        "INSERT INTO TSABHAR (SNO,YHKOD,TUTAR) VALUES (4,'40',100)",
        "INSERT INTO TSABHAR (SNO,YHKOD,TUTAR) VALUES (4,'41',0)",
        "INSERT INTO ATFIYAT (YHKOD,TKOD,FIYAT) VALUES ('41',1,25)",
        "INSERT INTO DONEM (TUR,DON,DONEM,VTAR,BASAY) VALUES ('1',1,'1. Donem','2026-02-28',1)",
        "INSERT INTO DONEM (TUR,DON,DONEM,VTAR,BASAY) VALUES ('1',2,'2. Donem','2026-04-30',3)",
        "INSERT INTO DONEM (TUR,DON,DONEM,VTAR,BASAY) VALUES ('1',3,'3. Donem','2026-06-30',5)",
        "INSERT INTO DONEM (TUR,DON,DONEM,VTAR,BASAY) VALUES ('2',9,'Emlak','2026-12-31',1)",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,SAYKOD,MKOD,CKOD,KDUR,KAPI) VALUES (501,9101,1,1,1,1,1,'A','7')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,SAYKOD,MKOD,CKOD,KDUR) VALUES (502,9102,1,1,1,1,1,'A')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,SAYKOD,KDUR) VALUES (503,9101,1,1,1,'K')",
        "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,SAYKOD,KDUR,SAYACNO,KARTNO) "
        "VALUES (504,9102,1,10,1,'A','3001','3001')",
        "INSERT INTO KSISLEM (KAYNO,ABONENO,TARIH,ISLTUR,TUTAR,THKFISNO,SDKOD,KYAP,CKDUR,SAYACNO,KARTNO) "
        "VALUES (1,504,'2026-01-05','1',0,'0',10,'1','1','3001','3001')",
        "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (1,1001,'M1',1001)",
        "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (2,1002,'M1',1002)",
        "INSERT INTO SSTOKHAR (KAYNO,CIHAZNO,MODEL,SERINO) VALUES (3,3001,'M1',3001)",
        // The next numbers drawn are 100, 700 and 7000.
        "ALTER SEQUENCE GEN_KSKAYNO RESTART WITH 99",
        "ALTER SEQUENCE GEN_THKFISNO RESTART WITH 699",
        "ALTER SEQUENCE GEN_HARNO RESTART WITH 6999",
    };
    // The statements run in array order, each committed on its own.
    for (const char* sql : kRows) run(db, sql);
}

// What allocation data keeps whatever a test did.
inline void expectAllocationRules(data::Database& db) {
    // All rule queries run in one transaction, after the test's own commits.
    data::Transaction tr(db);
    // Each named query counts the rows that break one rule. The `KARTNO>''` and `SAYACNO>''`
    // filters skip empty numbers. `COALESCE(...,-1)` makes an accrual with no lines count as a
    // break, and 0.00005 is the tolerance for the amount comparison. The GECTHK and GECBEY counts
    // require every test to leave those work tables empty.
    mrx::test::expectNoRowBreaks(
        tr, {
                {"a meter in two allocation records",
                 "SELECT COUNT(*) FROM (SELECT SAYACNO FROM KSISLEM WHERE SAYACNO>'' GROUP BY SAYACNO"
                 " HAVING COUNT(*)>1)"},
                {"a card given to two subscriptions",
                 "SELECT COUNT(*) FROM (SELECT KARTNO FROM KSISLEM WHERE KARTNO>'' GROUP BY KARTNO"
                 " HAVING COUNT(DISTINCT ABONENO)>1)"},
                {"a subscription allocated twice",
                 "SELECT COUNT(*) FROM (SELECT ABONENO FROM KSISLEM WHERE ISLTUR='1' GROUP BY ABONENO"
                 " HAVING COUNT(*)>1)"},
                {"an accrual differs from its lines",
                 "SELECT COUNT(*) FROM TAHAK T WHERE ABS(T.TUTAR-COALESCE((SELECT SUM(TH.TUTAR+TH.KDV) FROM THKTHS TH"
                 " WHERE TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO),-1))>0.00005"},
                {"an allocation's voucher missing",
                 "SELECT COUNT(*) FROM KSISLEM K WHERE CAST(K.THKFISNO AS INTEGER)>0 AND NOT EXISTS (SELECT 1 FROM"
                 " TAHAK T WHERE T.TUR='1' AND T.THKFISNO=CAST(K.THKFISNO AS INTEGER))"},
                {"an accrual line with voucher 0",
                 "SELECT COUNT(*) FROM THKTHS WHERE THKFISNO IS NULL OR THKFISNO=0"},
                {"work rows of the desk", "SELECT COUNT(*) FROM GECTHK"},
                {"rows of the credit history", "SELECT COUNT(*) FROM GECBEY"},
            });
}

// A Manas reader that keeps every command and answers from a script: the
// command itself (success) unless an answer was queued.
class ScriptedManas final : public cardlib::manas::Port {
public:
    // Holds references only, so `sent` and `answers` must outlive the port; in the fixture they
    // are members.
    ScriptedManas(QStringList& sent, std::deque<QString>& answers) : sent_(sent), answers_(answers) {}
    cardlib::manas::PortAnswer call(cardlib::manas::Entry, const QString& command) override {
        sent_.append(command);
        // With the queue empty, the command is echoed back as its own answer, with no error part.
        if (answers_.empty()) return {command, std::nullopt};
        // A queued answer is used once, in the order it was queued.
        QString a = answers_.front();
        answers_.pop_front();
        return {a, std::nullopt};
    }

private:
    QStringList& sent_;
    std::deque<QString>& answers_;
};

class AllocationFixture : public testing::Test {
protected:
    // Seeds the rows before every test, so each test starts from the same subscriptions, charges
    // and stock.
    void SetUp() override { insertAllocationRows(db.db()); }
    // Runs the rule checks after the test body, so a test that breaks a rule fails even if its own
    // checks pass.
    void TearDown() override { expectAllocationRules(db.db()); }

    // The same settings for every save unless a test passes changed ones: year 2026, user number
    // 3.
    static AllocationSettings settings() {
        AllocationSettings s;
        s.YIL = QStringLiteral("2026");
        s.THK = QStringLiteral("Yetkili Kisi");
        s.THS = QStringLiteral("Vezne");
        s.USRNO = 3;
        return s;
    }

    // On failure, the EXPECT records the open message and a default work is returned so the test
    // can go on.
    AllocationWork openFor(int ABONENO, int TEKSICNO, Make make = Make::Manas) {
        Opened o = openNew(db.db(), make, TEKSICNO, ABONENO, settings(), clock);
        EXPECT_TRUE(o.work.has_value()) << o.message.toStdString();
        return o.work.value_or(AllocationWork{});
    }

    // 501 with meter and card 1001, ready to save.
    AllocationWork ready(int ABONENO = 501, int TEKSICNO = 9101, const char* meter = "1001") {
        // Uses the same number for both meter and card, with a start date of 1 March 2026.
        AllocationWork w = openFor(ABONENO, TEKSICNO);
        w.record.SAYACNO = QString::fromLatin1(meter);
        w.record.KARTNO = QString::fromLatin1(meter);
        w.record.SGTAR = QDate(2026, 3, 1);
        return w;
    }

    // Every port the device asks for is a new `ScriptedManas` over the same `sent` and `answers`,
    // so commands from all ports are kept in one list.
    std::unique_ptr<cardlib::CardDevice> manas() {
        return cardlib::manasDevice([this] { return std::make_unique<ScriptedManas>(sent, answers); },
                                    {QStringLiteral("4711"), QStringLiteral("1234567"), QStringLiteral("7654321")},
                                    [] {}, clock);
    }

    // Each call builds a fresh `AllocationSave` on the fixture's database and clock, and moves a
    // copy of the settings into it.
    SaveResult save(AllocationWork& w, cardlib::CardDevice* device = nullptr, bool zeroAccepted = false,
                    AllocationSettings s = settings()) {
        AllocationSave saver(db.db(), std::move(s), device, clock);
        return saver.save(w, zeroAccepted);
    }

    std::int64_t rows(const std::string& sql) { return count(db.db(), sql); }

    mrx::test::TempDatabase db;
    // 14 March 2026 at 09:05; the correction tests expect this date as the due date.
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5))};
    QStringList sent;
    std::deque<QString> answers;
};

}  // namespace mrx::water::allocation::test
