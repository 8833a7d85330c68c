/*
 * Moves offered debt rows of one work number from GECTHK into the paid rows of GECTHS, and sums
 * both lists. DebtPicker keeps the transaction, the settings with the current payment date, and a
 * running surcharge discount. pick reads an offered row and applies the registry and instalment
 * checks. It then writes one GECTHS line for each open voucher line, or one line for the row
 * itself. Free lines, amount changes, unpicking and the surcharge reset act on GECTHS directly,
 * each filtered by the work number.
 */
#include "desk/debts/debt_pick.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "session/accounts.h"
#include "desk/debts/debt_load.h"
#include "desk/debts/offered_list.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {

const QString DebtPicker::kGuardMessage =
    QStringLiteral("DİKKAT Sicil hatası oluştuğundan. Tahsilat işlemi yapılamaz.");
const QString DebtPicker::kNoInstalmentMessage = QStringLiteral(
    "DİKKAT Yapılandırma taksitleri için Taksit No belirtilmemiştir. Tahsilat işlemi yapılamaz.");

namespace {

const QString kNoAccount = QStringLiteral("DİKKAT! Hesap Kodu boş olamaz..");
const QString kNoAmount = QStringLiteral("DİKKAT! Tahsilat tutarı boş olamaz..");
const QString kAccrualRow = QStringLiteral("DİKKAT! Tahakkuklu Tahsilat için Değişiklik Yapamazsınız.");
// The revenue type of free lines: a general accrual.
const QString kFreeLineType = QStringLiteral("6");

}  // namespace

// Consumes the statement to its end; a statement with no rows gives default Totals.
Totals addUp(data::Statement& rows) {
    Totals t;
    while (rows.next()) {
        t.TUTAR += rows.money("TUTAR");
        t.KDV += rows.money("KDV");
        t.GEC += rows.money("GEC");
    }
    return t;
}

// A row of GECTHK as the pick reads it.
struct DebtPicker::Offered {
    // TUT3 is the registry number the row was loaded for, read as a real and rounded to an int.
    int KAYNO = 0, HARNO = 0, THKFISNO = 0, MUKNO = 0, TAKNO = 0, YFISNO = 0, TAKFISNO = 0, TUT3 = 0;
    QString THSDUR, YIL, YHKOD, TUR;
    QDate TARIH, VTAR;
    // A null period stays empty rather than becoming 0.
    std::optional<int> DONEM;
    Money TUTAR, KDV, GEC, TUT2;
};

// A row of GECTHS.
struct DebtPicker::Line {
    int KAYNO = 0, HARNO = 0, THKFISNO = 0, MUKNO = 0, TAKNO = 0, YFISNO = 0, TAKFISNO = 0;
    QDate THKTAR, VTAR;
    QString YIL, YHKOD, TUR, GECSTR;
    std::optional<int> DONEM;
    Money TUTAR, KDV, GEC;
};

// loadDate_ keeps the payment date the settings arrive with; setPayDate later changes only
// s_.ETAR.
DebtPicker::DebtPicker(data::Transaction& tr, int gecno, PickSettings settings, const SurchargeRules& rules)
    : tr_(tr),
      gecno_(gecno),
      s_(std::move(settings)),
      loadDate_(s_.ETAR),
      insert_(tr,
              "INSERT INTO GECTHS(USRNO,KAYNO,HARNO,THKFISNO,THKTAR,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,TUR,MUKNO,"
              "TAKNO,GECSTR,YFISNO,TAKFISNO) VALUES (:USR,:KAYNO,:HARNO,:THKFISNO,:THKTAR,:VTAR,:YIL,:DONEM,:YHKOD,"
              ":TUTAR,:KDV,:GEC,:TUR,:MUKNO,:TAKNO,:GECSTR,:YFISNO,:TAKFISNO)"),
      rules_(rules) {
    // The work number is bound once here; insert rebinds every other parameter for each line.
    insert_.bind("USR", gecno_);
}

