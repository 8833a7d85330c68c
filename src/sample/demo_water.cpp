/*
 * Writes the water rows of the small demo into the caller's transaction. The fixed definition
 * tables go first, then one ABONE row per planned subscription and the ENDEKS readings behind the
 * planned bills. The card-meter subscriptions follow with their KSISLEM allocations and KREDI
 * credits, then a closed subscription, the meter stock and the delivery names. All random details
 * come from one Dice with a fixed seed, drawn in a fixed order, so adding, removing or reordering
 * any draw changes every value drawn after it. AboneWriter and CardWriter each keep one prepared
 * statement and a running number; KSISLEM and KREDI share one number series, whose last value
 * becomes GEN_KSKAYNO.
 */
#include "sample/demo_water.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/money.h"
#include "data/generators.h"

// Subscriptions follow the registry: the holder's home quarter and street
// for the first one, another street for a second one. Details drawn here use
// their own random sequence, so the rest of the demo stays as it was.

namespace mrx::sample::demo {

namespace {

// A code with the text stored beside it, used for both the subscriber types and the meter states.
struct Named {
    int code;
    const char* name;
};
// Type codes 1 to 4; only 1 to 3 have named constants, and type 4 appears as a plain literal in
// the tariff and price tables below.
const Named kTypes[] = {{1, "MESKEN"}, {2, "İŞYERİ"}, {3, "RESMİ DAİRE"}, {4, "İNŞAAT"}};
constexpr int kHome = 1, kBusiness = 2, kPublic = 3;

constexpr int kNormal = 1, kFaulty = 2, kRemoved = 3, kSealed = 4, kCardMeter = 10;
// Ordinary meters take NORMAL, ARIZALI or MÜHÜRLÜ, card meters KARTLI SAYAÇ, and the closed
// previous subscription SÖKÜLDÜ.
const Named kStates[] = {{kNormal, "NORMAL"},  {kFaulty, "ARIZALI"}, {kRemoved, "SÖKÜLDÜ"},
                         {kSealed, "MÜHÜRLÜ"}, {5, "OKUNAMADI"},     {kCardMeter, "KARTLI SAYAÇ"}};

// The three card-meter makes first (SAYKOD 1..3), then the mechanical ones.
struct Make {
    int saykod;
    const char* marka;
    std::optional<int> cap;  // caliber; none means 1
    const char* model;
};
// Card meter i gets make i % 3 + 1 and stock row i the model of kMakes[i % 3], so a card
// subscription's SAYKOD and its stock meter's model name the same make. Ordinary meters take make
// 4 or 5, whose model is empty.
const Make kMakes[] = {{1, "MANAS", 1, "MNS-K20"}, {2, "BAYLAN", 20, "BYL-AK3"},
                       {3, "EUROMED", std::nullopt, "EMD-P15"}, {4, "DENİZ MEKANİK", 20, ""},
                       {5, "AKSU", 15, ""}};
constexpr int kCardMakes = 3;

// Tariff steps per type, kuruş per m³: water "01", waste water "02", solid waste "03".
struct Step {
    int tkod, dn, ilk, son;
    std::int64_t water, waste, solid;
};
// Each type's steps cover consumption ranges ILK..SON, and the last step of each type has SON 0:
// home runs 1–10, 11–20, then 21 onward. creditValue reads only the DN 1 step of a type.
const Step kSteps[] = {
    {kHome, 1, 1, 10, 2850, 1140, 200},  {kHome, 2, 11, 20, 3420, 1368, 200},
    {kHome, 3, 21, 0, 4275, 1710, 200},  {kBusiness, 1, 1, 0, 4560, 1824, 300},
    {kPublic, 1, 1, 0, 3990, 1596, 300}, {4, 1, 1, 0, 5700, 2280, 400}};

// Accrual templates: 1 the water-consumption group of the receipt, 4 the
// charges of an allocation, 5 those of a credit sale. No amount: priced.
struct TemplateLine {
    int sno;
    const char* yhkod;
    std::optional<std::int64_t> kurus;
};
// A present amount is stored even when it is 0, as for "04" of template 4; an absent one becomes a
// NULL TUTAR.
const TemplateLine kTemplates[] = {{1, "01", {}}, {1, "02", {}}, {1, "03", {}},
                                   {4, "04", 0},  {4, "05", 25000},
                                   {5, "01", {}}, {5, "02", {}}, {5, "03", {}}};

// Fixed prices per account and type: the connection fee of an allocation, and
// a deposit price that the template's own amount overrides.
struct TypePrice {
    const char* yhkod;
    int tkod;
    std::int64_t kurus;
};
const TypePrice kTypePrices[] = {{"04", kHome, 75000},    {"04", kBusiness, 150000},
                                 {"04", kPublic, 120000}, {"04", 4, 200000},
                                 {"05", kBusiness, 50000}};

// Drawn by writePlace for the 40% of rows that lie in a building; names containing "Sit" count as
// estates.
const char* const kBuildings[] = {"Lale Apt.",      "Bahar Sitesi",  "Akasya Apt.",
                                  "Yeşilvadi Sit.", "Zümrüt Apt.",   "Ilgın Apt."};
const char* const kOthers[] = {"Kiracı Seda Ilıcalı", "Kiracı Oğuz Başaran",
                               "Yönetici Nuri Şen", "Kiracı Gülten Çağlayan"};
const char* const kRemarks[] = {"Sayaç bahçe duvarında.", "Sayaç bodrum katta, anahtar kapıcıda.",
                                "Kapı kilitli ise komşuya bırakılır.", "Hisseli bina aboneliği."};

constexpr const char* kOfficer = "Hüseyin Güneş";  // TANIM.THK
constexpr const char* kCashier = "Şükrü Öztürk";   // TANIM.THS
// Card subscriptions are numbered from here in cardHolders order, and the closed previous
// subscription takes the number after the last one.
constexpr int kFirstCardSubscription = 15001;
// Shared by cardMeter and writeStock: card meter i carries kFirstStockMeter + i, which is also the
// CIHAZNO of stock row i.
constexpr int kFirstStockMeter = 80410001;
// writeWater compares the card-holder count with this after the card rows are written and before
// the stock rows.
constexpr int kStockMeters = 20;

Money kurus(std::int64_t amount) { return Money::fromKurus(amount); }

// The attributes of one ABONE row that other rows repeat.
struct Meter {
    int abone = 0;
    int teksicno = 0;
    // Empty when typeOf leaves a subscription untyped; card meters always have one.
    std::optional<int> tkod;
    int sdkod = kNormal;
    int saykod = 4;
    QString sayacno;
    QString kartno;  // card meters only
    // SGTAR; for a card meter it is also the allocation date and the first credit's date.
    QDate stamped;
    // Written as KDUR "K" when set.
    bool closed = false;
    int mkod = 1;
    int ckod = 1;
};

// Inserts ABONE rows through one prepared statement. Every write binds all 22 columns, so no value
// carries over from the previous row. SIRNO counts up across ordinary, card and closed rows alike,
// because writeWater uses this single writer for all of them.
class AboneWriter {
public:
    explicit AboneWriter(data::Transaction& tr)
        : st_(tr, insertSql("ABONE", {"ABONENO", "TEKSICNO", "TKOD", "SDKOD", "SAYKOD", "SAYACNO",
                                      "CIHAZNO", "KARTNO", "SGTAR", "KDUR", "MKOD", "CKOD", "KAPI",
                                      "DAIRE", "APT", "KAT", "BNO", "DNO", "ILGILI", "ACIK",
                                      "SIRNO", "SAYHAR"})) {}

