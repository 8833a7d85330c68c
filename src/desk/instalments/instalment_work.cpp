/*
 * Holds one opening of the instalment screen over the collection work tables. At opening, the
 * record's open TAKSIT rows are copied into GECTHK with their surcharges. Picking copies a row
 * into GECTHS under the same KAYNO, and the offered list is whatever of GECTHK has no GECTHS row
 * with that KAYNO. A change opening reads the voucher header from TAHSIL and rebuilds GECTHS from
 * the instalments that voucher paid; while changing, the four editing calls are refused with
 * kChangeOnly. All statements run in the session's main transaction.
 */
#include "desk/instalments/instalment_work.h"

#include "data/db_trouble.h"
#include "desk/debts/collection_work.h"
#include "desk/debts/picked_actions.h"
#include "session/accounts.h"

namespace mrx::desk {

const QString InstalmentWork::kLoadFailed = QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu");
const QString InstalmentWork::kVoucherNotFound = QStringLiteral("Dikkat bir hata oluştu...");
const QString InstalmentWork::kChangeOnly =
    QStringLiteral("DİKKAT! Tahsilat Fişi Değiştirilirken Tutarlar Değiştirilemez..");

namespace {

// The surcharge account of instalments.
const QString kInstalmentSurchargeAccount = QStringLiteral("01");

// The index is the box item, and the stored letter is its first character. The seven first letters
// are all different, so each letter maps to one item.
const QStringList& paymentTypes() {
    static const QStringList items = {QStringLiteral("Nakit"),       QStringLiteral("Banka"),
                                      QStringLiteral("Mahsup"),      QStringLiteral("Kredi Kartı"),
                                      QStringLiteral("Tahsildar"),   QStringLiteral("Posta Çeki"),
                                      QStringLiteral("Diğer")};
    return items;
}

Surcharge instalmentSurcharge(const SurchargeRules& rules, const QString& tur, Money tutar, const QDate& vtar,
                              const QDate& tarih, DateTime now) {
    // Due is VTAR, or TARIH when VTAR is invalid. An instalment not yet past due gets a default
    // Surcharge.
    const DateTime due = DateTime::of(vtar.isValid() ? vtar : tarih);
    if (!(now > due)) return {};
    return GECIKMEBEDELI(rules, tur, kInstalmentSurchargeAccount, tutar, due, now, now);
}

// Both callers pass THKFISNO and HARNO, the plan and instalment columns of the work tables.
InstalmentRow rowOf(data::Statement& st, const char* plan, const char* number) {
    return {st.integer("KAYNO"), st.text("TUR"),    st.integer("MUKNO"), st.integer(plan), st.integer(number),
            st.date("VTAR"),     st.money("TUTAR"), st.money("GEC")};
}

}  // namespace

QStringList instalmentPaymentTypes() { return paymentTypes(); }

QString instalmentPaymentLetter(int index) {
    // For example, index 3 gives "K" from "Kredi Kartı"; an index outside 0–6 gives an empty
    // string.
    return index >= 0 && index < paymentTypes().size() ? paymentTypes().at(index).left(1) : QString();
}

int instalmentPaymentIndex(const QString& letter) {
    for (int i = 0; i < paymentTypes().size(); ++i) {
        // An empty letter matches nothing and yields -1. A longer text such as "Na" also matches
        // "Nakit", since only the start is compared.
        if (!letter.isEmpty() && paymentTypes().at(i).startsWith(letter)) return i;
    }
    return -1;
}

bool takesReceiptNumber(const QString& letter) { return letter == QLatin1String("N") || letter == QLatin1String("K"); }

QString loadInstalments(data::Transaction& tr, int gecno, int teksicno, const SurchargeRules& rules, DateTime now) {
    try {
        data::Statement rows(tr,
                             "SELECT T.TUR,T.MUKNO,TARIH,VTAR,TAKNO,TAKFISNO,TUTAR FROM TAKSIT T"
                             " WHERE T.TEKSICNO=:TSN AND THSFISNO=0 ORDER BY T.TUR,T.TAKFISNO,T.TAKNO");
        rows.bind("TSN", teksicno);
        data::Statement insert(tr,
                               "INSERT INTO GECTHK(USRNO,VTAR,HARNO,THKFISNO,TUTAR,GEC,KAYNO,KDV,TARIH,MUKNO,TUR)"
                               " VALUES (:USR,:VT,:HN,:TKF,:TUT,:GEC,:KAY,0,:VT,:MN,:TT)");
        // KAYNO counts from 1 in type, plan and instalment order. These are the keys that pick,
        // unpick and setSurcharge use.
        for (int kayno = 1; rows.next(); ++kayno) {
            const QString tur = rows.text("TUR");
            const Money tutar = rows.money("TUTAR");
            // The fallen-back date is written both as VTAR and as TARIH, because :VT fills both
            // columns.
            const QDate vtar = rows.date("VTAR").isValid() ? rows.date("VTAR") : rows.date("TARIH");
            insert.bind("USR", gecno).bind("VT", vtar).bind("HN", rows.integer("TAKNO"));
            insert.bind("TKF", rows.integer("TAKFISNO")).bind("TUT", tutar);
            // The date has already fallen back, so it is passed for both dates of the surcharge.
            insert.bind("GEC", instalmentSurcharge(rules, tur, tutar, vtar, vtar, now).fee).bind("KAY", kayno);
            insert.bind("MN", rows.integer("MUKNO")).bind("TT", tur).execute();
        }
    } catch (const data::DbError& e) {
        // Rows inserted before the failure stay in GECTHK. The error is returned as text rather
        // than thrown.
        return data::troubleText(e, InstalmentWork::kLoadFailed);
    }
    return {};
}

void reloadVoucherInstalments(data::Transaction& tr, int gecno, int teksicno, int thsfisno) {
    data::Statement del(tr, "DELETE FROM GECTHS WHERE USRNO=:USR");
    // Every picked row of this work number goes first, so only the voucher's instalments remain
    // picked.
    del.bind("USR", gecno).execute();
    data::Statement rows(tr,
                         "SELECT TUR,MUKNO,TAKFISNO,VTAR,TUTAR,GEC,TAKNO FROM TAKSIT"
                         " WHERE TEKSICNO=:TSN AND THSFISNO=:TFN0 ORDER BY TUR,TAKFISNO,TAKNO");
    rows.bind("TSN", teksicno).bind("TFN0", thsfisno);
    data::Statement insert(tr,
                           "INSERT INTO GECTHS(USRNO,KAYNO,HARNO,THKFISNO,VTAR,TUTAR,KDV,GEC,TUR,MUKNO,YHKOD,TAKNO,"
                           "TAKFISNO) VALUES (:USR,:KAY,:HN,:TKF,:VT,:TUT,0,:GEC,:TT,:MN,:YK,:HN,:TKF)");
    // Numbered after the offered rows, so that these stay on their list.
    for (int kayno = lastKayno(tr, gecno) + 1; rows.next(); ++kayno) {
        // :HN and :TKF are each bound once and fill both HARNO/TAKNO and THKFISNO/TAKFISNO.
        insert.bind("USR", gecno).bind("KAY", kayno).bind("HN", rows.integer("TAKNO"));
        insert.bind("TKF", rows.integer("TAKFISNO")).bind("VT", rows.date("VTAR")).bind("TUT", rows.money("TUTAR"));
        insert.bind("GEC", rows.money("GEC")).bind("TT", rows.text("TUR")).bind("MN", rows.integer("MUKNO"));
        insert.bind("YK", kInstalmentSurchargeAccount).execute();
    }
}

InstalmentWork::InstalmentWork(session::Session& session, const InstalmentHandOver& h, int tag, DateTime now)
    : session_(session),
      tag_(tag),
      now_(now),
      work_(session.IBTransaction1()),
      rules_(session::loadSurchargeRules(session.IBTransaction1(), surchargeSettings(session.definitions))) {
    data::Transaction& tr = session.IBTransaction1();
    QString address;
    header_ = SICOKUYAZ(tr, h.TEKSICNO, false, address);
    error_ = loadInstalments(tr, work_.GECNO(), h.TEKSICNO, rules_, now);
    if (tag_ == 1) {
        readVoucher(h);
        return;
    }
    // A new collection starts dated today, described as an instalment collection, with the desk's
    // number and the run's series.
    voucher_.ETAR = now.date();
    voucher_.EDUZ = session.definitions.THS;
    voucher_.EACIK = QStringLiteral("TAKSİT TAHSİLATI");
    voucher_.EVNO = session.settings.VEZNO;
    voucher_.ESERI = session.run.SERI;
}

void InstalmentWork::readVoucher(const InstalmentHandOver& h) {
    data::Transaction& tr = session_.IBTransaction1();
    data::Statement st(tr,
                       "SELECT TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,BELGENO"
                       " FROM TAHSIL WHERE THSFISNO=:TFN AND TEKSICNO=:TSN ORDER BY TUR,MUKNO");
    st.bind("TFN", h.THSFISNO).bind("TSN", h.TEKSICNO);
    // No TAHSIL row sets kVoucherNotFound and voucherMissing, and no instalments are reloaded.
    // Otherwise the first row by TUR and MUKNO supplies the header fields.
    if (!st.next()) {
        error_ = kVoucherNotFound;
        voucherMissing_ = true;
        return;
    }
    voucher_.EFISNO = st.integer("THSFISNO");
    voucher_.ETAR = st.date("TARIH");
    voucher_.ODTUR = st.text("ODTUR").trimmed();
    voucher_.EDUZ = st.text("DUZ");
    voucher_.EACIK = st.text("ACIK");
    voucher_.EVNO = st.integer("VEZNO");
    voucher_.ESERI = st.text("SERI");
    openedMakno_ = st.integer("MAKNO");
    // The box shows MAKNO for receipt types and BELGENO otherwise. openedMakno_ keeps MAKNO in
    // both cases.
    const int number = takesReceiptNumber(voucher_.ODTUR) ? openedMakno_ : st.integer("BELGENO");
    voucher_.ENUMBER = QString::number(number);
    // Closed before the reload, which runs further statements in the same transaction.
    st.close();
    reloadVoucherInstalments(tr, work_.GECNO(), h.TEKSICNO, h.THSFISNO);
}

std::vector<InstalmentRow> InstalmentWork::offered(const QString& tur) {
    data::Statement st(session_.IBTransaction1(),
                       std::string("SELECT * FROM GECTHK WHERE USRNO=:USR") + (tur.isEmpty() ? "" : " AND TUR=:TT") +
                           " AND KAYNO NOT IN(SELECT KAYNO FROM GECTHS WHERE USRNO=:USR) ORDER BY TUR,TARIH,KAYNO");
    st.bind("USR", GECNO());
    if (!tur.isEmpty()) st.bind("TT", tur);
    std::vector<InstalmentRow> rows;
    while (st.next()) rows.push_back(rowOf(st, "THKFISNO", "HARNO"));
    return rows;
}

Money InstalmentWork::offeredTotal() {
    Money total;
    // Each call runs the offered query again, so the total follows the latest picks.
    for (const InstalmentRow& r : offered()) total += r.TOPLAM();
    return total;
}

Money InstalmentWork::offeredSurcharge() {
    Money total;
    for (const InstalmentRow& r : offered()) total += r.GEC;
    return total;
}

std::vector<InstalmentRow> InstalmentWork::picked() {
    data::Statement st(session_.IBTransaction1(), "SELECT * FROM GECTHS WHERE USRNO=:USR ORDER BY KAYNO");
    st.bind("USR", GECNO());
    std::vector<InstalmentRow> rows;
    while (st.next()) rows.push_back(rowOf(st, "THKFISNO", "HARNO"));
    return rows;
}

Totals InstalmentWork::pickedTotals() { return desk::pickedTotals(session_.IBTransaction1(), GECNO()); }

std::optional<InstalmentRow> InstalmentWork::offeredRow(int kayno) {
    for (const InstalmentRow& r : offered()) {
        if (r.KAYNO == kayno) return r;
    }
    return std::nullopt;
}

Verdict InstalmentWork::pick(int kayno) {
    if (changing()) return {false, kChangeOnly};
    const std::optional<InstalmentRow> row = offeredRow(kayno);
    // A KAYNO already picked or never offered, or a total of zero or less, returns a default
    // Verdict without inserting.
    if (!row || !(row->TOPLAM() > Money())) return {};
    data::Statement insert(session_.IBTransaction1(),
                           "INSERT INTO GECTHS(USRNO,KAYNO,HARNO,THKFISNO,VTAR,TUTAR,KDV,GEC,TUR,MUKNO,YHKOD,TAKNO,"
                           "TAKFISNO) VALUES (:USR,:KAY,:HN,:TKF,:VT,:TUT,0,:GEC,:TT,:MN,:YK,:HN,:TKF)");
    insert.bind("USR", GECNO()).bind("KAY", row->KAYNO).bind("HN", row->TAKNO).bind("TKF", row->TAKFISNO);
    insert.bind("VT", row->VTAR).bind("TUT", row->TUTAR).bind("GEC", row->GEC).bind("TT", row->TUR);
    insert.bind("MN", row->MUKNO).bind("YK", kInstalmentSurchargeAccount).execute();
    // The discount is computed again from the rules at the opening time, not taken from the stored
    // GEC. It is only added for rows that carry a surcharge.
    if (row->GEC > Money()) discount_ += instalmentSurcharge(rules_, row->TUR, row->TUTAR, row->VTAR, row->VTAR, now_).discount;
    return {true, {}};
}

Verdict InstalmentWork::unpick(int kayno) {
    if (changing()) return {false, kChangeOnly};
    data::Statement st(session_.IBTransaction1(), "DELETE FROM GECTHS WHERE USRNO=:USR AND KAYNO=:KAY");
    st.bind("USR", GECNO()).bind("KAY", kayno);
    // Succeeds only when a picked row with that KAYNO was actually deleted.
    return {st.execute() > 0, {}};
}

Verdict InstalmentWork::computeSurcharges(const QDate& payDate) {
    if (changing()) return {false, kChangeOnly};
    desk::computeSurcharges(session_.IBTransaction1(), GECNO(), rules_, payDate, now_);
    return {true, {}};
}

Verdict InstalmentWork::setSurcharge(int kayno, Money gec) {
    if (changing()) return {false, kChangeOnly};
    data::Statement st(session_.IBTransaction1(), "SELECT HARNO FROM GECTHS WHERE USRNO=:USR AND KAYNO=:KAY");
    st.bind("USR", GECNO()).bind("KAY", kayno);
    // A KAYNO not among the picked rows returns a default Verdict. Otherwise its HARNO completes
    // the key used to store the surcharge.
    if (!st.atMostOne()) return {};
    const PickedKey key{GECNO(), kayno, st.integer("HARNO")};
    st.close();
    desk::setSurcharge(session_.IBTransaction1(), key, gec);
    return {true, {}};
}

}  // namespace mrx::desk
