/*
 * Seeds a throwaway database with ticket payers, their handed-out ranges, two vouchers recorded
 * elsewhere and a compact receipt layout, then wraps it in a fixture derived from the session
 * test. SetUp adds desk 1, inserts the rows and the layout, sets the definition flags and reads
 * them into the session, fills in the run user, name and month, and commits retaining. TearDown
 * then checks the row rules and the collection control in a fresh transaction. The helpers grant
 * rights and reload them into the session. Others read counts and rows through their own
 * transactions, while the open ranges and listed collections go through the session's transaction.
 */
#pragma once
// Ticket payers and their handed-out ranges on a throwaway database with
// desk 1, user 1 ("Veznedar Bir") logged in and work year 2026, month 3.
//  - payer 31 (registry 7001, Ayşe Biletçi): ten bus ranges of 50,00
//    (HARNO 101..110, tickets 1000-1099, 1100-1199, …) and three pool ranges
//    of 20,00 (HARNO 201..203, tickets 500-549, 550-599, 600-649);
//  - payer 32 (registry 7002, Mehmet Satıcı): one museum range (HARNO 301)
//    paid by voucher 900 (receipt 77, recorded by another system, VEZ "H"),
//    one (HARNO 302) paid by voucher 901 (receipt 77 too, VEZ "H") and one
//    open (HARNO 303);
//  - payer 33 (registry 7003, Zeynep Kısa) for the line limit: concert
//    ranges (1-4), (5-9), (10-99) and five of eleven characters from
//    (1000-1099) (HARNO 401..408), five pool ranges (2000-2099) … (HARNO
//    411..415) and one museum range (7000-7009) (HARNO 421).

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "admin/receipt_layout.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/qt_print.h"
#include "support/rows_text.h"
#include "support/session_fixture.h"
#include "tickets/tickets.h"

