// The ticket receipt on the receipt stationery (the defined layout row of
// FORMTAN): two copies on one page, the second ARALIK lines lower, each with
// the header, the body of ranges or ticket types and the footer.

#include <QLatin1String>

#include "admin/receipt_layout.h"
#include "common/datetime.h"
#include "common/words.h"
#include "tickets/ticket_body.h"
#include "tickets/tickets.h"

namespace mrx::tickets {

namespace {

// Amounts are right-aligned in a field of this many characters.
constexpr int kAmountWidth = 8;

QString aligned(Money amount) { return TUTARHIZALA(formatMoney(amount, MoneyFormat::Plain), kAmountWidth); }

struct Printed {
    ReceiptHeader header;
    std::vector<BodyLine> body;
    Money total;
};

void copy(CharPage& page, const admin::LayoutRow& f, const Printed& p, int offset) {
    admin::putAt(page, f, QStringLiteral("MAKNO"), offset, p.header.MAKNO);
    admin::putAt(page, f, QStringLiteral("TARIH"), offset, formatDate(p.header.TARIH));
    admin::putAt(page, f, QStringLiteral("ABNNO"), offset, QString::number(p.header.MUKNO));
    admin::putAt(page, f, QStringLiteral("ADSOY"), offset, p.header.ADSOY);
    const int textColumn = f.number(QStringLiteral("HACIK"));
    const int amountColumn = f.number(QStringLiteral("HTUT"));
    int line = f.number(QStringLiteral("HBASSAT")) + offset;
    for (const BodyLine& b : p.body) {
        if (!b.text.isEmpty()) page.KONUMYAZ(textColumn, line, b.text);
        if (b.amount) page.KONUMYAZ(amountColumn, line, aligned(*b.amount));
        ++line;
    }
    admin::putAt(page, f, QStringLiteral("YET"), offset, p.header.YET);
    admin::putAt(page, f, QStringLiteral("TOPTUT"), offset, aligned(p.total));
    admin::putAt(page, f, QStringLiteral("YAZI"), offset, YAZIYLA(formatMoney(p.total, MoneyFormat::NoLeadingZero)));
    admin::putFixedTexts(page, f, offset);
}

TicketReceipt layOut(data::Transaction& tr, const Printed& p) {
    // Without a defined layout the receipt takes the one the definitions
    // screen would start from, as the collection receipt does.
    const admin::LayoutRow f = admin::readReceiptLayout(tr).value_or(admin::defaultReceiptLayout());
    CharPage page;
    for (int offset : {0, f.number(QStringLiteral("ARALIK"))}) copy(page, f, p, offset);
    TicketReceipt receipt;
    receipt.sheets.push_back(std::move(page));
    receipt.font = admin::layoutFont(f);
    return receipt;
}

Money sumOf(const std::vector<BodyLine>& body) {
    Money total;
    for (const BodyLine& b : body) {
        if (b.amount) total += *b.amount;
    }
    return total;
}

}  // namespace

TicketReceipt collectionReceipt(data::Transaction& tr, int KAYNO, bool grouped, const ReceiptHeader& header) {
    Printed p{header, chosenBody(chosenRanges(tr, KAYNO), grouped), Money()};
    p.total = sumOf(p.body);
    return layOut(tr, p);
}

TicketReceipt reprint(data::Transaction& tr, const VoucherDetail& detail) {
    ReceiptHeader header{QString::number(detail.MAKNO), detail.TARIH, detail.MUKNO, detail.ADSOY, detail.Tahsildar};
    Printed p{header, groupedBody(voucherGroups(tr, detail.THSFISNO)), detail.TUTAR};
    return layOut(tr, p);
}

}  // namespace mrx::tickets
