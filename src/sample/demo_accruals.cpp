#include "sample/demo_accruals.h"

#include <QDateTime>
#include <QString>

#include <vector>

#include "common/money.h"
#include "common/vat.h"
#include "desk/debts/collection_work.h"
#include "data/generators.h"
#include "data/statement.h"
#include "sample/demo_desk.h"
#include "sample/demo_water.h"
#include "session/definitions.h"

namespace mrx::sample::demo {

namespace {

constexpr int kMukno = kAccrualRecord;  // the record's own fees are raised under its number
constexpr int kOfficePlan = 802;    // TAKFISNO of a plan made at the accounting office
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

// Who an accrual voucher is raised for, and how.
struct Voucher {
    char tur = '6';
    int teksicno = kAccrualRecord;
    int mukno = kMukno;
    QDate date, due;
    QString text;
    char thsdur = 'T';
    char thktur = '2';  // "6": raised over the internet
    int irsno = 0;
    QString officer = QStringLiteral("Hüseyin Güneş");
};

QString code(char c) { return QString(QChar::fromLatin1(c)); }

// One accrual voucher with its lines; its total is theirs.
void writeVoucher(data::Transaction& tr, const Voucher& v, const std::vector<Line>& lines) {
    const int thkfisno = nextNumber(tr, data::Generator::THKFISNO);
    data::Statement line(tr, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL",
                                                  "DONEM", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO",
                                                  "MAKNO", "BELGENO", "TAKFISNO", "YFISNO", "TAKNO"}));
    Money total;
    for (const Line& l : lines) {
        line.bind("TEKSICNO", v.teksicno).bind("HARNO", nextNumber(tr, data::Generator::HARNO))
            .bind("THKFISNO", thkfisno).bind("TUR", code(v.tur)).bind("MUKNO", v.mukno).bind("VTAR", v.due)
            .bind("YIL", QString::number(v.date.year())).bind("DONEM", v.due.month()).bind("YHKOD", l.yhkod)
            .bind("TUTAR", l.tutar).bind("KDV", l.kdv).bind("GEC", Money()).bind("ILGNO", l.ilgno)
            .bind("THSFISNO", l.thsfisno).bind("MAKNO", 0).bind("BELGENO", 0).bind("TAKFISNO", l.takfisno)
            .bind("YFISNO", 0).bind("TAKNO", l.takfisno > 0 ? 1 : 0)  // a plan line is its first instalment
            .execute();
        total = total + l.tutar + l.kdv;
    }
    data::Statement header(tr, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ",
                                                   "ACIK", "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO",
                                                   "TAKFISNO", "ICRANO"}));
    header.bind("TUR", code(v.tur)).bind("TEKSICNO", v.teksicno).bind("THKFISNO", thkfisno)
        .bind("THSDUR", code(v.thsdur)).bind("TARIH", v.date).bind("MUKNO", v.mukno).bind("DUZ", v.officer)
        .bind("ACIK", v.text).bind("TUTAR", total).bind("THKTUR", code(v.thktur)).bind("USRNO", 0)
        .bind("YFISNO", 0).bind("IRSNO", v.irsno).bind("TAKFISNO", 0).bind("ICRANO", 0)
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

// The accrual office's lines as the program prices them: the net amount on
// revenue code `yhkod` of type `tur`, its VAT by the definitions' rule.
class Pricing {
public:
    explicit Pricing(data::Transaction& tr)
        : tr_(tr), definitions_(session::readDefinitions(tr, {})), vat_(desk::vatSettings(definitions_)) {}

    [[nodiscard]] Line line(char tur, const char* yhkod, Money net, int ilgno = 0) const {
        data::Statement st(tr_, "SELECT KDV,KDVOR FROM HESKOD WHERE TUR=:TUR AND YHKOD=:YH");
        st.bind("TUR", code(tur)).bind("YH", yhkod).one();
        const VatSwitches account{st.text(0).trimmed(), st.real(1)};
        return {yhkod, net, KDVHESAPLA(&account, vat_, net), 0, 0, ilgno};
    }
    [[nodiscard]] QString officer() const { return definitions_.THK; }

private:
    data::Transaction& tr_;
    session::Definitions definitions_;
    VatSettings vat_;
};

