/*
 * Generates a large work-year database. The demo and water definitions are written, read back as
 * Rules, and used to build the whole Plan in memory; the tables are then written in a fixed order
 * through BulkInsert buffers in one transaction. Load is shared by every stage: it counts rows,
 * commits and restarts the transaction every kCommitRows rows, and reports progress. Secondary
 * indexes are switched off before the rows go in and rebuilt afterwards, even after a failure.
 * Record numbers are plan positions plus one, and later stages number their rows after earlier
 * ones, so the stage order matters; advanceCounters finally sets the generators past every number
 * used.
 */
#include "sample/scale_data.h"

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <array>

#include "data/bulk_insert.h"
#include "sample/demo.h"
#include "sample/scale_cards.h"
#include "data/generators.h"
#include "sample/scale_plan.h"
#include "sample/scale_tickets.h"
#include "sample/scale_marked.h"

// The plan is made in memory first (scale_plan.h); then every table is
// written in blocks of rows (BulkInsert), committed in chunks, with a line of
// progress at every tenth of a table.

namespace mrx::sample {

namespace scale {

namespace {

// Rows between two commits.
constexpr std::int64_t kCommitRows = 200000;
// A table of this many units reports every tenth; a smaller one its end only.
constexpr std::int64_t kTenthsFrom = 100000;

// Passed to demo::writeDefinitions beside the demo's own desks.
const demo::ExtraDesk kExtraDesks[] = {
    {QStringLiteral("Emlak Veznesi"), QStringLiteral("C"), QStringLiteral("CAKSOY"), QStringLiteral("Canan Aksoy")},
    {QStringLiteral("Hizmet Binası Veznesi"), QStringLiteral("D"), QStringLiteral("LKAPLAN"),
     QStringLiteral("Levent Kaplan")},
    {QStringLiteral("Pazar Yeri Veznesi"), QStringLiteral("E"), QStringLiteral("SERDEM"), QStringLiteral("Sevda Erdem")},
    {QStringLiteral("Kültür Merkezi Veznesi"), QStringLiteral("F"), QStringLiteral("BTUNC"), QStringLiteral("Burak Tunç")},
};

constexpr const char* kOfficer = "Hüseyin Güneş";  // TANIM.THK, who raised the accruals

// Turkish digit grouping: 1234567 becomes "1.234.567".
QString number(std::int64_t n) { return QLocale(QLocale::Turkish).toString(static_cast<qlonglong>(n)); }

// Plan dates are held as Julian day numbers.
QDate day(std::int32_t julian) { return QDate::fromJulianDay(julian); }

// Commits every kCommitRows rows and tells how far a table has come.
class Load {
public:
    // clock_ runs from construction and gives the total time; stageClock_ restarts with every
    // begin.
    Load(data::Transaction& tr, const ScaleProgress& progress) : tr_(tr), progress_(progress) { clock_.start(); }

    void begin(const QString& what, std::int64_t units) {
        what_ = what;
        units_ = std::max<std::int64_t>(units, 1);
        done_ = 0;
        nextTenth_ = 1;
        stageClock_.start();
    }
    // One unit (a record, a voucher, a collection) written with `rows` rows.
    void step(std::int64_t rows) {
        ++done_;
        // Not reset by begin, so a commit chunk can span the end of one table and the start of the
        // next. It counts rows, not units, so a voucher of many lines moves it faster.
        sinceCommit_ += rows;
        if (sinceCommit_ >= kCommitRows) {
            // The same Transaction object is committed and started again, so rows before this
            // point stay in the database even if a later stage fails.
            tr_.commit();
            tr_.start();
            sinceCommit_ = 0;
        }
        // At most one tenth is reported per step, and never the tenth tenth, which end covers.
        // 250000 units report 10% at unit 25000, 20% at 50000, up to 90% at 225000; tables below
        // kTenthsFrom units report only at end.
        if (units_ >= kTenthsFrom && done_ * 10 >= units_ * nextTenth_ && nextTenth_ < 10) {
            say(QStringLiteral("%1: %%2 (%3 / %4), %5 sn")
                    .arg(what_)
                    .arg(nextTenth_ * 10)
                    .arg(number(done_), number(units_))
                    .arg(seconds(stageClock_)));
            ++nextTenth_;
        }
    }
    void end(const QString& summary) { say(summary + QStringLiteral(" (%1 sn)").arg(seconds(stageClock_))); }
    void say(const QString& text) const {
        // With no callback set, every message is dropped.
        if (progress_) progress_(text);
    }
    [[nodiscard]] QString total() const { return seconds(clock_); }

private:
    static QString seconds(const QElapsedTimer& t) {
        // Milliseconds to seconds with one decimal: 12345 ms becomes "12.3".
        return QString::number(static_cast<double>(t.elapsed()) / 1000.0, 'f', 1);
    }

