// One transfer ("F5-Aktar"): the batch is marked first and read back from
// its marks, so that the voucher, the refunds booked, the note and the
// dispatch row all stand on exactly the collections closed; everything is
// written in one two-phase transaction over both databases.

#include <QDateTime>

#include <functional>
#include <string>

#include "accounting/transfer/collection_transfer.h"
#include "data/distributed.h"
#include "data/generators.h"
#include "session/rights_rules.h"

namespace mrx::accounting {

namespace {

using reports::dispatch::CollectionSummary;
using reports::dispatch::ReportType;
using reports::dispatch::Selection;
using reports::dispatch::SqlFragment;
using reports::dispatch::SummaryRow;

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

bool openRange(const Selection& s) {
    if (s.type == ReportType::DateRange) return !s.date2.isValid();
    return s.numberRange() && s.number2 == 0;
}

// The refusals that need no database, in the order the cashier meets them.
void checkRequest(const TransferRequest& r) {
    if (!r.selection.openOnly) throw TransferRefused(kOpenDispatchOnly);
    if (!QDate::fromString(r.choices.voucherDate.trimmed(), kDateFormat).isValid()) {
        throw TransferRefused(kBadVoucherDate);
    }
    if (openRange(r.selection)) throw TransferRefused(kOpenRange);
    if (!r.mayTransfer) throw TransferRefused(session::kNoPermissionMessage);
}

// A statement that meets rows another desk holds waits for it; when that
// desk commits, Firebird ends the wait with an update conflict, and the
// statement is run again on what the other desk left.
template <typename Run>
auto afterOtherDesks(Run run) {
    for (int attempt = 1;; ++attempt) {
        try {
            return run();
        } catch (const data::DbError& e) {
            if (!e.isUpdateConflict() || attempt == 3) throw;
        }
    }
}

// A generator of the accounting database (the name is one of ours).
int drawAccounting(data::Transaction& accounting, const char* generator) {
    data::Statement st(accounting, std::string("SELECT GEN_ID(") + generator + ",1) YENINO FROM RDB$DATABASE");
    st.one();
    return st.integer("YENINO");
}

Money paid(const CollectionSummary& s, const char* letter) {
    const auto found = s.payments.find(QString::fromLatin1(letter));
    return found == s.payments.end() ? Money() : found->second;
}

bool sameRows(const std::vector<SummaryRow>& a, const std::vector<SummaryRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].TUR != b[i].TUR || a[i].YHKOD != b[i].YHKOD || a[i].KDV != b[i].KDV || a[i].GEC != b[i].GEC ||
            a[i].TOPTHS != b[i].TOPTHS || a[i].GECTHS != b[i].GECTHS) {
            return false;
        }
    }
    return true;
}

// The figures the voucher is built on, as the summary showed them.
bool sameFigures(const CollectionSummary& marked, const CollectionSummary& shown) {
    return sameRows(marked.rows, shown.rows) && marked.instalments == shown.instalments &&
           marked.totals.STTAK == shown.totals.STTAK && marked.totals.STIADE == shown.totals.STIADE &&
           paid(marked, "K") == paid(shown, "K") && paid(marked, "M") == paid(shown, "M");
}

// Marks the open collections of the selection and reads the batch back from
// its marks; refuses a batch that is not the one the summary showed.
CollectionSummary markBatch(data::Transaction& main, const TransferRequest& r, TransferOutcome& out) {
    const SqlFragment update = reports::dispatch::markingUpdate(r.selection);
    out.marked = static_cast<int>(afterOtherDesks([&] {
        data::Statement st(main, update.sql);
        st.bind("IR", out.IRSNO);
        update.bindTo(st);
        return st.execute();
    }));
    if (out.marked == 0) throw TransferRefused(kNothingOpen);
    Selection marked = r.selection;
    marked.markedWith = out.IRSNO;
    CollectionSummary batch = reports::dispatch::readSummary(main, marked);
    if (!sameFigures(batch, r.summary)) throw TransferRefused(kSummaryChanged);
    data::Statement total(main, "SELECT SUM(TUTAR) TUT FROM TAHSIL WHERE IRSNO=:IR");
    total.bind("IR", out.IRSNO).one();
    if (total.money("TUT") != batch.totals.STTHSTOP) throw TransferRefused(kDispatchDisagrees);
    return batch;
}