    // Dice draws happen in this order: SAYHAR ("T" at 3%), then the place, then ILGILI and ACIK at
    // 10% each; the caller's later draws depend on it.
    void write(const Meter& m, Dice& dice) {
        st_.bind("ABONENO", m.abone).bind("TEKSICNO", m.teksicno).bind("TKOD", m.tkod)
            .bind("SDKOD", m.sdkod).bind("SAYKOD", m.saykod).bind("SAYACNO", m.sayacno)
            .bind("SGTAR", m.stamped).bind("KDUR", m.closed ? "K" : nullptr)
            .bind("MKOD", m.mkod).bind("CKOD", m.ckod)
            .bind("SIRNO", ++sirno_).bind("SAYHAR", dice.chance(3) ? "T" : "D");
        // A card number marks a card meter: only then are CIHAZNO (the same as SAYACNO) and KARTNO
        // filled, so clearing kartno turns a card meter's row into a plain one.
        const bool card = !m.kartno.isEmpty();
        st_.bind("CIHAZNO", card ? m.sayacno : QString()).bind("KARTNO", card ? m.kartno : QString());
        writePlace(dice);
        st_.bind("ILGILI", dice.chance(10) ? QString::fromUtf8(dice.pick(kOthers)) : QString())
            .bind("ACIK", dice.chance(10) ? QString::fromUtf8(dice.pick(kRemarks)) : QString());
        st_.execute();
    }

private:
    // Door, flat and building within the street.
    void writePlace(Dice& dice) {
        st_.bind("KAPI", QString::number(dice.between(1, 140)));
        // Only rows in a building get a flat 1..24 and a floor 1..6.
        const bool building = dice.chance(40);
        const char* name = building ? dice.pick(kBuildings) : nullptr;
        // Estates also get a block letter A, B or C.
        const bool estate = name && QString::fromUtf8(name).contains("Sit");
        st_.bind("APT", name)
            .bind("DAIRE", building ? QString::number(dice.between(1, 24)) : QString())
            .bind("KAT", building ? QString::number(dice.between(1, 6)) : QString())
            .bind("BNO", estate ? QString(QChar(u'A' + dice.between(0, 2))) : QString());
        // 5% get DNO 1..9; the rest bind an explicit null, so no number stays behind from the
        // previous row.
        if (dice.chance(5)) {
            st_.bind("DNO", dice.between(1, 9));
        } else {
            st_.bind("DNO", data::Null{});
        }
    }