    data::Transaction& tr_;
    // Held by reference, so the caller's callback must outlive the Load.
    const ScaleProgress& progress_;
    QElapsedTimer clock_;
    QElapsedTimer stageClock_;
    QString what_;
    std::int64_t units_ = 1, done_ = 0, sinceCommit_ = 0;
    int nextTenth_ = 1;
};

// ---------------------------------------------------------------------------
// Registry, subscriptions, property declarations

void writeRegistry(Load& load, data::Transaction& tr, const Plan& plan, std::uint32_t seed) {
    load.begin(QStringLiteral("SICIL"), static_cast<std::int64_t>(plan.registry.size()));
    demo::Dice dice(seed ^ 0x51C11u);  // names and addresses draw on their own
    demo::RegistryWriter registry(tr);
    for (const demo::Registrant& r : plan.registry) {
        registry.write(r, dice, plan.today);
        // Persons count as three rows and others as two, for the commit count only.
        load.step(r.tur == 'G' ? 3 : 2);
    }
    registry.flush();
    load.end(QStringLiteral("SICIL, KIMLIK, ADRES: %1 kayıt").arg(number(static_cast<std::int64_t>(plan.registry.size()))));
}

void writeSubscriptions(Load& load, data::Transaction& tr, const Plan& plan, std::uint32_t seed) {
    load.begin(QStringLiteral("ABONE"), static_cast<std::int64_t>(plan.subscriptions.size()));
    // A separate seed per table, so one table's values do not depend on how many draws another
    // table used.
    demo::Dice dice(seed ^ 0xAB0EEu);
    data::BulkInsert abone(tr, "ABONE", {"ABONENO", "TEKSICNO", "TKOD", "SDKOD", "SAYKOD", "SAYACNO", "SGTAR", "MKOD",
                                   "CKOD", "KAPI", "SIRNO", "SAYHAR"});
    int sirno = 0;
    for (const Subscription& s : plan.subscriptions) {
        // Per row the draws come in this order: make, seal date 200..3650 days back, door 1..140,
        // then SAYHAR. SIRNO counts from 1, and the card meters continue the count.
        abone.bind("ABONENO", s.abone).bind("TEKSICNO", s.teksicno).bind("TKOD", s.tkod).bind("SDKOD", s.sdkod)
            .bind("SAYKOD", dice.chance(60) ? 4 : 5)  // the two mechanical makes
            .bind("SAYACNO", QString::number(30000000 + s.abone))
            .bind("SGTAR", plan.today.addDays(-dice.between(200, 3650)))
            .bind("MKOD", s.quarter + 1).bind("CKOD", s.street + 1)
            .bind("KAPI", QString::number(dice.between(1, 140))).bind("SIRNO", ++sirno)
            .bind("SAYHAR", dice.chance(3) ? "T" : "D");
        abone.execute();
        load.step(1);
    }
    abone.flush();
    load.end(QStringLiteral("ABONE: %1 abone").arg(number(static_cast<std::int64_t>(plan.subscriptions.size()))));
}

void writeDeclarations(Load& load, data::Transaction& tr, const Plan& plan) {
    load.begin(QStringLiteral("BEYAN"), static_cast<std::int64_t>(plan.declarations.size()));
    data::BulkInsert mukellef(tr, "MUKELLEF", {"TEKSICNO", "MUKNO"});
    // MUKELLEF rows are not passed to load.step, so they never move the commit count.
    for (const auto& [teksicno, mukno] : plan.taxpayers) mukellef.bind("TEKSICNO", teksicno).bind("MUKNO", mukno).execute();
    mukellef.flush();
    data::BulkInsert beyan(tr, "BEYAN", {"MUKNO", "BHARNO", "EMTUR", "PAFTA", "ADA", "PARSEL", "ACIK", "VERMAT", "THKTUT",
                                   "HESTUR"});
    const char* kinds[] = {"Mesken", "Arsa", "Tarla"};
    for (const Declaration& d : plan.declarations) {
        // kind must be '1', '2' or '3' to index kinds. The parcel fields derive from BHARNO: 130
        // gives PAFTA 130 % 40 + 1 = 11, ADA 100 + 910 % 900 = 110, PARSEL 130 % 25 + 1 = 6.
        beyan.bind("MUKNO", d.mukno).bind("BHARNO", d.bharno).bind("EMTUR", QString(QChar::fromLatin1(d.kind)))
            .bind("PAFTA", QString::number(d.bharno % 40 + 1)).bind("ADA", QString::number(100 + d.bharno * 7 % 900))
            .bind("PARSEL", QString::number(d.bharno % 25 + 1)).bind("ACIK", kinds[d.kind - '1'])
            .bind("VERMAT", Money::fromLira(d.base)).bind("THKTUT", d.yearlyTax).bind("HESTUR", "1");
        beyan.execute();
        load.step(1);
    }
    beyan.flush();
    load.end(QStringLiteral("MUKELLEF, BEYAN: %1 mükellef, %2 beyan")
                 .arg(number(static_cast<std::int64_t>(plan.taxpayers.size())),
                      number(static_cast<std::int64_t>(plan.declarations.size()))));
}

// ---------------------------------------------------------------------------
// Accruals with their lines and meter readings

QString voucherText(const Voucher& v, const Line& first, const Rules& rules) {
    // Year and period come from the voucher's first line; water texts put them zero-padded in
    // front, so year 2025, period 3 gives "2025/03 Su Tüketim Bedeli". Rent texts start with the
    // first line's account name.
    const QString year = QString::number(first.year);
    switch (v.kind) {
    case Kind::Water: return QString::asprintf("%04d/%02d ", first.year, first.period) + QStringLiteral("Su Tüketim Bedeli");
    case Kind::Property: return year + QStringLiteral(" Emlak Vergisi");
    case Kind::Cleaning: return year + QStringLiteral(" Çevre Temizlik Vergisi");
    case Kind::Rent: return rules.accounts[first.account].name + ' ' + year;
    case Kind::Advert: return year + QStringLiteral(" İlan Reklam Vergisi");
    case Kind::Irrigation: return year + QStringLiteral(" Sulama Suyu");
    case Kind::Restructuring: return QStringLiteral("Yapılandırma");
    // A fee voucher falls through to the first line's account name.
    case Kind::Fee: break;
    }
    return rules.accounts[first.account].name;
}

// Writes a voucher's TAHAK header, its THKTHS lines and, for water bills, one ENDEKS reading.
// HARNO and EKAYNO run across all vouchers from 1.
class AccrualWriter {
public:
    AccrualWriter(data::Transaction& tr, const Plan& plan, const Rules& rules)
        : plan_(plan),
          rules_(rules),
          tahak_(tr, "TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ", "ACIK", "TUTAR",
                               "THKTUR", "USRNO", "YFISNO", "IRSNO", "TAKFISNO", "ICRANO"}),
          thkths_(tr, "THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL", "DONEM", "TAKNO",
                                 "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO", "MAKNO", "BELGENO", "TAKFISNO",
                                 "YFISNO", "YTAKNO", "ICRANO", "EICRNO"}),
          endeks_(tr, "ENDEKS", {"EKAYNO", "ABONENO", "TEKSICNO", "TUR", "THKFISNO", "ACIK", "SDKOD", "ILKEND",
                                 "SONEND", "SARF", "ENDTAR", "YIL", "DONEM", "ISLKOD"}) {}

