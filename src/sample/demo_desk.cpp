/*
 * Writes demo rows straight into the tables in the caller's transaction, without going through the
 * desk's code. DeskExamples is built for one record and reads desk 1's receipt counter and the
 * accrual officer when it is created. Its methods then insert accruals (THKTHS lines under a TAHAK
 * header), TAHSIL vouchers, TAKSIT plans, an ODEME refund and one IRSALIYE dispatch. Vouchers take
 * THSFISNO from its generator and MAKNO from the in-memory counter, which reaches VEZNE and the
 * MAKNO generator only through saveCounter, so each public entry point ends by calling it.
 * writeDeskExamples fills record 2, and the last-day functions fill groundRecord's record.
 */
#include "sample/demo_desk.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

#include "common/money.h"
#include "data/generators.h"
#include "data/statement.h"
#include "sample/demo_water.h"

namespace mrx::sample::demo {

namespace {

// Desk, cashier, name and series stamped on every TAHSIL row that collect writes; kDesk is also
// the VEZNE row whose counter is read and saved.
constexpr int kDesk = 1;
constexpr int kCashier = 1;
const char* const kCashierName = "Ayşe Yılmaz";
const char* const kSeries = "A";

struct Line {
    const char* yhkod;
    Money amount;
    QDate due;  // none for a fee taken without accrual
};

// The voucher that paid a line or instalment; the default zeros are written as THSFISNO=0 and
// MAKNO=0, which leaves the row open (recordsOwing on the last day selects THSFISNO=0).
struct Voucher {
    int THSFISNO = 0;
    int MAKNO = 0;
};

// The demo's second record and what it is written with: desk 1's receipt
// counter, the generators, the accrual officer of the definitions.
class DeskExamples {
public:
    // Reads the counter once, so every later collect numbers from this copy; a second DeskExamples
    // in the same transaction continues the receipts only if the first one ran saveCounter.
    DeskExamples(data::Transaction& tr, const QDate& today, int record = kDeskRecord)
        : tr_(tr), today_(today), record_(record) {
        data::Statement desk(tr_, "SELECT MAKNO FROM VEZNE WHERE VEZNO=:VZ");
        desk.bind("VZ", kDesk).one();
        makno_ = desk.integer(0);
        data::Statement tanim(tr_, "SELECT THK FROM TANIM");
        tanim.one();
        officer_ = tanim.text(0).trimmed();
    }

    void fees();
    void instalments();
    void deposits();
    void finish();
    // The record's ground for the last day: plan kLastDayPlan, none paid,
    // and a new subscription with its deposit paid.
    LastDayGround lastDayGround();
    // A new subscription with its deposit paid on `opened`, the counter saved.
    LastDayGround depositCollected(const QDate& opened);

private:
    int accrual(char tur, int mukno, const QDate& date, const QString& text, char thsdur,
                const std::vector<Line>& lines, const Voucher& paidBy, int takfisno = 0);
    Voucher collect(char tur, int mukno, const QDate& date, const QString& text, Money total, char thstur = 'N');
    int subscription(int like);
    void saveCounter();
    // A new subscription like the record's first plain one, its deposit
    // accrued and collected on `opened`.
    std::pair<int, Voucher> paidDeposit(const QDate& opened);
    void plan(int takfisno, const QDate& planned, const std::vector<Line>& lines, const int (&dueIn)[4],
              const Voucher& firstPaidBy);