void DebtPicker::insert(const Line& l) {
    insert_.bind("KAYNO", l.KAYNO).bind("HARNO", l.HARNO).bind("THKFISNO", l.THKFISNO).bind("THKTAR", l.THKTAR);
    insert_.bind("VTAR", l.VTAR).bind("YIL", l.YIL).bind("DONEM", l.DONEM).bind("YHKOD", l.YHKOD);
    insert_.bind("TUTAR", l.TUTAR).bind("KDV", l.KDV).bind("GEC", l.GEC).bind("TUR", l.TUR).bind("MUKNO", l.MUKNO);
    insert_.bind("TAKNO", l.TAKNO).bind("GECSTR", l.GECSTR).bind("YFISNO", l.YFISNO).bind("TAKFISNO", l.TAKFISNO);
    insert_.execute();
}

// The NOT IN clause makes an already picked KAYNO read as absent, so picking it a second time does
// nothing.
bool DebtPicker::readOffered(int kayno, Offered& r) {
    data::Statement st(tr_,
                       "SELECT KAYNO,HARNO,THKFISNO,MUKNO,TAKNO,YFISNO,TAKFISNO,TUT3,THSDUR,YIL,YHKOD,TUR,TARIH,VTAR,"
                       "DONEM,TUTAR,KDV,GEC,TUT2 FROM GECTHK WHERE USRNO=:G AND KAYNO=:K"
                       " AND KAYNO NOT IN (SELECT KAYNO FROM GECTHS WHERE USRNO=:G)");
    st.bind("G", gecno_).bind("K", kayno);
    if (!st.atMostOne()) return false;
    // The values follow the declaration order of Offered's fields.
    r = {st.integer("KAYNO"), st.integer("HARNO"), st.integer("THKFISNO"), st.integer("MUKNO"),
         st.integer("TAKNO"), st.integer("YFISNO"), st.integer("TAKFISNO"),
         static_cast<int>(std::llround(st.real("TUT3"))), st.text("THSDUR"), st.text("YIL"),
         st.text("YHKOD"), st.text("TUR"), st.date("TARIH"), st.date("VTAR"),
         st.isNull("DONEM") ? std::nullopt : std::optional<int>(st.integer("DONEM")), st.money("TUTAR"),
         st.money("KDV"), st.money("GEC"), st.money("TUT2")};
    return true;
}

Verdict DebtPicker::pick(int kayno) {
    Offered row;
    // When there is no row or nothing is owed, the verdict is not done and has no message, so
    // pickAll goes on to the next row.
    if (!readOffered(kayno, row) || row.TUTAR + row.KDV <= Money()) return {};
    // Example: TEKSICNO 10 and MUKNO 5. A row with TUT3 11 and MUKNO 5 passes only with TEKMUK
    // set, and without it any row with TUT3 11 is refused. With the guard off, every record
    // passes.
    const bool otherRecord = s_.registryGuard && row.TUT3 != s_.TEKSICNO;
    if (s_.TEKMUK ? otherRecord && row.MUKNO != s_.MUKNO : otherRecord) return {false, kGuardMessage};
    // Rows on account "00" need an instalment number.
    if (row.YHKOD == kInstalmentAccount && row.TAKNO == 0) return {false, kNoInstalmentMessage};
    if (row.THSDUR == "T") {
        pickWholeVoucher(row);
    } else {
        pickRow(row);
    }
    return {true, {}};
}

Verdict DebtPicker::pickAll(const std::vector<int>& kaynos) {
    for (int kayno : kaynos) {
        Verdict v = pick(kayno);
        // Only a verdict with a message stops the loop; rows picked before a refusal stay picked.
        if (!v.message.isEmpty()) return v;
    }
    return {true, {}};
}