    // The voucher numbered `thkfisno` with its lines; returns the rows written.
    std::int64_t write(const Voucher& v, int thkfisno) {
        const QString tur(QChar::fromLatin1(v.tur));
        const Line& first = plan_.lines[static_cast<std::size_t>(v.firstLine)];
        // The header total is amount plus VAT; late fees stay on the lines, though paidBy adds
        // them into a collection's total.
        Money total;
        for (std::int32_t li = v.firstLine; li < v.firstLine + v.lineCount; ++li) {
            const Line& l = plan_.lines[static_cast<std::size_t>(li)];
            line(v, l, tur, thkfisno);
            total += l.amount + l.vat;
        }
        // THKTUR is "2" for fee and restructuring vouchers and "1" otherwise.
        tahak_.bind("TUR", tur).bind("TEKSICNO", v.teksicno).bind("THKFISNO", thkfisno)
            .bind("THSDUR", QString(QChar::fromLatin1(v.thsdur))).bind("TARIH", day(v.date)).bind("MUKNO", v.mukno)
            .bind("DUZ", kOfficer).bind("ACIK", voucherText(v, first, rules_)).bind("TUTAR", total)
            .bind("THKTUR", v.kind == Kind::Fee || v.kind == Kind::Restructuring ? "2" : "1").bind("USRNO", 0)
            .bind("YFISNO", v.yfisno).bind("IRSNO", 0).bind("TAKFISNO", 0).bind("ICRANO", v.icrano);
        tahak_.execute();
        if (v.kind == Kind::Water) reading(v, first, thkfisno);
        // The count feeds Load::step as header, lines and reading: a water voucher of 3 lines
        // counts 5.
        return 1 + v.lineCount + (v.kind == Kind::Water ? 1 : 0);
    }