    data::Transaction& tr_;
    QDate today_;
    int record_;
    // Last receipt number issued at desk 1; collect raises it and saveCounter writes it back.
    int makno_ = 0;
    QString officer_;
    // Set by deposits and read by finish, so finish must run after deposits.
    int refundedVoucher_ = 0;
    Money refunded_;
};

// Takes one THKFISNO for the whole accrual and a new HARNO for each line, and stamps every line
// with paidBy's numbers and takfisno. The TAHAK header carries the sum: fees' lines of 1.200,00
// and 800,00 give TUTAR 2.000,00.
int DeskExamples::accrual(char tur, int mukno, const QDate& date, const QString& text, char thsdur,
                          const std::vector<Line>& lines, const Voucher& paidBy, int takfisno) {
    const int thkfisno = static_cast<int>(data::nextId(tr_, data::Generator::THKFISNO));
    data::Statement line(tr_, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL",
                                                   "DONEM", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO",
                                                   "MAKNO", "BELGENO", "TAKFISNO", "YFISNO", "TAKNO"}));
    Money total;
    for (const Line& l : lines) {
        line.bind("TEKSICNO", record_)
            .bind("HARNO", static_cast<int>(data::nextId(tr_, data::Generator::HARNO)))
            .bind("THKFISNO", thkfisno).bind("TUR", QString(QChar(tur))).bind("MUKNO", mukno).bind("VTAR", l.due)
            .bind("YIL", QString::number(date.year())).bind("DONEM", 0).bind("YHKOD", l.yhkod)
            .bind("TUTAR", l.amount).bind("KDV", Money()).bind("GEC", Money()).bind("ILGNO", 0)
            .bind("THSFISNO", paidBy.THSFISNO).bind("MAKNO", paidBy.MAKNO).bind("BELGENO", 0)
            .bind("TAKFISNO", takfisno).bind("YFISNO", 0).bind("TAKNO", 0)
            .execute();
        total = total + l.amount;
    }
    data::Statement header(tr_, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ",
                                                    "ACIK", "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO",
                                                    "TAKFISNO", "ICRANO"}));
    header.bind("TUR", QString(QChar(tur))).bind("TEKSICNO", record_).bind("THKFISNO", thkfisno)
        .bind("THSDUR", QString(QChar(thsdur))).bind("TARIH", date).bind("MUKNO", mukno).bind("DUZ", officer_)
        .bind("ACIK", text).bind("TUTAR", total).bind("THKTUR", "2").bind("USRNO", 0).bind("YFISNO", 0)
        .bind("IRSNO", 0).bind("TAKFISNO", takfisno).bind("ICRANO", 0)
        .execute();
    return thkfisno;
}

// A voucher of one TAHSIL row with the next receipt number of desk 1.
Voucher DeskExamples::collect(char tur, int mukno, const QDate& date, const QString& text, Money total,
                              char thstur) {
    // Pre-increment, because the value read from VEZNE is the last receipt already issued.
    const Voucher v{static_cast<int>(data::nextId(tr_, data::Generator::THSFISNO)), ++makno_};
    data::Statement st(tr_, insertSql("TAHSIL", {"TUR", "TEKSICNO", "THSFISNO", "TARIH", "MUKNO", "ODTUR", "DUZ",
                                                 "ACIK", "VEZNO", "SERI", "USRNO", "TUTAR", "MAKNO", "THSTUR",
                                                 "BELGENO", "VEZ", "IRSNO"}));
    st.bind("TUR", QString(QChar(tur))).bind("TEKSICNO", record_).bind("THSFISNO", v.THSFISNO)
        .bind("TARIH", date).bind("MUKNO", mukno).bind("ODTUR", "N").bind("DUZ", kCashierName).bind("ACIK", text)
        .bind("VEZNO", kDesk).bind("SERI", kSeries).bind("USRNO", kCashier).bind("TUTAR", total)
        .bind("MAKNO", v.MAKNO).bind("THSTUR", QString(QChar(thstur))).bind("BELGENO", 0).bind("VEZ", "E")
        .bind("IRSNO", 0)
        .execute();
    return v;
}

