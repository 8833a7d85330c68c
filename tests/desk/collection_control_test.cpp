// The collection control on a real database: each voucher row of a list
// against its own lines, the vouchers without lines over the whole table,
// and the control's work rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk/control/collection_control.h"
#include "desk/debts/work_area.h"
#include "session/rights_rules.h"
#include "desk/desk_test_support.h"
#include "support/collection_control_oracle.h"
#include "support/test_db.h"

namespace mrx::desk {
namespace {

// Tests the collection control's check, KONTROLET, on a temporary database filled with hand-built
// rows of record 8001: vouchers in TAHSIL, accrual lines in THKTHS and instalments in TAKSIT. Each
// case empties the tables through load and inserts its rows. check then draws a work number, runs
// the control on the listed vouchers, requires that the GECTHS rows for that number are gone, and
// rolls everything back. Findings are compared as "ACIK voucher subscriber amount" strings.
// Further tests compare a run over the whole table with plain SQL, and check the kind texts, how
// voucher lists are passed, the work rows of CollectionControl, and the release of marks without a
// dispatch.
constexpr int kRecord = 8001;

// A collection voucher row: voucher `fis` of revenue type `tur` and
// subscriber `mukno` of record 8001, dated 2.3.2026 (or `date`), with
// receipt number fis + 1000.
std::string voucher(int fis, const char* tur, int mukno, const char* tutar, const char* kind = "N",
                    const char* date = "2026-03-02") {
    // The amount is pasted in as SQL text, so values such as "100.0001" keep every decimal. For
    // example, voucher(10, "6", 55, "100") writes MAKNO 1010, VEZNO 1 and IRSNO 0.
    return "INSERT INTO TAHSIL (TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,VEZNO,TUTAR,MAKNO,THSTUR,BELGENO,VEZ,IRSNO)"
           " VALUES ('" + std::string(tur) + "'," + std::to_string(kRecord) + "," + std::to_string(fis) + ",'" + date +
           "'," + std::to_string(mukno) + ",'N',1," + tutar + "," + std::to_string(fis + 1000) + ",'" + kind +
           "',0,'E',0)";
}

// An accrual line of record 8001 paid by voucher `fis` (0: open).
std::string line(int fis, const char* tur, int mukno, const char* tutar, const char* kdv = "0",
                 const char* gec = "0") {
    // The counter is never reset, even when load deletes the rows, so HARNO keeps rising across
    // all cases and never repeats in the process. Every line is for year 2026, period 1, YHKOD 12.
    static int harno = 0;
    return "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO)"
           " VALUES (" + std::to_string(kRecord) + "," + std::to_string(++harno) + ",0,'" + tur + "'," +
           std::to_string(mukno) + ",'2026',1,'12'," + tutar + "," + kdv + "," + gec + "," + std::to_string(fis) +
           ",0)";
}

// An instalment of plan 70 of record 8001 paid by voucher `fis` (0: open).
std::string instalment(int fis, const char* tur, int mukno, const char* tutar, const char* gec = "0") {
    // The counter is never reset, so TAKNO never repeats within plan 70 in the process. The "NULL"
    // surcharge text is written into the row unchanged.
    static int takno = 0;
    return "INSERT INTO TAKSIT (TUR,TEKSICNO,MUKNO,TAKFISNO,TAKNO,TARIH,VTAR,TUTAR,GEC,THSFISNO,MAKNO,BELGENO)"
           " VALUES ('" + std::string(tur) + "'," + std::to_string(kRecord) + "," + std::to_string(mukno) +
           ",70," + std::to_string(++takno) + ",'2026-01-01','2026-02-01'," + tutar + "," + gec + "," +
           std::to_string(fis) + ",0,0)";
}

// A finding as "ACIK voucher subscriber amount".
QStringList texts(const std::vector<ControlRow>& rows) {
    QStringList out;
    for (const ControlRow& r : rows) {
        // formatMoney writes decimal commas, so an amount of 100.0001 reads "100,00".
        out << QStringLiteral("%1 %2 %3 %4").arg(r.ACIK).arg(r.THKFISNO).arg(r.MUKNO).arg(formatMoney(r.TUTAR));
    }
    return out;
}

class CollectionControlTest : public testing::Test {
protected:
    // The work tables are emptied too, and the rows run in the given order, so UPDATE and DELETE
    // statements may follow the inserts.
    void load(const std::vector<std::string>& rows) {
        for (const char* table : {"TAHSIL", "THKTHS", "TAKSIT", "GECTHK", "GECTHS"}) {
            test::exec(db.db(), std::string("DELETE FROM ") + table);
        }
        for (const std::string& sql : rows) test::exec(db.db(), sql);
    }
    std::vector<ControlRow> check(const std::vector<int>& listed) {
        // The transaction is writable because drawing the work number and checking both write
        // rows. The rollback then discards them.
        data::Transaction tr(db.db());
        const int gecno = drawWorkNumber(tr);
        std::vector<ControlRow> rows = KONTROLET(tr, listed, gecno);
        data::Statement left(tr, "SELECT COUNT(*) FROM GECTHS WHERE USRNO=:G");
        left.bind("G", gecno).one();
        EXPECT_EQ(left.integer(0), 0) << "the listed vouchers' work rows stay behind";
        tr.rollback();
        return rows;
    }