    void flush() {
        for (data::BulkInsert* rows : {&tahak_, &thkths_, &endeks_}) rows->flush();
    }
    [[nodiscard]] std::int64_t readings() const { return endeks_.rows(); }

private:
    void line(const Voucher& v, const Line& l, const QString& tur, int thkfisno) {
        // A line without a collection (index below 0) binds THSFISNO 0 and MAKNO 0. A paid line
        // binds the collection's position plus one, the number writeCollections gives that
        // collection.
        const Collection* c = l.collection >= 0 ? &plan_.collections[static_cast<std::size_t>(l.collection)] : nullptr;
        thkths_.bind("TEKSICNO", v.teksicno).bind("HARNO", ++harno_).bind("THKFISNO", thkfisno).bind("TUR", tur)
            .bind("MUKNO", v.mukno).bind("VTAR", day(l.due)).bind("YIL", QString::number(l.year))
            .bind("DONEM", int{l.period}).bind("TAKNO", int{l.takno}).bind("YHKOD", rules_.accounts[l.account].yhkod)
            .bind("TUTAR", l.amount).bind("KDV", l.vat).bind("GEC", l.fee).bind("ILGNO", v.ilgno)
            .bind("THSFISNO", c ? l.collection + 1 : 0).bind("MAKNO", c ? c->makno : 0).bind("BELGENO", 0)
            .bind("TAKFISNO", 0).bind("YFISNO", v.yfisno).bind("YTAKNO", int{l.takno}).bind("ICRANO", v.icrano)
            .bind("EICRNO", v.eicrno);
        thkths_.execute();
    }

    // The reading behind a water bill, a few days before the bill.
    void reading(const Voucher& v, const Line& first, int thkfisno) {
        // Found by position, mukno minus kFirstSubscription, so a water voucher's MUKNO must be an
        // ordinary subscription number within the plan.
        const Subscription& s = plan_.subscriptions[static_cast<std::size_t>(v.mukno - kFirstSubscription)];
        // Every reading here is a plain one (ISLKOD "1") dated three days before the bill, and
        // SONEND is fromIndex plus volume.
        endeks_.bind("EKAYNO", ++ekayno_).bind("ABONENO", v.mukno).bind("TEKSICNO", v.teksicno).bind("TUR", "1")
            .bind("THKFISNO", thkfisno).bind("ACIK", "Endeks Okuma").bind("SDKOD", s.sdkod)
            .bind("ILKEND", v.fromIndex).bind("SONEND", v.fromIndex + v.volume).bind("SARF", v.volume)
            .bind("ENDTAR", day(v.date).addDays(-3)).bind("YIL", QString::number(first.year))
            .bind("DONEM", int{first.period}).bind("ISLKOD", "1");
        endeks_.execute();
    }