// Books the refunds counted with the batch to the dispatch (IADEIRS), once:
// a refund another desk booked meanwhile fails on the key.
int bookRefunds(data::Transaction& main, const TransferRequest& r, int irsno, Money expected) {
    Selection marked = r.selection;
    marked.markedWith = irsno;
    const std::optional<SqlFragment> where = reports::dispatch::refundConditions(main, marked);
    if (!where) return 0;
    data::Statement book(main, std::string("INSERT INTO IADEIRS (ODENO,IRSNO) SELECT O.ODENO,:IR") +
                                   reports::dispatch::kRefundRows + where->sql);
    book.bind("IR", irsno);
    where->bindTo(book);
    int booked = 0;
    try {
        booked = static_cast<int>(book.execute());
    } catch (const data::DbError& e) {
        if (e.isDuplicateKey() || e.isUpdateConflict()) throw TransferRefused(kSummaryChanged);
        throw;
    }
    data::Statement sum(main, "SELECT SUM(O.TUTAR) TUT FROM IADEIRS I JOIN ODEME O ON(O.ODENO=I.ODENO)"
                              " WHERE I.IRSNO=:IR");
    sum.bind("IR", irsno).one();
    if (sum.money("TUT") != expected) throw TransferRefused(kSummaryChanged);
    return booked;
}

struct Tables {
    const char* header;
    const char* lines;
};
Tables tablesOf(bool preparatory) {
    return preparatory ? Tables{"HYEVMIYE", "HMUHHAR"} : Tables{"YEVMIYE", "MUHHAR"};
}

void insertLines(data::Transaction& acc, const char* table, int kayno, const QString& year, const Voucher& v) {
    data::Statement st(acc, std::string("INSERT INTO ") + table +
                                " (KAYNO,HARNO,HKOD,BORC,ALACAK,YIL) VALUES (:KN,:HN,:HK,:BR,:AL,:YL)");
    st.bind("KN", kayno).bind("YL", year);
    int harno = 0;
    for (const VoucherLine& l : v.lines) st.bind("HN", ++harno).bind("HK", l.HKOD).bind("BR", l.BORC).bind("AL", l.ALACAK).execute();
}

// The balance as the database holds it, after its own rounding.
void checkBalanced(data::Transaction& acc, const char* table, int kayno) {
    data::Statement st(acc, std::string("SELECT SUM(BORC) B,SUM(ALACAK) A FROM ") + table + " WHERE KAYNO=:KN");
    st.bind("KN", kayno).one();
    if (st.money("B") != st.money("A")) throw TransferRefused(kVoucherUnbalanced);
}

void insertHeader(data::Transaction& acc, const TransferRequest& r, const char* table, const Voucher& v,
                  const TransferOutcome& out) {
    const QString year = QString::number(r.year);
    data::Statement unit(acc, "SELECT TADSOY,TGOR,HADSOY,HGOR FROM BIRIM WHERE YIL=:YL AND BKOD=:BK");
    unit.bind("YL", year).bind("BK", r.choices.unitCode);
    const bool hasUnit = unit.atMostOne();
    data::Statement officer(acc, "SELECT SAY,SUNV FROM TANIM");
    const bool hasOfficer = officer.atMostOne();
    const auto text = [](const data::Statement& st, bool found, const char* column) {
        return found ? st.text(column).trimmed() : QString();
    };
    data::Statement(acc, std::string("INSERT INTO ") + table +
                             " (KAYNO,YEVNO,YEVTAR,FISTUR,ACIK,MTUR,CKOD,BRMKOD,TAH,TADSOY,TGOR,HADSOY,HGOR,MYET,"
                             "MYETUNV,YIL) VALUES (:KN,:YN,:YT,'M',:AC,'T',:CKOD,:BKOD,:TAH,:TAD,:TGOR,:HAD,:HGOR,"
                             ":MYET,:MUNV,:YL)")
        .bind("KN", out.KAYNO)
        .bind("YN", out.YEVNO)
        .bind("YT", r.choices.voucherDate.trimmed())
        .bind("AC", r.choices.description)
        .bind("CKOD", r.choices.currentAccount)
        .bind("BKOD", r.choices.unitCode)
        .bind("TAH", v.TAH)
        .bind("TAD", text(unit, hasUnit, "TADSOY"))
        .bind("TGOR", text(unit, hasUnit, "TGOR"))
        .bind("HAD", text(unit, hasUnit, "HADSOY"))
        .bind("HGOR", text(unit, hasUnit, "HGOR"))
        .bind("MYET", text(officer, hasOfficer, "SAY"))
        .bind("MUNV", text(officer, hasOfficer, "SUNV"))
        .bind("YL", year)
        .execute();
}

