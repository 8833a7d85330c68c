#include "sample/demo_accruals.h"

#include <QDateTime>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/generators.h"
#include "data/statement.h"
#include "sample/demo_water.h"

namespace mrx::sample::demo {

namespace {

constexpr int kMukno = kAccrualRecord;  // the record's own fees are raised under its number
constexpr int kInstalmentPlan = 802;    // TAKFISNO of a plan made at the accounting office
constexpr int kDeclaration = 7;         // ILGNO of the fee declaration behind a line

struct Line {
    const char* yhkod;
    Money tutar;
    Money kdv;
    int thsfisno = 0;
    int takfisno = 0;
    int ilgno = 0;
};

int nextNumber(data::Transaction& tr, data::Generator g) { return static_cast<int>(data::nextId(tr, g)); }

// One voucher of type 6 of the record with its lines; its total is theirs.
void writeVoucher(data::Transaction& tr, const QDate& date, const QDate& due, const QString& text, char thsdur,
                  const std::vector<Line>& lines, int irsno) {
    const int thkfisno = nextNumber(tr, data::Generator::THKFISNO);
    data::Statement line(tr, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL",
                                                  "DONEM", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO",
                                                  "MAKNO", "BELGENO", "TAKFISNO", "YFISNO", "TAKNO"}));
    Money total;
    for (const Line& l : lines) {
        line.bind("TEKSICNO", kAccrualRecord).bind("HARNO", nextNumber(tr, data::Generator::HARNO))
            .bind("THKFISNO", thkfisno).bind("TUR", "6").bind("MUKNO", kMukno).bind("VTAR", due)
            .bind("YIL", QString::number(date.year())).bind("DONEM", due.month()).bind("YHKOD", l.yhkod)
            .bind("TUTAR", l.tutar).bind("KDV", l.kdv).bind("GEC", Money()).bind("ILGNO", l.ilgno)
            .bind("THSFISNO", l.thsfisno).bind("MAKNO", 0).bind("BELGENO", 0).bind("TAKFISNO", l.takfisno)
            .bind("YFISNO", 0).bind("TAKNO", l.takfisno > 0 ? 1 : 0)  // a plan line is its first instalment
            .execute();
        total = total + l.tutar + l.kdv;
    }
    data::Statement header(tr, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ",
                                                   "ACIK", "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO",
                                                   "TAKFISNO", "ICRANO"}));
    header.bind("TUR", "6").bind("TEKSICNO", kAccrualRecord).bind("THKFISNO", thkfisno)
        .bind("THSDUR", QString(QChar::fromLatin1(thsdur))).bind("TARIH", date).bind("MUKNO", kMukno)
        .bind("DUZ", "Hüseyin Güneş").bind("ACIK", text).bind("TUTAR", total).bind("THKTUR", "2").bind("USRNO", 0)
        .bind("YFISNO", 0).bind("IRSNO", irsno).bind("TAKFISNO", 0).bind("ICRANO", 0)
        .execute();
}

// A payment the bank reported: in the books of desk 1, without a receipt number.
int bankPayment(data::Transaction& tr, const QDate& day, Money amount) {
    const int thsfisno = nextNumber(tr, data::Generator::THSFISNO);
    data::Statement st(tr, insertSql("TAHSIL", {"TUR", "TEKSICNO", "THSFISNO", "TARIH", "MUKNO", "ODTUR", "DUZ",
                                                "ACIK", "VEZNO", "SERI", "USRNO", "TUTAR", "MAKNO", "THSTUR",
                                                "BELGENO", "VEZ", "IRSNO"}));
    st.bind("TUR", "6").bind("TEKSICNO", kAccrualRecord).bind("THSFISNO", thsfisno).bind("TARIH", day)
        .bind("MUKNO", kMukno).bind("ODTUR", "B").bind("DUZ", "Ayşe Yılmaz").bind("ACIK", "Banka Tahsilatı")
        .bind("VEZNO", 1).bind("SERI", "A").bind("USRNO", 1).bind("TUTAR", amount).bind("MAKNO", 0)
        .bind("THSTUR", "N").bind("BELGENO", 0).bind("VEZ", "E").bind("IRSNO", 0)
        .execute();
    return thsfisno;
}

// An accrual dispatch (IRTUR 1) of the vouchers of one day.
int accrualDispatch(data::Transaction& tr, const QDate& day, Money amount) {
    const int irsno = nextNumber(tr, data::Generator::IRSNO);
    data::Statement st(tr, insertSql("IRSALIYE", {"IRSNO", "YIL", "TUR", "IRTUR", "AKPAR", "TAR1", "TAR2", "NO1",
                                                  "NO2", "TUTAR", "YEVKAYNO", "USRNO", "DUZ", "KAYTAR"}));
    st.bind("IRSNO", irsno).bind("YIL", QString::number(day.year())).bind("TUR", "6").bind("IRTUR", "1")
        .bind("AKPAR", "3").bind("TAR1", day).bind("TAR2", day).bind("NO1", 0).bind("NO2", 0).bind("TUTAR", amount)
        .bind("YEVKAYNO", 0).bind("USRNO", 3).bind("DUZ", "Şükrü Öztürk").bind("KAYTAR", QDateTime(day, QTime(16, 30)))
        .execute();
    return irsno;
}

}  // namespace

void writeAccrualExamples(data::Transaction& tr, const QDate& today) {
    const QDate raised = today.addMonths(-2);
    const QDate due = today.addMonths(1);
    const Money paid = Money::fromKurus(25000);
    const int bank = bankPayment(tr, today.addDays(-10), paid);
    // Line by line: an open excavation fee with VAT (to split or change), a
    // fee paid at the bank, one in an instalment plan, one from a declaration.
    writeVoucher(tr, raised, due, QStringLiteral("Ruhsat ve Beyan Harçları"), 'A',
                 {{"54", Money::fromKurus(10000), Money::fromKurus(2000)},
                  {"51", paid, Money(), bank},
                  {"53", Money::fromKurus(30000), Money(), 0, kInstalmentPlan},
                  {"55", Money::fromKurus(15000), Money(), 0, 0, kDeclaration}},
                 0);
    // Already in an accrual dispatch to accounting: the entry screen does not open it.
    const Money sent = Money::fromKurus(20000);
    writeVoucher(tr, raised, due, QStringLiteral("Muhasebeye Aktarılan Harç"), 'T', {{"52", sent, Money()}},
                 accrualDispatch(tr, raised, sent));
}

}  // namespace mrx::sample::demo