    data::Statement st_;
    // Pre-incremented, so the first row gets SIRNO 1.
    int sirno_ = 0;
};

// Fills the lookup tables from the constant arrays above, one prepared statement per table, and
// then sets the card-meter switches of TANIM. It only inserts, so a second call in the same
// database writes the same keys again.
void writeDefinitions(data::Transaction& tr) {
    data::Statement atur(tr, insertSql("ATUR", {"TKOD", "TURADI"}));
    for (const Named& t : kTypes) atur.bind("TKOD", t.code).bind("TURADI", t.name).execute();
    data::Statement saydrm(tr, insertSql("SAYDRM", {"SDKOD", "SAYDRM"}));
    for (const Named& s : kStates) saydrm.bind("SDKOD", s.code).bind("SAYDRM", s.name).execute();
    data::Statement sayac(tr, insertSql("SAYAC", {"SAYKOD", "MARKA", "CAP"}));
    for (const Make& m : kMakes) {
        sayac.bind("SAYKOD", m.saykod).bind("MARKA", m.marka).bind("CAP", m.cap).execute();
    }
    data::Statement sarf(tr, insertSql("SARF", {"TKOD", "DN", "ILK", "SON", "SFIYAT", "CFIYAT", "AFIYAT",
                                          "KFIYAT"}));
    for (const Step& s : kSteps) {
        // KFIYAT is zero on every step; the three prices are converted from kuruş.
        sarf.bind("TKOD", s.tkod).bind("DN", s.dn).bind("ILK", s.ilk).bind("SON", s.son)
            .bind("SFIYAT", kurus(s.water)).bind("CFIYAT", kurus(s.waste))
            .bind("AFIYAT", kurus(s.solid)).bind("KFIYAT", kurus(0)).execute();
    }
    data::Statement tsabhar(tr, insertSql("TSABHAR", {"SNO", "YHKOD", "TUTAR"}));
    for (const TemplateLine& t : kTemplates) {
        tsabhar.bind("SNO", t.sno).bind("YHKOD", t.yhkod);
        if (t.kurus) {
            tsabhar.bind("TUTAR", kurus(*t.kurus));
        } else {
            tsabhar.bind("TUTAR", data::Null{});
        }
        tsabhar.execute();
    }
    data::Statement atfiyat(tr, insertSql("ATFIYAT", {"YHKOD", "TKOD", "FIYAT"}));
    for (const TypePrice& p : kTypePrices) {
        atfiyat.bind("YHKOD", p.yhkod).bind("TKOD", p.tkod).bind("FIYAT", kurus(p.kurus)).execute();
    }
    // Card meters of the first make, priced by the stepped tariff.
    data::Statement(tr, "UPDATE TANIM SET SAYTUR='K', SAYTIP='M', KADEME='E'").execute();
}

// The position test comes first, so every 25th subscription (index 24, 49, 74 …) has no TKOD,
// whoever holds it. Otherwise a public body ('K') gets type 3, a company or any second
// subscription type 2, and a person's first one type 1.
std::optional<int> typeOf(const Subscription& s, int index) {
    if (index % 25 == 24) return std::nullopt;  // no type: read as MESKEN
    if (s.holder.tur == 'K') return kPublic;
    return s.holder.tur == 'T' || s.second ? kBusiness : kHome;
}

Meter ordinaryMeter(const Subscription& s, int index, Dice& dice, const QDate& today) {
    Meter m;
    m.abone = s.abone;
    m.teksicno = s.holder.teksicno;
    m.tkod = typeOf(s, index);
    const int roll = dice.between(1, 100);
    // One roll of 1..100 splits the states: 1–92 NORMAL, 93–97 ARIZALI, 98–100 MÜHÜRLÜ.
    m.sdkod = roll <= 92 ? kNormal : (roll <= 97 ? kFaulty : kSealed);
    m.saykod = dice.chance(60) ? 4 : 5;
    // Derived from the subscription number, so distinct subscription numbers give distinct meter
    // numbers.
    m.sayacno = QString::number(31400000 + s.abone);
    m.stamped = today.addDays(-dice.between(200, 3650));
    m.mkod = s.holder.quarter + 1;
    // A second subscription lies on a random street 1..4 in the holder's quarter; a first one lies
    // on the holder's own street. Registry values are 0-based, the columns 1-based.
    m.ckod = s.second ? dice.between(1, 4) : s.holder.street + 1;
    return m;
}

// Card-meter holders: every twentieth person and a few companies.
std::vector<Holder> cardHolders(const std::vector<Holder>& registry) {
    std::vector<Holder> holders;
    int companies = 0;
    for (const Holder& h : registry) {
        // The company count advances only on 'T' rows, so the first three companies in registry
        // order qualify. Persons qualify when teksicno % 20 == 3, e.g. 3, 23, 43; public bodies
        // never do.
        if ((h.tur == 'G' && h.teksicno % 20 == 3) || (h.tur == 'T' && companies++ < 3)) {
            holders.push_back(h);
        }
    }
    return holders;
}

// index is the position in cardHolders' result, so subscriptions run 15001, 15002 … without gaps,
// and makes rotate 1, 2, 3, 1 … (index 4 gets make 2). Persons get the home type and companies the
// business type; tkod is always set, which CardWriter::write relies on when it dereferences it.
Meter cardMeter(const Holder& h, int index, Dice& dice, const QDate& today) {
    Meter m;
    m.abone = kFirstCardSubscription + index;
    m.teksicno = h.teksicno;
    m.tkod = h.tur == 'G' ? kHome : kBusiness;
    m.sdkod = kCardMeter;
    m.saykod = index % kCardMakes + 1;
    m.sayacno = QString::number(kFirstStockMeter + index);
    m.kartno = QString::number(5100001 + index);
    m.stamped = today.addDays(-dice.between(60, 720));
    m.mkod = h.quarter + 1;
    m.ckod = h.street + 1;
    return m;
}

// Index readings behind the bills: each bill's volume on top of the last index.
void writeReadings(data::Transaction& tr, const WaterPlan& plan, const std::map<int, Meter>& meters,
                   Dice& dice) {
    // The first bill of each subscription starts from a random index of 100..4000, and each later
    // bill starts where the previous one ended. The bills must therefore come in date order per
    // subscription.
    data::Statement st(tr, insertSql("ENDEKS", {"EKAYNO", "ABONENO", "TEKSICNO", "TUR", "THKFISNO",
                                          "ACIK", "SDKOD", "ILKEND", "SONEND", "SARF", "ENDTAR",
                                          "YIL", "DONEM", "ISLKOD"}));
    // Bound once, before the loop; every other column is bound per row.
    st.bind("TUR", "1").bind("ACIK", "Endeks Okuma");
    std::map<int, int> lastIndex;
    int ekayno = 0;
    for (const WaterBill& b : plan.bills) {
        // try_emplace inserts 0 only on a subscription's first bill, and its flag lets the random
        // start replace it. With a start of 1500 and bills of 12 and 9 m³, the readings are
        // 1500–1512 and 1512–1521.
        auto [it, first] = lastIndex.try_emplace(b.abone, 0);
        if (first) it->second = dice.between(100, 4000);
        const int from = it->second;
        it->second += b.volume;
        // meters.at throws std::out_of_range for a bill whose subscription was not written in
        // writeWater's first loop.
        st.bind("EKAYNO", ++ekayno).bind("ABONENO", b.abone).bind("TEKSICNO", b.teksicno)
            .bind("THKFISNO", b.thkfisno).bind("SDKOD", meters.at(b.abone).sdkod)
            .bind("ILKEND", from).bind("SONEND", it->second).bind("SARF", b.volume)
            .bind("ENDTAR", b.date.addDays(-dice.between(1, 5)))
            .bind("YIL", QString::number(b.year)).bind("DONEM", b.month)
            // "4": an average, when the meter could not be read.
            .bind("ISLKOD", dice.chance(6) ? "4" : "1")
            .execute();
    }
}

}  // namespace

// Only step DN 1 of the type is used, whatever the volume. Water and waste water are raised by 10%
// and solid waste by 20% per m³ with integer division, then multiplied by the volume. For 10 m³ at
// home: (2850 + 1140) * 110 / 100 = 4389, plus 200 * 120 / 100 = 240, gives 4629; times 10 is
// 46290 kuruş. A type without steps yields 0.
std::int64_t creditValue(int m3, int tkod) {
    for (const Step& s : kSteps) {
        if (s.tkod == tkod && s.dn == 1) {
            return m3 * ((s.water + s.waste) * 110 / 100 + s.solid * 120 / 100);
        }
    }
    return 0;
}

namespace {

class CardWriter {
public:
    explicit CardWriter(data::Transaction& tr)
        : ksislem_(tr, insertSql("KSISLEM", {"KAYNO", "ABONENO", "TARIH", "ISLTUR", "TUTAR",
                                             "THKFISNO", "ACIK", "SAYKOD", "DUZ", "KYAP", "SDKOD",
                                             "CKDUR", "TAK", "KARTNO", "SAYACNO", "SGTAR"})),
          kredi_(tr, insertSql("KREDI", {"KAYNO", "ABONENO", "SAYACNO", "KARTNO", "TARIH", "TUTAR",
                                         "LITRE", "THKFISNO", "ACIK", "DUZ"})) {
        // These columns are the same on every allocation or credit row, so they are bound once
        // here and write binds only the rest.
        ksislem_.bind("ISLTUR", "1").bind("TUTAR", 0.0).bind("THKFISNO", "0")
            .bind("ACIK", "SAYAÇ/KART TAHSİSİ").bind("DUZ", kOfficer).bind("KYAP", "1")
            .bind("SDKOD", kCardMeter).bind("CKDUR", "1").bind("TAK", 0);
        kredi_.bind("THKFISNO", 0).bind("DUZ", kCashier);
    }

