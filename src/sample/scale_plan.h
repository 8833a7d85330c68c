#pragma once
// The plan of a generated work year, made in memory before anything is
// written (scale_data.h, asked for by scale_options.h): the registry, the subscriptions and property
// declarations it holds, every accrual voucher and line, and which groups of
// lines were paid, on which day and at which desk. Vouchers are numbered in
// date order, as accrual runs number them; collections in date order, with
// receipt numbers running per desk.

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#include "common/money.h"
#include "common/surcharge.h"
#include "common/vat.h"
#include "sample/demo.h"
#include "sample/scale_options.h"

namespace mrx::sample::scale {

// A revenue account as lines are priced on it (HESKOD).
struct Account {
    QString tur;
    QString yhkod;
    QString name;
    VatSwitches vat;
    AccountSwitches late;
};

// A desk and who may take money at it.
struct Desk {
    int vezno = 0;
    QString series;
    struct User {
        int hno = 0;
        QString name;
        bool ownDesk = false;  // allowed at this desk only: the desk's own cashier
    };
    std::vector<User> users;
};

// What the definitions say about pricing and desks, read back once.
struct Rules {
    std::vector<Account> accounts;
    VatSettings vat;
    SurchargeSettings surcharge;
    std::vector<RateRow> rates;
    std::vector<Desk> desks;
};

struct Subscription {
    int abone = 0;
    int teksicno = 0;
    int tkod = 1;       // subscriber type (ATUR)
    int sdkod = 1;      // meter state (SAYDRM)
    int quarter = 0;
    int street = 0;
};

struct Declaration {
    int mukno = 0;
    int bharno = 0;
    char kind = '1';        // "1" building, "2" land plot, "3" field
    std::int64_t base = 0;  // tax base, lira
    Money yearlyTax;
};

enum class Kind : std::uint8_t { Water, Property, Cleaning, Rent, Advert, Irrigation, Fee, Restructuring };

struct Line {
    Money amount;
    Money vat;
    Money fee;                      // surcharge charged with the payment
    std::int32_t due = 0;           // Julian day
    std::int32_t collection = -1;   // index into Plan::collections; -1 open
    std::int16_t year = 0;
    std::int16_t period = 0;
    std::uint8_t account = 0;       // index into Rules::accounts
    std::uint8_t takno = 0;         // instalment of a restructuring (also YTAKNO)
};

struct Voucher {
    std::int32_t teksicno = 0;
    std::int32_t mukno = 0;
    std::int32_t date = 0;          // Julian day of the accrual
    std::int32_t firstLine = 0;     // into Plan::lines
    std::int32_t yfisno = 0;        // restructuring voucher
    std::int32_t icrano = 0;        // handed to enforcement: not collected at the desk
    std::int32_t eicrno = 0;        // under an enforcement file, still collected
    std::int32_t ilgno = 0;         // property: the declaration (BEYAN.BHARNO)
    std::int32_t volume = 0;        // water: m³ billed
    std::int32_t fromIndex = 0;     // water: the meter index before
    std::uint16_t lineCount = 0;
    Kind kind = Kind::Fee;
    char tur = '6';
    char thsdur = 'A';              // "T" collected whole, "A" line by line
};

// Lines paid together: a whole voucher, or the lines of one due date.
struct Group {
    std::int32_t voucher = 0;
    std::int32_t firstLine = 0;
    std::uint16_t lineCount = 0;
};

// The ticket office's share (scale_tickets.h): payers holding numbered
// ticket books, the books (ranges) handed out to them and the ranges a
// payer paid together at a desk, which lie together.
struct TicketPayer {
    std::int32_t teksicno = 0;
    std::int32_t mukno = 0;
};

struct TicketRange {
    Money amount;
    std::int32_t basno = 0, sonno = 0;
    std::int32_t handedOut = 0;     // Julian day
    std::int32_t collection = -1;   // index into Plan::collections; -1 open
    std::int32_t payer = 0;         // index into Plan::ticketPayers
    std::uint8_t type = 0;          // index into demo::ticketTypes()
};

struct TicketGroup {
    std::int32_t firstRange = 0;
    std::int32_t date = 0;          // Julian day of the payment
    std::uint16_t rangeCount = 0;
};

struct Collection {
    std::int32_t group = 0;         // into Plan::groups, or Plan::ticketGroups for a ticket collection
    std::int32_t date = 0;          // Julian day
    std::int32_t makno = 0;         // receipt number at the desk
    std::int16_t desk = 0;          // index into Rules::desks
    std::int16_t user = 0;          // index into the desk's users
    char odtur = 'N';
    bool ticket = false;
};

struct Plan {
    QDate today;
    std::vector<demo::Registrant> registry;
    std::vector<Subscription> subscriptions;
    std::vector<Declaration> declarations;
    std::vector<std::pair<int, int>> taxpayers;  // MUKELLEF (TEKSICNO, MUKNO)
    std::vector<Voucher> vouchers;               // THKFISNO = index + 1
    std::vector<Line> lines;                     // each voucher's lines lie together
    std::vector<Group> groups;
    std::vector<TicketPayer> ticketPayers;       // MUKNO = index + 1
    std::vector<TicketRange> ticketRanges;       // BLTTHK.HARNO = index + 1
    std::vector<TicketGroup> ticketGroups;
    std::vector<Collection> collections;         // THSFISNO = index + 1
    std::map<int, int> lastReceipt;              // desk number -> last receipt
    int heavyRecord = 0;
    int restructurings = 0;                      // GEN_YFISNO
    int markedRecords = 0;                       // older restructurings marked "Tk" (scale_marked.h)
};

// Reads the definitions written by demo::writeDefinitions.
[[nodiscard]] Rules readRules(data::Transaction& tr);

// The whole plan; std::invalid_argument when the numbers do not fit.
[[nodiscard]] Plan makePlan(const ScaleOptions& options, const Rules& rules);

// Collections are spread over the days up to the plan's today.
inline constexpr int kCollectionDays = 365;

// Groups the lines paid together, draws exactly `collections` collections:
// the ticket groups already planned and paid groups of lines (never one of
// the heavy record or one handed to enforcement), with their days, desks,
// cashiers and payment types; numbers them all in date order, charges each
// late line its surcharge and ties each paid ticket range to its
// collection. std::invalid_argument when fewer groups can be paid than
// asked.
void planPayments(Plan& plan, const Rules& rules, int collections, demo::Dice& dice);

// The first subscription number; subscriptions are numbered on from it.
inline constexpr int kFirstSubscription = 1000001;

}  // namespace mrx::sample::scale