namespace mrx::tickets::test {

// Every seed statement below goes through here, one SQL statement per call.
inline void exec(data::Database& db, const std::string& sql) { mrx::test::execute(db, sql); }

// Each registry row is inserted before the BLTMUK row naming it, and each BILET code before the
// BLTTHK ranges that use it.
inline void insertTicketRows(data::Database& db) {
    // The SELECT-based inserts expand N=1..5 or N=1..3 from RDB$DATABASE. For example, 403+N with
    // BASNO 900+100*N gives HARNO 404..408 and tickets 1000-1099 through 1400-1499, each of
    // 100,00. 300+N gives museum HARNO 301..303 with tickets 100-109, 200-209 and 300-309, dated
    // 2026-02-01..03. The two UPDATEs then mark 301 and 302 as paid by 900 and 901, and the THKTHS
    // rows tie those vouchers to them through ILGNO.
    static constexpr const char* kRows[] = {
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (7001,'G','Ayşe','Biletçi')",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (7002,'G','Mehmet','Satıcı')",
        "INSERT INTO USERS (HNO,USR,ACIK) VALUES (1,'VEZ1','Veznedar Bir')",
        "INSERT INTO BLTMUK (MUKNO,TEKSICNO) VALUES (31,7001)",
        "INSERT INTO BLTMUK (MUKNO,TEKSICNO) VALUES (32,7002)",
        "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (7003,'G','Zeynep','Kısa')",
        "INSERT INTO BLTMUK (MUKNO,TEKSICNO) VALUES (33,7003)",
        "INSERT INTO BILET (BKOD,ACIK) VALUES ('KON','Konser Bileti')",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH) VALUES (401,'KON',1,4,4,5001,33,'2026-01-05')",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH) VALUES (402,'KON',5,9,5,5002,33,'2026-01-05')",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH) VALUES (403,'KON',10,99,90,5003,33,'2026-01-05')",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH) "
        "SELECT 403+N,'KON',900+100*N,999+100*N,100,5003+N,33,'2026-01-06' FROM (SELECT 1 N FROM RDB$DATABASE "
        "UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM "
        "RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE)",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH) "
        "SELECT 410+N,'HAV',1900+100*N,1999+100*N,100,5010+N,33,'2026-01-07' FROM (SELECT 1 N FROM RDB$DATABASE "
        "UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM "
        "RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE)",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH) VALUES (421,'MZE',7000,7009,15,5021,33,'2026-01-08')",
        "INSERT INTO BILET (BKOD,ACIK) VALUES ('OTB','Otobüs Bileti')",
        "INSERT INTO BILET (BKOD,ACIK) VALUES ('HAV','Havuz Bileti')",
        "INSERT INTO BILET (BKOD,ACIK) VALUES ('MZE','Müze Bileti')",
        "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH,THSNO) "
        "SELECT 300+N,'MZE',100*N,100*N+9,15,4000+N,32,'2026-02-0'||N,0 FROM (SELECT 1 N FROM RDB$DATABASE "
        "UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE)",
        "UPDATE BLTTHK SET THSNO=900 WHERE HARNO=301",
        "UPDATE BLTTHK SET THSNO=901 WHERE HARNO=302",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ILGNO) "
        "VALUES (7002,90001,4001,'8',32,'2026',2,'93',15,0,0,900,77,301)",
        "INSERT INTO THKTHS (TEKSICNO,HARNO,THKFISNO,TUR,MUKNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,THSFISNO,MAKNO,ILGNO) "
        "VALUES (7002,90002,4002,'8',32,'2026',2,'93',15,0,0,901,77,302)",
        "INSERT INTO TAHSIL (THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ,IRSNO) "
        "VALUES (900,7002,15,'N','8','N',32,1,77,'2026-02-10','Bilet Tahsilatı','H',0)",
        "INSERT INTO TAHSIL (THSFISNO,TEKSICNO,TUTAR,ODTUR,TUR,THSTUR,MUKNO,USRNO,MAKNO,TARIH,ACIK,VEZ,IRSNO) "
        "VALUES (901,7002,15,'N','8','N',32,1,77,'2026-02-11','Bilet Tahsilatı','H',0)",
    };
    // The fixed rows run first, so payer 31 and the OTB and HAV codes exist before the loops add
    // that payer's ranges.
    for (const char* sql : kRows) exec(db, sql);
    // Bus ranges: i=1 gives HARNO 101, tickets 1000-1099, THKNO 2001, dated 2026-01-01; i=10 gives
    // HARNO 110, tickets 1900-1999, dated 2026-01-10.
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i), bas = std::to_string(900 + 100 * i);
        // Days below 10 get a leading zero so the literal keeps the YYYY-MM-DD shape, for example
        // '2026-01-09' next to '2026-01-10'.
        exec(db, "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH,THSNO) VALUES (" +
                     std::to_string(100 + i) + ",'OTB'," + bas + "," + std::to_string(999 + 100 * i) + ",50," +
                     std::to_string(2000 + i) + ",31,'2026-01-" + (i < 10 ? "0" + n : n) + "',0)");
    }
    // Pool ranges: i=1 gives HARNO 201 with tickets 500-549, and i=3 gives HARNO 203 with tickets
    // 600-649. THSNO is NULL here, while the bus ranges get 0.
    for (int i = 1; i <= 3; ++i) {
        exec(db, "INSERT INTO BLTTHK (HARNO,BKOD,BASNO,SONNO,TUTAR,THKNO,MUKNO,TARIH,THSNO) VALUES (" +
                     std::to_string(200 + i) + ",'HAV'," + std::to_string(450 + 50 * i) + "," +
                     std::to_string(499 + 50 * i) + ",20," + std::to_string(3000 + i) + ",31,'2026-01-20',NULL)");
    }
}

