// The main form's shared routines against a real database: surcharge rules
// read once, VAT look-up, receipt numbers, the collection summary, the
// audit log, rights and passwords.

#include <gtest/gtest.h>

#include "support/qt_print.h"

#include "session/accounts.h"
#include "session/audit_log.h"
#include "session/collection_summary.h"
#include "session/passwords.h"
#include "session/receipt_numbers.h"
#include "session/rights.h"
#include "common/clock.h"
#include "data/generators.h"
#include "support/surcharge_oracle.h"
#include "support/test_db.h"

using namespace mrx;
using namespace mrx::session;
using data::Database;
using data::Statement;
using data::Transaction;
using mrx::test::gecikmeBedeliPerCall;
using mrx::test::TempDatabase;

namespace {

// Runs one statement through the caller's transaction, so the test decides when, or whether, its
// rows are committed.
void exec(Transaction& tr, const char* sql) { Statement(tr, sql).execute(); }

// Options for a temporary database filled with the demo data, which the first surcharge test needs
// for its more than 100 lines.
TempDatabase::Options demo() {
    TempDatabase::Options o;
    o.demo = true;
    return o;
}

}  // namespace

// A debt load reads the rules once; every line must come out as the
// per-line queries would give it, in every surcharge mode.
TEST(Surcharge, RulesReadOnceGiveThePerCallResultForEveryDemoLine) {
    TempDatabase t(demo());
    Transaction tr(t.db());
    struct Lines {
        QString tur, yhkod;
        Money amount;
        QDate due;
    };
    std::vector<Lines> lines;
    // Only lines with THSFISNO=0. The amount includes KDV, and the due date falls back to the
    // TAHAK row's TARIH when the line has no VTAR.
    Statement st(tr,
                 "SELECT TH.TUR,TH.YHKOD,TH.TUTAR+TH.KDV AMOUNT,COALESCE(TH.VTAR,TA.TARIH) DUE FROM THKTHS TH "
                 "JOIN TAHAK TA ON TA.TUR=TH.TUR AND TA.TEKSICNO=TH.TEKSICNO AND TA.THKFISNO=TH.THKFISNO "
                 "WHERE TH.THSFISNO=0");
    while (st.next()) lines.push_back({st.text("TUR"), st.text("YHKOD"), st.money("AMOUNT"), st.date("DUE")});
    // Makes sure the demo data really loaded; with only a few lines, the sampled comparison below
    // would prove little.
    ASSERT_GT(lines.size(), 100u);

    // A fixed calculation moment keeps the results independent of the machine's clock. It is
    // passed as both of the last two arguments.
    const DateTime calc = DateTime::of(QDate(2026, 12, 13), QTime(10, 30));
    // Four settings that pair the two mode letters with zero and nonzero second fields and with an
    // empty or 50-kuruş third field.
    const SurchargeSettings modes[] = {{"A", 0, {}}, {"G", 0, {}}, {"A", 20, Money::fromKurus(50)}, {"G", 35, {}}};
    int charged = 0;
    for (const SurchargeSettings& s : modes) {
        // The rules are loaded once per setting and reused for every sampled line, while the
        // per-call oracle queries the database again for each line.
        const SurchargeRules rules = session::loadSurchargeRules(tr, s);
        for (std::size_t i = 0; i < lines.size(); i += 7) {  // a sample keeps the per-call side quick
            const Lines& l = lines[i];
            const DateTime due = DateTime::of(l.due);
            const Surcharge once = GECIKMEBEDELI(rules, l.tur, l.yhkod, l.amount, due, calc, calc);
            const Surcharge each = test::gecikmeBedeliPerCall(tr, s, l.tur, l.yhkod, l.amount, due, calc, calc);
            // The streamed text names the failing line so that it can be found in the demo data.
            ASSERT_EQ(once.fee, each.fee) << l.tur << "/" << l.yhkod << " " << l.due;
            ASSERT_EQ(once.discount, each.discount);
            // Counts comparisons with a nonzero fee over all four settings, so one line may be
            // counted several times.
            if (once.fee > Money()) ++charged;
        }
    }
    EXPECT_GT(charged, 50);  // the sample really holds overdue lines with a surcharge
}