// Every open line of the voucher (unpaid, not under enforcement), its credit
// lines too, so that the picked rows add up to the row offered.
void DebtPicker::pickWholeVoucher(const Offered& row) {
    // Uses the same open-line conditions as voucherLines. Each line keeps the offered KAYNO, so
    // the whole voucher counts as picked for readOffered.
    data::Statement lines(tr_,
                          std::string("SELECT TH.HARNO,TH.VTAR,TH.YIL,TH.DONEM,TH.YHKOD,TH.TUTAR,TH.KDV FROM THKTHS TH"
                                      " WHERE TH.TEKSICNO=:TSN AND TH.THKFISNO=:TFN AND TH.TUR=:TUR") +
                              (s_.TEKMUK ? " AND TH.MUKNO=:MN" : "") +
                              " AND TH.THSFISNO=0 AND (TH.ICRANO=0 OR TH.ICRANO IS NULL)"
                              " ORDER BY TH.HARNO");
    lines.bind("TSN", s_.TEKSICNO).bind("TFN", row.THKFISNO).bind("TUR", row.TUR);
    if (s_.TEKMUK) lines.bind("MN", s_.MUKNO);
    while (lines.next()) {
        // The offered total goes into GECSTR as plain text and the row's date into THKTAR. The
        // rest comes from the line, with the surcharge at zero.
        Line l{row.KAYNO, lines.integer("HARNO"), row.THKFISNO, row.MUKNO, row.TAKNO, row.YFISNO, row.TAKFISNO,
               row.TARIH, lines.date("VTAR"), lines.text("YIL"), lines.text("YHKOD"), row.TUR,
               formatMoney(row.TUT2, MoneyFormat::Plain),
               lines.isNull("DONEM") ? std::nullopt : std::optional<int>(lines.integer("DONEM")),
               lines.money("TUTAR"), lines.money("KDV"), Money()};
        // With GBHES, each line bears the surcharge of its own amount plus VAT, paid on ETAR.
        if (s_.GBHES) {
            const Surcharge s = lineSurcharge(rules_, l.TUR, l.YHKOD, l.TUTAR + l.KDV, l.VTAR, l.THKTAR, s_.ETAR, s_.now);
            l.GEC = s.fee;
            discount_ += s.discount;
        }
        insert(l);
    }
}

void DebtPicker::pickRow(const Offered& row) {
    Line l{row.KAYNO, row.HARNO, row.THKFISNO, row.MUKNO, row.TAKNO, row.YFISNO, row.TAKFISNO, row.TARIH,
           row.VTAR, row.YIL, row.YHKOD, row.TUR, QString(), row.DONEM, row.TUTAR, row.KDV, Money()};
    if (s_.GBHES) {
        const Surcharge s = rowSurcharge(row);
        l.GEC = s.fee;
        discount_ += s.discount;
    }
    insert(l);
}

// The surcharge of an offered row paid on the voucher's date. On the day of
// the load it is the one offered (an instalment's is the sum of its lines');
// on another day the row's own, on its amount.
Surcharge DebtPicker::rowSurcharge(const Offered& row) const {
    // own is computed first because its discount counts even on the load day. Example: for rows
    // loaded for the 10th, a payment on the 10th keeps row.GEC. On the 12th the fee is recomputed,
    // or is nothing for a plan instalment (TAKFISNO above 0) when plans bear no surcharge.
    const Surcharge own =
        lineSurcharge(rules_, row.TUR, row.YHKOD, row.TUTAR + row.KDV, row.VTAR, row.TARIH, s_.ETAR, s_.now);
    if (s_.ETAR == loadDate_) return {row.GEC, own.discount};
    if (!s_.plansBearSurcharge && row.TAKFISNO > 0) return {};
    return own;
}

void DebtPicker::setPayDate(const QDate& etar) {
    // An invalid date keeps the previous one; lines already picked keep their surcharge.
    if (etar.isValid()) s_.ETAR = etar;
}