// A receipt layout with few positions, so that pages compare as short text:
// receipt number (1,40), date (2,40), payer number (3,2), name (3,12), body
// from line 5 (text 2, amount 60), issuer (12,2), total (12,60), words
// (13,2), ACK1 (14,2); the second copy 16 lines lower.
inline void insertLayout(data::Database& db) {
    // Every numeric column is zeroed first, so no default position outlives the ones listed below.
    admin::LayoutRow row = admin::defaultReceiptLayout();
    for (auto& [column, value] : row.numbers) value = 0;
    // A name ending in 1 holds the line and one ending in 2 holds the column; MAKNO1=1 and
    // MAKNO2=40, for instance, put the receipt number at (1,40). ARALIK=16 moves the second copy
    // down, and FNTSIZE=9 is the size the receipt tests expect in the page font.
    const std::pair<const char*, int> numbers[] = {
        {"FNTSIZE", 9}, {"MAKNO1", 1},  {"MAKNO2", 40}, {"TARIH1", 2}, {"TARIH2", 40}, {"ABNNO1", 3},
        {"ABNNO2", 2},  {"ADSOY1", 3},  {"ADSOY2", 12}, {"HBASSAT", 5}, {"HACIK", 2},  {"HTUT", 60},
        {"YET1", 12},   {"YET2", 2},    {"TOPTUT1", 12}, {"TOPTUT2", 60}, {"YAZI1", 13}, {"YAZI2", 2},
        {"ACK1_1", 14}, {"ACK1_2", 2},  {"ARALIK", 16},
    };
    // These keys overwrite the zeroed entries or add missing ones; the names are ASCII, so
    // fromLatin1 is enough.
    for (const auto& [column, value] : numbers) row.numbers[QString::fromLatin1(column)] = value;
    // This text is the last line of each copy in the expected pages.
    row.texts[QStringLiteral("ACK1")] = QStringLiteral("Bilet bedeli tahsil edilmiştir.");
    // The layout is saved and committed in its own transaction before SetUp continues, so later
    // transactions can read it. The save result is not checked.
    data::Transaction tr(db);
    (void)admin::saveLayout(tr, row);
    tr.commit();
}

class TicketTest : public mrx::test::SessionTest {
protected:
    // Order matters: the rows and the layout must exist before TANIMOKU and the user settings, and
    // the final commitRetaining ends that setup work while keeping the session transaction usable.
    void SetUp() override {
        SessionTest::SetUp();
        mrx::test::addDesk(db.db(), 1);
        insertTicketRows(db.db());
        insertLayout(db.db());
        // setTanim writes the definitions to the database, and TANIMOKU follows so the session
        // sees them; the undo tests repeat this pair whenever they change UDUR.
        setTanim("UDUR='1', IZL='E', MAKNODUR='V'");
        session.TANIMOKU();
        // User 1 matches the USERS row, and the name matches the issuer line printed on every
        // expected receipt.
        session.run.USRNO = 1;
        session.run.AY = 3;
        session.run.user.USRACIK = QStringLiteral("Veznedar Bir");
        session.IBTransaction1().commitRetaining();
    }
    // Runs after every test in a transaction of its own, so anything a test leaves inconsistent
    // surfaces here as a failed expectation.
    void TearDown() override {
        data::Transaction tr(db.db());
        mrx::test::expectNoRowBreaks(tr, mrx::test::ticketRules());
        mrx::test::expectControlFindsNothing(tr);
    }

    // Inserts a RIGHTS row for user 1 with all four flags 'E'. It then reloads rights into the
    // session and commits retaining, so the grant counts for the next action.
    void grant(const std::string& kod) {
        exec(db.db(), "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'" + kod + "','E','E','E','E')");
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
        session.IBTransaction1().commitRetaining();
    }
    // Returns the single value of the query, so it also reads one column such as THSNO for a given
    // HARNO; 0 there means the range is open again.
    std::int64_t count(const std::string& sql) {
        data::Transaction tr(db.db());
        return mrx::test::scalar(tr, sql);
    }
    // Each row comes back as one string with '|' after every column, as in "İ|İPTAL|0|".
    QStringList rows(const std::string& sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        return mrx::test::rowsAsText(st);
    }
    // The open ranges of a payer, as HARNO numbers.
    QStringList open(int mukno) {
        // These are read through the session transaction, so they see the session's own
        // uncommitted work. They are sorted as strings, so "301" comes before "303".
        QStringList list;
        for (const OpenRange& r : openRanges(session.IBTransaction1(), mukno)) list << QString::number(r.HARNO);
        list.sort();
        return list;
    }
    // Returns the first listed collection with this voucher number. If none matches, it records a
    // non-fatal failure and returns a default Collection so the test can go on.
    Collection listed(int teksicno, int mukno, int thsfisno) {
        for (const Collection& c : collections(session.IBTransaction1(), teksicno, mukno)) {
            if (c.THSFISNO == thsfisno) return c;
        }
        ADD_FAILURE() << "voucher " << thsfisno << " not listed";
        return {};
    }
};

}  // namespace mrx::tickets::test