TEST(Surcharge, AccountOfTheLinesRevenueTypeDecides) {
    TempDatabase t;
    Transaction tr(t.db());
    // Type 1 has GEC 'H', KDV 'E' and KDVOR 8; type 2 has GEC 'E' and KDV 'H'. These columns drive
    // the results below.
    exec(tr, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR,KDV,KDVOR) VALUES ('1','01','Su','H','2','E',8)");
    exec(tr, "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR,KDV,KDVOR) VALUES ('2','01','Emlak','E','1','H',0)");
    const DateTime due = DateTime::of(QDate(2024, 1, 10));
    const DateTime calc = DateTime::of(QDate(2024, 3, 15), QTime(10, 0));
    const SurchargeSettings s{"A", 0, {}};
    const Money hundred = Money::fromLira(100);
    // The amount and the dates are the same for each type, so only the HESKOD row read for the
    // type changes the outcome.
    EXPECT_EQ(test::gecikmeBedeliPerCall(tr, s, "1", "01", hundred, due, calc, calc).fee, Money());
    // 100 lira due on 10 January and computed on 15 March gives 150 kuruş for type 2.
    EXPECT_EQ(test::gecikmeBedeliPerCall(tr, s, "2", "01", hundred, due, calc, calc).fee, Money::fromKurus(150));
    // No row of type 3: the code's row of the lowest type (water) stands for it.
    EXPECT_EQ(test::gecikmeBedeliPerCall(tr, s, "3", "01", hundred, due, calc, calc).fee, Money());

    const VatSettings vat{"H", 18, {}};
    // 8 lira on 100 lira: the account's KDVOR of 8 is used, not the setting's 18.
    EXPECT_EQ(session::kdvHesapla(tr, vat, "1", "01", hundred), Money::fromLira(8));
    // Type 2's account has KDV 'H', so it gets no VAT even though the setting carries a rate.
    EXPECT_EQ(session::kdvHesapla(tr, vat, "2", "01", hundred), Money());
    EXPECT_EQ(session::kdvHesapla(tr, vat, "1", "99", hundred), Money());  // no such account
}

TEST(ReceiptNumbers, DeskCounterAndGeneratorModes) {
    TempDatabase t;
    Transaction tr(t.db());
    // Desk 1 starts with MAKNO 100, which MAKNOGOSTER shows in mode "V".
    exec(tr, "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (1,'Merkez','A',100)");

    session::DeskCounter desk{"V", 1, 100};
    EXPECT_EQ(MAKNOGOSTER(tr, desk), 100);
    // The SELECT below runs in the same transaction, so it sees the written value whether or not
    // it is committed.
    session::storeDeskCounter(tr, 1, 102);
    Statement st(tr, "SELECT MAKNO FROM VEZNE WHERE VEZNO=1");
    st.one();
    EXPECT_EQ(st.int64("MAKNO"), 102);

    // Mode "G" reads the MAKNO generator instead of the VEZNE row, so the stored 102 plays no
    // part.
    session::DeskCounter shared{"G", 1, 0};
    data::setGenerator(tr, data::Generator::MAKNO, 5000);
    EXPECT_EQ(MAKNOGOSTER(tr, shared), 5000);  // reading does not advance it
    // nextId advances the generator. MAKNOGOSTER then reports the new value without advancing it
    // again.
    EXPECT_EQ(data::nextId(tr, data::Generator::MAKNO), 5001);
    EXPECT_EQ(MAKNOGOSTER(tr, shared), 5001);
}

