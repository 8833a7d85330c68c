#include "sample/demo_restructuring.h"

#include "data/generators.h"
#include "restructuring/plan/restructuring_save.h"
#include "restructuring/plan/restructuring_work.h"
#include "sample/demo_day.h"
#include "sample/demo_desk.h"
#include "sample/demo_water.h"
#include "session/accounts.h"

namespace mrx::sample::demo {

namespace {

using restructuring::RestructuringKey;

// The restructurings were made on this day, their instalments due from
// 2 February 2015 (at once: 31 December 2014).
const QDate kMadeOn{2014, 11, 24};
const char* const kOfficer = "Hüseyin Güneş";

struct Line {
    const char* yhkod;
    QDate due;
    Money tutar, kdv;
    int takfisno = 0;
};

Money tl(std::int64_t lira, std::int64_t kurus = 0) { return Money::fromLira(lira) + Money::fromKurus(kurus); }

// An accrual of `tur` with its lines, numbered by the generators; its TUTAR
// the sum of the lines.
void accrual(data::Transaction& tr, int teksicno, char tur, int mukno, const QDate& date, const QString& text,
             const char* thsdur, const std::vector<Line>& lines) {
    const int thkfisno = static_cast<int>(data::nextId(tr, data::Generator::THKFISNO));
    data::Statement line(tr, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL",
                                                  "DONEM", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO",
                                                  "MAKNO", "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO"}));
    Money total;
    for (const Line& l : lines) {
        line.bind("TEKSICNO", teksicno).bind("HARNO", static_cast<int>(data::nextId(tr, data::Generator::HARNO)));
        line.bind("THKFISNO", thkfisno).bind("TUR", QString(QChar(tur))).bind("MUKNO", mukno).bind("VTAR", l.due);
        line.bind("YIL", QString::number(l.due.year())).bind("DONEM", l.due.month()).bind("YHKOD", l.yhkod);
        line.bind("TUTAR", l.tutar).bind("KDV", l.kdv).bind("GEC", Money()).bind("ILGNO", 0).bind("THSFISNO", 0);
        line.bind("MAKNO", 0).bind("BELGENO", 0).bind("TAKFISNO", l.takfisno).bind("YFISNO", 0).bind("YTAKNO", 0);
        line.execute();
        total += l.tutar + l.kdv;
    }
    data::Statement header(tr, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ",
                                                   "ACIK", "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO", "TAKFISNO"}));
    header.bind("TUR", QString(QChar(tur))).bind("TEKSICNO", teksicno).bind("THKFISNO", thkfisno);
    header.bind("THSDUR", thsdur).bind("TARIH", date).bind("MUKNO", mukno).bind("DUZ", kOfficer).bind("ACIK", text);
    header.bind("TUTAR", total).bind("THKTUR", "2").bind("USRNO", 0).bind("YFISNO", 0).bind("IRSNO", 0);
    header.bind("TAKFISNO", 0).execute();
}

// The taxpayer: the first record past the desk's examples with two plain
// water subscriptions.
RestructuringExamples chooseTaxpayer(data::Transaction& tr) {
    data::Statement st(tr,
                       "SELECT FIRST 1 TEKSICNO,MIN(ABONENO) A,MAX(ABONENO) B FROM ABONE WHERE SDKOD<>10"
                       " AND TEKSICNO>:DESK GROUP BY TEKSICNO HAVING COUNT(*)=2 ORDER BY TEKSICNO");
    st.bind("DESK", kDeskRecord);
    if (!st.atMostOne()) throw data::DbError("demo", "no record with two water subscriptions to restructure");
    RestructuringExamples e;
    e.TEKSICNO = st.integer("TEKSICNO");
    e.waterA = st.integer("A");
    e.waterB = st.integer("B");
    return e;
}

// The account of restructuring instalments ("00") of the revenue types the
// demo restructures or offers to: collected at the desk like any other
// account, with the surcharge of the rate table.
void writeInstalmentAccounts(data::Transaction& tr) {
    data::Statement st(tr, insertSql("HESKOD", {"TUR", "YHKOD", "YHADI", "HKOD", "KDV", "KDVOR", "GEC", "YOR", "GECHES",
                                               "ITUR"}));
    for (const char* tur : {"1", "5", "6"}) {
        st.bind("TUR", tur).bind("YHKOD", "00").bind("YHADI", "6552 S.K. Yapılandırma Taksiti");
        st.bind("HKOD", "600.09.02").bind("KDV", "H").bind("KDVOR", 0.0).bind("GEC", "E").bind("YOR", "0");
        st.bind("GECHES", "600.09.01").bind("ITUR", "1").execute();
    }
}