bool DebtPicker::unpick(int kayno, int harno) {
    data::Statement st(tr_, "SELECT THKFISNO,TUR,YHKOD,TUTAR FROM GECTHS WHERE USRNO=:G AND KAYNO=:K AND HARNO=:H");
    st.bind("G", gecno_).bind("K", kayno).bind("H", harno);
    // Rows with no account code or a zero amount stay in place and return false.
    if (!st.atMostOne() || st.text("YHKOD").trimmed().isEmpty() || st.money("TUTAR").isZero()) return false;
    const int thkfisno = st.integer("THKFISNO");
    // An accrual row takes every picked line of its voucher and revenue type with it; a free line
    // (THKFISNO 0) goes alone.
    if (thkfisno != 0) {
        data::Statement del(tr_, "DELETE FROM GECTHS WHERE USRNO=:G AND THKFISNO=:T AND TUR=:TUR");
        del.bind("G", gecno_).bind("T", thkfisno).bind("TUR", st.text("TUR")).execute();
    } else {
        data::Statement del(tr_, "DELETE FROM GECTHS WHERE USRNO=:G AND KAYNO=:K AND HARNO=:H");
        del.bind("G", gecno_).bind("K", kayno).bind("H", harno).execute();
    }
    return true;
}

int DebtPicker::nextKayno() { return lastKayno(tr_, gecno_) + 1; }

QString typedAmountRefusal(int THKFISNO, Money tutar) {
    if (THKFISNO > 0) return kAccrualRow;
    if (tutar <= Money()) return kNoAmount;
    return {};
}

Verdict DebtPicker::addFreeLine(const QString& yhkod, Money tutar) {
    if (yhkod.trimmed().isEmpty()) return {false, kNoAccount};
    if (QString refusal = typedAmountRefusal(0, tutar); !refusal.isEmpty()) return {false, refusal};
    const QDate today = s_.now.date();
    // freeHarno_ numbers this picker's free lines from 1. Both dates are today, the period is AY,
    // and the VAT is that of a general accrual.
    Line l{nextKayno(), ++freeHarno_, 0, s_.TEKSICNO, 0, 0, 0, today, today, s_.YIL, yhkod.trimmed(),
           kFreeLineType, QString(), s_.AY, tutar, session::kdvHesapla(tr_, s_.vat, kFreeLineType, yhkod.trimmed(), tutar),
           Money()};
    insert(l);
    return {true, {}};
}

Verdict DebtPicker::changeAmount(int kayno, int harno, Money tutar) {
    data::Statement st(tr_, "SELECT THKFISNO,YHKOD FROM GECTHS WHERE USRNO=:G AND KAYNO=:K AND HARNO=:H");
    st.bind("G", gecno_).bind("K", kayno).bind("H", harno);
    if (!st.atMostOne()) return {};
    if (QString refusal = typedAmountRefusal(st.integer("THKFISNO"), tutar); !refusal.isEmpty()) {
        return {false, refusal};
    }
    // Only free lines get this far, so the VAT is recomputed as for a free line.
    const Money kdv = session::kdvHesapla(tr_, s_.vat, kFreeLineType, st.text("YHKOD").trimmed(), tutar);
    data::Statement upd(tr_, "UPDATE GECTHS SET TUTAR=:T,KDV=:KD WHERE USRNO=:G AND KAYNO=:K AND HARNO=:H");
    upd.bind("T", tutar).bind("KD", kdv).bind("G", gecno_).bind("K", kayno).bind("H", harno).execute();
    return {true, {}};
}

void DebtPicker::resetSurcharges() {
    // Only GEC changes, on every picked row of the work number.
    data::Statement st(tr_, "UPDATE GECTHS SET GEC=0 WHERE USRNO=:G");
    st.bind("G", gecno_).execute();
}

// An empty filter leaves only the work-number and not-picked conditions, giving the whole
// remaining offered list.
Totals DebtPicker::offeredTotals() { return THKTOPLAM(tr_, gecno_, {}); }

Totals DebtPicker::pickedTotals() { return desk::pickedTotals(tr_, gecno_); }

Totals pickedTotals(data::Transaction& tr, int gecno) {
    data::Statement st(tr, "SELECT TUTAR,KDV,GEC FROM GECTHS WHERE USRNO=:G");
    st.bind("G", gecno);
    return addUp(st);
}

}  // namespace mrx::desk
