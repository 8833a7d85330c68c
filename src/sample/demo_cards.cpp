/*
 * Writes the demo's card files and its receipt layout. writeDemoCards reads the card-meter
 * subscriptions in its own read-only transaction and turns each into a simulator card file for its
 * make. It gives the last card a replacement number and then makes the blank cards again.
 * writeReceiptLayout stores a two-copy receipt layout in the caller's transaction.
 */
#include "sample/demo_cards.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <stdexcept>

#include "admin/receipt_layout.h"
#include "water/cardlib/sim_card.h"

namespace mrx::sample {

namespace {

using water::cardlib::sim::SimCard;

struct CardMeter {
    int abone = 0;
    int saykod = 0;
    QString sayacno;
    QString kartno;
    // An invalid date when the subscription has no credit with litres.
    QDate lastCredit;  // none: never loaded
};

std::vector<CardMeter> cardMeters(data::Database& db) {
    data::Transaction tr(db, {.readOnly = true});
    // SON is the date of the latest credit that loaded water. Only card-meter subscriptions (SDKOD
    // 10) of makes 1 to 3 with a card number are read.
    data::Statement st(tr, "SELECT A.ABONENO,A.SAYKOD,A.SAYACNO,A.KARTNO,(SELECT MAX(K.TARIH) FROM KREDI K "
                           "WHERE K.ABONENO=A.ABONENO AND K.LITRE>0) SON FROM ABONE A WHERE A.SDKOD=10 AND "
                           "COALESCE(A.KARTNO,'')<>'' AND A.SAYKOD BETWEEN 1 AND 3 ORDER BY A.ABONENO");
    st.execute();
    std::vector<CardMeter> meters;
    while (st.next()) {
        meters.push_back({st.integer("ABONENO"), st.integer("SAYKOD"), st.text("SAYACNO").trimmed(),
                          st.text("KARTNO").trimmed(), st.date("SON")});
    }
    return meters;
}

// A subscriber card as the make's simulator keeps it: Manas and Euromed
// count litres, Baylan lira at the card's unit price.
SimCard subscriberCard(const CardMeter& m, const QString& cardNo) {
    SimCard card;
    card.cardNo = cardNo;
    card.meterNo = m.sayacno;
    card.subscriberNo = QString::number(m.abone);
    // Spreads the loaded amounts over eight steps. For example, subscriber 13 gives step 5: Manas
    // 8000 litres, Baylan "45.50" lira, Euromed 9500 litres.
    const int step = m.abone % 8;
    switch (m.saykod) {
    case 1:
        card.make = QStringLiteral("M");
        card.type = QStringLiteral("N");
        card.main = QString::number(3000 + step * 1000);
        card.reserve = QStringLiteral("3000");
        break;
    case 2:
        card.make = QStringLiteral("B");
        card.type = QStringLiteral("1");
        card.main = QStringLiteral("%1.50").arg(20 + step * 5);
        card.unitPrice = QStringLiteral("28.50");
        break;
    // Any SAYKOD other than 1 or 2 is written as Euromed. The query only lets 3 through.
    default:
        card.make = QStringLiteral("E");
        card.type = QStringLiteral("1");
        card.main = QString::number(2000 + step * 1500);
        break;
    }
    if (m.lastCredit.isValid()) {
        card.lastLoadDate = m.lastCredit.toString(QStringLiteral("ddMMyy"));
        // The last load is recorded as the card's current main amount.
        card.lastLoadAmount = card.main;
    }
    return card;
}

void write(const QString& path, const SimCard& card) {
    if (!water::cardlib::sim::writeCardFile(path, card)) {
        throw std::runtime_error("the card file " + path.toStdString() + " could not be written");
    }
}

}  // namespace

int writeDemoCards(data::Database& db, const QString& folder) {
    if (!QDir().mkpath(folder)) throw std::runtime_error("the folder " + folder.toStdString() + " could not be made");
    const std::vector<CardMeter> meters = cardMeters(db);
    int written = 0;
    for (std::size_t i = 0; i < meters.size(); ++i) {
        const CardMeter& m = meters[i];
        // When there is more than one meter, the last one's card is written under a replacement
        // number. A single meter keeps its own number.
        const bool replaced = i + 1 == meters.size() && meters.size() > 1;
        const QString cardNo = replaced ? QString::number(m.kartno.toLongLong() + kReplacementCardOffset) : m.kartno;
        write(QDir(folder).filePath(QStringLiteral("kart_%1.txt").arg(cardNo)), subscriberCard(m, cardNo));
        ++written;
    }
    water::cardlib::sim::SimReader reader(folder);
    for (const QString& blank : kDemoBlankCards) {
        // A demo made again over the folder starts with blank cards again.
        QFile::remove(QDir(folder).filePath(QStringLiteral("kart_%1.txt").arg(blank)));
        if (!reader.createBlankCard(water::Make::Manas, blank)) {
            throw std::runtime_error("the blank card " + blank.toStdString() + " could not be written");
        }
        ++written;
    }
    // The count covers the subscriber cards and the blank cards together.
    return written;
}

namespace demo {

void writeReceiptLayout(data::Transaction& tr) {
    admin::LayoutRow layout = admin::defaultReceiptLayout();
    // A receipt printed in two copies on one sheet (the ticket receipt
    // always is) starts its second copy half a sheet lower.
    layout.numbers[QStringLiteral("ARALIK")] = 33;
    (void)admin::saveLayout(tr, layout);
    // Sets BFORM on every TANIM row.
    data::Statement(tr, "UPDATE TANIM SET BFORM='F'").execute();
}

}  // namespace demo

}  // namespace mrx::sample
