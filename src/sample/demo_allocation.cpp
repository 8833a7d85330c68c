/*
 * Builds the demo's card-meter allocation with instalments, all in the caller's transaction. It
 * picks a subscription and its allocation record, prices template 4's charges, splits the first
 * charge into monthly instalments and leaves the others whole, and collects the first instalment
 * at the water desk. It then writes the accrual lines, the voucher header and the allocation
 * record's new total. The collection has to come before the lines are written, because the first
 * line carries that collection's THSFISNO and receipt number.
 */
#include "sample/demo_allocation.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "common/money.h"
#include "data/generators.h"
#include "data/statement.h"
#include "sample/demo_water.h"

namespace mrx::sample::demo {

namespace {

// The count of instalments for the split charge. The same count is stored as KSISLEM.TAK.
constexpr int kInstalments = 3;
// Each instalment falls due on this day of its month, but never before the allocation day.
constexpr int kPayDay = 20;  // the allocation screen's payment day
constexpr int kWaterDesk = 2;
constexpr int kWaterCashier = 2;  // MCELIK, who holds right "5"
constexpr const char* kWaterCashierName = "Mehmet Çelik";
constexpr const char* kWaterSeries = "B";
constexpr const char* kCashierName = "Şükrü Öztürk";  // TANIM.THS
constexpr const char* kRemark = "SAYAÇ/KART TAHSİSİ";

struct Allocated {
    int abone = 0;
    int teksicno = 0;
    int tkod = 0;
    int kayno = 0;
    QDate date;
};

// The second Manas card meter of the demo with its allocation record.
Allocated chosenSubscription(data::Transaction& tr) {
    // SKIP 1 takes the second match in ABONENO order. Only allocation records (ISLTUR '1') of
    // Manas card meters (SAYKOD 1) that are not closed (KDUR 'K') count.
    data::Statement st(tr, "SELECT FIRST 1 SKIP 1 A.ABONENO,A.TEKSICNO,A.TKOD,K.KAYNO,K.TARIH FROM ABONE A "
                           "JOIN KSISLEM K ON K.ABONENO=A.ABONENO AND K.ISLTUR='1' "
                           "WHERE A.SDKOD=10 AND A.SAYKOD=1 AND COALESCE(A.KDUR,'')<>'K' ORDER BY A.ABONENO");
    st.execute();
    if (!st.next()) throw data::DbError("demo", "no second Manas card meter for the allocation example");
    return {st.integer("ABONENO"), st.integer("TEKSICNO"), st.integer("TKOD"), st.integer("KAYNO"),
            st.date("TARIH")};
}

struct Charge {
    QString yhkod;
    Money amount;
};

// Template 4 priced as the allocation screen prices it: its own amount, or
// the type's price when that is 0.
std::vector<Charge> templateCharges(data::Transaction& tr, int tkod) {
    // NULLIF turns a template amount of 0 into NULL, so COALESCE falls back to the type's price
    // for this TKOD. ORDER BY YHKOD decides which charge comes first and is the one split.
    data::Statement st(tr, "SELECT T.YHKOD,COALESCE(NULLIF(T.TUTAR,0),F.FIYAT) TUTAR FROM TSABHAR T "
                           "LEFT JOIN ATFIYAT F ON F.YHKOD=T.YHKOD AND F.TKOD=:TK WHERE T.SNO=4 ORDER BY T.YHKOD");
    st.bind("TK", tkod).execute();
    std::vector<Charge> out;
    while (st.next()) {
        const Money amount = st.money("TUTAR");
        // A charge that still has no positive amount, from a missing price or a price of 0, is
        // dropped rather than written as a zero line.
        if (amount > Money()) out.push_back({st.text("YHKOD").trimmed(), amount});
    }
    if (out.empty()) throw data::DbError("demo", "template 4 has no priced charge");
    return out;
}

struct Line {
    QString yhkod;
    Money amount;
    QDate due;
    int takno = 0;
    int thsfisno = 0;
    int makno = 0;
};

// The first charge in monthly instalments from the allocation's month (whole
// lira, the last one takes the rest), the others whole on the allocation day.
std::vector<Line> plannedLines(const std::vector<Charge>& charges, const QDate& allocated) {
    std::vector<Line> lines;
    const Charge& split = charges.front();
    // Each instalment but the last is a third of the amount in whole lira.
    const Money part = Money::fromUnits(split.amount.units() / kInstalments).wholeLira();
    for (int k = 1; k <= kInstalments; ++k) {
        const QDate month = QDate(allocated.year(), allocated.month(), 1).addMonths(k - 1);
        // For example, an allocation on 25 March gives dues of 25 March, 20 April and 20 May. An
        // allocation on 5 March gives 20 March instead.
        const QDate due = std::max(QDate(month.year(), month.month(), kPayDay), allocated);
        // The last instalment takes the rest, so the instalments add up exactly to the charge. If
        // part is 333 lira out of 1000, the third is 1000 − 666 = 334.
        const Money amount =
            k < kInstalments ? part : split.amount - Money::fromUnits(part.units() * (kInstalments - 1));
        lines.push_back({split.yhkod, amount, due, k});
    }
    // The other charges keep TAKNO 0, which marks them as not in instalments.
    for (std::size_t i = 1; i < charges.size(); ++i) lines.push_back({charges[i].yhkod, charges[i].amount, allocated});
    return lines;
}

// The first instalment paid at the water desk today, under its next receipt number.
void collectFirst(data::Transaction& tr, const Allocated& a, Line& line, const QDate& today) {
    // The receipt number is desk 2's last MAKNO plus one. The counter is written back so that the
    // desk's next receipt follows it.
    data::Statement desk(tr, "SELECT MAKNO FROM VEZNE WHERE VEZNO=:VZ");
    desk.bind("VZ", kWaterDesk).one();
    line.makno = desk.integer(0) + 1;
    desk.close();
    data::Statement(tr, "UPDATE VEZNE SET MAKNO=:MK WHERE VEZNO=:VZ")
        .bind("MK", line.makno)
        .bind("VZ", kWaterDesk)
        .execute();
    // The MAKNO generator is raised when it lags behind, so that it never hands out a number at or
    // below this receipt.
    if (data::currentId(tr, data::Generator::MAKNO) < line.makno) {
        data::setGenerator(tr, data::Generator::MAKNO, line.makno);
    }
    // The line is filled in place. writeLines then stores this THSFISNO and MAKNO on the first
    // instalment, which marks that line as collected.
    line.thsfisno = static_cast<int>(data::nextId(tr, data::Generator::THSFISNO));
    data::Statement st(tr, insertSql("TAHSIL", {"TUR", "TEKSICNO", "THSFISNO", "TARIH", "MUKNO", "ODTUR", "DUZ",
                                                "ACIK", "VEZNO", "SERI", "USRNO", "TUTAR", "MAKNO", "THSTUR",
                                                "BELGENO", "VEZ", "IRSNO"}));
    st.bind("TUR", "1").bind("TEKSICNO", a.teksicno).bind("THSFISNO", line.thsfisno)
        .bind("TARIH", today).bind("MUKNO", a.abone).bind("ODTUR", "N").bind("DUZ", kWaterCashierName)
        .bind("ACIK", kRemark).bind("VEZNO", kWaterDesk).bind("SERI", kWaterSeries).bind("USRNO", kWaterCashier)
        .bind("TUTAR", line.amount).bind("MAKNO", line.makno).bind("THSTUR", "N").bind("BELGENO", 0)
        .bind("VEZ", "E").bind("IRSNO", 0)
        .execute();
}

void writeLines(data::Transaction& tr, const Allocated& a, int thkfisno, const std::vector<Line>& lines) {
    data::Statement st(tr, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL",
                                                "DONEM", "TAKNO", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO",
                                                "THSFISNO", "MAKNO", "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO",
                                                "ICRANO", "EICRNO"}));
    // Columns that are the same for every line are bound once, and only the line's own values are
    // bound again in the loop.
    st.bind("TEKSICNO", a.teksicno).bind("THKFISNO", thkfisno).bind("TUR", "1").bind("MUKNO", a.abone)
        .bind("KDV", Money()).bind("GEC", Money()).bind("ILGNO", 0).bind("BELGENO", 0).bind("TAKFISNO", 0)
        .bind("YFISNO", 0).bind("YTAKNO", 0).bind("ICRANO", 0).bind("EICRNO", 0);
    for (const Line& l : lines) {
        // Each line gets its own HARNO. YIL and DONEM come from the line's due date, so the
        // instalments fall in different periods.
        st.bind("HARNO", static_cast<int>(data::nextId(tr, data::Generator::HARNO))).bind("VTAR", l.due)
            .bind("YIL", QString::number(l.due.year())).bind("DONEM", l.due.month()).bind("TAKNO", l.takno)
            .bind("YHKOD", l.yhkod).bind("TUTAR", l.amount).bind("THSFISNO", l.thsfisno).bind("MAKNO", l.makno)
            .execute();
    }
}

}  // namespace

