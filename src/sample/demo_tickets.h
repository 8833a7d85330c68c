#pragma once
// The ticket books of the demo: four ticket types, two ticket payers tied to
// registry records 5 and 6, the ranges handed out to them (the first payer
// holds more open ranges than one receipt takes), one ticket collection
// made at the desk and two recorded by the ticket office's own system, one
// for the cancellation and one for the deletion from the ticket list.

#include <QDate>

#include <span>
#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::sample::demo {

// A ticket type as the ticket office sells it: code, name, the price of a
// ticket in lira and the tickets of one book.
struct TicketType {
    const char* bkod;
    const char* name;
    int price;
    int book;
};
// The four types TicketBooks::types() writes, in that order.
[[nodiscard]] std::span<const TicketType> ticketTypes();
// The amount of tickets `basno` to `sonno` of the `type`-th type.
[[nodiscard]] Money ticketAmount(int type, int basno, int sonno);

// A handed-out range: type (0 "OTO" parking, 1 "PZR" market, 2 "WC"
// toilets, 3 "MZE" museum), first and last ticket, handed out days ago.
struct TicketRange {
    int type = 0;
    int basno = 0, sonno = 0;
    int daysAgo = 0;
};
struct TicketBook {
    int harno = 0, thkno = 0;
    TicketRange range;
};

// Writes the ticket office's rows in the caller's transaction: the types
// (with the revenue account of the ticket lines), payers, books (BLTTHK
// numbered on from 1, accruals from 7001) and collections as the desk
// records them (voucher, one type "8" line per book naming it in ILGNO,
// the books stamped). Numbers are drawn from the generators.
class TicketBooks {
public:
    TicketBooks(data::Transaction& tr, const QDate& today) : tr_(tr), today_(today) {}
    void types();
    void payer(int mukno, int teksicno);
    std::vector<TicketBook> books(int mukno, const TicketRange* first, const TicketRange* end);
    // At the desk (VEZ "E", user 1) or by the ticket office (VEZ "H"); the voucher number.
    int collect(int teksicno, int mukno, const std::vector<TicketBook>& paid, bool atDesk, int daysAgo);

private:
    data::Transaction& tr_;
    QDate today_;
    int nextRange_ = 1;
    int nextAccrual_ = 7001;
};

struct TicketExample {
    int busyPayer = 0;    // MUKNO of the payer with many open ranges
    int otherPayer = 0;
    int deskVoucher = 0;  // the collection made at desk 1 (VEZ "E")
    int toCancel = 0;     // recorded elsewhere: for "Tahsilat İptal"
    int toDelete = 0;     // recorded elsewhere: for "Tahsilat Sil"
};

// Written after the rest of the demo, in the caller's transaction; voucher,
// line and receipt numbers come from the generators.
TicketExample writeTicketExample(data::Transaction& tr, const QDate& today);

}  // namespace mrx::sample::demo