    // Writes the allocation row on the seal date. It then writes a credit every 25..70 days from
    // that date up to and including today, each of 5..30 m³ priced by creditValue at the meter's
    // type. With withDeletion a last credit, three days before today, takes 5000 litres off at no
    // money.
    void write(const Meter& m, Dice& dice, const QDate& today, bool withDeletion) {
        ksislem_.bind("KAYNO", ++kayno_).bind("ABONENO", m.abone).bind("TARIH", m.stamped)
            .bind("SAYKOD", m.saykod).bind("KARTNO", m.kartno).bind("SAYACNO", m.sayacno)
            .bind("SGTAR", m.stamped).execute();
        kredi_.bind("ABONENO", m.abone).bind("SAYACNO", m.sayacno).bind("KARTNO", m.kartno);
        // The first credit falls on the seal date itself; the volume is drawn before the gap to
        // the next date.
        for (QDate day = m.stamped; day <= today; day = day.addDays(dice.between(25, 70))) {
            const int m3 = dice.between(5, 30);
            credit(day, creditValue(m3, *m.tkod), m3 * 1000.0, "Tahsilatsız Kredi");
        }
        if (withDeletion) credit(today.addDays(-3), 0, -5000.0, "Kredi Silme");
    }

    [[nodiscard]] int lastKayno() const { return kayno_; }

private:
    // Every credit takes the next number of the shared series, so a meter's allocation and credits
    // are numbered consecutively: allocation 1, credits 2..9, next allocation 10.
    void credit(const QDate& day, std::int64_t money, double litres, const char* what) {
        kredi_.bind("KAYNO", ++kayno_).bind("TARIH", day).bind("TUTAR", kurus(money))
            .bind("LITRE", litres).bind("ACIK", what).execute();
    }

