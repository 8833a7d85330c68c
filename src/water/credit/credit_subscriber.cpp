/*
 * Reads, and never writes, who a card belongs to and what the credit screen shows about them.
 * searchMeter normalises the card's meter number for the make and counts matching subscriptions
 * through subscriptionsOfMeter. When several match, chooserRows lists them so one can be picked.
 * loadSubscriber then reads that one subscription through the shared joins, closes the row and
 * adds the newest credit movement, the open debt and, for Baylan, the meter caliber. All queries
 * run on the caller's transaction.
 */
#include "water/credit/credit_subscriber.h"

#include <QStringLiteral>

#include "common/datetime.h"
#include "data/statement.h"
#include "water/cardlib/card_state.h"

namespace mrx::water::credit {

namespace {

QString trimmedText(const data::Statement& st, std::string_view column) { return st.text(column).trimmed(); }

// MAHALLE CADDE Apt: K.No: Kat: D: (the parts that are not empty).
QString addressOf(const data::Statement& st) {
    // MAHALLE and CADDE are always joined by a space, even when empty; the other parts appear only
    // when set. For example, MAHALLE "A", CADDE "B", KAPI "5" and the rest empty give "A B
    // K.No:5".
    QString address = trimmedText(st, "MAHALLE") + QLatin1Char(' ') + trimmedText(st, "CADDE");
    const std::pair<const char*, const char*> parts[] = {
        {" Apt:", "APT"}, {" K.No:", "KAPI"}, {" Kat:", "KAT"}, {" D:", "DAIRE"}};
    for (const auto& [label, column] : parts) {
        const QString value = trimmedText(st, column);
        if (!value.isEmpty()) address += QString::fromUtf8(label) + value;
    }
    return address;
}

// The meter number as the make compares it; empty for a card of no meter.
QString comparedMeter(Make make, const QString& meterNo) {
    // Only the non-Manas makes treat a trimmed lone "0" as no meter. That empty result makes
    // searchMeter answer Undefined without querying.
    if (make == Make::Manas) return cardlib::withoutLeadingZeros(meterNo);
    const QString asRead = meterNo.trimmed();
    return asRead == QLatin1String("0") ? QString() : asRead;
}

void readLastCredit(data::Transaction& tr, CreditSubscriber& s) {
    // Newest date first, with ties going to the highest KAYNO; only the first row is read. With no
    // row, lastCreditDate stays unset and the amount stays at its default.
    data::Statement st(tr, "SELECT TARIH,TUTAR FROM KREDI WHERE ABONENO=:ABN ORDER BY TARIH DESC,KAYNO DESC");
    st.bind("ABN", s.ABONENO);
    if (!st.next()) return;
    if (!st.isNull("TARIH")) s.lastCreditDate = st.date("TARIH");
    s.lastCreditAmount = st.money("TUTAR");
    st.close();
}

void readDebt(data::Transaction& tr, Make make, CreditSubscriber& s) {
    // Sums the unpaid lines (THSFISNO 0) of the registry number. Baylan and Euromed also require
    // THKFISNO above 0. A NULL sum, when no line matches, leaves debt at its default.
    data::Statement st(tr, make == Make::Manas
                               ? "SELECT SUM(TUTAR+KDV) TUT FROM THKTHS WHERE TEKSICNO=:ABN AND THSFISNO=0"
                               : "SELECT SUM(TUTAR+KDV) TUT FROM THKTHS WHERE TEKSICNO=:ABN AND THSFISNO=0 "
                                 "AND THKFISNO>0");
    st.bind("ABN", s.TEKSICNO);
    st.one();
    if (!st.isNull("TUT")) s.debt = st.money("TUT");
}

int caliberOf(data::Transaction& tr, int ABONENO) {
    data::Statement st(tr, "SELECT S.CAP FROM ABONE A LEFT JOIN SAYAC S ON S.SAYKOD=A.SAYKOD WHERE ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    // Caliber 1 is the fallback when atMostOne returns false or the left join finds no CAP.
    if (!st.atMostOne() || st.isNull("CAP")) return 1;
    return st.integer("CAP");
}

}  // namespace

QString nameOf(const data::Statement& st) {
    // A null or empty TUR also takes KURUM.
    return trimmedText(st, "TUR") == QLatin1String("G") ? trimmedText(st, "ADSOY") : trimmedText(st, "KURUM");
}

std::vector<int> subscriptionsOfMeter(data::Transaction& tr, const QString& meterNo) {
    data::Statement st(tr, "SELECT ABONENO FROM ABONE WHERE SAYACNO=:ABN ORDER BY ABONENO");
    st.bind("ABN", meterNo);
    std::vector<int> found;
    while (st.next()) found.push_back(st.integer("ABONENO"));
    return found;
}

MeterSearch searchMeter(data::Transaction& tr, Make make, const QString& meterNo) {
    const bool manas = make == Make::Manas;
    const QString meter = comparedMeter(make, meterNo);
    // An empty meter for Manas skips the query but still reports None with the Manas text.
    if (meter.isEmpty() && !manas) return {MeterSearch::Kind::Undefined, 0, kUndefinedCard};
    const std::vector<int> found = meter.isEmpty() ? std::vector<int>{} : subscriptionsOfMeter(tr, meter);
    if (found.empty()) return {MeterSearch::Kind::None, 0, manas ? kNoSubscriberManas : kNoSubscriberOthers};
    if (found.size() == 1) return {MeterSearch::Kind::One, found.front(), {}};
    // Several carries ABONENO 0; the caller picks the subscription from chooserRows.
    return {MeterSearch::Kind::Several, 0, manas ? kSharedMeterManas : kSharedMeterOthers};
}

std::vector<ChooserRow> chooserRows(data::Transaction& tr, const QString& meterNo) {
    data::Statement st(tr, std::string(
                               "SELECT A.ABONENO,S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,M.MAHALLE,D.CADDE,T.TURADI,"
                               "C.SAYDRM,S.TUR,S.KURUM,A.KAPI,A.DAIRE,A.APT,A.SAYACNO,A.KARTNO,A.KAT FROM ABONE A ") +
                               kSubscriberJoins + "WHERE SAYACNO=:CHZ ORDER BY A.ABONENO");
    st.bind("CHZ", meterNo);
    std::vector<ChooserRow> rows;
    while (st.next()) {
        // A subscription without a registry row gets TEKSICNO 0.
        rows.push_back({st.integer("ABONENO"), st.isNull("TEKSICNO") ? 0 : st.integer("TEKSICNO"), nameOf(st),
                        addressOf(st), trimmedText(st, "SAYACNO"), trimmedText(st, "KARTNO")});
    }
    return rows;
}

std::optional<CreditSubscriber> loadSubscriber(data::Transaction& tr, Make make, int ABONENO) {
    data::Statement st(tr, std::string(
                               "SELECT A.ABONENO,S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,A.SAYACNO,M.MAHALLE,D.CADDE,"
                               "T.TURADI,A.SDKOD,S.TUR,S.KURUM,A.TKOD,A.ACIK,A.KAPI,A.DAIRE,A.APT,A.KARTNO,A.ILGILI,"
                               "A.KAT,A.SGTAR FROM ABONE A ") +
                               kSubscriberJoins + "WHERE A.ABONENO=:ABN");
    st.bind("ABN", ABONENO);
    // Only the first row is used. It is closed before the follow-up queries run on the same
    // transaction.
    if (!st.next()) return std::nullopt;
    CreditSubscriber s;
    s.ABONENO = st.integer("ABONENO");
    s.TEKSICNO = st.isNull("TEKSICNO") ? 0 : st.integer("TEKSICNO");
    // A missing type is reported through typeMissing and replaced by TKOD 1.
    s.typeMissing = st.isNull("TKOD");
    s.TKOD = s.typeMissing ? 1 : st.integer("TKOD");
    s.ADSOY = nameOf(st);
    s.TURADI = trimmedText(st, "TURADI");
    s.SAYACNO = trimmedText(st, "SAYACNO");
    s.ILGILI = trimmedText(st, "ILGILI");
    s.KARTNO = trimmedText(st, "KARTNO");
    s.ADRES = addressOf(st);
    s.SGTAR = st.isNull("SGTAR") ? QString() : formatDate(st.date("SGTAR"));
    s.ACIK = st.text("ACIK");
    st.close();
    readLastCredit(tr, s);
    readDebt(tr, make, s);
    if (make == Make::Baylan) s.caliber = caliberOf(tr, s.ABONENO);
    return s;
}

QString CreditSubscriber::debtNotice(Make make) const {
    // Manas never shows the notice, and neither does a debt of zero or below.
    if (make == Make::Manas || debt <= Money()) return {};
    return QStringLiteral("Abonenin ") + formatMoney(debt) + QStringLiteral(" TL. Borcu bulunmaktatır.");
}

bool CreditSubscriber::cardDiffers(const QString& cardNo) const {
    // Leading zeros are ignored on both sides, so "00123" matches "123".
    return cardlib::withoutLeadingZeros(cardNo) != cardlib::withoutLeadingZeros(KARTNO);
}

int creditPeriod(data::Transaction& tr, int held, const QDate& today) {
    data::Statement st(tr, "SELECT DON,DONEM,VTAR FROM DONEM WHERE TUR='1' AND DON=:DN");
    st.bind("DN", held);
    // For example, held 5 with a DONEM row whose DON is 5 gives 5. No row, a null DON or DON 0
    // falls back to today's month, so March gives 3.
    const int don = st.atMostOne() && !st.isNull("DON") ? st.integer("DON") : 0;
    return don != 0 ? don : today.month();
}

std::vector<SubscriberType> subscriberTypes(data::Transaction& tr) {
    data::Statement st(tr, "SELECT TURADI,TKOD FROM ATUR ORDER BY TKOD");
    std::vector<SubscriberType> types;
    while (st.next()) types.push_back({st.integer("TKOD"), trimmedText(st, "TURADI")});
    return types;
}

}  // namespace mrx::water::credit
