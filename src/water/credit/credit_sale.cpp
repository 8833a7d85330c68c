// Recording a credit sale: every write of the sale in one transaction of its
// own, committed only when all of them went through. Receipt and document
// numbers come from rows this transaction holds locked until it ends, so two
// desks selling at once never draw the same one.

#include "water/credit/credit_sale.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/bad_date.h"
#include "data/generators.h"
#include "session/receipt_numbers.h"
#include "water/credit/credit_ledger.h"

namespace mrx::water::credit {

const std::vector<QString>& paymentTypes() {
    static const std::vector<QString> types = {
        QStringLiteral("Nakit"),       QStringLiteral("Banka"),     QStringLiteral("Mahsup"),
        QStringLiteral("Kredi Kartı"), QStringLiteral("Tahsildar"), QStringLiteral("Posta Çeki"),
        QStringLiteral("Diğer")};
    return types;
}

namespace {

// A failure of one stage of the writes: its digit goes before the error text.
struct StageFailure : std::runtime_error {
    StageFailure(QString digit, const std::string& what) : std::runtime_error(what), stage(std::move(digit)) {}
    QString stage;
};

// Runs one stage; any error it raises is told with the stage's digit.
template <typename Write>
void stage(const char* digit, Write&& write) {
    try {
        write();
    } catch (const StageFailure&) {
        throw;
    } catch (const std::exception& e) {
        throw StageFailure(QString::fromLatin1(digit), e.what());
    }
}

QString letterOf(const QString& payment) { return payment.left(1); }

// Cash and card sales take a receipt number; the others a document number.
bool takesReceiptNumber(const QString& payment) {
    return payment == QStringLiteral("Nakit") || payment == QStringLiteral("Kredi Kartı");
}

Money linesTotal(const CreditSaleInput& in) {
    Money sum;
    for (const ChargeLine& l : in.lines) {
        if (l.TUTAR > Money()) sum += l.TUTAR + l.KDV;
    }
    return sum;
}

// The numbers of a sale paid now: the collection voucher and its receipt or
// document number.
void drawNumbers(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleRules& rules,
                 CreditSaleResult& r) {
    if (!takesReceiptNumber(in.ODEME)) {
        r.BELGENO = session::nextDocumentNumber(tr, letterOf(in.ODEME));
    } else if (rules.MAKNODUR == QLatin1String("G")) {
        r.MAKNO = static_cast<int>(data::nextId(tr, data::Generator::MAKNO));
        session::passDeskCounter(tr, rules.VEZNO, r.MAKNO);
    } else {
        r.MAKNO = session::nextDeskReceiptNumber(tr, rules.VEZNO);
    }
    // Checked while the desk's row is held, so no other sale of this desk
    // can take the number meanwhile; the sale goes on and says so afterwards.
    if (r.MAKNO > 0 && rules.MAKDUR == QLatin1String("E") &&
        session::receiptUsesInYear(tr, in.TARIH.year(), r.MAKNO, rules.VEZNO) > 0) {
        r.warning = kReceiptNumberUsed;
    }
    r.THSFISNO = static_cast<int>(data::nextId(tr, data::Generator::THSFISNO));
}

void writeAccrual(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleRules& rules,
                  const CreditSaleResult& r) {
    data::Statement st(tr,
                       "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,DUZ,ACIK,TUTAR,THKTUR,USRNO)"
                       " VALUES(:TUR,:TFN,:TSN,:THSD,:TAR,:ABNO,:DUZ,:ACK,:TUT,:TT,:USR)");
    st.bind("TUR", "1").bind("TFN", r.THKFISNO).bind("TSN", in.TEKSICNO).bind("THSD", "T").bind("TAR", in.TARIH);
    st.bind("ABNO", in.ABONENO).bind("DUZ", rules.THS).bind("ACK", kLoaded).bind("TUT", in.A).bind("TT", "K");
    st.bind("USR", rules.USRNO);
    st.execute();
}

void writeLines(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleRules& rules,
                const CreditSaleResult& r) {
    data::Statement st(tr,
                       "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,ILGNO,"
                       "THSFISNO,MAKNO,BELGENO,TAKFISNO)"
                       " VALUES(:TUR,:TFN,:TSN,:THN,:ABNO,:VTR,:YL,:DN,:YH,:TUT,:KD,:GC,:ILG,:THSF,:MK,:BLG,:TAK)");
    st.bind("TUR", "1").bind("TFN", r.THKFISNO).bind("TSN", in.TEKSICNO).bind("ABNO", in.ABONENO);
    st.bind("VTR", in.VTAR).bind("YL", rules.YIL).bind("DN", in.DON).bind("GC", Money()).bind("ILG", r.KAYNO);
    // A line paid now carries its collection and receipt number; the
    // document number of a bank payment stays on the collection alone.
    st.bind("THSF", r.THSFISNO).bind("MK", r.MAKNO).bind("BLG", 0).bind("TAK", 0);
    for (const ChargeLine& l : in.lines) {
        if (l.TUTAR <= Money()) continue;
        st.bind("THN", data::nextId(tr, data::Generator::HARNO));
        st.bind("YH", l.YHKOD).bind("TUT", l.TUTAR).bind("KD", l.KDV);
        st.execute();
    }
}

void writeCollection(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleRules& rules,
                     const CreditSaleResult& r) {
    data::Statement st(tr,
                       "INSERT INTO TAHSIL(TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,"
                       "THSTUR,BELGENO,VEZ)"
                       " VALUES(:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9,:X10,:X11,:X12,:X13,:X14,:X15)");
    st.bind("X0", "1").bind("X1", in.TEKSICNO).bind("X2", r.THSFISNO).bind("X3", in.TARIH).bind("X4", in.ABONENO);
    st.bind("X5", letterOf(in.ODEME)).bind("X6", rules.THS).bind("X7", kLoaded).bind("X8", rules.VEZNO);
    st.bind("X9", rules.SERI).bind("X10", rules.USRNO).bind("X11", in.A).bind("X12", r.MAKNO).bind("X13", "N");
    st.bind("X14", r.BELGENO).bind("X15", "E");
    st.execute();
}

// The load's uncollected row becomes the sale's movement; it must still be
// uncollected, else another recording took it and this one records nothing.
void takeUncollectedMovement(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleResult& r) {
    data::Statement st(tr,
                       "UPDATE KREDI SET ACIK=:ACK,THKFISNO=:TFN,TUTAR=:TUT,LITRE=:LT,TARIH=:TAR"
                       " WHERE KAYNO=:K AND THKFISNO=0 AND ACIK=:ACIK");
    st.bind("ACK", kLoaded).bind("TFN", r.THKFISNO).bind("TUT", in.A).bind("LT", in.LITRE).bind("TAR", in.TARIH);
    st.bind("K", in.uncollectedKAYNO).bind("ACIK", kUncollected);
    if (session::updateLocked(st) != 1) {
        throw std::runtime_error("Kredi hareketi " + std::to_string(in.uncollectedKAYNO) +
                                 " tahsilatsız değil; satış daha önce kaydedilmiş.");
    }
}

void writeMovement(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleRules& rules,
                   const CreditSaleResult& r) {
    data::Statement st(tr,
                       "INSERT INTO KREDI(KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,THKFISNO,ACIK,DUZ)"
                       " VALUES(:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9)");
    st.bind("X0", r.KAYNO).bind("X1", in.ABONENO).bind("X2", in.SAYACNO).bind("X3", in.KARTNO).bind("X4", in.TARIH);
    st.bind("X5", in.A).bind("X6", in.LITRE).bind("X7", r.THKFISNO).bind("X8", kLoaded).bind("X9", rules.THS);
    st.execute();
}

void record(data::Transaction& tr, const CreditSaleInput& in, const CreditSaleRules& rules, CreditSaleResult& r) {
    // A lost load's movement keeps the number drawn for it at the load.
    r.KAYNO = in.uncollectedKAYNO > 0 ? in.uncollectedKAYNO
                                      : static_cast<int>(data::nextId(tr, data::Generator::KSKAYNO));
    r.THKFISNO = static_cast<int>(data::nextId(tr, data::Generator::THKFISNO));
    if (in.PESIN) drawNumbers(tr, in, rules, r);
    stage("1", [&] {
        // The accrual's total is the money collected: its lines must add up to it.
        const Money lines = linesTotal(in);
        if (lines != in.A) {
            throw std::runtime_error(("Satırların toplamı " + formatMoney(lines) + ", kredi tutarı " +
                                      formatMoney(in.A) + ".")
                                         .toStdString());
        }
        writeAccrual(tr, in, rules, r);
    });
    stage("2", [&] { writeLines(tr, in, rules, r); });
    if (in.PESIN) stage("3", [&] { writeCollection(tr, in, rules, r); });
    stage("4", [&] {
        if (in.uncollectedKAYNO > 0 && !in.uncollectedLost) {
            takeUncollectedMovement(tr, in, r);
        } else {
            writeMovement(tr, in, rules, r);
        }
    });
}

}  // namespace

CreditSaleResult KAYITISLEMI(data::Database& db, const CreditSaleInput& in, const CreditSaleRules& rules) {
    CreditSaleResult r;
    if (in.A == Money()) {
        r.message = kNoAmount;
        return r;
    }
    if (!in.TARIH.isValid() || !in.VTAR.isValid()) {
        r.message = QString::fromUtf8(kBadDateText);
        return r;
    }
    QString digit;
    try {
        data::Transaction tr(db);
        try {
            record(tr, in, rules, r);
        } catch (const StageFailure& e) {
            digit = e.stage;
            throw;
        }
        tr.commit();
    } catch (const std::exception& e) {
        // The transaction rolled back as it went out of scope: nothing is kept.
        r = CreditSaleResult{};
        r.message = kRecordingFailed + digit + '\r' + QString::fromUtf8(e.what());
        return r;
    }
    r.recorded = true;
    return r;
}

session::AuditEntry creditAuditEntry(const CreditSaleInput& in, const CreditSaleResult& result) {
    const QString meter = in.make == Make::Manas ? QStringLiteral(" Cihaz No:") : QStringLiteral(" Sayaç No:");
    session::AuditEntry e;
    e.IZLACIK = (QStringLiteral("Mükellef No:") + QString::number(in.ABONENO) + meter + in.SAYACNO +
                 QStringLiteral(" Ths Fiş No:") + QString::number(result.THSFISNO) + QStringLiteral(" Mak No:") +
                 QString::number(result.MAKNO) + QStringLiteral(" Ödeme Türü:") + letterOf(in.ODEME) +
                 QStringLiteral(" Tarih:") + in.TARIH.toString(QStringLiteral("dd.MM.yyyy")) +
                 QStringLiteral(" Tutar:") + formatMoney(in.T))
                    .left(150);
    e.IZLBOLUM = QStringLiteral("KREDİ YÜKL");
    e.IZLTUR = QStringLiteral("Y");
    e.IZLKAYNO1 = result.THSFISNO;
    e.IZLKAYNO2 = result.MAKNO;
    return e;
}

}  // namespace mrx::water::credit