// Lines first, then the header; a final voucher draws its journal number.
void writeVoucher(data::Transaction& acc, const TransferRequest& r, const Voucher& v, TransferOutcome& out) {
    const Tables t = tablesOf(r.preparatory);
    out.KAYNO = drawAccounting(acc, r.preparatory ? "GEN_HYEVKAYNO" : "GEN_YEVKAYNO");
    insertLines(acc, t.lines, out.KAYNO, QString::number(r.year), v);
    out.YEVNO = r.preparatory ? 0 : drawAccounting(acc, "GEN_YEVNO");
    insertHeader(acc, r, t.header, v, out);
    checkBalanced(acc, t.lines, out.KAYNO);
    out.TAH = v.TAH;
    out.bank = v.bank;
}

struct BankRow {
    QString BANKOD, BANKA, BANSUB, BANHES;
};

// The bank's row, locked: a second desk writing a note to the same bank
// waits here until this transfer ends, then numbers after it.
BankRow lockBank(data::Transaction& acc, const TransferRequest& r) {
    return afterOtherDesks([&] {
        data::Statement st(acc, "SELECT BANKOD,BANKA,BANSUB,BANHES FROM BANKA WHERE YIL=:YL AND HESKOD=:M WITH LOCK");
        st.bind("YL", QString::number(r.year)).bind("M", r.choices.bankAccount).one();
        return BankRow{st.text("BANKOD").trimmed(), st.text("BANKA").trimmed(), st.text("BANSUB").trimmed(),
                       st.text("BANHES").trimmed()};
    });
}

void writeNote(data::Transaction& acc, const TransferRequest& r, TransferOutcome& out) {
    const QString year = QString::number(r.year);
    out.TESNO = drawAccounting(acc, "GEN_TESNO");
    const BankRow bank = lockBank(acc, r);
    data::Statement last(acc, "SELECT MAX(SIRNO) SAY FROM TESMUZ WHERE YIL=:YL AND BANKOD=:BK");
    last.bind("YL", year).bind("BK", bank.BANKOD).one();
    out.SIRNO = last.integer("SAY") + 1;
    data::Statement who(acc, "SELECT CARI FROM CARI WHERE CKOD=:C");
    who.bind("C", r.choices.currentAccount);
    const QString kimyat = who.atMostOne() ? who.text("CARI").trimmed() : QString();
    data::Statement(acc, "INSERT INTO TESMUZ(TESNO,KAYNO,TUTAR,BANKA,SUBE,BANHES,KIMYAT,TESNED,TARIH,BANKOD,SIRNO,YIL)"
                         " VALUES (:TN,:KN,:TU,:BA,:SU,:BH,:KY,:TS,:TA,:BK,:SN,:YL)")
        .bind("TN", out.TESNO)
        .bind("KN", out.KAYNO)
        .bind("TU", out.bank)
        .bind("BA", bank.BANKA.left(25))
        .bind("SU", bank.BANSUB.left(25))
        .bind("BH", bank.BANHES)
        .bind("KY", kimyat)
        .bind("TS", r.choices.description)
        .bind("TA", r.choices.voucherDate.trimmed())
        .bind("BK", bank.BANKOD)
        .bind("SN", out.SIRNO)
        .bind("YL", year)
        .execute();
}