// Two fees of one accrual and a fee taken without accrual, paid together.
void DeskExamples::fees() {
    // The voucher is written first so that its numbers can go on the lines it pays. Its total is
    // 1.200,00 + 800,00 + 150,00 = 2.150,00, which covers both accrual lines and the fee without
    // accrual.
    const QDate paid = today_.addDays(-20);
    const Money a = Money::fromKurus(120000), b = Money::fromKurus(80000), free = Money::fromKurus(15000);
    const Voucher v = collect('6', record_, paid, QStringLiteral("Harç ve Ücretler"), a + b + free);
    (void)accrual('6', record_, today_.addDays(-45), QStringLiteral("Harç ve Ücretler"), 'A',
                  {{"51", a, today_.addDays(-15)}, {"53", b, today_.addDays(-15)}}, v);
    // The fee without accrual is a THKTHS line with THKFISNO 0 and no VTAR, paid by the same
    // voucher.
    data::Statement line(tr_, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "YIL", "DONEM",
                                                   "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO", "MAKNO",
                                                   "BELGENO", "TAKFISNO", "YFISNO", "TAKNO"}));
    line.bind("TEKSICNO", record_).bind("HARNO", static_cast<int>(data::nextId(tr_, data::Generator::HARNO)))
        .bind("THKFISNO", 0).bind("TUR", "6").bind("MUKNO", record_).bind("YIL", QString::number(paid.year()))
        .bind("DONEM", 0).bind("YHKOD", "56").bind("TUTAR", free).bind("KDV", Money()).bind("GEC", Money())
        .bind("ILGNO", 0).bind("THSFISNO", v.THSFISNO).bind("MAKNO", v.MAKNO).bind("BELGENO", 0)
        .bind("TAKFISNO", 0).bind("YFISNO", 0).bind("TAKNO", 0)
        .execute();
}

// A plan of four equal instalments due `dueIn` days from today over the
// lines of one accrual; the first instalment paid by `firstPaidBy` when it
// names a voucher. The plan's accrual lines stay open until the last.
void DeskExamples::plan(int takfisno, const QDate& planned, const std::vector<Line>& lines, const int (&dueIn)[4],
                        const Voucher& firstPaidBy) {
    (void)accrual('6', record_, planned, QStringLiteral("Taksitlendirilmiş Borç"), 'A', lines, {}, takfisno);
    Money total;
    for (const Line& l : lines) total = total + l.amount;
    const Money part = Money::fromUnits(total.units() / 4);
    data::Statement st(tr_, insertSql("TAKSIT", {"TUR", "TEKSICNO", "MUKNO", "TAKFISNO", "TAKNO", "TARIH", "VTAR",
                                                 "TUTAR", "GEC", "THSFISNO", "MAKNO", "BELGENO"}));
    for (int k = 1; k <= 4; ++k) {
        // Only instalment 1 carries a voucher. All four rows get the plan date as TARIH and today
        // plus dueIn as VTAR.
        const Voucher paidBy = k == 1 ? firstPaidBy : Voucher{};
        st.bind("TUR", "6").bind("TEKSICNO", record_).bind("MUKNO", record_).bind("TAKFISNO", takfisno)
            .bind("TAKNO", k).bind("TARIH", planned).bind("VTAR", today_.addDays(dueIn[k - 1]))
            .bind("TUTAR", part).bind("GEC", Money()).bind("THSFISNO", paidBy.THSFISNO)
            .bind("MAKNO", paidBy.MAKNO).bind("BELGENO", 0)
            .execute();
    }
}

// A debt of 8.000,00 in four instalments: the first paid on time, two
// overdue, one ahead.
void DeskExamples::instalments() {
    // 2.000,00 is exactly a quarter of the 8.000,00 plan, collected with THSTUR 'T'. With dueIn of
    // -90, -60, -30 and 30, instalments 2 and 3 are overdue and instalment 4 is ahead.
    const Voucher first = collect('6', record_, today_.addDays(-92), QStringLiteral("TAKSİT TAHSİLATI"),
                                  Money::fromKurus(200000), 'T');
    plan(kInstalmentPlan, today_.addDays(-100),
         {{"52", Money::fromKurus(600000), today_.addDays(30)}, {"55", Money::fromKurus(200000), today_.addDays(30)}},
         {-90, -60, -30, 30}, first);
}