    const Plan& plan_;
    const Rules& rules_;
    data::BulkInsert tahak_;
    data::BulkInsert thkths_;
    data::BulkInsert endeks_;
    int harno_ = 0;
    int ekayno_ = 0;
};

std::int64_t writeAccruals(Load& load, data::Transaction& tr, const Plan& plan, const Rules& rules) {
    load.begin(QStringLiteral("TAHAK/THKTHS"), static_cast<std::int64_t>(plan.vouchers.size()));
    AccrualWriter writer(tr, plan, rules);
    // Vouchers are numbered by position from 1; advanceCounters later sets THKFISNO past the last
    // of them.
    for (std::size_t i = 0; i < plan.vouchers.size(); ++i) load.step(writer.write(plan.vouchers[i], static_cast<int>(i) + 1));
    writer.flush();
    load.end(QStringLiteral("TAHAK: %1 fiş, THKTHS: %2 satır, ENDEKS: %3 okuma")
                 .arg(number(static_cast<std::int64_t>(plan.vouchers.size())),
                      number(static_cast<std::int64_t>(plan.lines.size())), number(writer.readings())));
    return writer.readings();
}

// ---------------------------------------------------------------------------
// Collections

// What a collection paid: the lines of a group, or the books of a ticket group.
struct Paid {
    QString tur;
    int teksicno = 0, mukno = 0;
    Money total;
    QString acik;
};

// A ticket collection pays every range of its group, with TUR "8" and the record of the payer of
// the group's first range. Any other collection pays its group's lines, each with amount, VAT and
// late fee, under the voucher's type, record and text.
Paid paidBy(const Plan& plan, const Rules& rules, const Collection& c) {
    Paid paid;
    if (c.ticket) {
        const TicketGroup& g = plan.ticketGroups[static_cast<std::size_t>(c.group)];
        const TicketRange& first = plan.ticketRanges[static_cast<std::size_t>(g.firstRange)];
        const TicketPayer& payer = plan.ticketPayers[static_cast<std::size_t>(first.payer)];
        paid = {QStringLiteral("8"), payer.teksicno, payer.mukno, Money(), QStringLiteral("Bilet Tahsilatı")};
        for (std::int32_t ri = g.firstRange; ri < g.firstRange + g.rangeCount; ++ri)
            paid.total += plan.ticketRanges[static_cast<std::size_t>(ri)].amount;
        return paid;
    }
    const Group& g = plan.groups[static_cast<std::size_t>(c.group)];
    const Voucher& v = plan.vouchers[static_cast<std::size_t>(g.voucher)];
    paid = {QString(QChar::fromLatin1(v.tur)), v.teksicno, v.mukno, Money(),
            voucherText(v, plan.lines[static_cast<std::size_t>(v.firstLine)], rules)};
    for (std::int32_t li = g.firstLine; li < g.firstLine + g.lineCount; ++li) {
        const Line& l = plan.lines[static_cast<std::size_t>(li)];
        paid.total += l.amount + l.vat + l.fee;
    }
    return paid;
}

void writeCollections(Load& load, data::Transaction& tr, const Plan& plan, const Rules& rules) {
    load.begin(QStringLiteral("TAHSIL"), static_cast<std::int64_t>(plan.collections.size()));
    data::BulkInsert tahsil(tr, "TAHSIL", {"TUR", "TEKSICNO", "THSFISNO", "TARIH", "MUKNO", "ODTUR", "DUZ", "ACIK",
                                     "VEZNO", "SERI", "USRNO", "TUTAR", "MAKNO", "THSTUR", "BELGENO", "VEZ", "IRSNO"});
    for (std::size_t ci = 0; ci < plan.collections.size(); ++ci) {
        const Collection& c = plan.collections[ci];
        const Paid paid = paidBy(plan, rules, c);
        // Positions in rules.desks and in its users, in readRules order.
        const Desk& desk = rules.desks[static_cast<std::size_t>(c.desk)];
        const Desk::User& user = desk.users[static_cast<std::size_t>(c.user)];
        // THSFISNO is the position plus one, the number the THKTHS lines already refer to.
        tahsil.bind("TUR", paid.tur).bind("TEKSICNO", paid.teksicno)
            .bind("THSFISNO", static_cast<int>(ci) + 1).bind("TARIH", day(c.date)).bind("MUKNO", paid.mukno)
            .bind("ODTUR", QString(QChar::fromLatin1(c.odtur))).bind("DUZ", user.name).bind("ACIK", paid.acik)
            .bind("VEZNO", desk.vezno).bind("SERI", desk.series).bind("USRNO", user.hno).bind("TUTAR", paid.total)
            .bind("MAKNO", c.makno).bind("THSTUR", "N").bind("BELGENO", 0).bind("VEZ", "E").bind("IRSNO", 0);
        tahsil.execute();
        load.step(1);
    }
    tahsil.flush();
    load.end(QStringLiteral("TAHSIL: %1 tahsilat, %2 vezne")
                 .arg(number(static_cast<std::int64_t>(plan.collections.size())))
                 .arg(rules.desks.size()));
}

// The ticket office's payers and books, and the lines of the books paid.
std::int64_t writeTicketShare(Load& load, data::Transaction& tr, const Plan& plan, int year) {
    // Counted as a single unit, so no tenths are reported; writeTickets numbers its lines after
    // plan.lines.
    load.begin(QStringLiteral("Biletler"), 1);
    const std::int64_t lines = writeTickets(tr, plan, year, static_cast<int>(plan.lines.size()));
    load.end(QStringLiteral("BLTMUK, BLTTHK: %1 bilet mükellefi, %2 koçan, %3 tahsil edilmiş")
                 .arg(number(static_cast<std::int64_t>(plan.ticketPayers.size())),
                      number(static_cast<std::int64_t>(plan.ticketRanges.size())), number(lines)));
    return lines;
}

// The indexes that back no key are switched off while the rows go in and
// built at the end, each by one sort (growing them row by row costs far
// more at this size). Then every index, the keys' too, has its selectivity
// counted afresh, as a restored database has it.
class SecondaryIndexes {
public:
    // Reads the catalogue in its own read-only transaction. Only active user indexes are taken,
    // split by whether a constraint uses them (K is 1).
    explicit SecondaryIndexes(data::Database& db) : db_(db) {
        data::Transaction tr(db_, {.readOnly = true});
        data::Statement st(tr, "SELECT TRIM(I.RDB$INDEX_NAME) N, IIF(EXISTS(SELECT 1 FROM RDB$RELATION_CONSTRAINTS C"
                         " WHERE C.RDB$INDEX_NAME=I.RDB$INDEX_NAME),1,0) K FROM RDB$INDICES I"
                         " WHERE I.RDB$SYSTEM_FLAG=0 AND COALESCE(I.RDB$INDEX_INACTIVE,0)=0");
        while (st.next()) (st.integer("K") ? keys_ : secondary_).push_back(st.text("N").toStdString());
    }

