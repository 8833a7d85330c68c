/*
 * Carries out the steps a transfer shares between the main and the accounting database.
 * checkRequest refuses a request before anything is written. stampRows marks the selected main
 * rows with a dispatch number. writeVoucher draws the accounting numbers and writes the voucher in
 * the final or the preparatory table pair, and writeDispatch records the batch's dispatch row.
 * commitBoth closes the distributed transaction. The context's preparatory flag chooses both the
 * tables and the generators drawn, and the VoucherNumbers that writeVoucher returns become the
 * dispatch row's voucher columns.
 */
#include "accounting/transfer/transfer_steps.h"

#include <QDate>

#include <string>

#include "data/conflicts.h"
#include "session/rights_rules.h"

namespace mrx::accounting::steps {

namespace {

using reports::dispatch::ReportType;
using reports::dispatch::Selection;

// A daily selection is never open. A date range is open without a valid second date, and a number
// range is open when its second number is 0.
bool openRange(const Selection& s) {
    if (s.type == ReportType::DateRange) return !s.date2.isValid();
    return s.numberRange() && s.number2 == 0;
}

// AKPAR: "1" daily, "2" date range, "3" receipt numbers, "4" document or
// accrual voucher numbers.
const char* rangeKind(ReportType type) {
    switch (type) {
    case ReportType::Daily: return "1";
    case ReportType::DateRange: return "2";
    case ReportType::ReceiptRange: return "3";
    case ReportType::DocumentRange:
    case ReportType::VoucherRange: break;
    }
    return "4";
}

struct Tables {
    const char* header;
    const char* lines;
};
// The header and lines tables always come from the same pair, so a voucher never straddles the
// final and preparatory series.
Tables tablesOf(bool preparatory) {
    return preparatory ? Tables{"HYEVMIYE", "HMUHHAR"} : Tables{"YEVMIYE", "MUHHAR"};
}

// One statement is reused for every line; KAYNO and the year are bound once. HARNO counts from 1
// in the voucher's order, so three lines get 1, 2 and 3.
void insertLines(data::Transaction& acc, const char* table, int kayno, const QString& year, const Voucher& v) {
    data::Statement st(acc, std::string("INSERT INTO ") + table +
                                " (KAYNO,HARNO,HKOD,BORC,ALACAK,YIL) VALUES (:KN,:HN,:HK,:BR,:AL,:YL)");
    st.bind("KN", kayno).bind("YL", year);
    int harno = 0;
    for (const VoucherLine& l : v.lines) {
        st.bind("HN", ++harno).bind("HK", l.HKOD).bind("BR", l.BORC).bind("AL", l.ALACAK).execute();
    }
}

// The balance as the database holds it, after its own rounding.
void checkBalanced(data::Transaction& acc, const char* table, int kayno) {
    // The sums are read back from the stored rows, so the check sees the database's rounding, not
    // the in-memory amounts.
    data::Statement st(acc, std::string("SELECT SUM(BORC) B,SUM(ALACAK) A FROM ") + table + " WHERE KAYNO=:KN");
    st.bind("KN", kayno).one();
    if (st.money("B") != st.money("A")) throw TransferRefused(kVoucherUnbalanced);
}

// Yields an empty text when the lookup found no row, so a missing TANIM or BIRIM row leaves those
// header columns empty.
QString textOf(const data::Statement& st, bool found, const char* column) {
    return found ? st.text(column).trimmed() : QString();
}

void insertHeader(data::Transaction& acc, const TransferContext& c, const VoucherChoices& choices,
                  const char* table, const Voucher& v, const VoucherNumbers& numbers, Signatories signatories) {
    const QString year = QString::number(c.year);
    data::Statement officer(acc, "SELECT SAY,SUNV FROM TANIM");
    const bool hasOfficer = officer.atMostOne();
    const bool withUnit = signatories == Signatories::FromUnit;
    // The column list and the value list are built in step. The four signatory columns and their
    // parameters appear only for FromUnit, which is why TAD to HGOR are bound only in that case.
    std::string sql = std::string("INSERT INTO ") + table + " (KAYNO,YEVNO,YEVTAR,FISTUR,ACIK,MTUR,CKOD,BRMKOD,TAH," +
                      (withUnit ? "TADSOY,TGOR,HADSOY,HGOR," : "") + "MYET,MYETUNV,YIL) VALUES (:KN,:YN,:YT,'M',:AC," +
                      "'T',:CKOD,:BKOD,:TAH," + (withUnit ? ":TAD,:TGOR,:HAD,:HGOR," : "") + ":MYET,:MUNV,:YL)";
    data::Statement insert(acc, sql);
    insert.bind("KN", numbers.KAYNO)
        .bind("YN", numbers.YEVNO)
        .bind("YT", choices.voucherDate.trimmed())
        .bind("AC", choices.description)
        .bind("CKOD", choices.currentAccount)
        .bind("BKOD", choices.unitCode)
        .bind("TAH", v.TAH)
        .bind("MYET", textOf(officer, hasOfficer, "SAY"))
        .bind("MUNV", textOf(officer, hasOfficer, "SUNV"))
        .bind("YL", year);
    if (withUnit) {
        data::Statement unit(acc, "SELECT TADSOY,TGOR,HADSOY,HGOR FROM BIRIM WHERE YIL=:YL AND BKOD=:BK");
        unit.bind("YL", year).bind("BK", choices.unitCode);
        const bool hasUnit = unit.atMostOne();
        insert.bind("TAD", textOf(unit, hasUnit, "TADSOY"))
            .bind("TGOR", textOf(unit, hasUnit, "TGOR"))
            .bind("HAD", textOf(unit, hasUnit, "HADSOY"))
            .bind("HGOR", textOf(unit, hasUnit, "HGOR"));
    }
    insert.execute();
}

}  // namespace

// The checks run in a fixed order and the first failure is the one reported. A date that does not
// parse as dd.MM.yyyy, such as a day past the month's end, is refused.
void checkRequest(const TransferContext& c, const QString& voucherDate) {
    if (!c.selection.openOnly) throw TransferRefused(kOpenDispatchOnly);
    if (!QDate::fromString(voucherDate.trimmed(), QStringLiteral("dd.MM.yyyy")).isValid()) {
        throw TransferRefused(kBadVoucherDate);
    }
    if (openRange(c.selection)) throw TransferRefused(kOpenRange);
    if (!c.mayTransfer) throw TransferRefused(session::kNoPermissionMessage);
}

int stampRows(data::Transaction& main, const reports::dispatch::SqlFragment& update, int irsno) {
    // The dispatch number IR is bound before the fragment binds its own parameters; execute's
    // count is narrowed to int.
    return static_cast<int>(data::afterOtherDesks([&] {
        data::Statement st(main, update.sql);
        st.bind("IR", irsno);
        update.bindTo(st);
        return st.execute();
    }));
}

void commitBoth(data::DistributedTransaction& transaction) {
    // A DbError from prepare passes through unchanged. Only a failure of commit, after both sides
    // are prepared, becomes a TransferCut.
    transaction.prepare();
    try {
        transaction.commit();
    } catch (const data::DbError& e) {
        throw TransferCut(e);
    }
}

int drawAccounting(data::Transaction& accounting, const char* generator) {
    // GEN_ID with step 1 advances the generator and reads its new value through the single row of
    // RDB$DATABASE. The step is not undone when the transaction rolls back.
    data::Statement st(accounting, std::string("SELECT GEN_ID(") + generator + ",1) YENINO FROM RDB$DATABASE");
    st.one();
    return st.integer("YENINO");
}

VoucherNumbers writeVoucher(data::Transaction& acc, const TransferContext& c, const VoucherChoices& choices,
                            const Voucher& v, Signatories signatories) {
    const Tables t = tablesOf(c.preparatory);
    VoucherNumbers numbers;
    // KAYNO is drawn first because both the lines and the header carry it. YEVNO is drawn only for
    // a final voucher, and the balance check runs last, once lines and header are both stored.
    numbers.KAYNO = drawAccounting(acc, c.preparatory ? "GEN_HYEVKAYNO" : "GEN_YEVKAYNO");
    insertLines(acc, t.lines, numbers.KAYNO, QString::number(c.year), v);
    numbers.YEVNO = c.preparatory ? 0 : drawAccounting(acc, "GEN_YEVNO");
    insertHeader(acc, c, choices, t.header, v, numbers, signatories);
    checkBalanced(acc, t.lines, numbers.KAYNO);
    return numbers;
}

void writeDispatch(data::Transaction& main, const TransferContext& c, const char* irtur, Money total, int irsno,
                   const VoucherNumbers& voucher) {
    const Selection& s = c.selection;
    // Only daily and date-range selections fill TAR1, and only a date range fills TAR2. Number
    // ranges fill NO1 and NO2; every other slot gets a null date or 0. The voucher's KAYNO lands
    // in exactly one of YEVKAYNO and HYEVKAYNO, and the user name is cut to 30 characters.
    const bool dated = s.type == ReportType::Daily || s.type == ReportType::DateRange;
    const QDate none;
    data::Statement(main, "INSERT INTO IRSALIYE(IRSNO,YIL,TUR,IRTUR,AKPAR,TAR1,TAR2,NO1,NO2,TUTAR,YEVKAYNO,HYEVKAYNO,"
                          "USRNO,DUZ,KAYTAR) VALUES (:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9,:X10,:X11,:X12,:X13,"
                          "CURRENT_TIMESTAMP)")
        .bind("X0", irsno)
        .bind("X1", QString::number(c.year))
        .bind("X2", s.typeChosen() ? s.revenueType : QStringLiteral("0"))
        .bind("X3", QString::fromLatin1(irtur))
        .bind("X4", QString::fromLatin1(rangeKind(s.type)))
        .bind("X5", dated ? s.date1 : none)
        .bind("X6", s.type == ReportType::DateRange ? s.date2 : none)
        .bind("X7", s.numberRange() ? s.number1 : 0)
        .bind("X8", s.numberRange() ? s.number2 : 0)
        .bind("X9", total)
        .bind("X10", c.preparatory ? 0 : voucher.KAYNO)
        .bind("X11", c.preparatory ? voucher.KAYNO : 0)
        .bind("X12", c.userNo)
        .bind("X13", c.userName.left(30))
        .execute();
}

}  // namespace mrx::accounting::steps
