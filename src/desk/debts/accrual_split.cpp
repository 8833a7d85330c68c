/*
 * Splits an accrual line when a payment covers only part of it. splitAmounts divides the paid
 * gross amount L into principal P, VAT V and surcharge S, leaving E and F open. TAHAKKUKBOL writes
 * P, V and S onto the GECTHS work row and, when the voucher exists, onto the THKTHS line together
 * with the payment stamp. The open part becomes a new unpaid line: on the same voucher for kind
 * "A", and otherwise on a new kind-'T' voucher whose amount is taken off the old one.
 */
#include "desk/debts/accrual_split.h"

#include <optional>

#include "common/vat.h"
#include "data/generators.h"

namespace mrx::desk {

namespace {

int toInt(std::int64_t id) { return static_cast<int>(id); }

// What the split copies from the picked line into the open one.
struct LineDetails {
    QDate VTAR;
    QString YIL;
    int DONEM = 0;
    QString YHKOD;
    int ILGNO = 0;
    int TAKNO = 0;
};

LineDetails readLine(data::Transaction& tr, int teksicno, const SplitRow& row) {
    data::Statement st(tr,
                       "SELECT VTAR,YIL,DONEM,YHKOD,ILGNO,TAKNO FROM THKTHS"
                       " WHERE TEKSICNO=:TS AND HARNO=:THN AND THKFISNO=:TFN AND MUKNO=:MK");
    st.bind("TS", teksicno).bind("THN", row.HARNO).bind("TFN", row.THKFISNO).bind("MK", row.MUKNO);
    st.one();
    return {st.date("VTAR"), st.text("YIL"), st.integer("DONEM"), st.text("YHKOD"), st.integer("ILGNO"),
            st.integer("TAKNO")};
}

QString voucherKind(data::Transaction& tr, int teksicno, const SplitRow& row) {
    data::Statement st(tr, "SELECT THSDUR FROM TAHAK WHERE TEKSICNO=:TS AND THKFISNO=:TFN AND TUR=:TUR");
    st.bind("TS", teksicno).bind("TFN", row.THKFISNO).bind("TUR", row.TUR);
    // A voucher missing from TAHAK gives an empty kind, which TAHAKKUKBOL takes as a reason to
    // update only the work row.
    return st.atMostOne() ? st.text("THSDUR").trimmed() : QString();
}

void stampPaidPart(data::Transaction& tr, int teksicno, const SplitRow& row, const PaymentStamp& stamp,
                   const SplitAmounts& a) {
    // The paid part replaces the line's amounts in place, so the stored line now totals P + V + S,
    // which equals L.
    data::Statement st(tr,
                       "UPDATE THKTHS SET TUTAR=:TUT,KDV=:KD,GEC=:GEC,THSFISNO=:TFN,MAKNO=:MK,BELGENO=:BL"
                       " WHERE TEKSICNO=:TSCN AND HARNO=:HN AND THKFISNO=:TKF");
    st.bind("TUT", a.P).bind("KD", a.V).bind("GEC", a.S);
    st.bind("TFN", stamp.THSFISNO).bind("MK", stamp.MAKNO).bind("BL", stamp.BELGENO);
    st.bind("TSCN", teksicno).bind("HN", row.HARNO).bind("TKF", row.THKFISNO);
    st.execute();
}

void showPaidPart(data::Transaction& tr, const SplitRow& row, const SplitAmounts& a) {
    data::Statement st(tr,
                       "UPDATE GECTHS SET TUTAR=:TUT,KDV=:KD,GEC=:GEC"
                       " WHERE USRNO=:GN AND THKFISNO=:TKF AND HARNO=:HN");
    st.bind("TUT", a.P).bind("KD", a.V).bind("GEC", a.S);
    st.bind("GN", row.USRNO).bind("TKF", row.THKFISNO).bind("HN", row.HARNO);
    st.execute();
}

int insertOpenLine(data::Transaction& tr, int teksicno, const SplitRow& row, int thkfisno, const LineDetails& d,
                   const SplitAmounts& a) {
    // The open line gets E and F, surcharge 0 and zero in every payment field, so it stays unpaid.
    data::Statement st(tr,
                       "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,KDV,TUTAR,GEC,"
                       "ILGNO,THSFISNO,MAKNO,BELGENO,TAKFISNO,TAKNO)"
                       " VALUES (:TUR,:TFN,:TS,:HN,:MK,:VT,:YIL,:DON,:YH,:KDV,:TUT,0,:ILG,0,0,0,0,:TAK)");
    st.bind("TUR", row.TUR).bind("TFN", thkfisno).bind("TS", teksicno).bind("MK", row.MUKNO);
    st.bind("VT", d.VTAR).bind("YIL", d.YIL).bind("DON", d.DONEM).bind("YH", d.YHKOD);
    st.bind("KDV", a.F).bind("TUT", a.E).bind("ILG", d.ILGNO).bind("TAK", d.TAKNO);
    const int harno = toInt(data::nextId(tr, data::Generator::HARNO));
    st.bind("HN", harno).execute();
    return harno;
}

// The old voucher gives up what moves to the new one, so that the vouchers
// still add up to the debt. The new voucher keeps the old one's dispatch
// number: accounting booked the moved amount with the old voucher already.
int moveRemainderToNewVoucher(data::Transaction& tr, int teksicno, const SplitRow& row, const SplitAmounts& a) {
    const Money moved = a.E + a.F;
    data::Statement old(tr,
                        "SELECT TARIH,ACIK,THKTUR,USRNO,IRSNO FROM TAHAK WHERE TEKSICNO=:TS AND THKFISNO=:TFN AND TUR=:TUR");
    old.bind("TS", teksicno).bind("TFN", row.THKFISNO).bind("TUR", row.TUR);
    old.one();
    data::Statement insert(tr,
                           "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO,IRSNO)"
                           " VALUES (:TUR,:TFN,:TS,'T',:TAR,:MK,:ACIK,:TUT,:THKTUR,:USR,:IRS)");
    insert.bind("TUR", row.TUR).bind("TS", teksicno).bind("TAR", old.date("TARIH")).bind("MK", row.MUKNO);
    insert.bind("ACIK", old.text("ACIK")).bind("TUT", moved).bind("THKTUR", old.text("THKTUR"));
    insert.bind("USR", old.integer("USRNO"));
    // A NULL dispatch number stays NULL on the new voucher rather than becoming 0.
    insert.bind("IRS", old.isNull("IRSNO") ? std::optional<int>() : std::optional<int>(old.integer("IRSNO")));
    data::Statement reduce(tr,
                           "UPDATE TAHAK SET TUTAR=TUTAR-:TUT WHERE TEKSICNO=:TSCN AND THKFISNO=:TKF AND TUR=:TUR");
    reduce.bind("TUT", moved).bind("TSCN", teksicno).bind("TKF", row.THKFISNO).bind("TUR", row.TUR);
    reduce.execute();
    // The new voucher holds E + F, which equals its one open line's total because that line's
    // surcharge is 0.
    const int thkfisno = toInt(data::nextId(tr, data::Generator::THKFISNO));
    insert.bind("TFN", thkfisno).execute();
    return thkfisno;
}

}  // namespace

SplitAmounts splitAmounts(Money T, Money K, Money G, Money L) {
    SplitAmounts a;
    // Only a positive VAT counts toward the whole: T 100, K 18, G 2 gives 120, while T 100, K -18,
    // G 2 gives 102.
    const bool withVat = K > Money();
    const Money whole = withVat ? T + K + G : T + G;
    // A line worth nothing is taken whole as paid and leaves no remainder.
    if (whole.isZero()) {
        a.P = T;
        a.V = K;
        a.S = G;
        a.remainder = false;
        return a;
    }
    const Money P = shareToKurus(T, L, whole);
    a.V = withVat ? shareToKurus(K, L, whole) : Money();
    // With principal present, the surcharge share is taken from P over T rather than from L over
    // the whole.
    a.S = T.isZero() ? shareToKurus(G, L, whole) : shareToKurus(G, P, T);
    // P is derived last so that P + V + S equals L to the kuruş, and any rounding lands in the
    // principal. With L 59, V 9,00 and S 0, P is 50,00.
    a.P = L - a.V - a.S;
    a.E = T - a.P;
    // A VAT credit (K < 0) takes no share; it stays with the open part.
    a.F = K - a.V;
    return a;
}

SplitResult TAHAKKUKBOL(data::Transaction& tr, int teksicno, const SplitRow& row, const PaymentStamp& stamp,
                        Money L) {
    SplitResult result;
    result.amounts = splitAmounts(row.TUTAR, row.KDV, row.GEC, L);
    const SplitAmounts& a = result.amounts;
    showPaidPart(tr, row, a);
    const QString kind = voucherKind(tr, teksicno, row);
    if (kind.isEmpty()) return result;
    const LineDetails details = readLine(tr, teksicno, row);
    stampPaidPart(tr, teksicno, row, stamp, a);
    if (!a.remainder) return result;
    // Kind "A" keeps the open line on the same voucher. Every other non-empty kind moves it to a
    // new voucher, whose number the line then uses.
    if (kind == "A") {
        result.newHarno = insertOpenLine(tr, teksicno, row, row.THKFISNO, details, a);
    } else {
        result.newThkfisno = moveRemainderToNewVoucher(tr, teksicno, row, a);
        result.newHarno = insertOpenLine(tr, teksicno, row, result.newThkfisno, details, a);
    }
    return result;
}

}  // namespace mrx::desk
