// One accrual transfer ("F5-Aktar"): the accruals are stamped first and the
// summary read back from the stamps, so that the voucher and the dispatch
// stand on exactly the accruals closed; everything is written in one
// two-phase transaction over both databases.

#include "accounting/transfer/accrual_transfer.h"

#include "accounting/transfer/transfer_steps.h"
#include "data/distributed.h"
#include "data/generators.h"

namespace mrx::accounting {

namespace {

using reports::dispatch::AccrualSummary;
using reports::dispatch::AccrualSummaryRow;
using reports::dispatch::Selection;
using reports::dispatch::SqlFragment;

bool booksReceivable(const WorkLine& l) { return l.MHKOD.startsWith(QLatin1String(kReceivablePrefix)); }

bool sameRow(const AccrualSummaryRow& a, const AccrualSummaryRow& b) {
    return a.TUR == b.TUR && a.YHKOD == b.YHKOD && a.HKOD == b.HKOD && a.TUTAR == b.TUTAR && a.KDV == b.KDV;
}

bool sameRows(const AccrualSummary& a, const AccrualSummary& b) {
    return std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), sameRow);
}

// Stamps the open accruals of the selection and reads the summary back from
// the stamps; refuses a batch that is empty or not the one shown.
AccrualSummary stampBatch(data::Transaction& main, const AccrualTransferRequest& r, AccrualTransferOutcome& out) {
    const SqlFragment update =
        reports::dispatch::markingUpdate(r.selection, "TAHAK", reports::dispatch::AccrualNarrowing);
    out.marked = steps::stampRows(main, update, out.IRSNO);
    if (out.marked == 0) throw TransferRefused(kNoAccrualToBook);
    Selection stamped = r.selection;
    stamped.markedWith = out.IRSNO;
    AccrualSummary batch = reports::dispatch::readAccrualSummary(main, stamped);
    if (!sameRows(batch, r.summary)) throw TransferRefused(kAccrualsChanged);
    return batch;
}

}  // namespace

std::vector<WorkLine> accrualWorkLines(const AccrualSummary& summary) {
    std::vector<WorkLine> lines;
    for (const AccrualSummaryRow& row : summary.rows) {
        WorkLine l;
        l.TUR = row.TUR.trimmed();
        l.HARNO = static_cast<int>(lines.size()) + 1;
        l.YHKOD = row.YHKOD.trimmed();
        // The receivable and the revenue take the principal: the VAT is
        // booked once, on its own account, when it is collected.
        l.TUTAR = row.TUTAR;
        l.kind = QString::fromLatin1(kRevenue);
        l.GECSTR = row.HKOD.trimmed();
        l.MHKOD = l.GECSTR;
        l.YHADI = row.YHADI.trimmed();
        lines.push_back(std::move(l));
    }
    return lines;
}

// Each receivable debited and its revenue credited with the row's amount to
// the kuruş; a row netting below zero the other way round, a row of nothing
// (VAT alone) no line.
Voucher accrualVoucher(const std::vector<WorkLine>& work) {
    Voucher v;
    for (const bool receivables : {true, false}) {
        for (const WorkLine& l : work) {
            const Money amount = l.TUTAR.roundedToKurus();
            if (!booksReceivable(l) || amount.isZero()) continue;
            const QString code = receivables ? l.MHKOD : QString::fromLatin1(kRevenuePrefix) + accountTail(l.MHKOD);
            const Money size = amount.isNegative() ? -amount : amount;
            const bool onDebit = receivables != amount.isNegative();
            v.lines.push_back({code, onDebit ? size : Money(), onDebit ? Money() : size});
            if (receivables && onDebit) v.TAH += size;
        }
    }
    return v;
}

QString accrualDescription(const Selection& s) {
    static const char* const kTexts[] = {
        "TAHAKKUK AKTARMA FİŞİ",    "SU TAHAKKUK FİŞİ",    "EMLAK TAHAKKUK FİŞİ", "KİRA TAHAKKUK FİŞİ",
        "İLAN REKLAM TAHAKKUK FİŞİ", "Ç.T.V. TAHAKKUK FİŞİ", "GTT TAHAKKUK FİŞİ",   "SULAMA SUYU TAHAKKUK FİŞİ",
    };
    return QString::fromUtf8(kTexts[s.revenueItem()]);
}

AccrualTransferOutcome transferAccruals(data::Database& main, data::Database& accounting,
                                        const AccrualTransferRequest& r) {
    steps::checkRequest(r, r.choices.voucherDate);
    data::DistributedTransaction tr(accounting, main);
    data::Transaction& acc = tr.side(0);
    data::Transaction& mn = tr.side(1);
    if (!transfersOpen(acc)) throw TransferRefused(kTransfersClosed);
    AccrualTransferOutcome out;
    out.IRSNO = static_cast<int>(data::nextId(mn, data::Generator::IRSNO));
    const AccrualSummary batch = stampBatch(mn, r, out);
    const Voucher voucher = accrualVoucher(accrualWorkLines(batch));
    if (voucher.lines.empty()) throw TransferRefused(kNoAccrualToBook);
    const steps::VoucherNumbers numbers = steps::writeVoucher(acc, r, r.choices, voucher, steps::Signatories::None);
    out.KAYNO = numbers.KAYNO;
    out.YEVNO = numbers.YEVNO;
    out.TAH = voucher.TAH;
    out.TUTAR = batch.STTHKTOP;
    steps::writeDispatch(mn, r, "1", batch.STTHKTOP, out.IRSNO, numbers);
    steps::commitBoth(tr);
    return out;
}

}  // namespace mrx::accounting