void writeDebts(data::Transaction& tr, const RestructuringExamples& e) {
    const int t = e.TEKSICNO;
    // General debts, still open: a whole voucher across the cut-off, a line
    // voucher with a line paid later and one in an instalment plan.
    accrual(tr, t, '6', t, {2014, 1, 10}, QStringLiteral("Hafriyat Döküm Ücreti"), "T",
            {{"54", {2014, 3, 20}, tl(150), tl(30)}, {"54", {2014, 7, 20}, tl(150), tl(30)}});
    accrual(tr, t, '6', t, {2012, 1, 5}, QStringLiteral("İşgal Harcı"), "A",
            {{"51", {2012, 6, 30}, tl(80), {}},
             {"51", {2013, 6, 30}, tl(80), {}},
             {"51", {2013, 12, 31}, tl(80), {}},
             {"51", {2014, 2, 28}, tl(95), {}, 901}});
    // Water: subscription A in two bills, B in a bill across two years.
    accrual(tr, t, '1', e.waterA, {2013, 2, 1}, QStringLiteral("Su Tahakkuku"), "T",
            {{"01", {2013, 3, 15}, tl(45), tl(4, 50)}, {"02", {2013, 3, 15}, tl(12), tl(1, 20)}});
    accrual(tr, t, '1', e.waterA, {2013, 9, 1}, QStringLiteral("Su Tahakkuku"), "T",
            {{"01", {2013, 9, 15}, tl(60), tl(6)}});
    accrual(tr, t, '1', e.waterB, {2012, 10, 1}, QStringLiteral("Su Tahakkuku"), "A",
            {{"01", {2012, 11, 15}, tl(90), tl(9)}, {"01", {2014, 2, 15}, tl(40), tl(4)}});
    // Environmental-cleaning tax of 2013.
    accrual(tr, t, '5', t, {2013, 1, 2}, QStringLiteral("Çevre Temizlik Vergisi"), "A",
            {{"41", {2013, 5, 31}, tl(120), {}}});
}

// The program's own save, as the restructuring screen makes it.
int restructure(const data::Database& db, const RestructuringKey& key, int choice, const char* day, const char* month,
                const char* year) {
    data::Database own = data::Database::attach(db.params());
    data::Transaction tr(own);
    const SurchargeRules rules = session::loadSurchargeRules(tr, SurchargeSettings{});
    restructuring::RestructuringWork work(tr, key, rules, kMadeOn, DateTime::of(QDateTime(kMadeOn, QTime(10, 0))));
    work.THKDOLDUR();
    const restructuring::SaveRequest rq{key,   work.lines(), work.rows(), choice, day, month, year, kMadeOn,
                                        kOfficer};
    const restructuring::Actor actor{{QStringLiteral("SOZTURK"), QStringLiteral("Şükrü Öztürk")}, true, 3,
                                     QStringLiteral("Şükrü Öztürk")};
    const restructuring::SaveResult saved = KAYITISLEMI(tr, rq, actor, QString(), &work.area());
    tr.commit();
    return saved.YFISNO;
}

// The offered instalment rows of restructuring `yfisno` due on `due` (any
// due date when invalid).
OfferedPick instalmentsOf(int mukno, const QDate& due) {
    return [mukno, due](const desk::OfferedListRow& row) {
        return row.MUKNO == mukno && row.YED.trimmed() == QStringLiteral("Yapılandırma") && (!due.isValid() || row.VTAR == due);
    };
}

}  // namespace

RestructuringExamples writeRestructuringExamples(const data::Database& db, const QDate& today) {
    RestructuringExamples e;
    {
        data::Database own = data::Database::attach(db.params());
        data::Transaction tr(own);
        e = chooseTaxpayer(tr);
        writeInstalmentAccounts(tr);
        writeDebts(tr, e);
        tr.commit();
    }
    // The general line of 31 December 2013 was paid in January 2014.
    collectAtDesk(db, today, {2014, 1, 14}, e.TEKSICNO, 6, [](const desk::OfferedListRow& row) {
        return row.VTAR == QDate(2013, 12, 31);
    });
    e.unpaid = restructure(db, {"1", e.TEKSICNO, e.waterA, 0}, 1, "02", "02", "2015");
    e.partlyPaid = restructure(db, {"1", e.TEKSICNO, e.waterB, 0}, 1, "02", "02", "2015");
    e.fullyPaid = restructure(db, {"5", e.TEKSICNO, e.TEKSICNO, 0}, 0, "31", "12", "2014");
    collectAtDesk(db, today, {2014, 12, 22}, e.TEKSICNO, 5, instalmentsOf(e.TEKSICNO, {}));
    collectAtDesk(db, today, {2015, 2, 2}, e.TEKSICNO, 1, instalmentsOf(e.waterB, {2015, 2, 2}));
    collectAtDesk(db, today, {2015, 4, 1}, e.TEKSICNO, 1, instalmentsOf(e.waterB, {2015, 4, 2}));
    return e;
}

}  // namespace mrx::sample::demo
