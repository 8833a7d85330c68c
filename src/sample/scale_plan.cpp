#include "sample/scale_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/datetime.h"
#include "sample/scale_tickets.h"
#include "sample/scale_marked.h"

// Every record gets a share of the lines asked for (companies and public
// bodies more than persons). Its subscriptions and taxpayer numbers offer
// vouchers over three years; the newest are taken more often than the old
// ones, until the share is full (the last voucher cut to fit). Payments are
// drawn afterwards over all groups of lines, exactly as many as asked, the
// overdue ones of the last year most likely, old arrears and debts not yet
// due less so.

namespace mrx::sample::scale {

namespace {

using demo::Dice;
using demo::Registrant;

constexpr int kYears = 3;
constexpr int kWaterMonths = kYears * 12;

std::int32_t julian(const QDate& d) { return static_cast<std::int32_t>(d.toJulianDay()); }
QDate fromJulian(std::int32_t day) { return QDate::fromJulianDay(day); }

Money kurus(std::int64_t amount) { return Money::fromKurus(amount); }

// Taxpayer numbers of each revenue lie in a range of their own.
enum Numbers : int {
    kFirstProperty = 2000001,
    kFirstRent = 3000001,
    kFirstAdvert = 4000001,
    kFirstCleaning = 5000001,
    kFirstIrrigation = 7000001,
};

struct Calendar {
    QDate today;
    QDate firstDay;          // of the accrual years
    QDate newestWaterMonth;  // the month of the newest water bill
};

// The newest water bill is that of the first month whose bill (due on the
// 20th of the month after) is not yet due.
Calendar calendar(const QDate& today) {
    Calendar c;
    c.today = today;
    c.firstDay = QDate(today.year() - kYears + 1, 1, 1);
    QDate month = QDate(today.year(), today.month(), 1).addMonths(-2);
    while (QDate(month.addMonths(1).year(), month.addMonths(1).month(), 20) <= today) month = month.addMonths(1);
    c.newestWaterMonth = month;
    return c;
}

// The accounts lines are raised on, found once by code.
class Accounts {
public:
    explicit Accounts(const Rules& rules) : rules_(rules) {
        for (std::size_t i = 0; i < rules.accounts.size(); ++i) {
            if (i > 255) throw std::invalid_argument("HESKOD: 256'dan çok hesap kodu");
            index_.emplace(rules.accounts[i].yhkod, static_cast<std::uint8_t>(i));
        }
    }
    [[nodiscard]] std::uint8_t operator()(const char* yhkod) const {
        const auto it = index_.find(QString::fromLatin1(yhkod));
        if (it == index_.end()) throw std::invalid_argument(std::string("HESKOD: hesap kodu yok: ") + yhkod);
        return it->second;
    }
    [[nodiscard]] const Account& at(std::uint8_t i) const { return rules_.accounts[i]; }

private:
    const Rules& rules_;
    std::map<QString, std::uint8_t> index_;
};

// One voucher a record could have: a source and a period.
struct Candidate {
    Kind kind = Kind::Fee;
    int source = 0;          // which subscription, declaration, contract; a fee's number
    std::int32_t date = 0;   // of the accrual
    int year = 0;            // of the period billed
    int month = 0;           // of a water bill's period
    int lines = 1;
};

// What one record holds: subscriptions, taxpayer numbers and their amounts.
struct Sources {
    std::vector<int> subscriptions;        // into Plan::subscriptions
    std::vector<int> declarations;         // into Plan::declarations
    int cleaning = 0;                      // MUKNO, 0 none
    Money cleaningYearly;
    std::vector<std::pair<int, Money>> rents;  // contract, monthly rent
    std::vector<std::uint8_t> rentAccounts;
    int advert = 0;
    Money advertTax;
    bool board = false;
    int irrigation = 0;
    int decares = 0;
    int fees = 0;
};

class Planner {
public:
    Planner(Plan& plan, const Rules& rules, const Calendar& cal, Dice& dice, int heavyQuota)
        : plan_(plan), rules_(rules), accounts_(rules), cal_(cal), dice_(dice), heavyQuota_(heavyQuota) {}

