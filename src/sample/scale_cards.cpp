/*
 * Writes the card-meter subscriptions of a generated work year for every person whose registry
 * number gives 3 modulo 20. Each gets one KSISLEM allocation and KREDI credits every 30..90 days
 * from its seal date up to plan.today, all drawing from one KAYNO series. Rows go through three
 * BulkInsert buffers, which are flushed before the stock is written. The stock and GEN_KSKAYNO
 * come last, once the count and the last number are known.
 */
#include "sample/scale_cards.h"

#include "common/money.h"
#include "data/bulk_insert.h"
#include "data/generators.h"
#include "sample/demo_water.h"

namespace mrx::sample::scale {

namespace {

constexpr int kCardMeterState = 10;  // SAYDRM "KARTLI SAYAÇ"
constexpr int kCardMakes = 3;        // SAYKOD 1 Manas, 2 Baylan, 3 Euromed

// Unlike the demo's card holders, companies never get a card meter here.
bool cardHolder(const demo::Registrant& r) { return r.tur == 'G' && r.teksicno % 20 == 3; }

// The stock: the `allocated` meters handed out, then the free ones; models by make.
std::int64_t writeStock(data::Transaction& tr, int allocated) {
    const char* const models[kCardMakes] = {"MNS-K20", "BYL-AK3", "EMD-P15"};
    data::BulkInsert stock(tr, "SSTOKHAR", {"KAYNO", "CIHAZNO", "MODEL", "SERINO", "HAS"});
    // A tenth of the allocated count, but at least 20: 350 allocated give 35 free, 100 allocated
    // give 20.
    const std::int64_t free = freeStockFor(allocated);
    for (int i = 0; i < allocated + free; ++i) {
        // Rows 0..allocated-1 carry the numbers the subscriptions got from cardMeterNumber; the
        // free meters continue after them, and models rotate like the subscriptions' makes.
        const int meter = cardMeterNumber(i);
        stock.bind("KAYNO", i + 1).bind("CIHAZNO", meter).bind("MODEL", models[i % kCardMakes])
            .bind("SERINO", meter).bind("HAS", 0);
        stock.execute();
    }
    stock.flush();
    return free;
}

}  // namespace

CardMeters writeCardMeters(data::Transaction& tr, const Plan& plan, std::uint32_t seed) {
    // Mixed with a constant of its own, so this sequence differs from the other stages' dice.
    demo::Dice dice(seed ^ 0xCA4Du);
    data::BulkInsert abone(tr, "ABONE", {"ABONENO", "TEKSICNO", "TKOD", "SDKOD", "SAYKOD", "SAYACNO", "CIHAZNO",
                                         "KARTNO", "SGTAR", "MKOD", "CKOD", "KAPI", "SIRNO", "SAYHAR"});
    data::BulkInsert ksislem(tr, "KSISLEM", {"KAYNO", "ABONENO", "TARIH", "ISLTUR", "TUTAR", "THKFISNO", "ACIK",
                                             "SAYKOD", "KYAP", "SDKOD", "CKDUR", "TAK", "KARTNO", "SAYACNO",
                                             "SGTAR"});
    data::BulkInsert kredi(tr, "KREDI", {"KAYNO", "ABONENO", "SAYACNO", "KARTNO", "TARIH", "TUTAR", "LITRE",
                                         "THKFISNO", "ACIK"});
    CardMeters made;
    int kayno = 0;  // GEN_KSKAYNO: allocations and credits share it
    // Subscription numbers and SIRNO continue right after the plan's ordinary subscriptions, which
    // writeSubscriptions numbers SIRNO from 1.
    const int first = kFirstSubscription + static_cast<int>(plan.subscriptions.size());
    for (const demo::Registrant& r : plan.registry) {
        if (!cardHolder(r)) continue;
        // made.subscriptions doubles as the running index.
        const int index = static_cast<int>(made.subscriptions++);
        const int no = first + index;
        const int saykod = index % kCardMakes + 1;
        const QString meter = QString::number(cardMeterNumber(index));
        const QString card = QString::number(cardNumber(index));
        const QDate stamped = plan.today.addDays(-dice.between(30, 365));
        // TKOD is always 1, and every credit is priced by creditValue(m3, 1) at the home tariff's
        // first step: 10 m³ gives 46290 kuruş.
        abone.bind("ABONENO", no).bind("TEKSICNO", r.teksicno).bind("TKOD", 1).bind("SDKOD", kCardMeterState)
            .bind("SAYKOD", saykod).bind("SAYACNO", meter).bind("CIHAZNO", meter).bind("KARTNO", card)
            .bind("SGTAR", stamped).bind("MKOD", r.quarter + 1).bind("CKOD", r.street + 1)
            .bind("KAPI", QString::number(dice.between(1, 140)))
            .bind("SIRNO", static_cast<int>(plan.subscriptions.size()) + index + 1).bind("SAYHAR", "D");
        abone.execute();
        ksislem.bind("KAYNO", ++kayno).bind("ABONENO", no).bind("TARIH", stamped).bind("ISLTUR", "1")
            .bind("TUTAR", 0.0).bind("THKFISNO", "0").bind("ACIK", "SAYAÇ/KART TAHSİSİ").bind("SAYKOD", saykod)
            .bind("KYAP", "1").bind("SDKOD", kCardMeterState).bind("CKDUR", "1").bind("TAK", 0)
            .bind("KARTNO", card).bind("SAYACNO", meter).bind("SGTAR", stamped);
        ksislem.execute();
        // The first credit falls on the seal date, which lies 30..365 days before plan.today.
        for (QDate day = stamped; day <= plan.today; day = day.addDays(dice.between(30, 90))) {
            const int m3 = dice.between(5, 30);
            kredi.bind("KAYNO", ++kayno).bind("ABONENO", no).bind("SAYACNO", meter).bind("KARTNO", card)
                .bind("TARIH", day).bind("TUTAR", Money::fromKurus(demo::creditValue(m3, 1)))
                .bind("LITRE", m3 * 1000.0).bind("THKFISNO", 0).bind("ACIK", "Tahsilatsız Kredi");
            kredi.execute();
            ++made.credits;
        }
    }
    abone.flush();
    ksislem.flush();
    kredi.flush();
    // The stock needs the final count, so it is written after the loop.
    made.freeStock = writeStock(tr, static_cast<int>(made.subscriptions));
    data::setGenerator(tr, data::Generator::KSKAYNO, kayno);
    return made;
}

}  // namespace mrx::sample::scale