// Who the day's accruals are raised for: registry number, subscriber (or
// taxpayer) number and the declaration behind a property tax.
struct DayHolder {
    int TEKSICNO = 0, MUKNO = 0, ILGNO = 0;
};

std::vector<DayHolder> holders(data::Transaction& tr, const char* sql) {
    data::Statement st(tr, sql);
    st.bind("DESK", kDeskRecord);
    std::vector<DayHolder> found;
    while (st.next()) found.push_back({st.integer(0), st.integer(1), st.integer(2)});
    if (found.empty()) throw data::DbError("demo", std::string("no holder for the day's accruals: ") + sql);
    return found;
}

}  // namespace

void writeAccrualExamples(data::Transaction& tr, const QDate& today) {
    const QDate raised = today.addMonths(-2);
    const QDate due = today.addMonths(1);
    const Money paid = Money::fromKurus(25000);
    const int bank = bankPayment(tr, today.addDays(-10), paid);
    // Line by line: an open excavation fee with VAT (to split or change), a
    // fee paid at the bank, one in an instalment plan, one from a declaration.
    writeVoucher(tr, {.date = raised, .due = due, .text = QStringLiteral("Ruhsat ve Beyan Harçları"), .thsdur = 'A'},
                 {{"54", Money::fromKurus(10000), Money::fromKurus(2000)},
                  {"51", paid, Money(), bank},
                  {"53", Money::fromKurus(30000), Money(), 0, kOfficePlan},
                  {"55", Money::fromKurus(15000), Money(), 0, 0, kDeclaration}});
    // Already in an accrual dispatch to accounting: the entry screen does not open it.
    const Money sent = Money::fromKurus(20000);
    writeVoucher(tr,
                 {.date = raised, .due = due, .text = QStringLiteral("Muhasebeye Aktarılan Harç"),
                  .irsno = accrualDispatch(tr, raised, sent)},
                 {{"52", sent, Money()}});
}


void writeDayAccruals(data::Transaction& tr, const QDate& today) {
    const Pricing price(tr);
    const QDate due = today.addMonths(1);
    // Two new water connections, the second applied for over the internet.
    const auto water = holders(tr, "SELECT FIRST 2 SKIP 3 TEKSICNO,ABONENO,0 FROM ABONE WHERE SDKOD<>10 AND "
                                   "TEKSICNO>:DESK ORDER BY ABONENO");
    for (std::size_t i = 0; i < water.size(); ++i) {
        const bool online = i == 1;
        const QString text = online ? QStringLiteral("Su Bağlantı Bedeli (İnternet)")
                                    : QStringLiteral("Su Bağlantı Bedeli");
        writeVoucher(tr,
                     {.tur = '1', .teksicno = water[i].TEKSICNO, .mukno = water[i].MUKNO, .date = today, .due = due,
                      .text = text, .thktur = online ? '6' : '2', .officer = price.officer()},
                     {price.line('1', "04", Money::fromKurus(online ? 95000 : 125000)),
                      price.line('1', "03", Money::fromKurus(6500))});
    }
    // A property tax raised after a declaration changed, collected line by line.
    const DayHolder owner = holders(tr, "SELECT FIRST 1 M.TEKSICNO,B.MUKNO,B.BHARNO FROM BEYAN B JOIN MUKELLEF M ON"
                                     " M.MUKNO=B.MUKNO WHERE B.EMTUR='1' AND M.TEKSICNO>:DESK ORDER BY B.MUKNO DESC")
                             .front();
    writeVoucher(tr,
                 {.tur = '2', .teksicno = owner.TEKSICNO, .mukno = owner.MUKNO, .date = today,
                  .due = due, .text = QString::number(today.year()) + QStringLiteral(" Emlak Vergisi Ek"),
                  .thsdur = 'A', .officer = price.officer()},
                 {price.line('2', "11", Money::fromKurus(64000), owner.ILGNO)});
}

}  // namespace mrx::sample::demo