// A new subscription of the record, its meter and place those of `like`.
int DeskExamples::subscription(int like) {
    // The next number is one past the highest in all of ABONE, not just this record. The copy
    // keeps `like`'s columns, except for meter number D plus that number and SGTAR 200 days back.
    data::Statement next(tr_, "SELECT MAX(ABONENO)+1 FROM ABONE");
    next.one();
    const int abone = next.integer(0);
    data::Statement copy(tr_,
                         "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SDKOD,SAYKOD,SAYACNO,SGTAR,KDUR,MKOD,CKOD,KAPI,"
                         "DAIRE,APT,KAT,BNO,DNO,ILGILI,SIRNO,SAYHAR) SELECT :NEW,TEKSICNO,TKOD,SDKOD,SAYKOD,:SAYAC,"
                         ":SG,KDUR,MKOD,CKOD,KAPI,DAIRE,APT,KAT,BNO,DNO,ILGILI,SIRNO,SAYHAR FROM ABONE WHERE ABONENO=:OLD");
    copy.bind("NEW", abone).bind("SAYAC", QStringLiteral("D%1").arg(abone)).bind("SG", today_.addDays(-200))
        .bind("OLD", like).execute();
    return abone;
}

std::pair<int, Voucher> DeskExamples::paidDeposit(const QDate& opened) {
    data::Statement first(tr_, "SELECT MIN(ABONENO) FROM ABONE WHERE TEKSICNO=:TSN AND SDKOD<>10");
    first.bind("TSN", record_).one();
    const int abone = subscription(first.integer(0));
    const Money deposit = Money::fromKurus(50000);
    const Voucher v = collect('1', abone, opened, QStringLiteral("Su Abone Depozitosu"), deposit);
    (void)accrual('1', abone, opened, QStringLiteral("Su Abone Depozitosu"), 'T', {{"05", deposit, opened}}, v);
    return {abone, v};
}

// Two new subscriptions with their deposits paid; the second's refunded.
void DeskExamples::deposits() {
    // Both subscriptions open on the same day, but only the second voucher is refunded in full, by
    // an ODEME row dated 30 days back.
    const QDate opened = today_.addDays(-200);
    (void)paidDeposit(opened);
    const auto [abone, v] = paidDeposit(opened);
    const Money deposit = Money::fromKurus(50000);
    data::Statement refund(tr_, insertSql("ODEME", {"TUR", "TEKSICNO", "MUKNO", "ODENO", "THSFISNO", "ODETUR",
                                                    "VEZNO", "USRNO", "TARIH", "YHKOD", "TUTAR", "ACIK", "DUZ"}));
    refund.bind("TUR", "1").bind("TEKSICNO", record_).bind("MUKNO", abone)
        .bind("ODENO", static_cast<int>(data::nextId(tr_, data::Generator::ODENO))).bind("THSFISNO", v.THSFISNO)
        .bind("ODETUR", "N").bind("VEZNO", kDesk).bind("USRNO", kCashier).bind("TARIH", today_.addDays(-30))
        .bind("YHKOD", "05").bind("TUTAR", deposit).bind("ACIK", "Depozito İadesi").bind("DUZ", officer_)
        .execute();
    refundedVoucher_ = v.THSFISNO;
    refunded_ = deposit;
}

LastDayGround DeskExamples::lastDayGround() {
    // 2.400,00 + 600,00 gives four instalments of 750,00 due in 0, 30, 60 and 90 days, none paid,
    // so the first one falls due today for the last day's payFirstInstalment.
    plan(kLastDayPlan, today_.addDays(-40),
         {{"52", Money::fromKurus(240000), today_.addDays(90)}, {"54", Money::fromKurus(60000), today_.addDays(90)}},
         {0, 30, 60, 90}, {});
    return depositCollected(today_.addDays(-120));
}