    mrx::test::TempDatabase db;
};

TEST_F(CollectionControlTest, EachListedVoucherRowAgainstItsOwnLines) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<int> listed;
        QStringList found;
    };
    // The first case balances at 60+10.5+4.5+25 = 100. A gap of 0.0001 either way counts as a
    // fault, while floating noise such as 0.1+0.2 against 0.3 does not. A kind 'T' voucher is
    // compared with its own instalments, surcharge included, and never with accrual lines: 35+5 =
    // 40 balances, a NULL surcharge counts as nothing, and stamped lines with no instalments give
    // both faults. A cancelled voucher ('İ') is never reported, and a voucher left off the list
    // can yield only "Detay Yok".
    const std::vector<Case> cases = {
        {"amount, VAT and surcharge of the lines make the voucher",
         {voucher(10, "6", 55, "100"), line(10, "6", 55, "60", "10.5", "4.5"), line(10, "6", 55, "25")},
         {10},
         {}},
        {"the voucher 0.0001 above its lines",
         {voucher(10, "6", 55, "100.0001"), line(10, "6", 55, "100")},
         {10},
         {"Tutar Hatalı 10 55 100,00"}},
        {"the lines 0.0001 above the voucher",
         {voucher(10, "6", 55, "100"), line(10, "6", 55, "99.0001", "1")},
         {10},
         {"Tutar Hatalı 10 55 100,00"}},
        // Floating sums off in the far decimals are the same money.
        {"0.1 + 0.2 of the lines against 0.3",
         {voucher(10, "6", 55, "0.3"), line(10, "6", 55, "0.1"), line(10, "6", 55, "0.2")},
         {10},
         {}},
        {"no lines and an amount: both faults",
         {voucher(10, "6", 55, "50")},
         {10},
         {"Tutar Hatalı 10 55 50,00", "Detay Yok 10 55 50,00"}},
        {"no lines and nothing paid: only the missing lines",
         {voucher(10, "6", 55, "0")},
         {10},
         {"Detay Yok 10 55 0,00"}},
        {"a cancelled voucher, listed, with or without an amount",
         {voucher(10, "6", 55, "0", "İ"), voucher(11, "6", 56, "5", "İ")},
         {10, 11},
         {}},
        {"a voucher without lines that the list does not hold",
         {voucher(10, "6", 55, "20"), line(10, "6", 55, "20"), voucher(12, "2", 57, "30", "N", "2026-01-05")},
         {10},
         {"Detay Yok 12 57 30,00"}},
        // Its plan's accrual lines are closed only by the last instalment.
        {"an instalment voucher before its plan's last instalment",
         {voucher(20, "2", 56, "40", "T"), instalment(20, "2", 56, "35", "5"), instalment(0, "2", 56, "35"),
          line(0, "2", 56, "70")},
         {20},
         {}},
        {"an instalment voucher short of its instalments",
         {voucher(20, "2", 56, "40", "T"), instalment(20, "2", 56, "39")},
         {20},
         {"Tutar Hatalı 20 56 40,00"}},
        {"an instalment voucher without instalments, its accrual lines stamped",
         {voucher(20, "2", 56, "40", "T"), line(20, "2", 56, "40")},
         {20},
         {"Tutar Hatalı 20 56 40,00", "Detay Yok 20 56 40,00"}},
        {"an instalment whose surcharge was never written",
         {voucher(20, "2", 56, "35", "T"), instalment(20, "2", 56, "35", "NULL")},
         {20},
         {}},
        // Each row against its own type's lines, not against every line of the subscriber number.
        {"one voucher over two revenue types under one subscriber number",
         {voucher(30, "2", 5, "30"), voucher(30, "6", 5, "70"), line(30, "2", 5, "30"), line(30, "6", 5, "70")},
         {30},
         {}},
        {"one voucher over two subscribers with their amounts swapped",
         {voucher(30, "1", 7, "10"), voucher(30, "1", 8, "20"), line(30, "1", 7, "20"), line(30, "1", 8, "10")},
         {30},
         {"Tutar Hatalı 30 7 10,00", "Tutar Hatalı 30 8 20,00"}},
        {"a row of the voucher whose type paid nothing",
         {voucher(30, "2", 5, "30"), voucher(30, "6", 5, "0"), line(30, "2", 5, "30")},
         {30},
         {"Detay Yok 30 5 0,00"}},
        {"only the listed vouchers' amounts are compared",
         {voucher(10, "6", 55, "20"), line(10, "6", 55, "21"), voucher(11, "6", 55, "20"), line(11, "6", 55, "20")},
         {11},
         {}},
        {"in list order, repeats and voucher 0 ignored, the vouchers without lines after",
         {voucher(10, "6", 55, "20"), line(10, "6", 55, "21"), voucher(11, "6", 56, "20"), line(11, "6", 56, "19"),
          voucher(12, "6", 57, "5")},
         {11, 0, 10, 11},
         {"Tutar Hatalı 11 56 20,00", "Tutar Hatalı 10 55 20,00", "Detay Yok 12 57 5,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.rows);
        const std::vector<ControlRow> rows = check(c.listed);
        EXPECT_EQ(texts(rows), c.found);
        // Findings are numbered 1, 2, 3 and so on in the order KONTROLET returns them.
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].KAYNO, static_cast<int>(i) + 1);
    }
}