    void record(const Registrant& r, int quota, bool heavy) {
        heavy_ = heavy;
        const std::size_t firstVoucher = plan_.vouchers.size();
        Sources s;
        drawSources(r, s);
        listCandidates(s);
        int left = choose(r, s, quota);
        // Too few vouchers offered: fees make up the share.
        while (left > 0) left -= materialize(r, s, feeCandidate(), left);
        chainReadings(firstVoucher);
    }

private:
    // ---- what the record holds
    void drawSources(const Registrant& r, Sources& s) {
        const bool person = r.tur == 'G', company = r.tur == 'T';
        const int meters = heavy_ ? std::max(3, quota(100)) : (dice_.chance(person ? 45 : 70) ? 1 + dice_.chance(8) : 0);
        for (int i = 0; i < meters; ++i) s.subscriptions.push_back(subscribe(r, i > 0));
        if (heavy_ || (r.tur != 'K' && dice_.chance(person ? 40 : 55))) declare(r, s, heavy_ ? 4 : 1 + dice_.chance(25));
        if (heavy_ || (r.tur != 'K' && dice_.chance(person ? 30 : 50))) {
            s.cleaning = kFirstCleaning + cleaningTaxpayers_++;
            s.cleaningYearly = kurus(!person ? dice_.between(3000, 12000) * 100LL : dice_.between(600, 1800) * 100LL);
        }
        const int rents = heavy_ ? 3 : (dice_.chance(company ? 15 : 2) ? 1 : 0);
        for (int i = 0; i < rents; ++i) {
            const int roll = dice_.between(1, 10);
            s.rents.emplace_back(kFirstRent + rentContracts_++, kurus(dice_.between(30, 200) * 10000LL));
            s.rentAccounts.push_back(accounts_(roll <= 6 ? "21" : (roll <= 8 ? "22" : "23")));
        }
        if (heavy_ || dice_.chance(company ? 50 : 2)) {
            s.advert = kFirstAdvert + adverts_++;
            s.advertTax = kurus(dice_.between(1500, 9000) * 100LL);
            s.board = dice_.chance(30);
        }
        if (r.meskod == demo::kFarmerOccupation && dice_.chance(40)) {
            s.irrigation = kFirstIrrigation + irrigations_++;
            s.decares = dice_.between(10, 150);
        }
        s.fees = heavy_ ? quota(20) : dice_.between(0, 2);
    }

    [[nodiscard]] int quota(int per) const { return heavyQuota_ / per; }

    int subscribe(const Registrant& r, bool second) {
        Subscription s;
        s.abone = kFirstSubscription + static_cast<int>(plan_.subscriptions.size());
        s.teksicno = r.teksicno;
        s.tkod = r.tur == 'K' ? 3 : (r.tur == 'T' || second ? 2 : 1);
        const int roll = dice_.between(1, 100);
        s.sdkod = roll <= 92 ? 1 : (roll <= 97 ? 2 : 4);  // normal, faulty, sealed
        s.quarter = r.quarter;
        s.street = r.street;
        plan_.subscriptions.push_back(s);
        return static_cast<int>(plan_.subscriptions.size()) - 1;
    }

    // Building 0.1 %, land plot 0.3 %, field 0.1 % of the base a year.
    void declare(const Registrant& r, Sources& s, int count) {
        const int mukno = kFirstProperty + static_cast<int>(plan_.taxpayers.size());
        plan_.taxpayers.emplace_back(r.teksicno, mukno);
        for (int i = 0; i < count; ++i) {
            Declaration d;
            d.mukno = mukno;
            d.bharno = static_cast<int>(plan_.declarations.size()) + 1;
            const int roll = dice_.between(1, 10);
            d.kind = roll <= 7 ? '1' : (roll <= 9 ? '2' : '3');
            d.base = d.kind == '1' ? dice_.between(800, 6000) * 1000LL : dice_.between(100, 2500) * 1000LL;
            d.yearlyTax = kurus(d.base * (d.kind == '2' ? 3 : 1) / 10);
            s.declarations.push_back(static_cast<int>(plan_.declarations.size()));
            plan_.declarations.push_back(d);
        }
    }

    // ---- the vouchers it could have, newest first
    void listCandidates(const Sources& s) {
        candidates_.clear();
        for (std::size_t i = 0; i < s.subscriptions.size(); ++i) {
            for (int back = 0; back < kWaterMonths; ++back) {
                const QDate month = cal_.newestWaterMonth.addMonths(-back);
                offer({Kind::Water, static_cast<int>(i), julian(month.addMonths(1)), month.year(), month.month(), 3});
            }
        }
        for (int year = cal_.firstDay.year(); year <= cal_.today.year(); ++year) {
            for (std::size_t i = 0; i < s.declarations.size(); ++i)
                offer({Kind::Property, static_cast<int>(i), julian(QDate(year, 1, 2)), year, 0, 2});
            if (s.cleaning) offer({Kind::Cleaning, 0, julian(QDate(year, 1, 2)), year, 0, 2});
            for (std::size_t i = 0; i < s.rents.size(); ++i)
                offer({Kind::Rent, static_cast<int>(i), julian(QDate(year, 1, 1)), year, 0, 12});
            if (s.advert) offer({Kind::Advert, 0, julian(QDate(year, 1, 15)), year, 0, s.board ? 2 : 1});
            if (s.irrigation) offer({Kind::Irrigation, 0, julian(QDate(year, 6, 1)), year, 0, 2});
        }
        for (int i = 0; i < s.fees; ++i) offer(feeCandidate());
        std::stable_sort(candidates_.begin(), candidates_.end(),
                         [](const Candidate& a, const Candidate& b) { return a.date > b.date; });
    }