    // Only the indexes that no constraint uses are switched off.
    void switchOff() { alter(secondary_, "ALTER INDEX %1 INACTIVE"); }
    // Reactivation builds each index; statistics are then recounted on both lists.
    void switchOn() {
        alter(secondary_, "ALTER INDEX %1 ACTIVE");
        alter(secondary_, "SET STATISTICS INDEX %1");
        alter(keys_, "SET STATISTICS INDEX %1");
    }

private:
    // Index names come from the catalogue (DDL takes no parameters).
    void alter(const std::vector<std::string>& names, const char* ddl) {
        // Each call runs in its own transaction, apart from the load's, and commits once after all
        // names.
        data::Transaction tr(db_);
        for (const std::string& name : names)
            data::executeImmediate(tr, QString::fromLatin1(ddl).arg('"' + QString::fromStdString(name) + '"').toStdString());
        tr.commit();
    }

    data::Database& db_;
    std::vector<std::string> keys_;
    std::vector<std::string> secondary_;
};

// The older restructurings marked "Tk", after the vouchers and lines of the
// plan and the ticket office.
MarkedShare writeMarkedShare(Load& load, data::Transaction& tr, const Plan& plan, std::int64_t ticketLines) {
    load.begin(QStringLiteral("Eski yapılandırmalar"), 1);
    // Marked vouchers are numbered after the plan's vouchers, and their lines after plan lines
    // plus ticket lines.
    const MarkedShare share = writeMarked(tr, plan, static_cast<int>(plan.vouchers.size()),
                                          static_cast<std::int64_t>(plan.lines.size()) + ticketLines);
    load.end(QStringLiteral("TAHAK, THKTHS: %1 eski yapılandırma, %2 satır (Tk)")
                 .arg(number(share.vouchers), number(share.lines)));
    return share;
}

// Counters and generators at the last numbers used; `extraLines` and
// `extraVouchers` were written after the plan's own.
void advanceCounters(data::Transaction& tr, const Plan& plan, std::int64_t extraLines, std::int64_t extraVouchers) {
    demo::setDeskCounters(tr, plan.lastReceipt);
    int lastReceipt = 0;
    // MAKNO takes the highest receipt over all desks: desks at 140 and 95 give 140.
    for (const auto& [desk, makno] : plan.lastReceipt) lastReceipt = std::max(lastReceipt, makno);
    data::Statement meslek(tr, "SELECT MAX(MESKOD) M FROM MESLEK");
    meslek.one();
    // Most generators take the count of rows numbered 1..count; MESKOD takes the table's largest
    // code, and MAKNO the largest receipt.
    const std::pair<data::Generator, std::size_t> values[] = {
        {data::Generator::TEKSICNO, plan.registry.size()},
        {data::Generator::MESKOD, static_cast<std::size_t>(meslek.integer("M"))},
        {data::Generator::THKFISNO, plan.vouchers.size() + static_cast<std::size_t>(extraVouchers)},
        {data::Generator::THSFISNO, plan.collections.size()},
        {data::Generator::HARNO, plan.lines.size() + static_cast<std::size_t>(extraLines)},
        {data::Generator::MAKNO, static_cast<std::size_t>(lastReceipt)},
        {data::Generator::YFISNO, static_cast<std::size_t>(plan.restructurings)},
    };
    for (const auto& [generator, value] : values) data::setGenerator(tr, generator, static_cast<std::int64_t>(value));
}

}  // namespace