// A finding carries its voucher row: registry number, receipt number, date and kind.
TEST_F(CollectionControlTest, AFindingCarriesItsVoucherRow) {
    load({voucher(20, "2", 56, "40", "T", "2026-02-14"), instalment(20, "2", 56, "41")});
    const std::vector<ControlRow> rows = check({20});
    ASSERT_EQ(rows.size(), 1U);
    // GEC carries the receipt number 20+1000 = 1020, HARNO carries the record 8001, and THSDUR
    // carries the voucher's kind.
    EXPECT_EQ(rows[0], (ControlRow{.KAYNO = 1, .MUKNO = 56, .THKFISNO = 20, .TARIH = QDate(2026, 2, 14),
                                   .TUTAR = Money::fromLira(40), .GEC = 1020, .THSDUR = "T", .HARNO = kRecord,
                                   .ACIK = kAmountFault}));
}

// Over the whole database the check finds what it finds with every voucher listed.
TEST_F(CollectionControlTest, TheWholeDatabaseIsEveryVoucherListed) {
    // Voucher 12 has no lines and gives both faults, voucher 13 (40 against an instalment of 30)
    // has an amount fault, and voucher 14 is cancelled, so it gives nothing.
    load({voucher(10, "6", 55, "20"), line(10, "6", 55, "21"), voucher(11, "6", 56, "20"), line(11, "6", 56, "20"),
          voucher(12, "6", 57, "5"), voucher(13, "2", 56, "40", "T"), instalment(13, "2", 56, "30"),
          voucher(14, "6", 57, "0", "İ")});
    data::Transaction tr(db.db(), {.readOnly = true});
    // Called with no list, the check covers every voucher in the table.
    const QStringList whole = texts(KONTROLET(tr));
    tr.commit();
    EXPECT_EQ(whole, texts(check({10, 11, 12, 13, 14})));
    // The amount faults come first, in voucher order, and the vouchers without lines follow.
    EXPECT_EQ(whole, (QStringList{"Tutar Hatalı 10 55 20,00", "Tutar Hatalı 12 57 5,00", "Tutar Hatalı 13 56 40,00",
                                  "Detay Yok 12 57 5,00"}));
    // Counted by plain SQL of its own: the rows not cancelled whose amount is
    // not their lines' (accrual lines, or instalments for kind "T"), and those
    // without a line at all.
    const std::string lines =
        "(SELECT SUM(H.TUTAR+H.KDV+H.GEC) FROM THKTHS H WHERE T.THSTUR<>'T' AND H.THSFISNO=T.THSFISNO"
        " AND H.TEKSICNO=T.TEKSICNO AND H.TUR=T.TUR AND H.MUKNO=T.MUKNO),"
        "(SELECT SUM(K.TUTAR+K.GEC) FROM TAKSIT K WHERE T.THSTUR='T' AND K.THSFISNO=T.THSFISNO"
        " AND K.TEKSICNO=T.TEKSICNO AND K.TUR=T.TUR AND K.MUKNO=T.MUKNO)";
    const auto count = [this](const std::string& sql) {
        data::Transaction rd(db.db(), {.readOnly = true});
        data::Statement st(rd, sql);
        st.one();
        return st.integer(0);
    };
    EXPECT_EQ(whole.filter(QString::fromUtf8(kAmountFault)).size(),
              count("SELECT COUNT(*) FROM TAHSIL T WHERE T.THSTUR<>'İ' AND ABS(T.TUTAR-COALESCE(" + lines + ",0))>=0.005"));
    EXPECT_EQ(whole.filter(QString::fromUtf8(kNoLines)).size(),
              count("SELECT COUNT(*) FROM TAHSIL T WHERE T.THSTUR<>'İ' AND COALESCE(" + lines + ") IS NULL"));
}

