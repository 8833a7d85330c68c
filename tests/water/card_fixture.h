#pragma once
// A simulated card reader in a throwaway folder, a clock that stands still
// and the hook that records every call the simulators receive.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "common/clock.h"
#include "water/cardlib/card_device.h"
#include "water/cardlib/sim_card.h"
#include "water/cardlib/sim_manas.h"

namespace mrx::water::cardlib::test {

class CardFixture : public ::testing::Test {
protected:
    QTemporaryDir folder;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5))};
    std::shared_ptr<sim::SimHook> hook = std::make_shared<sim::SimHook>();
    sim::SimReader reader{folder.path()};

    [[nodiscard]] CardSetup setup() const {
        CardSetup s;
        s.KARTSIM = folder.path();
        s.codes = {QStringLiteral("4711"), QStringLiteral("1234567"), QStringLiteral("7654321")};
        // The pause between the two Manas reads shows in the record.
        s.pause = [h = hook] { h->record(QStringLiteral("pause")); };
        s.hook = hook;
        return s;
    }
    [[nodiscard]] std::unique_ptr<CardDevice> device(Make make) const {
        return openCardDevice(make, setup(), clock);
    }

    // A subscriber card of the make in the reader.
    sim::SimCard insertSubscriberCard(Make make, const QString& cardNo, const QString& meterNo,
                                      const QString& main) {
        const auto name = reader.createBlankCard(make, cardNo);
        EXPECT_TRUE(name.has_value());
        auto card = *sim::readCardFile(QDir(folder.path()).filePath(*name));
        card.meterNo = meterNo;
        card.subscriberNo = QStringLiteral("77");
        card.main = main;
        card.type = make == Make::Manas ? QStringLiteral("N") : QStringLiteral("1");
        card.unitPrice = QStringLiteral("4.50");
        EXPECT_TRUE(sim::writeCardFile(QDir(folder.path()).filePath(*name), card));
        EXPECT_TRUE(reader.insertCard(*name));
        return card;
    }
    // A subscriber card (card 900001, meter 5678) in the reader, read; the
    // hook's record starts after the read.
    CardState readFreshCard(Make make, const QString& main) {
        insertSubscriberCard(make, QStringLiteral("900001"), QStringLiteral("5678"), main);
        const CardOutcome read = device(make)->read(3);
        EXPECT_TRUE(read.ok());
        hook->clear();
        return read.card.value_or(CardState{});
    }
    // The fields a read shows, in one line: card, meter, subscriber, type,
    // main credit, unit price, state.
    [[nodiscard]] static QString shown(const CardState& c) {
        return QStringList{c.cardNo, c.meterNo, c.subscriberNo, c.typeName, c.mainCredit, c.unitPrice, c.stateText}
            .join(QLatin1Char('|'));
    }
    [[nodiscard]] sim::SimCard cardInReader() const { return reader.insertedCard().value_or(sim::SimCard{}); }
};

}  // namespace mrx::water::cardlib::test