InstalmentAllocation writeAllocationExample(data::Transaction& tr, const QDate& today) {
    const Allocated a = chosenSubscription(tr);
    std::vector<Line> lines = plannedLines(templateCharges(tr, a.tkod), a.date);
    collectFirst(tr, a, lines.front(), today);
    const int thkfisno = static_cast<int>(data::nextId(tr, data::Generator::THKFISNO));
    writeLines(tr, a, thkfisno, lines);
    Money total;
    // The total equals the sum of the priced charges, because the instalments add up to the split
    // charge.
    for (const Line& l : lines) total += l.amount;
    data::Statement(tr, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ", "ACIK",
                                            "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO", "TAKFISNO", "ICRANO"}))
        .bind("TUR", "1").bind("TEKSICNO", a.teksicno).bind("THKFISNO", thkfisno).bind("THSDUR", "A")
        .bind("TARIH", a.date).bind("MUKNO", a.abone).bind("DUZ", kCashierName).bind("ACIK", kRemark)
        .bind("TUTAR", total).bind("THKTUR", "9").bind("USRNO", kWaterCashier).bind("YFISNO", 0).bind("IRSNO", 0)
        .bind("TAKFISNO", 0).bind("ICRANO", 0)
        .execute();
    // The allocation record takes the voucher's total, its number as text and its instalment
    // count.
    data::Statement(tr, "UPDATE KSISLEM SET TUTAR=:TUT,THKFISNO=:TFN,TAK=:TAK WHERE KAYNO=:KN")
        .bind("TUT", total)
        .bind("TFN", QString::number(thkfisno))
        .bind("TAK", kInstalments)
        .bind("KN", a.kayno)
        .execute();
    // The collection returned is the one made by collectFirst, held on the first line.
    return {a.abone, a.kayno, thkfisno, lines.front().thsfisno};
}

}  // namespace mrx::sample::demo