    void offer(const Candidate& c) {
        if (c.date <= julian(cal_.today)) candidates_.push_back(c);
    }

    // A fee of a day in the three years; every twentieth a restructured
    // debt in instalments (every tenth of the heavy record's).
    Candidate feeCandidate() {
        Candidate c;
        c.date = julian(cal_.today) - dice_.between(0, kYears * 365 - 1);
        const int index = fees_++;
        const bool restructured = heavy_ ? index % 10 == 0 : dice_.chance(5);
        c.kind = restructured ? Kind::Restructuring : Kind::Fee;
        c.source = index;
        c.lines = restructured ? 2 * dice_.between(3, 6) : 1;
        return c;
    }

    // Newest first, each kept by a chance that falls with its age; a second
    // pass takes what the first left when the share is still not full.
    int choose(const Registrant& r, const Sources& s, int quota) {
        std::vector<bool> taken(candidates_.size(), false);
        int left = quota;
        for (int pass = 0; pass < 2 && left > 0; ++pass) {
            for (std::size_t i = 0; i < candidates_.size() && left > 0; ++i) {
                if (taken[i]) continue;
                const int age = (julian(cal_.today) - candidates_[i].date) / 365;
                if (pass == 0 && !dice_.chance(age == 0 ? 85 : (age == 1 ? 50 : 30))) continue;
                taken[i] = true;
                left -= materialize(r, s, candidates_[i], left);
            }
        }
        return left;
    }

    // ---- a voucher and its lines (at most `room` of them)
    int materialize(const Registrant& r, const Sources& s, const Candidate& c, int room) {
        const std::size_t before = plan_.lines.size();
        room_ = std::min(room, c.lines);
        switch (c.kind) {
        case Kind::Water: water(r, s, c); break;
        case Kind::Property: property(r, s, c); break;
        case Kind::Cleaning: halves(open(Kind::Cleaning, '5', 'A', r.teksicno, s.cleaning, c.date),
                                    accounts_(r.tur == 'G' ? "41" : "42"), c.year, s.cleaningYearly);
            break;
        case Kind::Rent: rent(r, s, c); break;
        case Kind::Advert: advert(r, s, c); break;
        case Kind::Irrigation: irrigation(r, s, c); break;
        case Kind::Fee: fee(r, c); break;
        case Kind::Restructuring: restructuring(r, c); break;
        }
        return static_cast<int>(plan_.lines.size() - before);
    }

    Voucher& open(Kind kind, char tur, char thsdur, int teksicno, int mukno, std::int32_t date) {
        Voucher v;
        v.kind = kind;
        v.tur = tur;
        v.thsdur = thsdur;
        v.teksicno = teksicno;
        v.mukno = mukno;
        v.date = date;
        v.firstLine = static_cast<std::int32_t>(plan_.lines.size());
        plan_.vouchers.push_back(v);
        return plan_.vouchers.back();
    }

    void addLine(Voucher& v, std::uint8_t account, const QDate& due, int year, int period, Money amount,
                 int takno = 0) {
        if (room_ <= 0) return;
        --room_;
        Line l;
        l.account = account;
        l.due = julian(due);
        l.year = static_cast<std::int16_t>(year);
        l.period = static_cast<std::int16_t>(period);
        l.amount = amount;
        l.vat = KDVHESAPLA(&accounts_.at(account).vat, rules_.vat, amount);
        l.takno = static_cast<std::uint8_t>(takno);
        plan_.lines.push_back(l);
        ++v.lineCount;
    }

    void water(const Registrant& r, const Sources& s, const Candidate& c) {
        const Subscription& sub = plan_.subscriptions[static_cast<std::size_t>(s.subscriptions[static_cast<std::size_t>(c.source)])];
        Voucher& v = open(Kind::Water, '1', 'T', r.teksicno, sub.abone, c.date);
        v.volume = sub.tkod == 3 ? dice_.between(30, 200) : dice_.between(4, 40);
        const QDate due(fromJulian(c.date).year(), fromJulian(c.date).month(), 20);
        addLine(v, accounts_("01"), due, c.year, c.month, kurus(v.volume * 2850LL));
        addLine(v, accounts_("02"), due, c.year, c.month, kurus(v.volume * 1140LL));
        addLine(v, accounts_("03"), due, c.year, c.month, kurus(6500));
    }