TEST(ReceiptNumbers, ResynchronisingTakesTheHighestCashCardOrBankReceiptOfTheYearAtTheDesk) {
    TempDatabase t;
    Transaction tr(t.db());
    // The counter starts at 7, which shows that resynchronising can also lower it.
    exec(tr, "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (1,'Merkez','A',7)");
    session::DeskCounter desk{"V", 1, 7};
    EXPECT_EQ(LMAKBUZDblClick(tr, desk, 2026), 0);  // nothing collected: the counter goes to 0

    const char* rows[] = {
        "(1,'N',300,'2026-03-01')", "(1,'K',310,'2026-04-01')", "(1,'B',320,'2026-05-01')",
        "(1,'M',900,'2026-05-01')",  // offsetting entries carry document numbers, not receipts
        "(2,'N',800,'2026-05-01')",  // another desk
        "(1,'N',700,'2025-12-31')",  // another year
    };
    for (const char* r : rows) {
        exec(tr, (std::string("INSERT INTO TAHSIL (VEZNO,ODTUR,MAKNO,TARIH) VALUES ") + r).c_str());
    }
    // Only 300, 310 and 320 qualify. The skipped rows have the larger numbers 900, 800 and 700, so
    // each filter is really exercised.
    EXPECT_EQ(LMAKBUZDblClick(tr, desk, 2026), 320);
    // A second connection sees only committed rows. Reading 320 there shows that LMAKBUZDblClick
    // committed the counter itself rather than leaving it pending in tr.
    Database other = t.attachAgain();  // committed for every desk to see
    Transaction check(other);
    Statement st(check, "SELECT MAKNO FROM VEZNE WHERE VEZNO=1");
    st.one();
    EXPECT_EQ(st.int64("MAKNO"), 320);
}

TEST(CollectionSummary, MonthAndDayTotalsByRevenueType) {
    TempDatabase t;
    Transaction tr(t.db());
    const char* rows[] = {
        "('1', 100.10, '2026-12-13', 'N')", "('1', 50.00, '2026-12-01', 'N')",
        "('2', 200.00, '2026-12-13', 'İ')",  // every voucher kind counts
        "('9', 1.00, '2026-12-02', 'N')",    // an unknown type is shown as stored
        "('1', 999.00, '2026-11-30', 'N')",  // last month
        "('3', 7.00, '2025-12-13', 'N')",    // last year
    };
    for (const char* r : rows)
        exec(tr, (std::string("INSERT INTO TAHSIL (TUR,TUTAR,TARIH,THSTUR) VALUES ") + r).c_str());
    const session::CollectionSummary s = ICMALSORGU(tr, 12, 2026, QDate(2026, 12, 13));
    // One row per type with a collection in December 2026, in the order 1, 2, 9. Type 3 has only a
    // 2025 row.
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].name, "İçme Suyu");
    // 100.10 + 50.00 = 150.10 for the month; only the 13th's 100.10 counts for the day.
    EXPECT_EQ(s.rows[0].monthly, Money::fromKurus(15010));
    EXPECT_EQ(s.rows[0].daily, Money::fromKurus(10010));
    EXPECT_EQ(s.rows[1].name, "Emlak Geliri");
    EXPECT_EQ(s.rows[2].name, "9");
    EXPECT_EQ(s.rows[2].daily, Money());
    // Day total 300.10 = 100.10 for type 1 + 200.00 for type 2; type 9's row falls on the 2nd.
    EXPECT_EQ(s.STGUN, Money::fromKurus(30010));
    // Month total 351.10 = 150.10 + 200.00 + 1.00; the November and 2025 rows stay out.
    EXPECT_EQ(s.STAY, Money::fromKurus(35110));
}

