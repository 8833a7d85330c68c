/*
 * Writes three registry records, each with one general accrual split into instalments two months
 * apart from 30.11.2014. Writer prepares the line and receipt statements once and reuses them for
 * every plan and instalment. For each plan it writes the SICIL row, the TAHAK header for the whole
 * amount, and then the lines. Before each of the first `paid` lines it writes a TAHSIL receipt,
 * whose voucher and receipt numbers that line then carries. Every instalment line is marked with
 * kMark in TAK.
 */
#include "sample/demo_restructuring_tk.h"

#include <QDate>
#include <QString>

#include "common/money.h"
#include "data/generators.h"
#include "data/statement.h"
#include "sample/demo_water.h"

namespace mrx::sample::demo {

namespace {

// The user recorded on the paid instalments' receipts.
constexpr int kDeskCashier = 1;  // AYILMAZ
constexpr const char* kMark = "6111Tk";

// One instalment plan, written by Writer::write as a record of its own.
struct Plan {
    const char* tur;    // SICIL.TUR
    const char* adi;
    const char* soyadi;
    const char* kurum;
    const char* tckno;
    const char* program;  // revenue type
    const char* yhkod;
    QDate accrued;
    int instalments;
    // In kuruş: 15000 is 150,00 per instalment.
    std::int64_t kurus;  // each instalment
    int paid;            // the first ones paid
};

// Hatice Arslan's six instalments of 150,00 make a TAHAK total of 900,00, of which the first two
// are paid. The order matches writeMarkedRestructurings.
const Plan kPlans[] = {
    {"G", "Hatice", "Arslan", "", "99999997011", "6", "51", QDate(2014, 10, 15), 6, 15000, 2},
    {"T", "", "", "Yıldız İnşaat Ltd. Şti.", "9999999702", "6", "52", QDate(2014, 9, 20), 4, 25000, 0},
    {"G", "Osman", "Kara", "", "99999997033", "6", "54", QDate(2014, 10, 1), 3, 8000, 3},
};

// Writes one plan per call inside the caller's transaction, which must outlive the Writer.
class Writer {
public:
    explicit Writer(data::Transaction& tr)
        : tr_(tr),
          line_(tr, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO", "VTAR", "YIL", "DONEM",
                                         "TAKNO", "YHKOD", "TUTAR", "KDV", "GEC", "ILGNO", "THSFISNO", "MAKNO",
                                         "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO", "TAK"})),
          voucher_(tr, insertSql("TAHSIL", {"THSFISNO", "TEKSICNO", "TUTAR", "ODTUR", "TUR", "THSTUR", "MUKNO",
                                            "USRNO", "MAKNO", "TARIH", "ACIK", "VEZ", "BELGENO", "IRSNO"})) {}

    // The record's number.
    int write(const Plan& p) {
        const int teksicno = static_cast<int>(data::nextId(tr_, data::Generator::TEKSICNO));
        data::Statement(tr_, insertSql("SICIL", {"TEKSICNO", "TUR", "ADI", "SOYADI", "KURUM", "TCKNO"}))
            .bind("TEKSICNO", teksicno).bind("TUR", p.tur).bind("ADI", p.adi).bind("SOYADI", p.soyadi)
            .bind("KURUM", p.kurum).bind("TCKNO", p.tckno).execute();
        // One accrual number is shared by the header and all of the plan's lines.
        const int thkfisno = static_cast<int>(data::nextId(tr_, data::Generator::THKFISNO));
        const Money each = Money::fromKurus(p.kurus);
        // The header holds the whole plan: 25000 kuruş times 4 instalments gives 1.000,00 for the
        // company.
        data::Statement(tr_, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH", "MUKNO", "DUZ",
                                                 "ACIK", "TUTAR", "THKTUR", "USRNO", "YFISNO", "IRSNO",
                                                 "TAKFISNO"}))
            .bind("TUR", p.program).bind("TEKSICNO", teksicno).bind("THKFISNO", thkfisno).bind("THSDUR", "A")
            .bind("TARIH", p.accrued).bind("MUKNO", teksicno).bind("DUZ", "Tahakkuk Servisi")
            .bind("ACIK", "6111 S.K. YAPILANDIRMA").bind("TUTAR", Money::fromKurus(p.kurus * p.instalments))
            .bind("THKTUR", p.program).bind("USRNO", 0).bind("YFISNO", 0).bind("IRSNO", 0).bind("TAKFISNO", 0)
            .execute();
        for (int k = 1; k <= p.instalments; ++k) {
            // For k 1, 2 and 3 this gives 30.11.2014, 30.01.2015 and 30.03.2015. YIL stays "2014"
            // on every line, and DONEM is the instalment's number.
            const QDate due = QDate(2014, 11, 30).addMonths(2 * (k - 1));
            int thsfisno = 0, makno = 0;
            // Paid instalments are receipted on their own due dates, each with a fresh voucher and
            // receipt number. Unpaid lines keep THSFISNO and MAKNO at 0.
            if (k <= p.paid) {
                thsfisno = static_cast<int>(data::nextId(tr_, data::Generator::THSFISNO));
                makno = static_cast<int>(data::nextId(tr_, data::Generator::MAKNO));
                voucher_.bind("THSFISNO", thsfisno).bind("TEKSICNO", teksicno).bind("TUTAR", each)
                    .bind("ODTUR", "N").bind("TUR", p.program).bind("THSTUR", "N").bind("MUKNO", teksicno)
                    .bind("USRNO", kDeskCashier).bind("MAKNO", makno).bind("TARIH", due)
                    .bind("ACIK", QStringLiteral("Yapılandırma Taksiti")).bind("VEZ", "E").bind("BELGENO", 0)
                    .bind("IRSNO", 0).execute();
            }
            // The line's HARNO comes from its own generator and is drawn after the receipt's
            // numbers.
            line_.bind("TEKSICNO", teksicno)
                .bind("HARNO", static_cast<int>(data::nextId(tr_, data::Generator::HARNO)))
                .bind("THKFISNO", thkfisno).bind("TUR", p.program).bind("MUKNO", teksicno).bind("VTAR", due)
                .bind("YIL", "2014").bind("DONEM", k).bind("TAKNO", 0).bind("YHKOD", p.yhkod).bind("TUTAR", each)
                .bind("KDV", Money()).bind("GEC", Money()).bind("ILGNO", 0).bind("THSFISNO", thsfisno)
                .bind("MAKNO", makno).bind("BELGENO", 0).bind("TAKFISNO", 0).bind("YFISNO", 0).bind("YTAKNO", 0)
                .bind("TAK", kMark).execute();
        }
        return teksicno;
    }

private:
    data::Transaction& tr_;
    data::Statement line_, voucher_;
};

}  // namespace

// The calls run in this order, so the registry numbers rise from partlyPaid to allPaid.
MarkedExample writeMarkedRestructurings(data::Transaction& tr) {
    Writer w(tr);
    MarkedExample out;
    out.partlyPaid = w.write(kPlans[0]);
    out.unpaid = w.write(kPlans[1]);
    out.allPaid = w.write(kPlans[2]);
    return out;
}

}  // namespace mrx::sample::demo
