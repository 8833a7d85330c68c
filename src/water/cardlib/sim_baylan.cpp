/*
 * Simulates the Baylan service over the card kept by SimReader. Every call passes through enter,
 * which logs it on the hook, raises an order failure when the call needs a later step, and applies
 * any fault the hook holds for the method. The step moves to 1 on method 4, to 2 on method 2, and
 * to 3 on a card read that finds a card. Record setters only gather values; method 19 copies them
 * onto the stored card.
 */
#include "water/cardlib/sim_baylan.h"

#include "common/clock.h"

namespace mrx::water::cardlib::sim {

namespace {

const QString kOrder = QStringLiteral("EOrderError");
const QString kNoCard = QStringLiteral("Okuyucuda Kart Yok");

// Prints lira with two decimals: 12.5 lira shows as "12.50".
QString lira(Money m) { return QString::number(static_cast<double>(m.roundedToKurus().units()) / Money::kUnitsPerLira, 'f', 2); }
// A text that is not a number reads as 0, so an empty main credit loads from zero.
Money fromText(const QString& t) { return Money::fromDouble(t.toDouble()); }

}  // namespace

bool SimBaylanService::enter(const QString& method, const QString& args, int step) {
    // The call is logged before the order check, so a call out of order still shows in the hook's
    // record.
    hook_->record(args.isEmpty() ? method : method + QLatin1Char('(') + args + QLatin1Char(')'));
    if (step_ < step) throw baylan::Failure(QStringLiteral("Sıra dışı çağrı: ") + method, kOrder);
    const auto fault = takeFault(*hook_, reader_, method);
    if (!fault) return true;
    switch (fault->kind) {
    case FaultKind::Exception: throw baylan::Failure(fault->code, QStringLiteral("EOleException"));
    case FaultKind::Hata:
    case FaultKind::FalseStatus:
    case FaultKind::EmptyAnswer:
    case FaultKind::MissingEntry:
    // These kinds leave their code as the last error, which method 11 hands back, and make the
    // call report false.
    case FaultKind::PullCard: lastError_ = fault->code; return false;
    }
    return true;
}

void SimBaylanService::m4SetCaliber(int caliber) {
    (void)enter(QStringLiteral("4"), QString::number(caliber), 0);
    // The step is set whatever enter reports, and from any step: calling 4 again sends the service
    // back to needing 2 and 18.
    step_ = 1;
}

void SimBaylanService::m2Open(int one) {
    (void)enter(QStringLiteral("2"), QString::number(one), 1);
    step_ = 2;
}

int SimBaylanService::m13MeterModels(int one) {
    (void)enter(QStringLiteral("13"), QString::number(one), 2);
    return 3;
}

bool SimBaylanService::m18ReadCard() {
    if (!enter(QStringLiteral("18"), {}, 2)) return false;
    const auto card = reader_.insertedCard();
    if (!card) {
        lastError_ = kNoCard;
        return false;
    }
    record_.card = *card;
    // Setters called for an earlier card do not carry over to this one.
    record_.written.clear();
    step_ = 3;
    return true;
}

baylan::CardRecord& SimBaylanService::m7Card() {
    (void)enter(QStringLiteral("7"), {}, 3);
    return record_;
}

baylan::TypeRecord& SimBaylanService::m9TypeRecord() {
    (void)enter(QStringLiteral("9"), {}, 3);
    return typeRecord_;
}

bool SimBaylanService::m20LoadCredit(float lira, float reserve) {
    const Money amount = baylan::toMoney(QVariant(lira));
    if (!enter(QStringLiteral("20"), sim::lira(amount) + QLatin1Char(',') + QString::number(reserve, 'f', 1), 3)) {
        return false;
    }
    // The service loads only a record prepared for it.
    if (record_.written.value(baylan::card::kSetBeforeLoad).toInt() != 0 ||
        !record_.written.contains(baylan::card::kSetBeforeLoad) ||
        record_.written.value(baylan::card::kSetReserve).toFloat() != 5.0F) {
        // Raised when kSetBeforeLoad was not written as 0 or the reserve was not set to 5; value()
        // of a missing key reads as 0, hence the contains test.
        throw baylan::Failure(QStringLiteral("Kart kayıt hazırlığı eksik"), kOrder);
    }
    auto card = reader_.insertedCard();
    // The reader must still hold the card that method 18 read.
    if (!card || card->cardNo != record_.card.cardNo) {
        lastError_ = kNoCard;
        return false;
    }
    // The amount adds to the main credit while the reserve is replaced: main "10.00" plus 2.5
    // becomes "12.50".
    card->main = sim::lira(fromText(card->main) + amount);
    card->reserve = QString::number(reserve, 'f', 2);
    card->lastLoadAmount = sim::lira(amount);
    card->lastLoadDate = clock_.today().toString(QStringLiteral("ddMMyy"));
    record_.card = *card;
    return reader_.store(*card);
}

bool SimBaylanService::m19WriteCard() {
    if (!enter(QStringLiteral("19"), {}, 3)) return false;
    auto card = reader_.insertedCard();
    if (!card || card->cardNo != record_.card.cardNo) {
        lastError_ = kNoCard;
        return false;
    }
    using namespace baylan::card;
    const auto& w = record_.written;
    // Only fields whose setter was called since the read change; written is not cleared, so a
    // second 19 writes them again.
    if (w.contains(kSetSubscriber)) card->subscriberNo = QString::number(w.value(kSetSubscriber).toLongLong());
    if (w.contains(kSetMeter)) card->meterNo = QString::number(w.value(kSetMeter).toLongLong());
    if (w.contains(kSetType)) card->type = QString::number(w.value(kSetType).toInt());
    if (w.contains(kSetUnitPrice)) card->unitPrice = sim::lira(baylan::toMoney(w.value(kSetUnitPrice)));
    if (w.contains(kSetMain)) card->main = sim::lira(baylan::toMoney(w.value(kSetMain)));
    if (w.contains(kSetReserve)) card->reserve = sim::lira(baylan::toMoney(w.value(kSetReserve)));
    record_.card = *card;
    return reader_.store(*card);
}

QString SimBaylanService::m11LastError() {
    (void)enter(QStringLiteral("11"), {}, 0);
    return lastError_;
}

QVariant SimBaylanRecord::get(int method) {
    (void)service_.enter(QStringLiteral("card.%1").arg(method), {}, 3);
    using namespace baylan::card;
    switch (method) {
    case kGetSubscriber: return card.subscriberNo.toLongLong();
    case kGetMeter: return card.meterNo.toLongLong();
    case kGetType: return card.type.toInt();
    case kGetCardNo: return card.cardNo;
    case kGetUnitPrice: return card.unitPrice.toFloat();
    case kGetMain: return card.main.toFloat();
    case kGetReserve: return card.reserve.toFloat();
    case kGetCritical: return card.critical.toFloat();
    case kGetBattery: return card.battery.toInt();
    // Qt reads the two-digit year "yy" as a year of the 1900s, so a hundred years are added.
    case kGetLastLoad: return QDate::fromString(card.lastLoadDate, QStringLiteral("ddMMyy")).addYears(100);
    default: return {};
    }
}

void SimBaylanRecord::set(int method, const QVariant& value) {
    // A single shows as the library's own short form: 5.1, not 5.0999999.
    const QString shown = value.typeId() == QMetaType::Float ? QString::number(value.toFloat()) : value.toString();
    (void)service_.enter(QStringLiteral("card.%1").arg(method), shown, 3);
    // The value is kept even when the hook made the call fail.
    written.insert(method, value);
}

// The call is only logged; the type name is not kept.
void SimBaylanTypeRecord::setTypeName(const QString& name) {
    (void)service_.enter(QStringLiteral("9.2"), name, 3);
}

}  // namespace mrx::water::cardlib::sim
