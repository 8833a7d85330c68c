/*
 * Writes the marked restructurings into TAHAK and THKTHS in the caller's transaction, on records
 * spread evenly over the registry. Each chosen record gets one voucher numbered on from
 * lastThkfisno and kMarkedInstalments open lines numbered on from lastHarno; the returned counts
 * let the caller move its counters on.
 */
#include "sample/scale_marked.h"

#include "common/money.h"
#include "data/bulk_insert.h"

namespace mrx::sample::scale {

MarkedShare writeMarked(data::Transaction& tr, const Plan& plan, int lastThkfisno, std::int64_t lastHarno) {
    MarkedShare share;
    // Nothing asked, or no registry to draw from: an empty share, and no rows written.
    if (plan.markedRecords <= 0 || plan.registry.empty()) return share;
    data::BulkInsert headers(tr, "TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ", "ACIK",
                                           "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO", "TAKFISNO"});
    data::BulkInsert lines(tr, "THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL", "DONEM",
                                          "TAKNO", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO", "MAKNO",
                                          "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO", "TAK"});
    // Spacing of the chosen records: 300,000 records and 300 marked give a step of 1,000, starting
    // at index 500.
    const std::size_t step = std::max<std::size_t>(plan.registry.size() / static_cast<std::size_t>(plan.markedRecords), 1);
    // Numbered after every voucher of the plan, they are dated with the last
    // of them: voucher numbers rise with the days.
    std::int32_t lastDay = 0;
    for (const Voucher& v : plan.vouchers) lastDay = std::max(lastDay, v.date);
    // Without any voucher in the plan, the plan's own day dates them.
    const QDate dated = lastDay > 0 ? QDate::fromJulianDay(lastDay) : plan.today;
    std::size_t at = step / 2;
    for (int n = 0; n < plan.markedRecords && at < plan.registry.size(); ++n, at += step) {
        int teksicno = plan.registry[at].teksicno;
        // The heavy record must keep only its own lines, so its neighbour stands in, wrapping to
        // the first record at the end.
        if (teksicno == plan.heavyRecord) teksicno = plan.registry[(at + 1) % plan.registry.size()].teksicno;
        const int thkfisno = lastThkfisno + static_cast<int>(++share.vouchers);
        // Instalments of 50,00 to 300,00 in steps of 50,00, by the record.
        const Money each = Money::fromLira(50 * (1 + teksicno % 6));
        // The voucher total is six instalments, so it equals the sum of its lines: 100,00 each
        // gives 600,00.
        headers.bind("TUR", "6").bind("TEKSICNO", teksicno).bind("THKFISNO", thkfisno).bind("THSDUR", "A")
            .bind("TARIH", dated).bind("MUKNO", teksicno).bind("DUZ", "Tahakkuk Servisi")
            .bind("ACIK", "6111 S.K. YAPILANDIRMA").bind("TUTAR", Money::fromUnits(each.units() * kMarkedInstalments))
            .bind("THKTUR", "6").bind("USRNO", 0).bind("YFISNO", 0).bind("IRSNO", 0).bind("TAKFISNO", 0).execute();
        // Due every two months from 2014-11-30: instalment 6 falls on 2015-09-30, and DONEM is the
        // instalment's number.
        for (int k = 1; k <= kMarkedInstalments; ++k) {
            lines.bind("TEKSICNO", teksicno).bind("HARNO", static_cast<int>(lastHarno + ++share.lines))
                .bind("THKFISNO", thkfisno).bind("TUR", "6").bind("MUKNO", teksicno)
                .bind("VTAR", QDate(2014, 11, 30).addMonths(2 * (k - 1))).bind("YIL", "2014").bind("DONEM", k)
                .bind("TAKNO", 0).bind("YHKOD", "51").bind("TUTAR", each).bind("KDV", Money()).bind("GEC", Money())
                .bind("ILGNO", 0).bind("THSFISNO", 0).bind("MAKNO", 0).bind("BELGENO", 0).bind("TAKFISNO", 0)
                .bind("YFISNO", 0).bind("YTAKNO", 0).bind("TAK", "6111Tk").execute();
        }
    }
    // Sends the rows still waiting in each batch.
    headers.flush();
    lines.flush();
    return share;
}

}  // namespace mrx::sample::scale