TEST(AuditLog, OneRowWhenSwitchedOnNoneWhenOff) {
    TempDatabase t;
    // A fixed clock lets the stored TARIH and SAAT be checked exactly.
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 15, 30), Qt::UTC));
    const session::AuditUser user{"kasiyer1", "Ayşe Yılmaz"};
    // A 200-character description with a non-ASCII letter, longer than the ACIK column.
    const session::AuditEntry entry{QString(200, QChar(u'ş')), "TAHSİLAT", "Y", 123, 0};
    EXPECT_TRUE(session::IZLKAYIT(t.db(), true, user, entry, clock));
    // With the switch off, IZLKAYIT returns false and writes no row, so the row read below is the
    // first call's.
    EXPECT_FALSE(session::IZLKAYIT(t.db(), false, user, entry, clock));
    // IZLKAYIT takes the database rather than a transaction, so its row is read back in a fresh
    // transaction.
    Transaction tr(t.db());
    Statement st(tr, "SELECT TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1 FROM IZLEM");
    st.one();
    EXPECT_EQ(st.date("TARIH"), QDate(2026, 12, 13));
    EXPECT_EQ(st.time("SAAT"), QTime(9, 15, 30));
    EXPECT_EQ(st.text("ADSOY"), "Ayşe Yılmaz");
    EXPECT_EQ(st.text("ACIK").size(), 150);  // cut to the column
    EXPECT_EQ(st.text("BOLUM"), "TAHSİLAT");
    EXPECT_EQ(st.integer("KAYNO1"), 123);
}

TEST(AuditLog, AFailingWriteLeavesTheCallersWorkAlone) {
    TempDatabase t;
    Transaction caller(t.db());
    exec(caller, "INSERT INTO VEZNE (VEZNO,VEZNE) VALUES (1,'Merkez')");
    // Commits the Merkez row but keeps the transaction open for the next, pending insert.
    caller.commitRetaining();
    exec(caller, "INSERT INTO VEZNE (VEZNO,VEZNE) VALUES (2,'Pazar')");  // pending
    {
        Transaction ddl(t.db());
        // Dropping IZLEM in a separate, committed transaction makes the audit write fail.
        data::executeImmediate(ddl, "DROP TABLE IZLEM");
        ddl.commit();
    }
    // The failure comes back as false rather than as an exception; the clock argument is left out
    // of this call.
    EXPECT_FALSE(session::IZLKAYIT(t.db(), true, {"u", "U"}, {"x", "TAHSİLAT", "Y", 1, 0}));
    // The caller's committed row stays, its pending row is still its own.
    Database other = t.attachAgain();
    Transaction look(other);
    Statement st(look, "SELECT COUNT(*) N FROM VEZNE");
    st.one();
    // A count of 1 shows that the failed audit write did not commit the caller's pending Pazar
    // row.
    EXPECT_EQ(st.integer("N"), 1);
    // Committing afterwards shows that the caller's transaction is still usable.
    caller.commit();
}

