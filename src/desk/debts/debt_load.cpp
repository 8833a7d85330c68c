#include "desk/debts/debt_load.h"

#include <map>
#include <optional>
#include <utility>
#include <string>

#include "session/debt_plans.h"
#include "data/db_trouble.h"
#include "desk/debts/offered_row.h"

namespace mrx::desk {

namespace {

// A line meets its voucher on the voucher's whole key: other modules number
// their accruals themselves, so a number repeats under another revenue type.

// Lines still open for the desk: unpaid and not handed to enforcement.
// "+0" keeps the optimizer off the index on THSFISNO: the open lines of
// the whole municipality share the 0, the record's lines are few.
constexpr const char* kOpenLine = " AND TH.THSFISNO+0=0 AND (TH.ICRANO=0 OR TH.ICRANO IS NULL)";

// Lines of an instalment plan held in TAKSIT rows are collected by
// instalment, on the instalment screen; only plans without such rows are
// offered here.
constexpr const char* kNotInInstalmentPlan =
    " AND (TH.TAKFISNO IS NULL OR TH.TAKFISNO=0 OR NOT EXISTS (SELECT 1 FROM TAKSIT K"
    " WHERE K.TEKSICNO=TH.TEKSICNO AND K.TAKFISNO=TH.TAKFISNO AND K.TUR=TH.TUR))";

std::string subscriberFilter(const LoadRequest& rq) { return rq.TEKMUK ? " AND TH.MUKNO=:MN" : ""; }

// The forced plan of a join of THKTHS (TH) and TAHAK (T): the record's
// lines by their key first, then each line's voucher. (Vouchers first would
// read every line of the record once per voucher.)
std::string joinPlan(const LoadRequest& rq) { return session::joinPlan(rq.THKTHSPK, rq.TAHAKPK, false); }

void bindRecord(data::Statement& st, const LoadRequest& rq) {
    st.bind("TSN", rq.TEKSICNO);
    if (rq.TEKMUK) st.bind("MN", rq.MUKNO);
}

// The registry number the rows carry for the consistency guard of the pick.
std::optional<int> guardNumber(const LoadRequest& rq) {
    return rq.variant ? std::nullopt : std::optional<int>(rq.TEKSICNO);
}

// The offered row of the instalment a line belongs to, without its amounts.
OfferedRow instalmentOf(const data::Statement& line, std::optional<int> tut3) {
    OfferedRow r;
    r.TARIH = line.date("TARIH");
    r.THKFISNO = line.integer("THKFISNO");
    r.THSDUR = "A";
    r.VTAR = line.date("VTAR");
    r.YHKOD = kInstalmentAccount;
    r.TUR = line.text("TUR");
    r.MUKNO = line.integer("MUKNO");
    r.TAKNO = line.integer("TAKNO");
    r.YFISNO = line.integer("YFISNO");
    r.TAKFISNO = line.integer("TAKFISNO");
    r.TUT3 = tut3;
    return r;
}

bool sameInstalment(const OfferedRow& a, const OfferedRow& b) {
    return a.THKFISNO == b.THKFISNO && a.TUR == b.TUR && a.MUKNO == b.MUKNO && a.TARIH == b.TARIH &&
           a.VTAR == b.VTAR && a.TAKNO == b.TAKNO && a.YFISNO == b.YFISNO && a.TAKFISNO == b.TAKFISNO;
}

class Loader {
public:
    Loader(data::Transaction& tr, int gecno, const LoadRequest& rq, const SurchargeRules& rules)
        : tr_(tr), rq_(rq), rules_(rules), writer_(tr, gecno) {}

    void wholeVouchers();
    void lineVouchers();
    void instalments();
    // Sends the rows of the passes run so far.
    void flush() { writer_.flush(); }
    [[nodiscard]] int written() const { return writer_.written(); }

private:
    Money surcharge(const QString& tur, const QString& yhkod, Money amount, const QDate& vtar,
                    const QDate& tarih) const {
        return lineSurcharge(rules_, tur, yhkod, amount, vtar, tarih, rq_.ETAR, rq_.now).fee;
    }
    using MeterReadings = std::map<std::pair<int, int>, MeterReading>;
    [[nodiscard]] MeterReadings meterReadings() const;
    void writeWhole(OfferedRow& row, bool enforcement, const MeterReadings& meter);