TEST(CollectionControlTexts, KindsAsTheListShowsThem) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"T", "Tahsil"}, {"N", "Normal"}, {"İ", "İptal"}, {"X", "X"}};
    // A kind without a text of its own, such as "X", comes back unchanged.
    for (const auto& [kind, text] : cases) EXPECT_EQ(QRGECTHSDURGetText(kind), text) << kind.toStdString();
}

TEST(CollectionControlTexts, TheVouchersTravelInListOrder) {
    // The repeated 12 survives the round trip, so the encoding keeps repeats as well as order.
    const std::vector<int> vouchers = {12, 3, 12, 40};
    EXPECT_EQ(controlList(controlValues(vouchers)), vouchers);
    EXPECT_TRUE(controlList({}).empty());
}

// The work rows: under a work number of their own, newest first, replaced
// by each check, committed for other desks to leave alone, gone on leaving.
TEST_F(CollectionControlTest, WorkRowsUnderTheirOwnNumberNewestFirst) {
    load({voucher(10, "6", 55, "20", "N", "2026-03-01"), line(10, "6", 55, "21"),
          voucher(11, "6", 56, "20", "N", "2026-03-05"), line(11, "6", 56, "19"),
          voucher(12, "6", 57, "5", "N", "2026-03-03")});
    // Counts the stored findings under a number together with that number's owner row in GECSAHIP.
    const auto workRows = [this](int gecno) {
        data::Transaction tr(db.db(), {.readOnly = true});
        data::Statement st(tr, "SELECT (SELECT COUNT(*) FROM GECTHK WHERE USRNO=:G)+"
                               "(SELECT COUNT(*) FROM GECSAHIP WHERE GECNO=:G) FROM RDB$DATABASE");
        st.bind("G", gecno).one();
        return st.integer(0);
    };
    int first = 0;
    {
        CollectionControl control(db.db());
        // Each CollectionControl draws its own work number when it is built.
        CollectionControl other(db.db());
        first = control.GECNO();
        EXPECT_NE(control.GECNO(), other.GECNO());
        const std::vector<ControlRow> shown = control.check({10, 11});
        // Sorted by date, newest first: 11 (5.3), 12 (3.3), 10 (1.3). Voucher 11 was the second
        // listed fault, so its number is 2.
        EXPECT_EQ(texts(shown), (QStringList{"Tutar Hatalı 11 56 20,00", "Detay Yok 12 57 5,00",
                                              "Tutar Hatalı 10 55 20,00"}));
        EXPECT_EQ(shown[0].KAYNO, 2);
        // The 1 is the owner row and the 3 are the findings. They are counted from a separate
        // transaction, so they have been committed.
        EXPECT_EQ(workRows(control.GECNO()), 1 + 3) << "committed, with the number's owner";
        // A second control sees none of the rows stored under the first one's number.
        EXPECT_TRUE(other.QRGEC().empty());
        // A corrected voucher leaves the list at the next check.
        test::exec(db.db(), "UPDATE TAHSIL SET TUTAR=19 WHERE THSFISNO=11");
        EXPECT_EQ(texts(control.check({10, 11})),
                  (QStringList{"Detay Yok 12 57 5,00", "Tutar Hatalı 10 55 20,00"}));
        // QRGEC reads back the stored rows, which match a fresh check.
        EXPECT_EQ(texts(control.QRGEC()), texts(control.check({10, 11})));
        control.GECBOSALT();
        EXPECT_EQ(workRows(control.GECNO()), 0);
        EXPECT_TRUE(control.QRGEC().empty());
        (void)other.check({10});
    }
    // The destructor removes what GECBOSALT was not called for.
    data::Transaction tr(db.db(), {.readOnly = true});
    data::Statement st(tr, "SELECT COUNT(*) FROM GECTHK");
    st.one();
    EXPECT_EQ(st.integer(0), 0);
    EXPECT_EQ(workRows(first), 0);
}

}  // namespace
}  // namespace mrx::desk