    data::Statement ksislem_;
    data::Statement kredi_;
    int kayno_ = 0;  // GEN_KSKAYNO: allocations and credits share it
};

// The card meters in stock; those numbered like a subscription's meter are allocated.
void writeStock(data::Transaction& tr) {
    data::Statement st(tr, insertSql("SSTOKHAR", {"KAYNO", "CIHAZNO", "MODEL", "SERINO", "HAS"}));
    // KAYNO runs 1..20, CIHAZNO and SERINO carry the same meter number, and HAS is 0 on every row.
    for (int i = 0; i < kStockMeters; ++i) {
        st.bind("KAYNO", i + 1).bind("CIHAZNO", kFirstStockMeter + i)
            .bind("MODEL", kMakes[i % kCardMakes].model).bind("SERINO", kFirstStockMeter + i)
            .bind("HAS", 0).execute();
    }
}

}  // namespace

// Names and placeholders grow together, with a comma before every column but the first; with no
// columns the text is "INSERT INTO T() VALUES()".
std::string insertSql(std::string_view table, std::initializer_list<std::string_view> columns) {
    std::string names;
    std::string params;
    for (std::string_view c : columns) {
        if (!names.empty()) {
            names += ',';
            params += ',';
        }
        names += c;
        params += ':';
        params += c;
    }
    return "INSERT INTO " + std::string(table) + "(" + names + ") VALUES(" + params + ")";
}

void writeWaterDefinitions(data::Transaction& tr) { writeDefinitions(tr); }

void writeWater(data::Transaction& tr, const WaterPlan& plan, const QDate& today) {
    // A fixed seed, so every run draws the same sequence.
    Dice dice(20260314u);
    writeDefinitions(tr);
    std::map<int, Meter> meters;
    AboneWriter abone(tr);
    for (std::size_t i = 0; i < plan.subscriptions.size(); ++i) {
        const Meter m = ordinaryMeter(plan.subscriptions[i], static_cast<int>(i), dice, today);
        abone.write(m, dice);
        // emplace keeps the first meter when two subscriptions share a number.
        meters.emplace(m.abone, m);
    }
    // Readings need the ordinary meters' states, so they follow the first loop.
    writeReadings(tr, plan, meters, dice);

    const std::vector<Holder> holders = cardHolders(plan.registry);
    CardWriter cards(tr);
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const Meter m = cardMeter(holders[i], static_cast<int>(i), dice, today);
        abone.write(m, dice);
        // Only the second card meter gets the deletion credit.
        cards.write(m, dice, today, i == 1);
    }
    // The first card meter came from a closed subscription of the previous
    // occupant, which still carries its number.
    Meter previous = cardMeter(holders.front(), 0, dice, today);
    // Rebuilt from card meter 0, so it carries the first card subscription's SAYACNO, make and
    // place codes with a fresh seal date. Its number follows the last card subscription: 15009
    // with eight holders.
    previous.abone = kFirstCardSubscription + static_cast<int>(holders.size());
    previous.teksicno = holders.back().teksicno;
    // Without a card number AboneWriter leaves CIHAZNO and KARTNO empty; SÖKÜLDÜ and KDUR "K" mark
    // it closed, and it gets no KSISLEM row.
    previous.kartno.clear();
    previous.sdkod = kRemoved;
    previous.closed = true;
    abone.write(previous, dice);
    // When this throws, the exception reaches the caller with the card rows already in its
    // transaction.
    if (static_cast<int>(holders.size()) > kStockMeters) {
        throw data::DbError("demo", "more card subscriptions than meters in stock");
    }
    writeStock(tr);
    // The meter was handed over to the subscriber, named as the registry has it.
    data::Statement(tr, "UPDATE KSISLEM K SET TESLIM=(SELECT SUBSTRING(IIF(S.TUR='G',"
                  "S.ADI||' '||S.SOYADI,S.KURUM) FROM 1 FOR 30) FROM ABONE A JOIN SICIL S ON "
                  "S.TEKSICNO=A.TEKSICNO WHERE A.ABONENO=K.ABONENO)")
        .execute();
    // Set to the last KAYNO written by allocations and credits together.
    data::setGenerator(tr, data::Generator::KSKAYNO, cards.lastKayno());
}

}  // namespace mrx::sample::demo
