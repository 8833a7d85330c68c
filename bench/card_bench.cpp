/*
 * Builds one action that times the credit screen's read path, from a card's meter number to the
 * subscriber shown, beside raw reads on a second connection. The meter sample is read through the
 * session's transaction when the action is built and captured by value, so every run reads the
 * same meters. The desk side searches each meter with the make taken from the definitions and
 * loads the subscriber found. The baseline runs one search and the subscriber's three reads per
 * meter, all inside one read-only transaction.
 */
#include "card_bench.h"

#include <QStringList>

#include <stdexcept>

#include "data/database.h"
#include "session/session.h"
#include "water/credit/credit_subscriber.h"
#include "water/make.h"

namespace mrx::bench {

namespace {

// Meter numbers of card meters that no other subscription shares.
QStringList cardMeters(data::Transaction& tr) {
    // Only meters with a non-empty KARTNO that no other ABONENO shares are kept, so each search
    // can find exactly one subscription, as the desk side demands. FIRST caps the sample at
    // kCardReads.
    data::Statement st(tr, "SELECT FIRST " + std::to_string(kCardReads) +
                               " A.SAYACNO FROM ABONE A WHERE A.SDKOD=10 AND COALESCE(A.KARTNO,'')<>'' AND NOT "
                               "EXISTS (SELECT 1 FROM ABONE B WHERE B.SAYACNO=A.SAYACNO AND B.ABONENO<>A.ABONENO) "
                               "ORDER BY A.ABONENO");
    st.execute();
    QStringList meters;
    while (st.next()) meters << st.text("SAYACNO").trimmed();
    return meters;
}

void drain(data::Statement& st) {
    st.execute();
    while (st.next()) {
    }
}

// What the screen reads after one card, written as plainly as Firebird
// allows: each read is an action of its own, so its statements are
// prepared for it, as the screen's are.
void rawRead(data::Transaction& tr, const QString& meter) {
    data::Statement search(tr, "SELECT ABONENO FROM ABONE WHERE SAYACNO=:M");
    search.bind("M", meter).execute();
    // A meter with no subscription throws instead of timing an empty read.
    if (!search.next()) throw std::runtime_error("card meter without subscription: " + meter.toStdString());
    const int abone = search.integer("ABONENO");
    // The search's cursor is closed once its number is read, before the next statement runs.
    search.close();
    data::Statement subscriber(
        tr, "SELECT A.ABONENO,S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,A.SAYACNO,M.MAHALLE,D.CADDE,T.TURADI,A.SDKOD,"
            "S.TUR,S.KURUM,A.TKOD,A.ACIK,A.KAPI,A.DAIRE,A.APT,A.KARTNO,A.ILGILI,A.KAT,A.SGTAR,Y.CAP FROM ABONE A "
            "LEFT JOIN SICIL S ON(A.TEKSICNO=S.TEKSICNO) "
            "LEFT JOIN MAHALLE M ON(M.TUR='1' AND A.MKOD=M.MKOD) "
            "LEFT JOIN CADDE D ON(D.TUR='1' AND D.MKOD=A.MKOD AND D.CKOD=A.CKOD) "
            "LEFT JOIN ATUR T ON(A.TKOD=T.TKOD) LEFT JOIN SAYAC Y ON(Y.SAYKOD=A.SAYKOD) WHERE A.ABONENO=:A");
    // one() fetches the single row for the subscription number just found.
    subscriber.bind("A", abone).one();
    const int teksicno = subscriber.integer("TEKSICNO");
    subscriber.close();
    data::Statement credit(tr, "SELECT FIRST 1 TARIH,TUTAR FROM KREDI WHERE ABONENO=:A ORDER BY TARIH DESC");
    credit.bind("A", abone);
    drain(credit);
    // Open debt is the sum of the record's lines whose THSFISNO is 0.
    data::Statement debt(tr, "SELECT SUM(TUTAR+KDV) FROM THKTHS WHERE TEKSICNO=:T AND THSFISNO=0");
    debt.bind("T", teksicno);
    drain(debt);
}

}  // namespace

Action cardReadToSubscriber(session::Session& session, data::Database& raw) {
    const QStringList meters = cardMeters(session.IBTransaction1());
    if (meters.isEmpty()) throw std::runtime_error("no card meters in this work year");
    // When makeFromCode yields no value for the SAYTIP code, the make falls back to Manas.
    const water::Make make = water::makeFromCode(session.definitions.SAYTIP).value_or(water::Make::Manas);
    return {QStringLiteral("Card read to subscriber shown, %1 card meters").arg(meters.size()),
            [&session, meters, make] {
                data::Transaction& tr = session.IBTransaction1();
                for (const QString& meter : meters) {
                    const water::credit::MeterSearch found = water::credit::searchMeter(tr, make, meter);
                    // Any result other than exactly one match fails the run, because the sample
                    // was chosen to be unshared.
                    if (found.kind != water::credit::MeterSearch::Kind::One) {
                        throw std::runtime_error("card meter not found alone: " + meter.toStdString());
                    }
                    if (!water::credit::loadSubscriber(tr, make, found.ABONENO)) {
                        throw std::runtime_error("subscriber not loaded: " + std::to_string(found.ABONENO));
                    }
                }
            },
            [&raw, meters] {
                // One read-only transaction serves all meters, while each meter's statements are
                // prepared anew inside rawRead.
                data::Transaction tr(raw, {.readOnly = true});
                for (const QString& meter : meters) rawRead(tr, meter);
            },
            {},
            {},
            1.5};
}

}  // namespace mrx::bench
