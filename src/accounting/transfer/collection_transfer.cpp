// One transfer ("F5-Aktar"): the batch is marked first and read back from
// its marks, so that the voucher, the refunds booked, the note and the
// dispatch row all stand on exactly the collections closed; everything is
// written in one two-phase transaction over both databases.

#include <QDateTime>

#include <functional>
#include <string>

#include "accounting/transfer/collection_transfer.h"
#include "accounting/transfer/transfer_steps.h"
#include "data/conflicts.h"
#include "data/distributed.h"
#include "data/generators.h"

namespace mrx::accounting {

namespace {

using reports::dispatch::CollectionSummary;
using reports::dispatch::Selection;
using reports::dispatch::SqlFragment;
using reports::dispatch::SummaryRow;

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
    return sameRows(marked.rows, shown.rows) && marked.instalmentShares == shown.instalmentShares &&
           marked.totals.STTAK == shown.totals.STTAK && marked.totals.STIADE == shown.totals.STIADE &&
           paid(marked, "K") == paid(shown, "K") && paid(marked, "M") == paid(shown, "M");
}

// Marks the open collections of the selection and reads the batch back from
// its marks; refuses a batch that is not the one the summary showed.
CollectionSummary markBatch(data::Transaction& main, const TransferRequest& r, TransferOutcome& out) {
    const SqlFragment update = reports::dispatch::markingUpdate(r.selection);
    out.marked = steps::stampRows(main, update, out.IRSNO);
    if (out.marked == 0) throw TransferRefused(kNothingOpen);
    Selection marked = r.selection;
    marked.markedWith = out.IRSNO;
    CollectionSummary batch = reports::dispatch::readSummary(main, marked);
    if (!sameFigures(batch, r.summary)) throw TransferRefused(kSummaryChanged);
    // Cancelled vouchers are closed with the batch but carry no money.
    data::Statement total(main, "SELECT SUM(TUTAR) TUT FROM TAHSIL WHERE IRSNO=:IR AND THSTUR<>'İ'");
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

// The accounts the money goes to, before anything is written: the bank a
// BANKA row of the working year, a card account wherever card money is.
void checkAccounts(data::Transaction& acc, const TransferRequest& r) {
    const QString bank = r.choices.bankAccount.trimmed();
    bool known = false;
    if (!bank.isEmpty()) {
        data::Statement st(acc, "SELECT COUNT(*) FROM BANKA WHERE YIL=:YL AND HESKOD=:M");
        st.bind("YL", QString::number(r.year)).bind("M", bank).one();
        known = st.integer(0) > 0;
    }
    if (!known) throw TransferRefused(kBadBankAccount);
    if (!paid(r.summary, "K").isZero() && r.choices.cardAccount.trimmed().isEmpty()) {
        throw TransferRefused(kBadCardAccount);
    }
}

// The voucher books what the batch collected, to the kuruş, and the bank
// gets no negative amount.
void checkVoucher(const Voucher& voucher, const CollectionSummary& batch) {
    if (voucher.revenue != batch.totals.STTHSTOP.roundedToKurus()) throw TransferRefused(kRevenueDisagrees);
    if (voucher.bank.isNegative()) throw TransferRefused(kRefundsAboveCollections);
}

struct BankRow {
    QString BANKOD, BANKA, BANSUB, BANHES;
};

// The bank's row, locked: a second desk writing a note to the same bank
// waits here until this transfer ends, then numbers after it.
BankRow lockBank(data::Transaction& acc, const TransferRequest& r) {
    return data::afterOtherDesks([&] {
        data::Statement st(acc, "SELECT BANKOD,BANKA,BANSUB,BANHES FROM BANKA WHERE YIL=:YL AND HESKOD=:M WITH LOCK");
        st.bind("YL", QString::number(r.year)).bind("M", r.choices.bankAccount).one();
        return BankRow{st.text("BANKOD").trimmed(), st.text("BANKA").trimmed(), st.text("BANSUB").trimmed(),
                       st.text("BANHES").trimmed()};
    });
}

void writeNote(data::Transaction& acc, const TransferRequest& r, TransferOutcome& out) {
    const QString year = QString::number(r.year);
    out.TESNO = steps::drawAccounting(acc, "GEN_TESNO");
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

}  // namespace

TransferOutcome transferCollections(data::Database& main, data::Database& accounting, const TransferRequest& request) {
    // The accounts as codes: a space the choice list or the field left
    // around one is no part of it.
    TransferRequest r = request;
    r.choices.bankAccount = r.choices.bankAccount.trimmed();
    r.choices.cardAccount = r.choices.cardAccount.trimmed();
    steps::checkRequest(r, r.choices.voucherDate);
    data::DistributedTransaction tr(accounting, main);
    data::Transaction& acc = tr.side(0);
    data::Transaction& mn = tr.side(1);
    if (!transfersOpen(acc)) throw TransferRefused(kTransfersClosed);
    checkAccounts(acc, r);
    TransferOutcome out;
    out.IRSNO = static_cast<int>(data::nextId(mn, data::Generator::IRSNO));
    const CollectionSummary batch = markBatch(mn, r, out);
    out.refundsBooked = bookRefunds(mn, r, out.IRSNO, batch.totals.STIADE);
    const VoucherFigures figures{batch.totals.STIADE, paid(batch, "K"), paid(batch, "M"), r.choices.bankAccount,
                                 r.choices.cardAccount};
    const Voucher voucher = buildVoucher(r.choices.variant, workLinesOf(mn, batch), figures);
    checkVoucher(voucher, batch);
    const steps::VoucherNumbers numbers =
        steps::writeVoucher(acc, r, r.choices, voucher, steps::Signatories::FromUnit);
    out.KAYNO = numbers.KAYNO;
    out.YEVNO = numbers.YEVNO;
    out.TAH = voucher.TAH;
    out.bank = voucher.bank;
    if (r.choices.writeNote) writeNote(acc, r, out);
    steps::writeDispatch(mn, r, "2", batch.totals.STTHSTOP, out.IRSNO, numbers);
    steps::commitBoth(tr);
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