TEST(Rights, LettersOfTheRightsTable) {
    TempDatabase t;
    Transaction tr(t.db());
    exec(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'23','H','E','E','E')");
    exec(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'201','E','E','H','H')");
    // Empty G and S letters: only 'H' refuses, as the check of G below shows.
    exec(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (1,'50','','H','E','')");
    // This row belongs to user 2 only, so while user 1 is loaded code '21' has no row.
    exec(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (2,'21','E','E','E','E')");

    session::Rights rights;
    rights.RIGHTSAKTAR(tr, 1);
    EXPECT_FALSE(rights.HAKBUL("23").mayEnter());
    EXPECT_TRUE(rights.HAKBUL("23").mayAdd());
    EXPECT_FALSE(rights.has("1"));  // "1" is not "201"
    EXPECT_TRUE(rights.HAKBUL("201").mayAdd());
    EXPECT_TRUE(rights.HAKBUL("50").mayEnter());  // G empty is not "H"
    EXPECT_TRUE(rights.HAKBUL("50").mayChange() || rights.HAKBUL("50").mayAdd());
    // No row: entry allowed, every action refused.
    const session::RightLetters none = rights.HAKBUL("21");
    EXPECT_TRUE(none.mayEnter());
    EXPECT_FALSE(none.mayAdd() || none.mayChange() || none.mayDelete());

    rights.RIGHTSAKTAR(tr, 2);  // a second login keeps nothing of the first
    EXPECT_TRUE(rights.HAKBUL("23").mayEnter());
    EXPECT_FALSE(rights.has("201"));
    // User 2's row has 'E' in every column.
    EXPECT_TRUE(rights.HAKBUL("21").mayDelete());
    rights.RIGHTSAKTAR(tr, 3);  // a user without rows
    // Loading a user without rows leaves the table empty rather than keeping user 2's rows.
    EXPECT_EQ(rights.size(), 0u);
}

TEST(Passwords, ScramblingIsByteWiseModulo256) {
    // Holds bytes next to 0xFF, so adding the position and the offset has to wrap modulo 256.
    const QByteArray plain("\x01\xFEzZ\xFF", 5);
    // Offsets 0, 7 and 250. With 250, 0xFE + 2 + 250 = 508 wraps around to 252.
    for (int offset : {0, 7, 250}) {
        const QByteArray scrambled = SIFRELE("1", plain, offset);
        EXPECT_EQ(scrambled.size(), plain.size());
        // Mode "2" with the same offset undoes mode "1" and gives back the plain bytes.
        EXPECT_EQ(SIFRELE("2", scrambled, offset), plain) << offset;
    }
    EXPECT_EQ(SIFRELE("1", QByteArray("AB"), 3), QByteArray("EG"));  // A+1+3, B+2+3
    // deriveOffset recovers the offset 11 from a plain text and its scrambled form.
    EXPECT_EQ(deriveOffset("şifre", scramblePassword("şifre", 11)), 11);
    // No single offset works here: x − a − 1 is 22, but y − b − 2 is 21.
    EXPECT_FALSE(deriveOffset("abc", QByteArray("xyz")).has_value());
}

TEST(Passwords, LoginComparesScrambledBytesWithBothCharsets) {
    // Runs twice, with the win1254 option set and unset, each time on a fresh database.
    for (bool win1254 : {true, false}) {
        TempDatabase::Options o;
        o.win1254 = win1254;
        TempDatabase t(o);
        Transaction tr(t.db());
        exec(tr, "INSERT INTO USERS (HNO,USR,ACIK,ACIK1) VALUES (3,'veznedar','Ali Işık','Veznedar')");
        // Turkish letters near the top of the code page wrap around 256.
        ASSERT_TRUE(session::storePassword(tr, "veznedar", "ğüşİ", 7));
        EXPECT_EQ(session::storedPassword(tr, "veznedar"), scramblePassword("ğüşİ", 7));
        // Committed so that a new transaction reads the stored password.
        tr.commit();
        Transaction again(t.db());
        const session::LoginResult ok = session::checkLogin(again, "veznedar", "ğüşİ", 7);
        EXPECT_EQ(ok.check, session::LoginCheck::Accepted);
        EXPECT_EQ(ok.user.HNO, 3);
        EXPECT_EQ(ok.user.ACIK, "Ali Işık");
        // A lower-case i in place of İ gives different bytes, so the password is wrong.
        EXPECT_EQ(session::checkLogin(again, "veznedar", "ğüşi", 7).check, session::LoginCheck::WrongPassword);
        // User names must match exactly: a capital first letter here, or a trailing space below,
        // makes the user unknown.
        EXPECT_EQ(session::checkLogin(again, "Veznedar", "ğüşİ", 7).check, session::LoginCheck::UnknownUser);
        EXPECT_EQ(session::checkLogin(again, "veznedar ", "ğüşİ", 7).check, session::LoginCheck::UnknownUser);
        // Storing a password for a name with no USERS row returns false.
        EXPECT_FALSE(session::storePassword(again, "nobody", "x", 7));
    }
}