// The dispatch row: the selection it closes, its total and its voucher.
void writeDispatch(data::Transaction& main, const TransferRequest& r, Money total, const TransferOutcome& out) {
    const Selection& s = r.selection;
    const bool dated = s.type == ReportType::Daily || s.type == ReportType::DateRange;
    const QDate none;
    data::Statement(main, "INSERT INTO IRSALIYE(IRSNO,YIL,TUR,IRTUR,AKPAR,TAR1,TAR2,NO1,NO2,TUTAR,YEVKAYNO,HYEVKAYNO,"
                          "USRNO,DUZ,KAYTAR) VALUES (:X0,:X1,:X2,'2',:X4,:X5,:X6,:X7,:X8,:X9,:X10,:X11,:X12,:X13,"
                          "CURRENT_TIMESTAMP)")
        .bind("X0", out.IRSNO)
        .bind("X1", QString::number(r.year))
        .bind("X2", s.typeChosen() ? s.revenueType : QStringLiteral("0"))
        .bind("X4", QString::number(static_cast<int>(s.type) + 1))
        .bind("X5", dated ? s.date1 : none)
        .bind("X6", s.type == ReportType::DateRange ? s.date2 : none)
        .bind("X7", s.numberRange() ? s.number1 : 0)
        .bind("X8", s.numberRange() ? s.number2 : 0)
        .bind("X9", total)
        .bind("X10", r.preparatory ? 0 : out.KAYNO)
        .bind("X11", r.preparatory ? out.KAYNO : 0)
        .bind("X12", r.userNo)
        .bind("X13", r.userName.left(30))
        .execute();
}

}  // namespace

TransferOutcome transferCollections(data::Database& main, data::Database& accounting, const TransferRequest& r) {
    checkRequest(r);
    data::DistributedTransaction tr(accounting, main);
    data::Transaction& acc = tr.side(0);
    data::Transaction& mn = tr.side(1);
    if (!transfersOpen(acc)) throw TransferRefused(kTransfersClosed);
    TransferOutcome out;
    out.IRSNO = static_cast<int>(data::nextId(mn, data::Generator::IRSNO));
    const CollectionSummary batch = markBatch(mn, r, out);
    out.refundsBooked = bookRefunds(mn, r, out.IRSNO, batch.totals.STIADE);
    const VoucherFigures figures{batch.totals.STIADE, paid(batch, "K"), paid(batch, "M"), r.choices.bankAccount,
                                 r.choices.cardAccount};
    writeVoucher(acc, r, buildVoucher(r.choices.variant, workLinesOf(mn, batch), figures), out);
    if (r.choices.writeNote) writeNote(acc, r, out);
    writeDispatch(mn, r, batch.totals.STTHSTOP, out);
    tr.prepare();
    try {
        tr.commit();
    } catch (const data::DbError& e) {
        throw TransferCut(e);
    }
    return out;
}

std::optional<DeliveryNote> readDeliveryNote(data::Transaction& accounting, int year, int tesno, bool preparatory) {
    data::Statement st(accounting, "SELECT * FROM TESMUZ WHERE YIL=:YL AND TESNO=:M");
    st.bind("YL", QString::number(year)).bind("M", tesno);
    if (!st.atMostOne()) return std::nullopt;
    DeliveryNote n;
    n.TESNO = st.integer("TESNO");
    n.SIRNO = st.integer("SIRNO");
    n.TUTAR = st.money("TUTAR");
    for (auto [field, column] : {std::pair{&n.BANKA, "BANKA"}, {&n.SUBE, "SUBE"}, {&n.BANHES, "BANHES"},
                                 {&n.KIMYAT, "KIMYAT"}, {&n.TESNED, "TESNED"}, {&n.TARIH, "TARIH"}}) {
        *field = st.text(column).trimmed();
    }
    if (!preparatory) {
        data::Statement voucher(accounting, "SELECT YEVNO FROM YEVMIYE WHERE KAYNO=:K");
        voucher.bind("K", st.integer("KAYNO"));
        if (voucher.atMostOne()) n.YEVNO = voucher.integer("YEVNO");
    }
    data::Statement officer(accounting, "SELECT SAY,SUNV FROM TANIM");
    if (officer.atMostOne()) {
        n.SAY = officer.text("SAY").trimmed();
        n.SUNV = officer.text("SUNV").trimmed();
    }
    return n;
}

}  // namespace mrx::accounting