LastDayGround DeskExamples::depositCollected(const QDate& opened) {
    const int abone = paidDeposit(opened).first;
    saveCounter();  // moved with the deposit's collection
    return {record_, abone};
}

// The refunded deposit's collection handed to accounting as a receipt-number
// range of its own; desk 1's counter and the receipt generator move on.
// Desk 1's receipt counter and the receipt generator move on to makno_.
void DeskExamples::saveCounter() {
    // The generator is only ever raised, never lowered. This keeps the other numbering mode from
    // handing out a number desk 1 has already used.
    data::Statement desk(tr_, "UPDATE VEZNE SET MAKNO=:MK WHERE VEZNO=:VZ");
    desk.bind("MK", makno_).bind("VZ", kDesk).execute();
    if (data::currentId(tr_, data::Generator::MAKNO) < makno_) data::setGenerator(tr_, data::Generator::MAKNO, makno_);
}

void DeskExamples::finish() {
    // The refunded voucher bounds the dispatch: its receipt number is both ends of the range, and
    // its date is both ends of the period, with KAYTAR at 17:00 that day.
    data::Statement voucher(tr_, "SELECT MAKNO,TARIH FROM TAHSIL WHERE THSFISNO=:V");
    voucher.bind("V", refundedVoucher_).one();
    const int makno = voucher.integer(0);
    const QDate day = voucher.date(1);
    voucher.close();
    const int irsno = static_cast<int>(data::nextId(tr_, data::Generator::IRSNO));
    data::Statement dispatch(tr_, insertSql("IRSALIYE", {"IRSNO", "YIL", "TUR", "IRTUR", "AKPAR", "TAR1", "TAR2",
                                                         "NO1", "NO2", "TUTAR", "YEVKAYNO", "USRNO", "DUZ", "KAYTAR"}));
    dispatch.bind("IRSNO", irsno).bind("YIL", QString::number(today_.year())).bind("TUR", "0").bind("IRTUR", "2")
        .bind("AKPAR", "3").bind("TAR1", day).bind("TAR2", day).bind("NO1", makno).bind("NO2", makno)
        .bind("TUTAR", refunded_).bind("YEVKAYNO", 0).bind("USRNO", 3).bind("DUZ", "Şükrü Öztürk")
        .bind("KAYTAR", QDateTime(day, QTime(17, 0)))
        .execute();
    // Setting IRSNO on the voucher marks its collection as handed over, under a dispatch whose
    // TUTAR is the 500,00 refunded.
    data::Statement mark(tr_, "UPDATE TAHSIL SET IRSNO=:IRS WHERE THSFISNO=:V");
    mark.bind("IRS", irsno).bind("V", refundedVoucher_).execute();
    saveCounter();
}

}  // namespace

namespace {

// The record holding the highest plain water subscription, record 2 aside.
int groundRecord(data::Transaction& tr) {
    // Excludes record 2. The subscriptions added here keep their model's TEKSICNO, so later calls
    // still find the same record.
    data::Statement holder(tr, "SELECT MAX(TEKSICNO) FROM ABONE WHERE SDKOD<>10 AND TEKSICNO<>:DESK");
    holder.bind("DESK", kDeskRecord).one();
    return holder.integer(0);
}

}  // namespace

LastDayGround writeLastDayGround(data::Transaction& tr, const QDate& today) {
    return DeskExamples(tr, today, groundRecord(tr)).lastDayGround();
}

LastDayGround writePaidDeposit(data::Transaction& tr, const QDate& today, const QDate& opened) {
    return DeskExamples(tr, today, groundRecord(tr)).depositCollected(opened);
}

void writeDeskExamples(data::Transaction& tr, const QDate& today) {
    // Only finish saves the counter, so the receipts taken by fees, instalments and deposits reach
    // VEZNE together.
    DeskExamples examples(tr, today);
    examples.fees();
    examples.instalments();
    examples.deposits();
    examples.finish();
}

}  // namespace mrx::sample::demo