    void property(const Registrant& r, const Sources& s, const Candidate& c) {
        const Declaration& d = plan_.declarations[static_cast<std::size_t>(s.declarations[static_cast<std::size_t>(c.source)])];
        Voucher& v = open(Kind::Property, '2', 'A', r.teksicno, d.mukno, c.date);
        v.ilgno = d.bharno;
        const char* codes[] = {"11", "12", "13"};
        halves(v, accounts_(codes[d.kind - '1']), c.year, d.yearlyTax);
    }

    // Property and cleaning taxes fall due in two halves, at the end of May and of November.
    void halves(Voucher& v, std::uint8_t account, int year, Money yearly) {
        const Money first = Money::fromKurus(yearly.units() / Money::kUnitsPerKurus / 2);
        addLine(v, account, QDate(year, 5, 31), year, 1, first);
        addLine(v, account, QDate(year, 11, 30), year, 2, yearly - first);
    }

    void rent(const Registrant& r, const Sources& s, const Candidate& c) {
        const auto i = static_cast<std::size_t>(c.source);
        Voucher& v = open(Kind::Rent, '3', 'A', r.teksicno, s.rents[i].first, c.date);
        for (int month = 1; month <= 12; ++month)
            addLine(v, s.rentAccounts[i], QDate(c.year, month, 15), c.year, month, s.rents[i].second);
    }

    void advert(const Registrant& r, const Sources& s, const Candidate& c) {
        Voucher& v = open(Kind::Advert, '4', 'T', r.teksicno, s.advert, c.date);
        addLine(v, accounts_("31"), QDate(c.year, 4, 30), c.year, 1, s.advertTax);
        if (s.board) addLine(v, accounts_("32"), QDate(c.year, 4, 30), c.year, 1, kurus(2400000));
    }

    void irrigation(const Registrant& r, const Sources& s, const Candidate& c) {
        Voucher& v = open(Kind::Irrigation, '7', 'T', r.teksicno, s.irrigation, c.date);
        addLine(v, accounts_("61"), QDate(c.year, 10, 31), c.year, 1, kurus(s.decares * 4500LL));
        addLine(v, accounts_("62"), QDate(c.year, 10, 31), c.year, 1, kurus(25000));
    }

    // A fee due a month after it is raised; a few under an enforcement file
    // (still collected) or handed to enforcement (no longer collected here).
    void fee(const Registrant& r, const Candidate& c) {
        const char* codes[] = {"51", "52", "53", "54", "55"};
        const QDate raised = fromJulian(c.date);
        Voucher& v = open(Kind::Fee, '6', 'A', r.teksicno, r.teksicno, c.date);
        const int roll = heavy_ ? c.source % 10 : dice_.between(1, 100);
        if (roll == 1 || roll == 2 || roll == 3) v.eicrno = ++enforcementFiles_;
        if (roll == 4) v.icrano = ++enforcementFiles_;
        const QDate due = raised.addDays(30);
        addLine(v, accounts_(dice_.pick(codes)), due, due.year(), due.month(), kurus(dice_.between(300, 25000) * 100LL));
    }

    // A debt restructured into monthly instalments of two lines each.
    void restructuring(const Registrant& r, const Candidate& c) {
        Voucher& v = open(Kind::Restructuring, '6', 'A', r.teksicno, r.teksicno, c.date);
        v.yfisno = ++plan_.restructurings;
        const QDate raised = fromJulian(c.date);
        const Money principal = kurus(dice_.between(200, 3000) * 100LL), interest = kurus(dice_.between(50, 800) * 100LL);
        for (int k = 1; k <= c.lines / 2; ++k) {
            const QDate due = raised.addMonths(k);
            addLine(v, accounts_("51"), due, due.year(), due.month(), principal, k);
            addLine(v, accounts_("55"), due, due.year(), due.month(), interest, k);
        }
    }

    // Each subscription's readings follow on from one another in date order.
    void chainReadings(std::size_t firstVoucher) {
        std::vector<std::size_t> bills;
        for (std::size_t i = firstVoucher; i < plan_.vouchers.size(); ++i) {
            if (plan_.vouchers[i].kind == Kind::Water) bills.push_back(i);
        }
        std::sort(bills.begin(), bills.end(), [this](std::size_t a, std::size_t b) {
            const Voucher &x = plan_.vouchers[a], &y = plan_.vouchers[b];
            return x.mukno != y.mukno ? x.mukno < y.mukno : x.date < y.date;
        });
        int subscriber = 0, index = 0;
        for (std::size_t i : bills) {
            Voucher& v = plan_.vouchers[i];
            if (v.mukno != subscriber) index = dice_.between(100, 4000);
            subscriber = v.mukno;
            v.fromIndex = index;
            index += v.volume;
        }
    }