namespace mrx::desk {
namespace {

// Counts the rows of a table that carry dispatch mark irsno.
int marked(data::Database& db, const char* table, int irsno) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, std::string("SELECT COUNT(*) FROM ") + table + " WHERE IRSNO=:I");
    st.bind("I", irsno).one();
    return st.integer(0);
}

// Marks whose dispatch a crash took away (51, 53) beside a dispatch that is
// there (7): the first are listed after the other findings, by dispatch
// number, collections before accruals; a chief releases them with what the
// list showed, and the dispatch that is there keeps its mark.
TEST_F(CollectionControlTest, AMarkWithoutItsDispatchIsListedAndAChiefReleasesIt) {
    // Vouchers 10, 11 and 12 match their lines, while 13 has none. The marks 51 and 53 point at
    // dispatches that IRSALIYE lacks, and 7 points at one it holds. Accrual 900 carries mark 51
    // and accrual 901 carries mark 7.
    load({voucher(10, "6", 55, "20"), line(10, "6", 55, "20"), voucher(11, "6", 56, "30"), line(11, "6", 56, "30"),
          voucher(12, "6", 57, "40"), line(12, "6", 57, "40"), voucher(13, "6", 58, "5"),
          "UPDATE TAHSIL SET IRSNO=53 WHERE THSFISNO=11", "UPDATE TAHSIL SET IRSNO=51 WHERE THSFISNO=10",
          "UPDATE TAHSIL SET IRSNO=7 WHERE THSFISNO=12", "DELETE FROM TAHAK", "DELETE FROM IRSALIYE",
          "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR,TUTAR) VALUES (7,'2026','2','2',40)",
          "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,TUTAR,IRSNO) VALUES ('6',8001,900,'2026-03-01',55,12.5,51)",
          "INSERT INTO TAHAK (TUR,TEKSICNO,THKFISNO,TARIH,MUKNO,TUTAR,IRSNO) VALUES ('6',8001,901,'2026-03-01',55,8,7)"});
    // The missing-dispatch rows follow the other findings, ordered by dispatch number, and within
    // 51 the collection comes before the accrual.
    const QStringList expected = {"Detay Yok 13 58 5,00", "İrsaliye Yok (İrs.No 51) 10 55 20,00",
                                  "İrsaliye Yok (İrs.No 51) 900 55 12,50", "İrsaliye Yok (İrs.No 53) 11 56 30,00"};
    const std::vector<ControlRow> rows = check({10, 11, 12});
    EXPECT_EQ(texts(rows), expected);
    const MarksShown shown = marksShown(rows);
    EXPECT_EQ(shown.rows, 3);
    // The shown total is 20 + 12,50 + 30 = 62,50, which is 6250 kuruş.
    EXPECT_EQ(shown.total, Money::fromKurus(6250));

    struct Refusal {
        const char* what;
        MarksShown shown;
        bool mayRelease;
        const char* message;
    };
    // A caller without the right is refused, and so is any count or total that differs from what
    // the database holds, even by one row or one kuruş. After each refusal all three marks are
    // still there.
    for (const Refusal& r : {Refusal{"without the right", shown, false, session::kNoPermissionMessage},
                             Refusal{"a row fewer than the marks", {2, shown.total}, true, kMarksChanged},
                             Refusal{"another total", {3, Money::fromKurus(6251)}, true, kMarksChanged}}) {
        SCOPED_TRACE(r.what);
        try {
            (void)releaseMarksWithoutDispatch(db.db(), r.shown, r.mayRelease);
            ADD_FAILURE() << "released";
        } catch (const MarksRefused& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
        EXPECT_EQ(marked(db.db(), "TAHSIL", 51) + marked(db.db(), "TAHAK", 51) + marked(db.db(), "TAHSIL", 53), 3);
    }

    const MarksReleased released = releaseMarksWithoutDispatch(db.db(), shown, true);
    EXPECT_EQ(released.dispatches, (std::vector<int>{51, 53}));
    // The audit text counts 2 collections and 1 accrual, totalling 62,50.
    EXPECT_EQ(released.audit().IZLACIK,
              QStringLiteral("İrsaliyesiz işaret kaldırıldı. İrs No:51,53 Tahsilat:2 Tahakkuk:1 Tutar:62,50"));
    EXPECT_EQ(released.audit().IZLBOLUM, QStringLiteral("İRSALİYE"));
    EXPECT_EQ(marked(db.db(), "TAHSIL", 51) + marked(db.db(), "TAHAK", 51) + marked(db.db(), "TAHSIL", 53), 0);
    // The marks of dispatch 7, on voucher 12 and accrual 901, stay, because that dispatch exists.
    EXPECT_EQ(marked(db.db(), "TAHSIL", 7) + marked(db.db(), "TAHAK", 7), 2);
    EXPECT_EQ(texts(check({10, 11, 12})), QStringList{"Detay Yok 13 58 5,00"});
}

}  // namespace
}  // namespace mrx::desk
