/*
 * Builds the CardDevice back ends for three makes and runs read, load and card-writing operations
 * on each. Every write path first re-reads the card and refuses with kCardChanged when sameCard
 * finds it differs from the state the caller read earlier. ManasDevice exchanges command texts
 * with a port made fresh for each call. BaylanDevice opens a fresh numbered-method service for
 * each operation, and EuromedDevice has its service drop an answer file into a folder, which it
 * then parses. openCardDevice chooses simulated back ends when a simulation setting is given, and
 * otherwise a library port for Manas only.
 */
#include "water/cardlib/card_device.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "common/clock.h"
#include "water/cardlib/sim_baylan.h"
#include "water/cardlib/sim_euromed.h"
#include "water/cardlib/sim_manas.h"

namespace mrx::water::cardlib {

// Base defaults for the optional operations: each fails with kNotOnThisMake unless a make
// overrides it.
CardOutcome CardDevice::undoLoad(const CardState&, qint64, qint64) { return failed(kNotOnThisMake); }
CardOutcome CardDevice::deleteCredit(const CardState&) { return failed(kNotOnThisMake); }
CardOutcome CardDevice::writeUnitPrice(const CardState&, const LoadRequest&) { return failed(kNotOnThisMake); }
CardOutcome CardDevice::makeCard(const NewCard&) { return failed(kNotOnThisMake); }
CardOutcome CardDevice::emptyCard() { return failed(kNotOnThisMake); }

namespace {

// Builds an outcome carrying only the optional card and notice; callers use the notice both for
// messages and, in ManasDevice::call, for raw answer text.
CardOutcome succeeded(std::optional<CardState> card = std::nullopt, QString notice = {}) {
    CardOutcome out;
    out.card = std::move(card);
    out.notice = std::move(notice);
    return out;
}

// Runs a nested event loop for two seconds instead of sleeping, so queued Qt events keep being
// handled during the wait.
void waitTwoSeconds() {
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---------------------------------------------------------------- Manas

class ManasDevice final : public CardDevice {
public:
    ManasDevice(ManasPortFactory ports, manas::Codes codes, std::function<void()> pause, const Clock& clock,
                std::function<void(const QString&)> tell)
        : ports_(std::move(ports)), codes_(std::move(codes)), pause_(std::move(pause)), clock_(clock),
          tell_(std::move(tell)) {}
    // deletesCredit reports true here, matching the deleteCredit override below.
    [[nodiscard]] Make make() const override { return Make::Manas; }
    [[nodiscard]] bool deletesCredit() const override { return true; }

    CardOutcome read(int) override {
        CardState card;
        if (auto f = readCard(card)) return std::move(*f);
        // A card of type code "O" is returned from the card answer alone; any other type needs a
        // second ReadCredits exchange before credits are known.
        if (card.typeCode != QLatin1String("O")) {
            // The pause defaults to waitTwoSeconds when the setup gives none (see openCardDevice).
            if (pause_) pause_();
            // Card number padded to ten digits for display, e.g. "12345" is shown as "0000012345".
            if (tell_) tell_(QStringLiteral("Kart No:") + card.cardNo.rightJustified(10, QLatin1Char('0')));
            const auto answer = call(manas::Entry::ReadCredits, {});
            if (!answer.ok()) return answer;
            if (!manas::parseCreditsAnswer(answer.notice, card)) return failed(kNoInformation);
        }
        return succeeded(card);
    }

    CardOutcome load(const CardState& wasRead, const LoadRequest& r) override {
        // The load code from the configured codes goes into the command; a command the builder
        // rejects ends as kInputError inside write.
        return write(wasRead, manas::Entry::LoadCredit, manas::loadCommand(r.litres, r.reserve, codes_.loadCode));
    }
    CardOutcome undoLoad(const CardState& wasRead, qint64 litres, qint64 reserve) override {
        return write(wasRead, manas::Entry::LoadCredit, manas::deleteCommand(litres, reserve));
    }
    CardOutcome deleteCredit(const CardState& wasRead) override {
        // A main credit of zero or less has nothing to remove, so the port is never called.
        // Otherwise the delete command takes the card's own main and reserve amounts.
        if (wasRead.mainCredit.toLongLong() <= 0) return failed(kNothingToDelete);
        return write(wasRead, manas::Entry::LoadCredit,
                     manas::deleteCommand(wasRead.mainCredit.toLongLong(), wasRead.reserveCredit.toLongLong()));
    }
    CardOutcome makeCard(const NewCard& c) override {
        // Maintenance cards use the maintenance pair and all others the allocation pair; the
        // clock's current time also goes into the command.
        const QString& pair = c.maintenance ? codes_.maintenancePair : codes_.allocationPair;
        auto out = send(manas::Entry::MakeCard, manas::makeCardCommand(c.cardNo, c.meterNo, clock_.now(), pair));
        if (out.ok()) {
            CardState made;
            // On success the returned state carries only the card and meter numbers, normalised
            // through withoutLeadingZeros.
            made.cardNo = withoutLeadingZeros(c.cardNo);
            made.meterNo = withoutLeadingZeros(c.meterNo);
            out.card = made;
        }
        return out;
    }
    CardOutcome emptyCard() override {
        return send(manas::Entry::MakeCard, manas::emptyCardCommand(clock_.now(), codes_.allocationPair));
    }

private:
    // The answer text travels in `notice` of a successful outcome.
    CardOutcome call(manas::Entry entry, const QString& command) {
        // A new port is requested on every call, so no connection is held between operations.
        const auto port = ports_();
        const manas::PortAnswer a = port->call(entry, command);
        // Port-level failures keep their own title; answer texts that answerFailure recognises
        // fail with its message.
        if (a.failure) return failed(a.failure->text, a.failure->title);
        if (const auto f = manas::answerFailure(a.answer)) return failed(*f);
        return succeeded(std::nullopt, a.answer);
    }

    // Returns nothing on success with card filled in, or the failed outcome to hand straight back
    // to the caller.
    std::optional<CardOutcome> readCard(CardState& card) {
        auto answer = call(manas::Entry::ReadCard, {});
        if (!answer.ok()) return answer;
        if (!manas::parseCardAnswer(answer.notice, card)) return failed(kNoInformation);
        return std::nullopt;
    }

    CardOutcome send(manas::Entry entry, const std::optional<QString>& command) {
        if (!command) return failed(kInputError);
        auto out = call(entry, *command);
        // The raw answer is dropped so write operations return no notice text.
        out.notice.clear();
        return out;
    }

    CardOutcome write(const CardState& wasRead, manas::Entry entry, const std::optional<QString>& command) {
        // An unbuildable command fails before the card is read, so no port traffic happens.
        if (!command) return failed(kInputError);
        CardState now;
        if (auto f = readCard(now)) return std::move(*f);
        // The card is re-read right before writing so a card swapped since the caller's read is
        // refused.
        if (!sameCard(wasRead, now)) return failed(kCardChanged);
        return send(entry, command);
    }

    ManasPortFactory ports_;
    manas::Codes codes_;
    std::function<void()> pause_;
    const Clock& clock_;
    std::function<void(const QString&)> tell_;
};

// ---------------------------------------------------------------- Baylan

class BaylanDevice final : public CardDevice {
public:
    explicit BaylanDevice(BaylanFactory services) : services_(std::move(services)) {}
    [[nodiscard]] Make make() const override { return Make::Baylan; }

    // No guarded wrapper here: faults during reading get the kReadFault prefix instead of the
    // write fault text.
    CardOutcome read(int caliber) override {
        try {
            const auto service = open(caliber);
            (void)service->m13MeterModels(1);
            if (!service->m18ReadCard()) return failed(service->m11LastError());
            return succeeded(baylan::cardState(service->m7Card()));
        } catch (const ComponentFault& e) {
            return failed(baylan::kReadFault + e.text());
        }
    }

    CardOutcome load(const CardState& wasRead, const LoadRequest& r) override {
        // The whole load runs inside guarded, so any ComponentFault becomes a failed outcome
        // rather than escaping.
        return guarded([&]() -> CardOutcome {
            const auto service = open(r.caliber);
            if (!service->m18ReadCard()) return failed(service->m11LastError());
            baylan::CardRecord& record = service->m7Card();
            const CardState now = baylan::cardState(record);
            if (!sameCard(wasRead, now)) return failed(kCardChanged);
            // The order matters: the before-load field is zeroed, the reserve is fixed at 5, and
            // the type name is set, all before m20LoadCredit commits the credit.
            record.set(baylan::card::kSetBeforeLoad, 0);
            record.set(baylan::card::kSetReserve, 5.0F);
            service->m9TypeRecord().setTypeName(r.typeName);
            if (!service->m20LoadCredit(baylan::toSingle(r.amount), 5.0F)) return failed(service->m11LastError());
            // The credit is on the card now: whatever the price write comes
            // to, the load succeeded.
            const CardOutcome price = guarded([&] { return priceWrite(*service, record, r.unitPrice); });
            // Failed price write: the load message, a carriage return, then kPriceNotWritten with
            // the failure text.
            if (!price.ok()) return succeeded(std::nullopt, kLoadSucceeded + QStringLiteral("\r") + kPriceNotWritten +
                                                                price.failure->text);
            // A price write that changed nothing has an empty notice, so joined leaves
            // kLoadSucceeded alone.
            return succeeded(std::nullopt, joined(kLoadSucceeded, price.notice));
        });
    }

    CardOutcome writeUnitPrice(const CardState& wasRead, const LoadRequest& r) override {
        return guarded([&]() -> CardOutcome {
            const auto service = open(r.caliber);
            if (!service->m18ReadCard()) return failed(service->m11LastError());
            baylan::CardRecord& record = service->m7Card();
            if (!sameCard(wasRead, baylan::cardState(record))) return failed(kCardChanged);
            // Only the unit price is touched; no credit is loaded on this path.
            return priceWrite(*service, record, r.unitPrice);
        });
    }

    CardOutcome makeCard(const NewCard& c) override {
        return guarded([&]() -> CardOutcome {
            const auto service = open(c.caliber);
            if (!service->m18ReadCard()) return failed(service->m11LastError());
            baylan::CardRecord& record = service->m7Card();
            using namespace baylan::card;
            // Subscriber and meter numbers are stored as integers, so text with non-digits becomes
            // 0 through toLongLong.
            record.set(kSetSubscriber, c.subscriberNo.toLongLong());
            record.set(kSetMeter, c.meterNo.toLongLong());
            record.set(kSetType, 1);
            // The values a new subscriber card starts with, passed unchanged.
            const std::array<std::pair<int, QVariant>, 11> fixed{{
                {10, 30}, {12, 0}, {14, 0}, {16, 0}, {18, 0}, {30, 0.0F},
                {20, 1.0F}, {22, 1.0F}, {24, 1.0F}, {26, 1.0F}, {32, 0.0F},
            }};
            // Every field is set on the record before the single m19WriteCard call commits them
            // together.
            for (const auto& [method, value] : fixed) record.set(method, value);
            service->m9TypeRecord().setTypeName(c.typeName);
            if (!service->m19WriteCard()) return failed(service->m11LastError());
            CardState made;
            // The returned numbers are read back from the record after the write, not copied from
            // the request.
            made.cardNo = record.get(kGetCardNo).toString().trimmed();
            made.meterNo = QString::number(record.get(kGetMeter).toLongLong());
            return succeeded(made);
        });
    }

private:
    static QString joined(const QString& first, const QString& second) {
        // Joins two messages with a carriage return, or returns the first alone when the second is
        // empty.
        return second.isEmpty() ? first : first + QStringLiteral("\r") + second;
    }

    // The card record takes the tariff's price when it carries another.
    static CardOutcome priceWrite(baylan::Service& service, baylan::CardRecord& record, Money unitPrice) {
        // Both sides are rounded to whole kuruş before comparing, so float noise in the stored
        // price does not trigger a rewrite.
        const Money price = unitPrice.roundedToKurus();
        // An equal price returns success with an empty notice and writes nothing to the card.
        if (baylan::toMoney(record.get(baylan::card::kGetUnitPrice)) == price) return succeeded();
        record.set(baylan::card::kSetUnitPrice, baylan::toSingle(price));
        if (!service.m19WriteCard()) return failed(service.m11LastError());
        return succeeded(std::nullopt,
                         QStringLiteral("Tarife Değiştirildi.(") + formatMoney(price, MoneyFormat::Plain) + ')');
    }

    // Each operation gets a fresh service; the caliber is set before m2Open, as the service's
    // order requires.
    std::unique_ptr<baylan::Service> open(int caliber) {
        auto service = services_();
        service->m4SetCaliber(caliber);
        service->m2Open(1);
        return service;
    }

    template <typename Work>
    CardOutcome guarded(Work work) {
        // Only ComponentFault is caught; other exceptions propagate to the caller.
        try {
            return work();
        } catch (const ComponentFault& e) {
            return failed(euromed::faultText(euromed::kFaultOnWrite, e));
        }
    }

    BaylanFactory services_;
};

// ---------------------------------------------------------------- Euromed

class EuromedDevice final : public CardDevice {
public:
    EuromedDevice(EuromedFactory services, QString folder) : services_(std::move(services)), folder_(std::move(folder)) {}
    [[nodiscard]] Make make() const override { return Make::Euromed; }

    CardOutcome read(int) override {
        try {
            // A fresh service is made for each read, and any fault from it gets the read-specific
            // fault text.
            return readWith(*services_());
        } catch (const ComponentFault& e) {
            return failed(euromed::faultText(euromed::kFaultOnRead, e));
        }
    }

    CardOutcome load(const CardState& wasRead, const LoadRequest& r) override {
        // Litres must be in 1 to 9,999,999,999; zero, negative or larger requests fail before the
        // service is created.
        if (r.litres <= 0 || r.litres > 9'999'999'999LL) return failed(kInputError);
        try {
            const auto service = services_();
            const CardOutcome now = readWith(*service);
            if (!now.ok()) return now;
            // readWith always fills card on success, so dereferencing it after the ok() check is
            // covered.
            if (!sameCard(wasRead, *now.card)) return failed(kCardChanged);
            // The service is given the new total, not the increment: main 120 with 30 litres
            // requested writes 150.
            const qint64 main = now.card->mainCredit.toLongLong() + r.litres;
            const QString status = service->m3WriteCredit(now.card->meterNo, main, euromed::kWriteParameters);
            // Status "1" means success and "0" means the error text must be fetched; any other
            // text is shown after the error prefix.
            if (status == QLatin1String("1")) return succeeded(std::nullopt, kLoadSucceeded);
            if (status == QLatin1String("0")) return failed(euromed::kErrorPrefix + service->m1ErrorText());
            return failed(euromed::kErrorPrefix + status);
        } catch (const ComponentFault& e) {
            return failed(euromed::faultText(euromed::kFaultOnWrite, e));
        }
    }

private:
    CardOutcome readWith(euromed::Service& service) {
        const QString path = QDir(folder_).filePath(euromed::kAnswerFile);
        // An old answer file is removed first so a stale one is never parsed as this read's
        // result.
        QFile::remove(path);
        const QString status = service.m4ReadCard(folder_);
        if (status == QLatin1String("0")) {
            // Fetching the error text can itself fault, which is reported with the answer-fault
            // text instead.
            try {
                return failed(euromed::kErrorPrefix + service.m1ErrorText());
            } catch (const ComponentFault& e) {
                return failed(euromed::faultText(euromed::kFaultOnAnswer, e));
            }
        }
        if (status.isEmpty()) return failed(kNoInformation);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return failed(kNoInformation);
        const auto card = euromed::parseAnswer(QString::fromUtf8(file.readAll()));
        file.close();
        // The answer file is deleted after parsing, whether or not it parsed.
        QFile::remove(path);
        if (!card) return failed(kNoInformation);
        return succeeded(card);
    }

    EuromedFactory services_;
    QString folder_;
};

}  // namespace

std::unique_ptr<CardDevice> manasDevice(ManasPortFactory ports, manas::Codes codes, std::function<void()> pause,
                                        const Clock& clock, std::function<void(const QString&)> tell) {
    return std::make_unique<ManasDevice>(std::move(ports), std::move(codes), std::move(pause), clock, std::move(tell));
}

std::unique_ptr<CardDevice> baylanDevice(BaylanFactory services) {
    return std::make_unique<BaylanDevice>(std::move(services));
}

std::unique_ptr<CardDevice> euromedDevice(EuromedFactory services, QString answerFolder) {
    return std::make_unique<EuromedDevice>(std::move(services), std::move(answerFolder));
}

QString privateAnswerFolder() {
    // Created once per process on first call and reused by every simulated device; QTemporaryDir
    // removes it when destroyed at exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mrx-kart-XXXXXX"));
    return folder.path();
}

std::unique_ptr<CardDevice> openCardDevice(Make make, const CardSetup& setup, const Clock& clock) {
    // A null pause from the setup falls back to a real two-second wait.
    auto pause = setup.pause ? setup.pause : std::function<void()>(waitTwoSeconds);
    const QString sim = setup.KARTSIM;
    const auto hook = sim::orNew(setup.hook);
    // A non-empty simulation setting routes every make to its simulator, each sharing the same
    // hook and clock.
    if (!sim.isEmpty()) {
        switch (make) {
        case Make::Manas:
            // The clock is captured by reference, so it must outlive the returned device.
            return manasDevice([sim, hook, &clock] { return std::make_unique<sim::SimManasPort>(sim, hook, clock); },
                               setup.codes, pause, clock, setup.tell);
        case Make::Baylan:
            return baylanDevice([sim, hook, &clock] { return std::make_unique<sim::SimBaylanService>(sim, hook, clock); });
        case Make::Euromed:
            return euromedDevice(
                [sim, hook, &clock] { return std::make_unique<sim::SimEuromedService>(sim, hook, clock); },
                privateAnswerFolder());
        }
    }
    // Without simulation only Manas has a real back end, loaded from the KARTLIB path.
    if (make == Make::Manas) {
        const QString path = setup.KARTLIB;
        return manasDevice([path] { return std::make_unique<manas::LibraryPort>(path); }, setup.codes, pause, clock,
                           setup.tell);
    }
    // Baylan and Euromed get no device outside simulation, so callers must handle nullptr.
    return nullptr;
}

}  // namespace mrx::water::cardlib
