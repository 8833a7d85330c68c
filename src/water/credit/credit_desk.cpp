/*
 * Runs the credit desk for one make of card: reading a card, finding its subscriber and tariff,
 * pricing, writing the load to the card, undoing it or deleting card credit, and recording the
 * sale. The desk holds the state between calls: card, subscriber, tariff, grid, price, whether a
 * load awaits recording, its movement's row number and any movement no store took. The calls run
 * as open, then readCard or takeVirtualCard, calculate, load and record, with undo or leave
 * between. Card writes go through guardedCardWrite or guardedUndo, and afterWrite turns their
 * outcome into messages.
 */
#include "water/credit/credit_desk.h"

#include "common/clock.h"
#include "common/bad_date.h"
#include "common/datetime.h"
#include "session/session.h"
#include "water/cardlib/baylan.h"

namespace mrx::water::credit {

namespace {

const QString kUndone = QStringLiteral("Silme İşlemi Tamamlandı");

// An invalid date gives a failed answer carrying the bad-date text.
DeskAnswer badDate() { return {false, {QString::fromUtf8(kBadDateText)}}; }

// What the cashier books by hand for a movement nobody took.
QString lostText(const CreditMovement& m) {
    return kNotRecordedAnywhere + QStringLiteral("Kart No: ") + m.KARTNO + QStringLiteral("  Sayaç No: ") + m.SAYACNO +
           QStringLiteral("  Litre: ") + QString::number(m.LITRE) + QStringLiteral("  Tutar: ") + formatMoney(m.TUTAR) +
           QStringLiteral("  Tarih: ") + formatDate(m.TARIH);
}

const QString kLeaveBody = QStringLiteral(
    "DİKKAT! Bu Abone Kartıan Kredi yüklemesi Yapılmıştır. \rÇıkmanız Durumunda Tahsilat bilgileri işlenmemiş "
    "olacaktır.");

}  // namespace

// Manas traits are returned after the switch, so a value outside the three cases also gets them.
const MakeTraits& makeTraits(Make make) {
    static const MakeTraits manas{"TFRMKREDIGIR", QStringLiteral("KART KREDİ GİRİŞİLERİ (MANAS)"),
                                  QStringLiteral("3000"), 3000, true,
                                  kLeaveBody + QStringLiteral("\rKredi Hareketlerine Kayıt Yapılacaktır. "
                                                              "Onaylıyormusunuz..")};
    static const MakeTraits baylan{"TFRMKREDIGIR1", QStringLiteral("KART KREDİ GİRİŞİLERİ (BAYLAN)"),
                                   QStringLiteral("5 TL"), 0, false, kLeaveBody + QStringLiteral(" Onaylıyormusunuz..")};
    static const MakeTraits euromed{"TFRMKREDIGIR2", QStringLiteral("KART KREDİ GİRİŞİLERİ (EUROMED)"),
                                    QStringLiteral("0"), 0, false, kLeaveBody + QStringLiteral(" Onaylıyormusunuz..")};
    switch (make) {
        case Make::Baylan: return baylan;
        case Make::Euromed: return euromed;
        case Make::Manas: break;
    }
    return manas;
}

// The screen name must equal one make's screen exactly; any other name gives nothing.
std::optional<Make> makeOfScreen(const QString& screen) {
    for (Make make : {Make::Manas, Make::Baylan, Make::Euromed}) {
        if (screen == QLatin1String(makeTraits(make).screen)) return make;
    }
    return std::nullopt;
}

// A subscriber card with no credit, used when the library is off; callers overwrite the numbers
// they have.
cardlib::CardState sampleCard(const QString& meterNo) {
    cardlib::CardState c;
    c.cardNo = QStringLiteral("1");
    c.meterNo = meterNo;
    c.typeCode = QStringLiteral("N");
    c.typeName = QStringLiteral("Abone Kartı");
    c.stateCode = QStringLiteral("H");
    c.stateText = QStringLiteral("Kart Sayaca Takılmadı");
    c.mainCredit = c.reserveCredit = c.criticalCredit = c.lastLoadAmount = QStringLiteral("0");
    c.lastLoadDate = QStringLiteral("00/00/00");
    return c;
}

CreditDesk::CreditDesk(session::Session& session, Make make, std::unique_ptr<cardlib::CardDevice> device,
                       PendingMovements pending, const Clock& clock)
    : session_(session), make_(make), device_(std::move(device)), pending_(std::move(pending)), clock_(clock) {}

CreditDesk::~CreditDesk() = default;

DeskAnswer CreditDesk::open() {
    // open starts the desk over: the earlier card, subscriber, price, load, lost movement and
    // library switch are reset.
    card_.reset();
    subscriber_.reset();
    tariff_.reset();
    price_ = {};
    loaded_ = false;
    uncollectedKAYNO_ = 0;
    lost_.reset();
    libraryOn_ = true;
    DeskAnswer out;
    (void)pending_.flush(session_.IBDATABASE());
    data::Transaction& tr = session_.IBTransaction1();
    // The period is derived from the previous DON_ and today.
    DON_ = creditPeriod(tr, DON_, clock_.today());
    types_ = subscriberTypes(tr);
    // Until a subscriber is found, the grid shows tariff 1.
    grid_ = SG(readTariff(tr, 1, tariffSettings(session_.definitions)));
    tr.commitRetaining();
    // No template line: nothing to sell, and the screen may be left at once.
    if (grid_.size() <= 1) out.messages << QString::fromUtf8(kSablonYok);
    out.done = true;
    return out;
}

cardlib::CardOutcome CreditDesk::deviceRead() {
    // With the library off, the card is the one already held, or a sample when none is held.
    if (!libraryOn_) {
        cardlib::CardOutcome sample;
        sample.card = card_ ? *card_ : sampleCard();
        return sample;
    }
    if (!device_) return cardlib::failed(cardlib::kNoInformation);
    // Caliber 1 is used while no subscriber is loaded.
    return device_->read(subscriber_ ? subscriber_->caliber : 1);
}

DeskAnswer CreditDesk::readCard(const Chooser& chooser) {
    DeskAnswer out;
    session_.IBTransaction1().commitRetaining();
    // The previous card, subscriber and price are dropped first, so a failed read leaves none of
    // them behind.
    card_.reset();
    subscriber_.reset();
    tariff_.reset();
    price_ = {};
    const cardlib::CardOutcome read = deviceRead();
    if (!read.ok()) {
        out.messages << read.failure->text;
        return out;
    }
    if (!read.notice.isEmpty()) out.messages << read.notice;
    card_ = read.card;
    if (card_->cardNo.isEmpty()) {
        // Only Manas says so; the other makes go no further without a word.
        if (make_ == Make::Manas) out.messages << cardlib::kNoInformation;
        card_.reset();
        return out;
    }
    // A Baylan card of another kind (service, test...) is shown but sells nothing.
    if (make_ == Make::Baylan && card_->typeCode.trimmed() != QLatin1String("1")) {
        out.messages << cardlib::baylan::kNotSubscriberCard;
        return out;
    }
    const DeskAnswer found = findSubscriber(chooser);
    out.messages << found.messages;
    out.done = found.done;
    return out;
}

DeskAnswer CreditDesk::findSubscriber(const Chooser& chooser) {
    DeskAnswer out;
    // The card's meter number picks the subscriber: one match loads at once, while none or
    // undefined ends with the search's message.
    const MeterSearch search = searchMeter(session_.IBTransaction1(), make_, card_->meterNo);
    switch (search.kind) {
        case MeterSearch::Kind::One: return loadSubscriberOf(search.ABONENO);
        case MeterSearch::Kind::None:
        case MeterSearch::Kind::Undefined: out.messages << search.message; return out;
        case MeterSearch::Kind::Several: break;
    }
    out.messages << search.message;
    // With several matches the chooser decides; no chooser, no choice or a number of 0 or less
    // ends with kNoneChosen.
    const std::optional<int> chosen = chooser ? chooser(card_->meterNo) : std::nullopt;
    if (!chosen || *chosen <= 0) {
        out.messages << kNoneChosen;
        return out;
    }
    const DeskAnswer loaded = loadSubscriberOf(*chosen);
    out.messages << loaded.messages;
    out.done = loaded.done;
    return out;
}

DeskAnswer CreditDesk::loadSubscriberOf(int ABONENO) {
    DeskAnswer out;
    data::Transaction& tr = session_.IBTransaction1();
    subscriber_ = loadSubscriber(tr, make_, ABONENO);
    // When no subscriber is found, subscriber_ stays empty, so calculate and load refuse to run.
    if (!subscriber_) {
        out.messages << (make_ == Make::Manas ? kNoSubscriberManas : kNoSubscriberOthers);
        return out;
    }
    tariff_ = readTariff(tr, subscriber_->TKOD, tariffSettings(session_.definitions));
    // The grid moves from the template tariff to the subscriber's.
    grid_ = SG(*tariff_);
    tr.commitRetaining();
    if (subscriber_->typeMissing) out.messages << kTypeMissing;
    if (const QString debt = subscriber_->debtNotice(make_); !debt.isEmpty()) out.messages << debt;
    // A virtual card given without a number takes the subscription's below.
    if (card_ && !card_->cardNo.isEmpty() && subscriber_->cardDiffers(card_->cardNo))
        out.messages << kCardNotTheSubscribers;
    // This runs after the tariff is known, since writeUnitPrice compares the card's price against
    // it.
    writeUnitPrice(out);
    out.done = true;
    return out;
}

// A Baylan card read with another unit price than its tariff's (a price
// write after a load failed, the tariff changed) takes the tariff's now.
void CreditDesk::writeUnitPrice(DeskAnswer& answer) {
    // Acts only for Baylan with the library on, a device, a card and a tariff.
    if (make_ != Make::Baylan || !libraryOn_ || !device_ || !card_ || !tariff_) return;
    const std::optional<Money> onCard = parseMoney(card_->unitPrice);
    // Prices are compared after rounding to kuruş, so a card already showing the rounded tariff
    // price needs no write.
    if (onCard && *onCard == tariff_->BIRIMFIYAT.roundedToKurus()) return;
    const cardlib::CardOutcome w = device_->writeUnitPrice(*card_, loadRequest());
    // A failed write is reported, but the subscriber stays loaded and the held card keeps its old
    // price.
    if (!w.ok()) {
        answer.messages << cardlib::kPriceNotWrittenOnRead + w.failure->text;
        return;
    }
    if (!w.notice.isEmpty()) answer.messages << w.notice;
    // The held card is updated to the price just written.
    card_->unitPrice = formatMoney(tariff_->BIRIMFIYAT.roundedToKurus(), MoneyFormat::Plain);
}

DeskAnswer CreditDesk::takeVirtualCard(int ABONENO, const QString& cardNo, const QString& meterNo) {
    // The library stays off until the next open; reads, loads and deletes then work on card_
    // alone.
    libraryOn_ = false;
    cardlib::CardState c = sampleCard(meterNo);
    c.cardNo = cardNo;
    c.subscriberNo = QString::number(ABONENO);
    card_ = c;
    price_ = {};
    DeskAnswer out = loadSubscriberOf(ABONENO);
    // A virtual card without numbers takes the subscription's.
    if (subscriber_ && card_->cardNo.isEmpty()) card_->cardNo = subscriber_->KARTNO;
    if (subscriber_ && card_->meterNo.isEmpty()) card_->meterNo = subscriber_->SAYACNO;
    return out;
}

const CreditPrice& CreditDesk::calculate(const QString& etut, const QString& eton) {
    price_ = {};
    // No new price while a load awaits recording, so the sale keeps the price that was loaded.
    if (!subscriber_ || !tariff_ || loaded_) return price_;
    price_ = SGHESAPLA(*tariff_, make_, etut, eton);
    // The grid is emptied before each calculation and filled only when a price came out.
    SGBOSALT(grid_);
    if (price_.priced) fillGrid(grid_, price_.charge);
    return price_;
}

void CreditDesk::clearPrice() {
    // The price of a loaded, unrecorded load is kept.
    if (loaded_) return;
    price_ = {};
    SGBOSALT(grid_);
}

cardlib::LoadRequest CreditDesk::loadRequest() const {
    cardlib::LoadRequest r;
    r.litres = price_.litres;
    // The reserve comes from the make, not from the price.
    r.reserve = makeTraits(make_).reserve;
    r.amount = price_.A;
    if (tariff_) r.unitPrice = tariff_->BIRIMFIYAT;
    if (subscriber_) {
        r.caliber = subscriber_->caliber;
        r.typeName = subscriber_->TURADI;
    }
    return r;
}

CreditMovement CreditDesk::movement(const QString& acik, Money amount, qint64 litres, const QDate& TARIH) const {
    CreditMovement m;
    // A missing subscriber or card gives 0 and empty numbers.
    m.ABONENO = subscriber_ ? subscriber_->ABONENO : 0;
    m.SAYACNO = card_ ? card_->meterNo : QString();
    m.KARTNO = card_ ? card_->cardNo : QString();
    m.TARIH = TARIH;
    m.TUTAR = amount;
    m.LITRE = litres;
    m.ACIK = acik;
    m.DUZ = session_.definitions.THS;
    return m;
}

DeskAnswer CreditDesk::afterWrite(const GuardedWrite& w) {
    DeskAnswer out;
    // A failed card write stops here with its failure text; otherwise notices for a pending or
    // lost row are added.
    if (!w.card.ok()) {
        out.messages << w.card.failure->text;
        return out;
    }
    if (!w.card.notice.isEmpty()) out.messages << w.card.notice;
    if (w.pending) out.messages << kWrittenLater;
    if (w.lost) out.messages << lostText(w.movement);
    out.done = true;
    return out;
}

bool CreditDesk::rescueLost() {
    // Nothing lost counts as rescued; a lost movement is tried again against the database and kept
    // when that fails.
    if (!lost_) return true;
    if (!writeMovement(session_.IBDATABASE(), *lost_)) return false;
    lost_.reset();
    return true;
}

DeskAnswer CreditDesk::leave() {
    // Leaving is always allowed; when a lost movement of the load still cannot be written, the
    // answer carries its text for booking by hand.
    if (!loaded_ || rescueLost()) return {true, {}};
    return {true, {lostText(*lost_)}};
}

DeskAnswer CreditDesk::load(const QDate& TARIH) {
    // Needs a subscriber, a card and a price, and no earlier load; a second load before record or
    // undo does nothing.
    if (!subscriber_ || !card_ || !price_.priced || loaded_) return {};
    if (!TARIH.isValid()) return badDate();
    // The card and request are captured before the write, so the lambda works on the card as it
    // was read.
    const cardlib::CardState wasRead = *card_;
    const cardlib::LoadRequest request = loadRequest();
    // The movement is written as uncollected with the price's amount and litres, and
    // guardedCardWrite runs the lambda for the card write.
    const GuardedWrite w = guardedCardWrite(session_.IBDATABASE(), pending_,
                                            movement(kUncollected, price_.A, price_.litres, TARIH),
                                            [&]() -> cardlib::CardOutcome {
                                                // With the library off, no card write happens.
                                                if (!libraryOn_) return {};
                                                return device_ ? device_->load(wasRead, request)
                                                               : cardlib::failed(cardlib::kNoInformation);
                                            });
    DeskAnswer out = afterWrite(w);
    if (!out.done) return out;
    loaded_ = true;
    // The row number is kept so that undo and record can find this load's movement.
    uncollectedKAYNO_ = w.KAYNO;
    if (w.lost) lost_ = w.movement;
    // The card as it stands now: the loaded credit is its main and reserve credit.
    card_->mainCredit = price_.LLITRE;
    card_->reserveCredit = makeTraits(make_).reserveLabel;
    // A unit price the device reports back replaces the held one.
    if (w.card.card) card_->unitPrice = w.card.card->unitPrice;
    return out;
}

void CreditDesk::readAgain(DeskAnswer& answer) {
    const cardlib::CardOutcome read = deviceRead();
    if (!read.ok()) {
        answer.messages << read.failure->text;
        return;
    }
    // A failed read keeps the old card_ and adds the failure to the answer.
    card_ = read.card;
}

DeskAnswer CreditDesk::undo() {
    // Only for makes whose traits allow it, and only while a load awaits recording.
    if (!loaded_ || !makeTraits(make_).undoAndDelete) return {};
    // The load's row is written before it can be taken away: one waiting
    // in the pending file, or one that was lost.
    (void)pending_.flush(session_.IBDATABASE());
    // A lost row that still cannot be written blocks the undo, and the answer carries its text for
    // booking by hand.
    if (!rescueLost()) return {false, {lostText(*lost_)}};
    const cardlib::CardState wasRead = *card_;
    // Litres and reserve are taken before price_ is cleared below.
    const qint64 litres = price_.litres;
    const qint64 reserve = makeTraits(make_).reserve;
    const GuardedWrite w = guardedUndo(session_.IBDATABASE(), pending_, uncollectedKAYNO_, [&]() -> cardlib::CardOutcome {
        if (!libraryOn_) return {};
        return device_ ? device_->undoLoad(wasRead, litres, reserve) : cardlib::failed(cardlib::kNoInformation);
    });
    DeskAnswer out = afterWrite(w);
    if (!out.done) return out;
    out.messages << kUndone;
    loaded_ = false;
    uncollectedKAYNO_ = 0;
    price_ = {};
    SGBOSALT(grid_);
    // After the undo the card is read again, so the desk shows what the device now holds.
    readAgain(out);
    return out;
}

bool CreditDesk::cardHoldsCredit() const {
    // Text of main credit that does not parse counts as zero, so it holds no credit.
    return card_ && card_->mainCredit.toLongLong() > 0;
}

DeskAnswer CreditDesk::deleteCardCredit(const QDate& TARIH) {
    if (!card_ || !subscriber_ || !makeTraits(make_).undoAndDelete) return {};
    if (!cardHoldsCredit()) return {false, {cardlib::kNothingToDelete}};
    if (!TARIH.isValid()) return badDate();
    const cardlib::CardState wasRead = *card_;
    // The movement's litres are minus the card's main credit, with no amount; e.g. a card with
    // 2500 gives -2500 litres.
    const GuardedWrite w = guardedCardWrite(session_.IBDATABASE(), pending_,
                                            movement(kDeleted, Money(), -wasRead.mainCredit.toLongLong(), TARIH),
                                            [&]() -> cardlib::CardOutcome {
                                                if (!libraryOn_) return {};
                                                return device_ ? device_->deleteCredit(wasRead)
                                                               : cardlib::failed(cardlib::kNoInformation);
                                            });
    DeskAnswer out = afterWrite(w);
    if (!out.done) return out;
    out.messages << kUndone;
    // With the library off, the held card is cleared here, because readAgain then hands back card_
    // itself.
    if (!libraryOn_) card_->mainCredit = card_->reserveCredit = QStringLiteral("0");
    readAgain(out);
    return out;
}

CreditSaleInput CreditDesk::saleInput(const SaleEntries& e) const {
    CreditSaleInput in;
    in.make = make_;
    if (subscriber_) {
        in.ABONENO = subscriber_->ABONENO;
        in.TEKSICNO = subscriber_->TEKSICNO;
    }
    if (card_) {
        in.SAYACNO = card_->meterNo;
        in.KARTNO = card_->cardNo;
    }
    in.TARIH = e.TARIH;
    in.PESIN = e.PESIN;
    in.VTAR = e.VTAR;
    in.ODEME = e.ODEME;
    in.A = price_.A;
    in.T = price_.T;
    in.V = price_.V;
    in.LITRE = price_.litres;
    in.lines = price_.charge.lines;
    in.DON = DON_;
    in.uncollectedKAYNO = uncollectedKAYNO_;
    // True while a lost movement of the load is still held.
    in.uncollectedLost = lost_.has_value();
    return in;
}

CreditSaleResult CreditDesk::record(const SaleEntries& entries) {
    // Nothing is recorded unless a load awaits recording.
    if (!loaded_) return {};
    CreditSaleRules rules;
    rules.MAKNODUR = session_.definitions.MAKNODUR;
    rules.MAKDUR = session_.definitions.MAKDUR;
    rules.THS = session_.definitions.THS;
    rules.YIL = session_.settings.YIL;
    rules.VEZNO = session_.settings.VEZNO;
    rules.SERI = session_.run.SERI;
    rules.USRNO = session_.run.USRNO;
    // A load whose row waited in the pending file is written before the sale takes it.
    (void)pending_.flush(session_.IBDATABASE());
    const CreditSaleInput in = saleInput(entries);
    CreditSaleResult r = KAYITISLEMI(session_.IBDATABASE(), in, rules);
    // Only a recorded sale clears the load; when recording fails, loaded_ stays set and record can
    // be called again.
    if (r.recorded) {
        loaded_ = false;
        lost_.reset();
        // A receipt number drawn is the desk's last one from now on, as the
        // home screen and the next collection screen show it.
        if (r.MAKNO > 0) session_.run.MAKNO = r.MAKNO;
        (void)session_.IZLKAYIT(creditAuditEntry(in, r));
    }
    return r;
}

}  // namespace mrx::water::credit
