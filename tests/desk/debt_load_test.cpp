/*
 * Tests the debt load THKDOLDUR against DebtFixture's rows. Each test opens a transaction, takes a
 * work number from a WorkArea, loads with a LoadRequest and the surcharge rules, then reads GECTHK
 * back in KAYNO order and compares it field by field with the expected rows. Further cases cover
 * the older screen's load, one subscriber, an empty or unknown index name, two screens on one
 * record, and the cleanup a WorkArea does when it leaves scope. A last test checks the meter and
 * declaration texts directly, without the database.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desk/debt_fixture.h"
#include "desk/desk_test_support.h"
#include "desk/debts/offered_row.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {
namespace {

using test::DebtFixture;
using test::kRecord;
using test::m;

// One offered row as read back from GECTHK, with only the compared columns; offeredRows checks the
// guard columns TUT3 and TUT2 itself.
struct Offered {
    QString THSDUR;
    int THKFISNO, HARNO, MUKNO;
    QString ACIK;
    Money TUTAR, KDV, GEC;
    QString YHKOD;
    int TAKNO;
    QString YED;
    QDate VTAR;
};

// The rows of a load; every row carries the registry number for the
// consistency guard, or none at all (`guard` false).
std::vector<Offered> offeredRows(data::Transaction& tr, int gecno, bool guard = true) {
    // The USRNO filter keeps other work numbers' rows out, and the KAYNO order is the order the
    // passes wrote them, which kAllRows follows.
    data::Statement st(tr, "SELECT THSDUR,THKFISNO,HARNO,MUKNO,ACIK,TUTAR,KDV,GEC,YHKOD,TAKNO,YED,VTAR,TUT3,TUT2 "
                           "FROM GECTHK WHERE USRNO=:G ORDER BY KAYNO");
    st.bind("G", gecno);
    std::vector<Offered> rows;
    while (st.next()) {
        // With the guard every row must carry kRecord in TUT3; without it both TUT3 and TUT2 must
        // be null, so a value in either fails the test.
        if (guard) {
            EXPECT_EQ(st.integer("TUT3"), kRecord);
        } else {
            EXPECT_TRUE(st.isNull("TUT3"));
            EXPECT_TRUE(st.isNull("TUT2"));
        }
        rows.push_back({st.text("THSDUR"), st.integer("THKFISNO"), st.integer("HARNO"), st.integer("MUKNO"),
                        st.text("ACIK"), st.money("TUTAR"), st.money("KDV"), st.money("GEC"), st.text("YHKOD"),
                        st.integer("TAKNO"), st.text("YED"), st.date("VTAR")});
    }
    return rows;
}

void expectRows(const std::vector<Offered>& got, const std::vector<Offered>& want) {
    // ASSERT ends the check on a size mismatch, so the loop never reads past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Names a failing row by its KAYNO, which counts from 1.
        SCOPED_TRACE(testing::Message() << "KAYNO " << i + 1);
        const Offered &g = got[i], &w = want[i];
        EXPECT_EQ(g.THSDUR, w.THSDUR);
        EXPECT_EQ(g.THKFISNO, w.THKFISNO);
        EXPECT_EQ(g.HARNO, w.HARNO);
        EXPECT_EQ(g.MUKNO, w.MUKNO);
        EXPECT_EQ(g.ACIK, w.ACIK);
        EXPECT_EQ(g.TUTAR, w.TUTAR);
        EXPECT_EQ(g.KDV, w.KDV);
        EXPECT_EQ(g.GEC, w.GEC);
        EXPECT_EQ(g.YHKOD, w.YHKOD);
        EXPECT_EQ(g.TAKNO, w.TAKNO);
        EXPECT_EQ(g.YED, w.YED);
        EXPECT_EQ(g.VTAR, w.VTAR);
    }
}

// Every kind of row of the fixture, in the order of the passes.
const std::vector<Offered> kAllRows = {
    // Open lines 118,00 (one month overdue at 0,75 %: 0,89), 50,00 not yet
    // due and a credit of 10,00 (no surcharge); due date of the last line;
    // the first line's enforcement mark. Voucher 101, whose credit is larger
    // than its debt, is no debt.
    {"T", 100, kRecord, 55, "Temizlik 2026", m("158,00"), m("0"), m("0,89"), "", 0, "İcr", QDate(2026, 5, 11)},
    {"T", 400, kRecord, 70, "Su 2026/02", m("45,00"), m("0"), m("0"), "", 0, "MESKEN Syc:Normal (Okundu) Sarf:12",
     QDate(2026, 2, 20)},
    // One month at 2,5 % from the rate table.
    {"A", 200, 2001, 55, "Emlak Vergisi", m("200,00"), m("0"), m("5,00"), "20", 0, "No:12 (Mes) Ada:101 Par:7",
     QDate(2026, 2, 2)},
    {"A", 200, 2004, 56, "Emlak Vergisi", m("60,00"), m("10,80"), m("0"), "20", 0, "", QDate(2026, 4, 1)},
    // Two lines on account "00": 0,19 + 0,11, each rounded on its own.
    {"A", 300, 0, 55, "Yapılandırma Tutarı", m("40,00"), m("0"), m("0,30"), "00", 1, "Yapılandırma", QDate(2026, 1, 14)},
    {"A", 300, 0, 55, "Yapılandırma Tutarı", m("40,00"), m("0"), m("0"), "00", 2, "Yapılandırma", QDate(2026, 6, 15)},
    {"A", 301, 0, 55, "Taksit Tutarı", m("80,00"), m("0"), m("0"), "00", 3, "Taksit", QDate(2026, 7, 15)},
};

TEST_F(DebtFixture, LoadOffersEveryKindOfRowWithItsSurcharge) {
    data::Transaction tr(db.db());
    WorkArea work(tr);
    // A fresh work number keeps these rows apart from any others in GECTHK.
    const LoadOutcome out = THKDOLDUR(tr, work.GECNO(), request(), rules(tr));
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    // Seven rows: voucher 101 and record 8002's voucher give none, and the paid vouchers under
    // other revenue types give none either.
    EXPECT_EQ(out.rows, 7);
    expectRows(offeredRows(tr, work.GECNO()), kAllRows);
}

// The older collection screen's load: no registry number on the rows, the
// short meter text, and a surcharge on restructured instalments only (plan
// 301 falls due on the day of voucher 300's first instalment here).
TEST_F(DebtFixture, VariantLoadCarriesNoGuardAndChargesOnlyRestructuring) {
    // Moving plan 301's due date to 14.01 makes it a month overdue on 15.03. The normal load then
    // charges 0,60 (80,00 × 0,75 %), while the older load leaves it at 0.
    exec(db.db(), "UPDATE THKTHS SET VTAR='2026-01-14' WHERE HARNO=3011");
    std::vector<Offered> normal = kAllRows, variant = kAllRows;
    normal[6].VTAR = variant[6].VTAR = QDate(2026, 1, 14);
    normal[6].GEC = m("0,60");  // 80,00 one month at 0,75 %
    // The older load writes no subscriber type and "Say:" in place of "Syc:".
    variant[1].YED = " Say:Normal (Okundu) Sarf:12";
    for (bool older : {false, true}) {
        SCOPED_TRACE(older);
        data::Transaction tr(db.db());
        WorkArea work(tr);
        LoadRequest rq = request();
        rq.variant = older;
        const LoadOutcome out = THKDOLDUR(tr, work.GECNO(), rq, rules(tr));
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        // The guard flag is the inverse of older, because the older load leaves TUT3 and TUT2
        // null.
        expectRows(offeredRows(tr, work.GECNO(), !older), older ? variant : normal);
    }
}

TEST_F(DebtFixture, SingleSubscriberLoadsOnlyThatSubscriber) {
    data::Transaction tr(db.db());
    WorkArea work(tr);
    const LoadOutcome out = THKDOLDUR(tr, work.GECNO(), request(true, 55), rules(tr));
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    expectRows(offeredRows(tr, work.GECNO()), {kAllRows[0], kAllRows[2], kAllRows[4], kAllRows[5], kAllRows[6]});
}

TEST_F(DebtFixture, MissingIndexNameLeavesThePlanOut) {
    data::Transaction tr(db.db());
    WorkArea work(tr);
    LoadRequest rq = request();
    // Even with TAHAKPK emptied, the load ends without error and gives the same rows as kAllRows.
    rq.TAHAKPK.clear();
    const LoadOutcome out = THKDOLDUR(tr, work.GECNO(), rq, rules(tr));
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    expectRows(offeredRows(tr, work.GECNO()), kAllRows);
}

TEST_F(DebtFixture, DatabaseErrorStopsTheLoadWithItsMessage) {
    data::Transaction tr(db.db());
    WorkArea work(tr);
    LoadRequest rq = request();
    // An index name the database doesn't know makes the load fail. The outcome carries the fixed
    // heading followed by more text (hence over 40 characters), and no rows.
    rq.THKTHSPK = "NO_SUCH_INDEX";
    const LoadOutcome out = THKDOLDUR(tr, work.GECNO(), rq, rules(tr));
    EXPECT_TRUE(out.error.startsWith(QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu (1)\n"))) << out.error.toStdString();
    EXPECT_GT(out.error.size(), 40);
    EXPECT_EQ(out.rows, 0);
}

TEST_F(DebtFixture, TwoScreensOnOneRecordKeepAndDeleteOnlyTheirOwnRows) {
    // A second attachment gives the second screen its own connection and transaction on the same
    // record.
    data::Database second = db.attachAgain();
    data::Transaction trA(db.db()), trB(second);
    const char* const offered = "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G";
    const char* const picked = "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:G";
    int gecnoA = 0;
    {
        WorkArea a(trA);
        WorkArea b(trB);
        gecnoA = a.GECNO();
        // Distinct work numbers are what keep the two screens' rows apart.
        ASSERT_NE(a.GECNO(), b.GECNO());
        ASSERT_EQ(THKDOLDUR(trA, a.GECNO(), request(), rules(trA)).rows, 7);
        ASSERT_EQ(THKDOLDUR(trB, b.GECNO(), request(), rules(trB)).rows, 7);
        // A picked row under b's number, so the checks below can show that closing a leaves it
        // alone.
        exec(db.db(), "INSERT INTO GECTHS (USRNO,KAYNO,HARNO) VALUES (" + std::to_string(b.GECNO()) + ",1,1)");
        trA.commitRetaining();
        trB.commitRetaining();
        // a sees b's committed rows, but under b's number, not its own.
        EXPECT_EQ(count(trA, offered, b.GECNO()), 7);  // visible, yet under another number
        // Closing a deletes only rows under a's number; after the commit b still finds its seven
        // offered rows and its one picked row.
        a.close();
        trA.commitRetaining();
        EXPECT_EQ(count(trB, offered, a.GECNO()), 0);
        EXPECT_EQ(count(trB, offered, b.GECNO()), 7);
        EXPECT_EQ(count(trB, picked, b.GECNO()), 1);
    }  // b leaves through its guard
    // Commits the deletions b's guard made on leaving scope, so a new transaction can see them.
    trB.commitRetaining();
    data::Transaction check(db.db());
    // Counting from a's number upward finds no work rows left in either table.
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM GECTHK WHERE USRNO>=:G", gecnoA), 0);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM GECTHS WHERE USRNO>=:G", gecnoA), 0);
}

TEST_F(DebtFixture, GuardDeletesTheWorkRowsWhenTheScreenFails) {
    data::Transaction tr(db.db());
    int gecno = 0;
    // The WorkArea is destroyed while the exception unwinds, and its guard still deletes the
    // offered and picked rows.
    try {
        WorkArea work(tr);
        gecno = work.GECNO();
        ASSERT_EQ(THKDOLDUR(tr, gecno, request(), rules(tr)).rows, 7);
        exec(db.db(), "INSERT INTO GECTHS (USRNO,KAYNO,HARNO) VALUES (" + std::to_string(gecno) + ",1,1)");
        throw std::runtime_error("the screen failed");
    } catch (const std::runtime_error&) {
    }
    // The deletions commit with the transaction, so the new one below sees none.
    tr.commit();
    data::Transaction check(db.db());
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G", gecno), 0);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:G", gecno), 0);
}

TEST(OfferedTexts, MeterAndDeclarationTexts) {
    struct MeterCase {
        QString yed;
        MeterReading reading;
        bool variant;
        QString want;
    };
    // Each case gives the existing text, a reading and the variant flag. The expected texts keep
    // an existing text in front and upper-case the first field, and fields left empty drop their
    // part.
    const MeterCase meters[] = {
        {"", {"Mesken", "Normal", "1", "12"}, false, "MESKEN Syc:Normal (Okundu) Sarf:12"},
        {"İcr", {"", "", "4", ""}, false, "İcr  (Ortalama)"},
        {"", {"", "Arızalı", "2", "0"}, false, " Syc:Arızalı Sarf:0"},
        // The older screen names no subscriber type and writes "Say:".
        {"İcr", {"Mesken", "Normal", "1", "12"}, true, "İcr  Say:Normal (Okundu) Sarf:12"},
    };
    for (const MeterCase& c : meters) EXPECT_EQ(withMeterText(c.yed, c.reading, c.variant), c.want);
    struct DeclarationCase {
        QString yed;
        Declaration d;
        QString want;
    };
    // Empty declaration fields drop their label, and a zero number drops "No:".
    const DeclarationCase declarations[] = {
        {"", {12, "1", "22", "101", "7", "3", "44"}, "No:12 (Mes) Ada:101 Par:7 C:3 S:44"},
        {"İcr", {0, "1", "10", "", "", "", ""}, "İcr (İşy)"},
        {"", {5, "2", "22", "9", "", "", ""}, "No:5 Ada:9"},
    };
    for (const DeclarationCase& c : declarations) EXPECT_EQ(withDeclarationText(c.yed, c.d), c.want);
}

}  // namespace
}  // namespace mrx::desk