    Plan& plan_;
    const Rules& rules_;
    Accounts accounts_;
    const Calendar& cal_;
    Dice& dice_;
    int heavyQuota_ = 0;
    bool heavy_ = false;
    int room_ = 0;
    std::vector<Candidate> candidates_;
    int cleaningTaxpayers_ = 0, rentContracts_ = 0, adverts_ = 0, irrigations_ = 0, enforcementFiles_ = 0, fees_ = 0;
};

// Persons, companies and public bodies in a town's proportions; the heavy
// record is a company. Each record's weight sets its share of the lines.
std::vector<Registrant> drawRegistry(int records, int heavy, Dice& dice, std::vector<int>& weights) {
    std::vector<Registrant> registry;
    registry.reserve(static_cast<std::size_t>(records));
    weights.reserve(static_cast<std::size_t>(records));
    for (int no = 1; no <= records; ++no) {
        const int roll = dice.between(1, 100);
        const char tur = no == heavy ? 'T' : (roll <= 85 ? 'G' : (roll <= 98 ? 'T' : 'K'));
        Registrant r = demo::drawRegistrant(no, tur, dice);
        r.body = no;
        registry.push_back(r);
        weights.push_back(no == heavy ? 0 : (tur == 'G' ? dice.between(2, 14) : dice.between(8, 40)));
    }
    return registry;
}

// `total` split by weight, in whole lines that add up to it exactly.
std::vector<int> shares(const std::vector<int>& weights, std::int64_t total) {
    std::int64_t sum = 0;
    for (int w : weights) sum += w;
    std::vector<int> result;
    result.reserve(weights.size());
    std::int64_t running = 0, given = 0;
    for (int w : weights) {
        running += w;
        const std::int64_t upTo = sum > 0 ? total * running / sum : 0;
        result.push_back(static_cast<int>(upTo - given));
        given = upTo;
    }
    return result;
}

void validate(const ScaleOptions& o) {
    if (!o.today.isValid()) throw std::invalid_argument("Veri üretimi: geçerli bir gün verilmedi");
    if (o.records < 10) throw std::invalid_argument("Veri üretimi: en az 10 sicil kaydı gerekir");
    if (o.lines < 1000) throw std::invalid_argument("Veri üretimi: en az 1000 tahakkuk satırı gerekir");
    if (o.collections < 0) throw std::invalid_argument("Veri üretimi: tahsilat sayısı eksi olamaz");
}

}  // namespace

Plan makePlan(const ScaleOptions& options, const Rules& rules) {
    validate(options);
    Plan plan;
    plan.today = options.today;
    Dice dice(options.seed);
    const Calendar cal = calendar(options.today);
    plan.heavyRecord = options.records / 2 + 1;
    const int heavyLines = heavyOpenLines(options.lines);
    std::vector<int> weights;
    plan.registry = drawRegistry(options.records, plan.heavyRecord, dice, weights);
    // The ticket office's lines come out of the lines asked for.
    Dice ticketDice(options.seed ^ 0xB1E7u);
    const std::int64_t ticketLines = planTickets(plan, options, ticketDice);
    // So do the lines of the older restructurings marked "Tk".
    plan.markedRecords = markedRecordsFor(options);
    const std::int64_t markedLines = std::int64_t{plan.markedRecords} * kMarkedInstalments;
    const std::vector<int> quotas = shares(weights, options.lines - heavyLines - ticketLines - markedLines);
    plan.lines.reserve(static_cast<std::size_t>(options.lines - ticketLines - markedLines));
    Planner planner(plan, rules, cal, dice, heavyLines);
    for (std::size_t i = 0; i < plan.registry.size(); ++i) {
        const Registrant& r = plan.registry[i];
        const bool heavy = r.teksicno == plan.heavyRecord;
        planner.record(r, heavy ? heavyLines : quotas[i], heavy);
    }
    // Accrual runs number their vouchers as the days go by.
    std::stable_sort(plan.vouchers.begin(), plan.vouchers.end(),
                     [](const Voucher& a, const Voucher& b) { return a.date < b.date; });
    planPayments(plan, rules, options.collections, dice);
    return plan;
}

}  // namespace mrx::sample::scale