Rules readRules(data::Transaction& tr) {
    Rules rules;
    // Codes are trimmed, while the name YHADI is kept as read.
    data::Statement heskod(tr, "SELECT TUR,YHKOD,YHADI,KDV,KDVOR,GEC,YOR FROM HESKOD ORDER BY TUR,YHKOD");
    while (heskod.next()) {
        rules.accounts.push_back({heskod.text("TUR").trimmed(), heskod.text("YHKOD").trimmed(), heskod.text("YHADI"),
                                  {heskod.text("KDV").trimmed(), heskod.real("KDVOR")},
                                  {heskod.text("GEC").trimmed(), heskod.text("YOR").trimmed()}});
    }
    data::Statement tanim(tr, "SELECT KDVSEK,KDVOR,YUV,GBSEK,GBIND,GYUV FROM TANIM");
    // TANIM is read as a single row.
    tanim.one();
    rules.vat = {tanim.text("KDVSEK").trimmed(), tanim.real("KDVOR"), tanim.money("YUV")};
    rules.surcharge = {tanim.text("GBSEK").trimmed(), tanim.integer("GBIND"), tanim.money("GYUV")};
    data::Statement faiz(tr, "SELECT TAR,ORAN FROM FAIZ ORDER BY TAR");
    while (faiz.next()) rules.rates.push_back({faiz.date("TAR"), RatePercent::fromDouble(faiz.real("ORAN"))});
    data::Statement desks(tr, "SELECT V.VEZNO,V.SERI,U.HNO,U.ACIK,(SELECT COUNT(*) FROM VEZUSR X WHERE X.USRNO=U.HNO) N"
                        " FROM VEZNE V JOIN VEZUSR Z ON Z.VEZNO=V.VEZNO JOIN USERS U ON U.HNO=Z.USRNO"
                        " ORDER BY V.VEZNO,U.HNO");
    while (desks.next()) {
        // The join is ordered by VEZNO, so a desk's rows come together: a new Desk starts whenever
        // VEZNO changes, and each row adds a user to the last desk.
        if (rules.desks.empty() || rules.desks.back().vezno != desks.integer("VEZNO"))
            rules.desks.push_back({desks.integer("VEZNO"), desks.text("SERI"), {}});
        // N counts the desks a user is attached to; the flag is true when that count is exactly
        // one.
        rules.desks.back().users.push_back({desks.integer("HNO"), desks.text("ACIK"), desks.integer("N") == 1});
    }
    return rules;
}

}  // namespace scale

