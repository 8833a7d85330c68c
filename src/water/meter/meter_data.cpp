/*
 * Reads and edits a subscription's meter, device and card numbers, and writes maintenance or empty
 * cards. loadMeterData and subscriptionCard read one ABONE row through the shared subscriber joins
 * and close it before any follow-up query. saveMeterData checks that each number is digits within
 * its width before updating. Both card writes go through tracedWrite, which reads the card first.
 * When the card holds credit, tracedWrite wraps the write in a "Kredi Silme" movement passed to
 * credit::guardedCardWrite, and answerOf turns each device outcome into a CardAnswer.
 */
#include "water/meter/meter_data.h"

#include <QStringLiteral>

#include <functional>

#include "data/statement.h"
#include "water/credit/credit_subscriber.h"

namespace mrx::water::meter {

namespace {

QString trimmed(const data::Statement& st, std::string_view column) { return st.text(column).trimmed(); }

std::optional<int> optionalInt(const data::Statement& st, std::string_view column) {
    if (st.isNull(column)) return std::nullopt;
    return st.integer(column);
}

// MAHALLE CADDE, then each part that is not empty after its label.
QString cardAddress(const data::Statement& st) {
    // Unlike the credit screen's address, this one adds block and DNO, and DAIRE follows a "/".
    // For example, DNO "3" and DAIRE "B" append " D:3/B".
    QString address = trimmed(st, "MAHALLE") + QLatin1Char(' ') + trimmed(st, "CADDE");
    const std::pair<const char*, const char*> parts[] = {{" Apt:", "APT"}, {" Bl:", "BNO"},  {" K.No:", "KAPI"},
                                                         {" Kat:", "KAT"}, {" D:", "DNO"},   {"/", "DAIRE"}};
    for (const auto& [label, column] : parts) {
        const QString value = trimmed(st, column);
        if (!value.isEmpty()) address += QString::fromUtf8(label) + value;
    }
    return address;
}

Money debtOf(data::Transaction& tr, int ABONENO, int TEKSICNO) {
    // Counts lines of TUR '1' still unpaid (THSFISNO 0) that match both the subscription, as
    // MUKNO, and the registry number. No matching line gives zero.
    data::Statement st(tr, "SELECT SUM(TUTAR+KDV) TUT FROM THKTHS "
                           "WHERE TUR='1' AND MUKNO=:ABN AND TEKSICNO=:TSN AND THSFISNO=0");
    st.bind("ABN", ABONENO).bind("TSN", TEKSICNO);
    st.one();
    return st.isNull("TUT") ? Money() : st.money("TUT");
}

// Each row becomes an integer code and a trimmed name, kept in the query's order.
std::vector<Choice> choices(data::Transaction& tr, const char* sql, std::string_view name, std::string_view code) {
    data::Statement st(tr, sql);
    std::vector<Choice> out;
    while (st.next()) out.push_back({st.integer(code), trimmed(st, name)});
    return out;
}

std::optional<int> codeOf(data::Transaction& tr, const char* sql, std::string_view parameter, const QString& name) {
    data::Statement st(tr, sql);
    st.bind(parameter, name);
    if (!st.next()) return std::nullopt;
    // The code is read from the first column by position. A null code yields nothing, just as a
    // missing row does.
    const std::optional<int> code = st.isNull(0) ? std::nullopt : std::optional<int>(st.integer(0));
    st.close();
    return code;
}

CardAnswer answerOf(const cardlib::CardOutcome& out) {
    // A successful outcome carries no text.
    if (out.ok()) return {true, {}};
    // An empty answer to a write means nothing was written.
    const QString& text = out.failure->text;
    return {false, text == cardlib::kNoInformation ? kNotWritten : text};
}

}  // namespace

std::optional<MeterKind> meterKind(data::Transaction& tr, int ABONENO) {
    data::Statement st(tr, "SELECT KDUR,SDKOD FROM ABONE A WHERE ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    if (!st.atMostOne()) return std::nullopt;
    // The second flag is true only for a non-null SDKOD equal to 10. The first flag needs KDUR to
    // trim to "K".
    return MeterKind{trimmed(st, "KDUR") == QLatin1String("K"), !st.isNull("SDKOD") && st.integer("SDKOD") == 10};
}

std::optional<SubscriptionCard> subscriptionCard(data::Transaction& tr, int ABONENO, int TEKSICNO) {
    data::Statement st(tr, std::string("SELECT A.ABONENO,S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,A.SAYACNO,M.MAHALLE,"
                                       "D.CADDE,T.TURADI,C.SAYDRM,S.TUR,S.KURUM,A.TKOD,A.ACIK,A.KAPI,A.DAIRE,A.APT,"
                                       "A.BNO,A.DNO,A.KARTNO,A.ILGILI,A.KAT,A.TEKSICNO ATEKSICNO FROM ABONE A ") +
                               credit::kSubscriberJoins + "WHERE A.ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    if (!st.next()) return std::nullopt;
    SubscriptionCard c;
    c.ABONENO = st.integer("ABONENO");
    // An explicit registry number wins; 0 falls back to ABONE's own TEKSICNO. The debt query below
    // uses the chosen value.
    c.TEKSICNO = TEKSICNO != 0 ? TEKSICNO : st.integer("ATEKSICNO");
    c.KARTNO = trimmed(st, "KARTNO");
    c.ADSOY = credit::nameOf(st);
    c.ADRES = cardAddress(st);
    // kNoType is shown when the subscription has no TKOD or the join found no type name.
    c.TURADI = st.isNull("TKOD") || trimmed(st, "TURADI").isEmpty() ? kNoType : trimmed(st, "TURADI");
    c.SAYACNO = trimmed(st, "SAYACNO");
    c.ILGILI = trimmed(st, "ILGILI");
    c.SAYDRM = trimmed(st, "SAYDRM");
    c.ACIK = st.text("ACIK");
    st.close();
    c.debt = debtOf(tr, c.ABONENO, c.TEKSICNO);
    return c;
}

std::vector<Choice> meterStates(data::Transaction& tr) {
    return choices(tr, "SELECT SAYDRM,SDKOD FROM SAYDRM ORDER BY SDKOD", "SAYDRM", "SDKOD");
}

std::vector<Choice> subscriberTypes(data::Transaction& tr) {
    return choices(tr, "SELECT TURADI,TKOD FROM ATUR ORDER BY TKOD", "TURADI", "TKOD");
}

std::optional<int> meterStateCode(data::Transaction& tr, const QString& SAYDRM) {
    return codeOf(tr, "SELECT SDKOD FROM SAYDRM WHERE SAYDRM=:S", "S", SAYDRM);
}

std::optional<int> subscriberTypeCode(data::Transaction& tr, const QString& TURADI) {
    return codeOf(tr, "SELECT TKOD FROM ATUR WHERE TURADI=:T", "T", TURADI);
}

bool digitsWithin(const QString& text, int width) {
    // Only ASCII digits pass, and empty text passes too. For example, with width 8, "12345678"
    // passes while "123456789" and "1234567a" fail.
    if (text.size() > width) return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

QString MeterData::title() const { return QString::number(ABONENO) + QStringLiteral(" / ") + QString::number(TEKSICNO); }

std::optional<MeterData> loadMeterData(data::Transaction& tr, int ABONENO) {
    data::Statement st(tr, std::string("SELECT A.ABONENO,A.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,A.SAYACNO,M.MAHALLE,"
                                       "D.CADDE,T.TURADI,C.SAYDRM,S.TUR,S.KURUM,A.SDKOD,A.TKOD,A.KAPI,A.DAIRE,A.APT,"
                                       "A.CIHAZNO,A.KARTNO,A.KAT,A.BNO,A.DNO FROM ABONE A ") +
                               credit::kSubscriberJoins + "WHERE A.ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    if (!st.next()) return std::nullopt;
    MeterData d;
    d.ABONENO = st.integer("ABONENO");
    d.TEKSICNO = st.integer("TEKSICNO");
    d.ADSOY = credit::nameOf(st);
    d.ADRES = cardAddress(st);
    d.SDKOD = optionalInt(st, "SDKOD");
    d.TKOD = optionalInt(st, "TKOD");
    d.SAYACNO = trimmed(st, "SAYACNO");
    d.CIHAZNO = trimmed(st, "CIHAZNO");
    d.KARTNO = trimmed(st, "KARTNO");
    st.close();
    return d;
}

bool saveMeterData(data::Transaction& tr, const MeterData& d) {
    // The update runs only when all three numbers pass. The result is true only when exactly one
    // row matched both TEKSICNO and ABONENO.
    if (!digitsWithin(d.SAYACNO, kMeterDigits) || !digitsWithin(d.CIHAZNO, kDeviceDigits) ||
        !digitsWithin(d.KARTNO, kCardDigits)) {
        return false;
    }
    data::Statement st(tr, "UPDATE ABONE SET SDKOD=:X0,TKOD=:X1,SAYACNO=:X2,CIHAZNO=:X3,KARTNO=:X4 "
                           "WHERE TEKSICNO=:TSN AND ABONENO=:MN");
    st.bind("X0", d.SDKOD).bind("X1", d.TKOD).bind("X2", d.SAYACNO).bind("X3", d.CIHAZNO).bind("X4", d.KARTNO);
    st.bind("TSN", d.TEKSICNO).bind("MN", d.ABONENO);
    return st.execute() == 1;
}

bool cardMadeBefore(data::Transaction& tr, int ABONENO) {
    // Only the newest KSISLEM row of the subscription counts; with no row the answer is false.
    data::Statement st(tr, "SELECT FIRST 1 KYAP FROM KSISLEM WHERE ABONENO=:AB ORDER BY KAYNO DESC");
    st.bind("AB", ABONENO);
    return st.atMostOne() && st.text("KYAP").trimmed() == QLatin1String("1");
}

std::optional<QString> readCardInto(cardlib::CardDevice& device, MeterData& d) {
    const cardlib::CardOutcome out = device.read();
    // The target is changed only on success, with leading zeros stripped from both numbers.
    if (!out.ok()) return out.failure->text;
    if (!out.card) return cardlib::kNoInformation;
    d.SAYACNO = cardlib::withoutLeadingZeros(out.card->meterNo);
    d.KARTNO = cardlib::withoutLeadingZeros(out.card->cardNo);
    return std::nullopt;
}

namespace {

// The card write, inside the "Kredi Silme" movement of the credit the card
// in the reader holds; a card that cannot be read is not written.
CardAnswer tracedWrite(cardlib::CardDevice& device, const MeterData& d, const CreditTrace& t,
                       const std::function<cardlib::CardOutcome()>& write) {
    const cardlib::CardOutcome read = device.read();
    if (!read.ok()) return answerOf(read);
    // Missing card data, or a main credit of 0 or below, writes without a movement. Text that
    // toLongLong cannot parse counts as 0.
    const qint64 held = read.card ? read.card->mainCredit.toLongLong() : 0;
    if (held <= 0) return answerOf(write());
    credit::CreditMovement m;
    m.ABONENO = d.ABONENO;
    m.SAYACNO = read.card->meterNo;
    m.KARTNO = read.card->cardNo;
    m.TARIH = t.TARIH;
    // The movement removes what the card held, so a card holding 250 gives LITRE -250.
    m.LITRE = -held;
    m.ACIK = credit::kDeleted;
    m.DUZ = t.DUZ;
    const credit::GuardedWrite w = credit::guardedCardWrite(t.db, t.pending, m, write);
    CardAnswer answer = answerOf(w.card);
    if (w.pending) answer.text = credit::kWrittenLater;
    // When both flags are set, this assignment comes last, so the lost notice with the card's
    // numbers and litres is the one shown.
    if (w.lost) answer.text = credit::kNotRecordedAnywhere + QStringLiteral("Kart No: ") + m.KARTNO +
                              QStringLiteral("  Sayaç No: ") + m.SAYACNO + QStringLiteral("  Litre: ") +
                              QString::number(m.LITRE);
    return answer;
}

}  // namespace

CardAnswer makeMaintenanceCard(cardlib::CardDevice& device, const MeterData& d, const CreditTrace& trace) {
    cardlib::NewCard card;
    card.cardNo = d.KARTNO;
    card.meterNo = d.SAYACNO;
    card.maintenance = true;
    CardAnswer answer = tracedWrite(device, d, trace, [&] { return device.makeCard(card); });
    if (answer.ok) {
        // Numbers are zero-padded to 10 places, so KARTNO "123" shows as "0000000123".
        answer.text = QStringLiteral("Yapılan Kart Bilgisi\rKart No:") + d.KARTNO.rightJustified(10, QLatin1Char('0')) +
                      QStringLiteral("\rCihaz No:") + d.SAYACNO.rightJustified(10, QLatin1Char('0'));
    }
    return answer;
}

CardAnswer emptyTheCard(cardlib::CardDevice& device, const MeterData& d, const CreditTrace& trace) {
    // The same read-first guard applies, so credit held on the card is traced before it is
    // emptied.
    return tracedWrite(device, d, trace, [&] { return device.emptyCard(); });
}

}  // namespace mrx::water::meter