    data::Transaction& tr_;
    const LoadRequest& rq_;
    const SurchargeRules& rules_;
    OfferedRowWriter writer_;
};

// One row per whole voucher: the sum of every open line of it, credits and
// corrections included, with their surcharges added up unrounded (a credit
// bears none); due date, year and period of its last debt line. A voucher whose
// open lines come to nothing or less is no debt.
void Loader::wholeVouchers() {
    data::Statement lines(
        tr_, "SELECT T.THKFISNO,T.TUR,T.MUKNO,T.TARIH,T.ACIK,TH.VTAR,TH.YHKOD,TH.YIL,TH.DONEM,TH.TUTAR,TH.KDV,"
             "TH.EICRNO FROM TAHAK T JOIN THKTHS TH"
             " ON (TH.THKFISNO=T.THKFISNO AND TH.TEKSICNO=T.TEKSICNO AND TH.TUR=T.TUR)"
             " WHERE T.THSDUR<>'A' AND T.TEKSICNO=:TSN" +
                 subscriberFilter(rq_) + kOpenLine + kNotInInstalmentPlan + joinPlan(rq_) +
                 " ORDER BY T.THKFISNO,T.TUR,T.MUKNO,TH.HARNO");
    bindRecord(lines, rq_);
    const MeterReadings meter = meterReadings();
    OfferedRow row;
    bool enforcement = false;
    bool any = false;
    while (lines.next()) {
        const int thkfisno = lines.integer("THKFISNO");
        const QString tur = lines.text("TUR");
        const int mukno = lines.integer("MUKNO");
        if (!any || thkfisno != row.THKFISNO || tur != row.TUR || mukno != row.MUKNO) {
            if (any) writeWhole(row, enforcement, meter);
            row = OfferedRow();
            row.TARIH = lines.date("TARIH");
            row.ACIK = lines.text("ACIK");
            row.HARNO = rq_.TEKSICNO;
            row.THKFISNO = thkfisno;
            row.THSDUR = "T";
            row.TUR = tur;
            row.MUKNO = mukno;
            row.TUT3 = guardNumber(rq_);
            if (!rq_.variant) row.TUT2 = Money();
            enforcement = lines.integer("EICRNO") > 0;
            any = true;
        }
        const Money amount = lines.money("TUTAR") + lines.money("KDV");
        row.TUTAR += amount;
        row.GEC += surcharge(tur, lines.text("YHKOD"), amount, lines.date("VTAR"), row.TARIH);
        if (amount <= Money()) continue;  // a credit has no due date to show
        row.VTAR = lines.date("VTAR");
        row.YIL = lines.text("YIL");
        row.DONEM = lines.integer("DONEM");
    }
    if (any) writeWhole(row, enforcement, meter);
}

// The first meter reading of every water voucher of the record, read once
// for the whole load (a join from the record's water vouchers, so that the
// readings are found by subscriber through its index).
Loader::MeterReadings Loader::meterReadings() const {
    data::Statement st(tr_,
                       "SELECT E.THKFISNO,E.ABONENO,R.TURADI,S.SAYDRM,E.ISLKOD,E.SARF FROM TAHAK T"
                       " JOIN ENDEKS E ON (E.ABONENO=T.MUKNO AND E.THKFISNO=T.THKFISNO)"
                       " LEFT JOIN SAYDRM S ON S.SDKOD=E.SDKOD LEFT JOIN ABONE A ON A.ABONENO=E.ABONENO"
                       " LEFT JOIN ATUR R ON R.TKOD=A.TKOD"
                       " WHERE T.TEKSICNO=:TSN AND T.TUR='1' AND E.EKAYNO>0 ORDER BY E.THKFISNO,E.ABONENO,E.EKAYNO");
    st.bind("TSN", rq_.TEKSICNO);
    MeterReadings readings;
    while (st.next()) {
        readings.try_emplace({st.integer("THKFISNO"), st.integer("ABONENO")},
                             MeterReading{st.text("TURADI").trimmed(), st.text("SAYDRM").trimmed(),
                                          st.text("ISLKOD").trimmed(), st.isNull("SARF") ? QString() : st.text("SARF")});
    }
    return readings;
}

void Loader::writeWhole(OfferedRow& row, bool enforcement, const MeterReadings& meter) {
    if (row.TUTAR <= Money()) return;
    row.YED = enforcement ? QStringLiteral("İcr") : QString();
    if (row.TUR == "1") {
        if (const auto it = meter.find({row.THKFISNO, row.MUKNO}); it != meter.end())
            row.YED = withMeterText(row.YED, it->second, rq_.variant);
    }
    writer_.write(row);
}

// One row per open line of a line voucher, outside restructuring and
// instalment plans.
void Loader::lineVouchers() {
    data::Statement lines(
        tr_, "SELECT TH.THKFISNO,TH.TUR,TH.MUKNO,TH.HARNO,T.TARIH,TH.DONEM,TH.YIL,TH.VTAR,TH.YHKOD,H.YHADI,"
             "TH.TUTAR,TH.KDV,TH.EICRNO,B.EMSIRNO,B.EMTUR,B.KULSEK,B.ADA,B.PARSEL,B.CILT,B.SAYFA FROM THKTHS TH"
             " LEFT JOIN TAHAK T ON (TH.THKFISNO=T.THKFISNO AND TH.TEKSICNO=T.TEKSICNO AND TH.TUR=T.TUR)"
             " LEFT JOIN HESKOD H ON (H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
             " LEFT JOIN BEYAN B ON (TH.TUR='2' AND B.MUKNO=TH.MUKNO AND B.BHARNO=TH.ILGNO)"
             " WHERE T.THSDUR='A' AND TH.TEKSICNO=:TSN" +
                 subscriberFilter(rq_) + kOpenLine +
                 " AND (TH.YFISNO=0 OR TH.YFISNO IS NULL) AND (TH.TAKFISNO=0 OR TH.TAKFISNO IS NULL)"
                 " ORDER BY TH.YIL,TH.DONEM");
    bindRecord(lines, rq_);
    while (lines.next()) {
        OfferedRow row;
        row.TARIH = lines.date("TARIH");
        row.ACIK = lines.text("YHADI");
        row.HARNO = lines.integer("HARNO");
        row.THKFISNO = lines.integer("THKFISNO");
        row.THSDUR = "A";
        row.VTAR = lines.date("VTAR");
        row.YIL = lines.text("YIL");
        row.DONEM = lines.integer("DONEM");
        row.YHKOD = lines.text("YHKOD");
        row.TUTAR = lines.money("TUTAR");
        row.KDV = lines.money("KDV");
        if (row.TUTAR + row.KDV <= Money()) continue;
        row.TUR = lines.text("TUR");
        row.MUKNO = lines.integer("MUKNO");
        row.GEC = surcharge(row.TUR, *row.YHKOD, row.TUTAR + row.KDV, row.VTAR, row.TARIH);
        row.TAKNO = 0;
        row.YED = lines.integer("EICRNO") > 0 ? QStringLiteral("İcr") : QString();
        if (row.TUR == "2") {
            row.YED = withDeclarationText(
                row.YED, {lines.integer("EMSIRNO"), lines.text("EMTUR").trimmed(), lines.text("KULSEK").trimmed(),
                          lines.text("ADA").trimmed(), lines.text("PARSEL").trimmed(),
                          lines.text("CILT").trimmed(), lines.text("SAYFA").trimmed()});
        }
        row.TUT3 = guardNumber(rq_);
        writer_.write(row);
    }
}

// One row per instalment of a restructured debt or an instalment plan; the
// surcharge of each of its lines on the account "00".
void Loader::instalments() {
    data::Statement lines(
        tr_, "SELECT TH.THKFISNO,TH.TUR,TH.MUKNO,T.TARIH,TH.VTAR,TH.TAKNO,TH.YFISNO,TH.TAKFISNO,TH.TUTAR,TH.KDV"
             " FROM THKTHS TH LEFT JOIN TAHAK T ON (TH.THKFISNO=T.THKFISNO AND TH.TEKSICNO=T.TEKSICNO AND TH.TUR=T.TUR)"
             " WHERE T.THSDUR='A' AND TH.TEKSICNO=:TSN" +
                 subscriberFilter(rq_) +
                 " AND TH.THSFISNO+0=0 AND (TH.YFISNO>0 OR TH.TAKFISNO>0)" + kNotInInstalmentPlan + joinPlan(rq_) +
                 " ORDER BY TH.THKFISNO,TH.TUR,TH.MUKNO,T.TARIH,TH.VTAR,TH.TAKNO,"
                 "COALESCE(TH.YFISNO,0),COALESCE(TH.TAKFISNO,0)");
    bindRecord(lines, rq_);
    OfferedRow group;
    bool any = false;
    auto flush = [&] {
        if (!any || group.TUTAR + group.KDV <= Money()) return;
        const QString label = *group.TAKFISNO > 0 ? QStringLiteral("Taksit") : QStringLiteral("Yapılandırma");
        group.ACIK = label + QStringLiteral(" Tutarı");
        group.YED = label;
        writer_.write(group);
    };
    while (lines.next()) {
        const OfferedRow key = instalmentOf(lines, guardNumber(rq_));
        if (!any || !sameInstalment(key, group)) {
            flush();
            group = key;
            any = true;
        }
        const Money tutar = lines.money("TUTAR"), kdv = lines.money("KDV");
        group.TUTAR += tutar;
        group.KDV += kdv;
        // The older screen charges a surcharge on instalments of restructured debts only.
        if (!rq_.variant || group.YFISNO > 0)
            group.GEC += surcharge(group.TUR, kInstalmentAccount, tutar + kdv, group.VTAR, group.TARIH);
    }
    flush();
}

}  // namespace

Surcharge lineSurcharge(const SurchargeRules& rules, const QString& tur, const QString& yhkod, Money amount,
                        const QDate& vtar, const QDate& tarih, const QDate& payDate, DateTime now) {
    const DateTime due = DateTime::of(vtar.isValid() ? vtar : tarih);
    const DateTime pay = DateTime::of(payDate);
    if (!(pay > due)) return {};
    return GECIKMEBEDELI(rules, tur, yhkod, amount, due, pay, now);
}

LoadOutcome THKDOLDUR(data::Transaction& tr, int gecno, const LoadRequest& request, const SurchargeRules& rules) {
    std::optional<Loader> loader;
    LoadOutcome outcome;
    try {
        loader.emplace(tr, gecno, request, rules);
        loader->wholeVouchers();
        loader->lineVouchers();
        loader->instalments();
        loader->flush();
    } catch (const data::DbError& e) {
        outcome.error = data::troubleText(e, QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu (1)"));
        // The rows made before the error stay, as each would have been
        // written on its own.
        if (loader) {
            try {
                loader->flush();
            } catch (const data::DbError&) {
            }
        }
    }
    outcome.rows = loader ? loader->written() : 0;
    return outcome;
}

}  // namespace mrx::desk