ScaleReport generateScaleData(data::Database& db, const ScaleOptions& options, const ScaleProgress& progress) {
    data::Transaction tr(db);
    scale::Load load(tr, progress);
    // A workYear of 0 or less falls back to today's year.
    const int year = options.workYear > 0 ? options.workYear : options.today.year();
    // Definitions go into the load's own transaction, and readRules reads them back through it, so
    // the plan is built from what was just written.
    demo::writeDefinitions(tr, year, {std::begin(scale::kExtraDesks), std::end(scale::kExtraDesks)});
    demo::writeWaterDefinitions(tr);
    const scale::Rules rules = scale::readRules(tr);
    load.say(QStringLiteral("Plan hazırlanıyor..."));
    // The whole plan is in memory before the first data row is written.
    const scale::Plan plan = scale::makePlan(options, rules);
    load.say(QStringLiteral("Plan hazır (%1 sn): %2 fiş, %3 satır, %4 tahsilat")
                 .arg(load.total(), scale::number(static_cast<std::int64_t>(plan.vouchers.size())),
                      scale::number(static_cast<std::int64_t>(plan.lines.size())),
                      scale::number(static_cast<std::int64_t>(plan.collections.size()))));
    ScaleReport report;
    scale::MarkedShare marked;
    // The catalogue is read before anything is switched off.
    scale::SecondaryIndexes indexes(db);
    indexes.switchOff();
    try {
        scale::writeRegistry(load, tr, plan, options.seed);
        scale::writeSubscriptions(load, tr, plan, options.seed);
        load.begin(QStringLiteral("Kartlı sayaçlar"), 1);
        const scale::CardMeters cards = scale::writeCardMeters(tr, plan, options.seed);
        load.end(QStringLiteral("ABONE, KSISLEM, KREDI, SSTOKHAR: %1 kartlı sayaç, %2 kredi, %3 boş sayaç")
                     .arg(scale::number(cards.subscriptions), scale::number(cards.credits),
                          scale::number(cards.freeStock)));
        report.cardMeters = cards.subscriptions;
        report.credits = cards.credits;
        scale::writeDeclarations(load, tr, plan);
        report.readings = scale::writeAccruals(load, tr, plan, rules);
        // Ticket lines are numbered after plan lines; the marked share and the counters both need
        // this count.
        report.ticketLines = scale::writeTicketShare(load, tr, plan, year);
        marked = scale::writeMarkedShare(load, tr, plan, report.ticketLines);
        scale::writeCollections(load, tr, plan, rules);
        // Counters go in last, once every extra line and voucher is known.
        scale::advanceCounters(tr, plan, report.ticketLines + marked.lines, marked.vouchers);
        tr.commit();
    } catch (...) {
        // What was committed stays; the indexes serve it again.
        if (tr.active()) tr.rollback();
        try {
            indexes.switchOn();
        } catch (...) {
            // The failure that stopped the load is the one to report.
        }
        throw;
    }
    load.begin(QStringLiteral("İndeksler"), 1);
    // Runs after the final commit, in transactions of its own, and is reported as its own stage.
    indexes.switchOn();
    load.end(QStringLiteral("İndeksler kuruldu, seçicilikleri sayıldı"));
    report.heavyRecord = plan.heavyRecord;
    for (const scale::Voucher& v : plan.vouchers) {
        // Sums every line of the plan vouchers held by the heavy record; marked vouchers are not
        // included.
        if (v.teksicno == plan.heavyRecord) report.heavyOpenLines += v.lineCount;
    }
    // Card subscriptions come on top of the plan's ordinary ones, and marked vouchers on top of
    // the plan's vouchers.
    report.subscriptions = static_cast<std::int64_t>(plan.subscriptions.size()) + report.cardMeters;
    report.vouchers = static_cast<std::int64_t>(plan.vouchers.size()) + marked.vouchers;
    report.ticketBooks = static_cast<std::int64_t>(plan.ticketRanges.size());
    report.desks = static_cast<int>(rules.desks.size());
    load.say(QStringLiteral("Bitti: %1 sn").arg(load.total()));
    return report;
}

}  // namespace mrx::sample
