/*
 * Builds the bench actions for the dispatch reports and for transfers of a batch to accounting.
 * Each action pairs a desk call with a raw baseline of plain Firebird SQL, and the read-only ones
 * fetch every row. The transfer actions write into both databases. The baseline's rows carry the
 * fixed number kRawNumber and are removed by one undo. The desk's rows are removed by another undo
 * using the numbers its returned outcome holds. An untimed prepare reads the summary the screen
 * would show. Transfers are added only when the settings name an accounting database, and their
 * lambdas share two attachments through `AccountingSides`.
 */
#include "dispatch_bench.h"

#include <memory>

#include "accounting/accounting_database.h"
#include "accounting/transfer/accrual_transfer.h"
#include "accounting/transfer/collection_transfer.h"
#include "common/clock.h"
#include "data/database.h"
#include "reports/dispatch/accrual_list.h"
#include "data/distributed.h"
#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/dispatch_list.h"
#include "reports/dispatch/period_summary.h"
#include "reports/dispatch/taxpayer_accruals.h"
#include "session/session.h"

namespace mrx::bench {

namespace {

using reports::dispatch::ReportType;
using reports::dispatch::Selection;

// Every desk collection of [from, to], all types, payments, desks and users.
Selection between(const QDate& from, const QDate& to, int year) {
    // Only the date range and year are set; every other filter keeps its default.
    Selection s;
    s.type = ReportType::DateRange;
    s.date1 = from;
    s.date2 = to;
    s.year = year;
    return s;
}

// Runs in the caller's transaction, so several reads of one baseline share one read-only
// transaction. Parameters are bound only when declared. `Y` is the year of `to` as text; for
// example, a `to` of 13.12.2026 binds "2026".
void drain(data::Transaction& tr, const char* sql, const QDate& from, const QDate& to) {
    data::Statement st(tr, sql);
    for (const std::string& name : st.parameterNames()) {
        if (name == "A") st.bind("A", from);
        if (name == "B") st.bind("B", to);
        if (name == "Y") st.bind("Y", QString::number(to.year()));
    }
    st.execute();
    while (st.next()) {
    }
}

// The summary's reads written as plainly as Firebird allows: the rows with
// their accounting code, the instalments, the payment types, the refunds.
void rawSummary(data::Database& raw, const QDate& from, const QDate& to) {
    // The four reads share this transaction and are all fetched to the end before it closes.
    data::Transaction tr(raw, {.readOnly = true});
    drain(tr,
          "SELECT TH.TUR,TH.YHKOD,H.YHADI,H.HKOD,SUM(TH.KDV),SUM(TH.GEC),SUM(TH.TUTAR+TH.KDV+TH.GEC),"
          "SUM(CASE WHEN TH.YIL<:Y THEN TH.TUTAR ELSE 0 END) FROM TAHSIL HK"
          " JOIN THKTHS TH ON(HK.THSFISNO=TH.THSFISNO AND HK.MUKNO=TH.MUKNO AND HK.TUR=TH.TUR)"
          " JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
          " WHERE TH.THSFISNO>0 AND HK.VEZ='E' AND HK.THSTUR='N' AND HK.TARIH BETWEEN :A AND :B"
          " GROUP BY TH.TUR,TH.YHKOD,H.YHADI,H.HKOD",
          from, to);
    drain(tr, "SELECT SUM(TUTAR) FROM TAHSIL WHERE VEZ='E' AND THSTUR='T' AND TARIH BETWEEN :A AND :B", from, to);
    drain(tr,
          "SELECT ODTUR,SUM(TUTAR) FROM TAHSIL TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
          " WHERE TH.VEZ='E' AND TH.THSTUR='N' AND TH.TARIH BETWEEN :A AND :B GROUP BY ODTUR",
          from, to);
    drain(tr,
          "SELECT SUM(O.TUTAR) FROM ODEME O JOIN SICIL S ON(O.TEKSICNO=S.TEKSICNO)"
          " WHERE O.TUR='1' AND O.TARIH BETWEEN :A AND :B",
          from, to);
}

Action summaryAction(session::Session& session, data::Database& raw, const QString& name, const QDate& from,
                     const QDate& to) {
    // The summary is read and thrown away; only its time counts.
    return {name,
            [&session, from, to] {
                (void)reports::dispatch::readSummary(session.IBTransaction1(), between(from, to, to.year()));
            },
            [&raw, from, to] { rawSummary(raw, from, to); },
            {},
            {},
            1.5};
}

// The accrual list, its total and its summary of [from, to] as plainly as
// Firebird allows.
void rawAccruals(data::Database& raw, const QDate& from, const QDate& to, bool summaryToo) {
    // `summaryToo` picks either the list with its total or the summary alone, as the desk side of
    // `accrualAction` does.
    data::Transaction tr(raw, {.readOnly = true});
    if (!summaryToo) {
        drain(tr,
              "SELECT TH.TUR,TH.TEKSICNO,TH.MUKNO,TH.THKFISNO,TH.TARIH,S.TUR,ADI||' '||SOYADI,KURUM,SUM(TUTAR),TH.ACIK"
              " FROM TAHAK TH JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) WHERE TH.TARIH BETWEEN :A AND :B"
              " GROUP BY TH.TUR,TH.TEKSICNO,TH.MUKNO,TH.THKFISNO,TH.TARIH,S.TUR,ADI,SOYADI,KURUM,TH.ACIK"
              " ORDER BY TH.THKFISNO",
              from, to);
        drain(tr,
              "SELECT SUM(TUTAR) FROM TAHAK TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO) WHERE TH.TARIH BETWEEN :A AND :B",
              from, to);
        return;
    }
    // The LEFT JOIN keeps accrual lines whose account code is missing.
    drain(tr,
          "SELECT TH.TUR,TH.YHKOD,H.YHADI,H.HKOD,SUM(TH.TUTAR),SUM(TH.KDV) FROM TAHAK HK"
          " JOIN THKTHS TH ON(HK.TEKSICNO=TH.TEKSICNO AND HK.THKFISNO=TH.THKFISNO AND HK.TUR=TH.TUR)"
          " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
          " WHERE TH.THKFISNO>0 AND HK.TARIH BETWEEN :A AND :B GROUP BY TH.TUR,TH.YHKOD,H.YHADI,H.HKOD",
          from, to);
}

Action accrualAction(session::Session& session, data::Database& raw, const QString& name, const QDate& from,
                     const QDate& to, bool summary) {
    return {name,
            [&session, from, to, summary] {
                const Selection s = between(from, to, to.year());
                // The summary action reads the summary alone; the list actions read the rows in
                // voucher order and then the total.
                if (summary) {
                    (void)reports::dispatch::readAccrualSummary(session.IBTransaction1(), s);
                    return;
                }
                (void)reports::dispatch::accrualRows(session.IBTransaction1(), s,
                                                     reports::dispatch::AccrualOrder::Voucher);
                (void)reports::dispatch::accrualTotal(session.IBTransaction1(), s);
            },
            [&raw, from, to, summary] { rawAccruals(raw, from, to, summary); },
            {},
            {},
            1.5};
}

// The per-taxpayer list of the working year with its total and its summary
// per account.
Action taxpayerAction(session::Session& session, data::Database& raw, const QDate& today) {
    // Only `:Y` appears in these queries, so `today` is passed as both bounds just to give the
    // year.
    return {QStringLiteral("Accrual list per taxpayer of the year, with its summary"),
            [&session, today] {
                reports::dispatch::TaxpayerFilter filter;
                filter.year = today.year();
                data::Transaction& tr = session.IBTransaction1();
                (void)reports::dispatch::taxpayerRows(tr, filter, reports::dispatch::TaxpayerOrder::Subscriber);
                (void)reports::dispatch::taxpayerTotal(tr, filter);
                (void)reports::dispatch::accountTotals(tr, filter);
            },
            [&raw, today] {
                data::Transaction tr(raw, {.readOnly = true});
                drain(tr,
                      "SELECT H.TUR,H.TEKSICNO,H.MUKNO,S.TCKNO,S.TUR,ADI,SOYADI,BABA,KURUM,SUM(H.TUTAR)+SUM(H.KDV)"
                      " FROM THKTHS H JOIN SICIL S ON(S.TEKSICNO=H.TEKSICNO) WHERE H.YIL=:Y"
                      " GROUP BY H.TUR,H.TEKSICNO,H.MUKNO,S.TCKNO,S.TUR,ADI,SOYADI,BABA,KURUM ORDER BY H.MUKNO",
                      today, today);
                drain(tr,
                      "SELECT SUM(H.TUTAR)+SUM(H.KDV) FROM THKTHS H JOIN SICIL S ON(S.TEKSICNO=H.TEKSICNO)"
                      " WHERE H.YIL=:Y",
                      today, today);
                drain(tr,
                      "SELECT TH.YHKOD,H.YHADI,SUM(TH.TUTAR),SUM(TH.KDV) FROM THKTHS TH"
                      " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR) WHERE TH.YIL=:Y"
                      " GROUP BY TH.YHKOD,H.YHADI",
                      today, today);
            },
            {},
            {},
            1.5};
}

// ---------------------------------------------------------------------------
// The transfer of a batch to accounting

// Numbers of the baseline's own voucher, note and dispatch, above any the
// generators give, so that its undo takes back exactly what it wrote.
constexpr int kRawNumber = 2000000000;

// What one transfer wrote, taken back in both databases (untimed), so that
// every run books the same batch again: the voucher, the delivery note, the
// dispatch and its marks on `marked` (TAHSIL or TAHAK).
void undoTransfer(data::Database& main, data::Database& accounting, const char* marked, int irsno, int kayno,
                  int tesno) {
    // The accounting side is committed before the main side, in two separate transactions. The
    // accrual actions pass 0 as `tesno`; their transfer writes no TESMUZ row.
    data::Transaction acc(accounting);
    data::Statement(acc, "DELETE FROM MUHHAR WHERE KAYNO=:K").bind("K", kayno).execute();
    data::Statement(acc, "DELETE FROM YEVMIYE WHERE KAYNO=:K").bind("K", kayno).execute();
    data::Statement(acc, "DELETE FROM TESMUZ WHERE TESNO=:T").bind("T", tesno).execute();
    acc.commit();
    data::Transaction mn(main);
    // Marks are reset to 0, which the marking updates treat as unmarked like NULL, so the next run
    // picks up the same batch.
    data::Statement(mn, "UPDATE " + std::string(marked) + " SET IRSNO=0 WHERE IRSNO=:I").bind("I", irsno).execute();
    data::Statement(mn, "DELETE FROM IADEIRS WHERE IRSNO=:I").bind("I", irsno).execute();
    data::Statement(mn, "DELETE FROM IRSALIYE WHERE IRSNO=:I").bind("I", irsno).execute();
    mn.commit();
}

// The baseline's voucher in the accounting database: one insert prepared and
// run per line, then the header.
class RawVoucher {
public:
    // Holds the transaction by reference, so it must not outlive it. The line insert is prepared
    // once, with the voucher number and year bound once for all lines.
    RawVoucher(data::Transaction& acc, const QString& year)
        : acc_(acc), year_(year),
          line_(acc, "INSERT INTO MUHHAR (KAYNO,HARNO,HKOD,BORC,ALACAK,YIL) VALUES (:K,:H,:C,:B,:A,:Y)") {
        line_.bind("K", kRawNumber).bind("Y", year);
    }
    void line(const QString& code, Money debit, Money credit) {
        // HARNO counts from 1 within this voucher; for example, the third line gets HARNO 3.
        line_.bind("H", ++harno_).bind("C", code).bind("B", debit).bind("A", credit).execute();
    }
    void header(const char* description, const QDate& date, Money tah) {
        // The date is bound as dd.MM.yyyy text, and the voucher number is kRawNumber, which
        // `undoTransfer` deletes by.
        data::Statement(acc_, "INSERT INTO YEVMIYE (KAYNO,YEVNO,YEVTAR,FISTUR,ACIK,MTUR,CKOD,BRMKOD,TAH,YIL)"
                              " VALUES (:K,0,:T,'M',:AC,'T',1,'01',:TAH,:Y)")
            .bind("K", kRawNumber).bind("T", date.toString("dd.MM.yyyy")).bind("AC", QString::fromUtf8(description))
            .bind("TAH", tah).bind("Y", year_)
            .execute();
    }

private:
    data::Transaction& acc_;
    QString year_;
    data::Statement line_;
    int harno_ = 0;
};

// The baseline's dispatch row of kind `irtur` over [from, to].
void rawDispatch(data::Transaction& mn, const char* irtur, const QDate& from, const QDate& to, Money total) {
    // YEVKAYNO takes the same kRawNumber as IRSNO, tying the dispatch row to the baseline's
    // voucher.
    data::Statement(mn, "INSERT INTO IRSALIYE (IRSNO,YIL,TUR,IRTUR,AKPAR,TAR1,TAR2,TUTAR,YEVKAYNO,USRNO,KAYTAR)"
                        " VALUES (:I,:Y,'0',:IT,'2',:A,:B,:TUT,:I,1,CURRENT_TIMESTAMP)")
        .bind("I", kRawNumber).bind("Y", QString::number(to.year())).bind("IT", irtur).bind("A", from).bind("B", to)
        .bind("TUT", total)
        .execute();
}

// The transfer's statements written as plainly as Firebird allows, in one
// two-phase transaction: the marking update, the batch's grouped reads from
// its marks, the refunds booked, the voucher lines (one insert prepared and
// run per line), header, note and dispatch, one prepare and commit.
void rawTransfer(data::Database& main, data::Database& accounting, const QDate& from, const QDate& to) {
    // Side 0 is the accounting attachment and side 1 the main one, following the constructor's
    // argument order. `commit` ends both together.
    data::DistributedTransaction tr(accounting, main);
    data::Transaction& acc = tr.side(0);
    data::Transaction& mn = tr.side(1);
    const QString year = QString::number(to.year());
    // Only desk collections in the range not yet in a dispatch are marked. The reads below find
    // the batch by this mark alone.
    data::Statement mark(mn, "UPDATE TAHSIL SET IRSNO=:IR WHERE VEZ='E' AND TARIH BETWEEN :A AND :B"
                             " AND (IRSNO IS NULL OR IRSNO=0)");
    mark.bind("IR", kRawNumber).bind("A", from).bind("B", to).execute();
    data::Statement rows(mn,
                         "SELECT H.HKOD,H.KDVHES,H.GECHES,SUM(TH.KDV) KDV,SUM(TH.GEC) GEC,SUM(TH.TUTAR) TUTAR,"
                         "SUM(CASE WHEN TH.YIL<:Y THEN TH.TUTAR ELSE 0 END) GECMIS FROM TAHSIL HK"
                         " JOIN THKTHS TH ON(HK.THSFISNO=TH.THSFISNO AND HK.MUKNO=TH.MUKNO AND HK.TUR=TH.TUR)"
                         " JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
                         " WHERE HK.IRSNO=:IR AND HK.THSTUR='N' GROUP BY H.HKOD,H.KDVHES,H.GECHES");
    rows.bind("Y", year).bind("IR", kRawNumber).execute();
    struct Credit {
        QString code;
        Money amount;
    };
    std::vector<Credit> credits;
    Money total;
    // Every row credits its main account. KDV and GEC add credits only when positive. For example,
    // TUTAR 100, KDV 18 and GEC 0 give two credits and add 118 to the total.
    while (rows.next()) {
        const Money kdv = rows.money("KDV"), gec = rows.money("GEC");
        credits.push_back({rows.text("HKOD"), rows.money("TUTAR")});
        if (kdv > Money()) credits.push_back({rows.text("KDVHES"), kdv});
        if (gec > Money()) credits.push_back({rows.text("GECHES"), gec});
        total = total + rows.money("TUTAR") + kdv + gec;
    }
    // These reads are fetched and discarded, standing for the desk's reads of the batch's split by
    // type, by payment type and in total.
    for (const char* sql : {"SELECT TUR,SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:IR AND THSTUR='T' GROUP BY TUR",
                            "SELECT ODTUR,SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:IR AND THSTUR='N' GROUP BY ODTUR",
                            "SELECT SUM(TUTAR) FROM TAHSIL WHERE IRSNO=:IR"}) {
        data::Statement st(mn, sql);
        st.bind("IR", kRawNumber).execute();
        while (st.next()) {
        }
    }
    // Only refunds in the range not yet listed under any dispatch are attached to this one.
    data::Statement refunds(mn, "INSERT INTO IADEIRS (ODENO,IRSNO) SELECT O.ODENO,:IR FROM ODEME O WHERE O.TUR='1'"
                                " AND O.TARIH BETWEEN :A AND :B AND NOT EXISTS (SELECT 1 FROM IADEIRS I"
                                " WHERE I.ODENO=O.ODENO)");
    refunds.bind("IR", kRawNumber).bind("A", from).bind("B", to).execute();
    RawVoucher voucher(acc, year);
    // The credits, then the total as a debit on three codes, as a credit on two, the credits again
    // on 800 accounts, and 805 as a debit. Each insert runs once per line through the one prepared
    // statement.
    for (const Credit& c : credits) voucher.line(c.code, Money(), c.amount);
    for (const char* code : {"102.01.01", "100", "108.01"}) voucher.line(QString::fromLatin1(code), total, Money());
    for (const char* code : {"100", "108.01"}) voucher.line(QString::fromLatin1(code), Money(), total);
    // The 800 account takes the credit code from its fifth character on; for example, "abc.xy"
    // gives "800.xy".
    for (const Credit& c : credits) voucher.line("800." + c.code.mid(4, 15), Money(), c.amount);
    voucher.line(QStringLiteral("805"), total, Money());
    voucher.header("GELİR TAHSİLATI", to, total);
    // The bank row is read WITH LOCK, and `one()` needs exactly that row for the year.
    data::Statement bank(acc, "SELECT BANKOD,BANKA,BANSUB,BANHES FROM BANKA WHERE YIL=:Y AND HESKOD='102.01.01'"
                              " WITH LOCK");
    bank.bind("Y", year).one();
    const QString bankod = bank.text("BANKOD");
    // The bank statement is closed before the TESMUZ insert runs on the same transaction.
    bank.close();
    // SIRNO is the next number per year and bank, worked out inside the insert. With no earlier
    // row MAX is NULL, so COALESCE makes it 0 and the first SIRNO is 1.
    data::Statement(acc, "INSERT INTO TESMUZ (TESNO,KAYNO,TUTAR,BANKOD,SIRNO,YIL) SELECT :T,:K,:TUT,:BK,"
                         "COALESCE(MAX(SIRNO),0)+1,:Y FROM TESMUZ WHERE YIL=:Y AND BANKOD=:BK")
        .bind("T", kRawNumber).bind("K", kRawNumber).bind("TUT", total).bind("BK", bankod).bind("Y", year)
        .execute();
    rawDispatch(mn, "2", from, to, total);
    tr.commit();
}

// The accrual transfer's statements as plainly: the marking update, the
// batch's rows grouped from its marks, a debit per receivable row and a
// credit on its revenue account, header and dispatch, one prepare and commit.
void rawAccrualTransfer(data::Database& main, data::Database& accounting, const QDate& from, const QDate& to) {
    // Only side 1 is used for the reads; the voucher below writes through side 0.
    data::DistributedTransaction tr(accounting, main);
    data::Transaction& mn = tr.side(1);
    data::Statement mark(mn, "UPDATE TAHAK SET IRSNO=:IR WHERE TARIH BETWEEN :A AND :B AND (IRSNO IS NULL OR IRSNO=0)");
    mark.bind("IR", kRawNumber).bind("A", from).bind("B", to).execute();
    data::Statement rows(mn, "SELECT H.HKOD,SUM(TH.TUTAR+TH.KDV) FROM TAHAK T"
                             " JOIN THKTHS TH ON(TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO AND TH.TUR=T.TUR)"
                             " LEFT JOIN HESKOD H ON(H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)"
                             " WHERE T.IRSNO=:IR GROUP BY TH.TUR,TH.YHKOD,H.YHADI,H.HKOD");
    rows.bind("IR", kRawNumber).execute();
    std::vector<std::pair<QString, Money>> receivables;
    Money total, tah;
    while (rows.next()) {
        // A NULL code becomes an empty string, which never starts with "120", so its amount counts
        // only in `total`.
        const QString code = rows.isNull(0) ? QString() : rows.text(0);
        total = total + rows.money(1);
        // Only rows on 120 accounts become voucher lines, and `tah` sums just those. The dispatch
        // carries `total` over every row, while the header carries `tah`.
        if (!code.startsWith(QLatin1String("120"))) continue;
        receivables.emplace_back(code, rows.money(1));
        tah = tah + rows.money(1);
    }
    RawVoucher voucher(tr.side(0), QString::number(to.year()));
    for (const auto& [code, amount] : receivables) voucher.line(code, amount, Money());
    // Each receivable is balanced by a credit on its 600 account, built from the code's fifth
    // character on.
    for (const auto& [code, amount] : receivables) voucher.line("600." + code.mid(4, 15), Money(), amount);
    voucher.header("TAHAKKUK AKTARMA FİŞİ", to, tah);
    rawDispatch(mn, "1", from, to, total);
    tr.commit();
}

// The last day with desk collections (the busy day of a generated year).
QDate lastCollectionDay(data::Database& raw) {
    data::Transaction tr(raw, {.readOnly = true});
    data::Statement st(tr, "SELECT MAX(TARIH) FROM TAHSIL WHERE VEZ='E'");
    st.one();
    return st.date(0);
}

// Both databases of the transfer: the program's accounting attachment (as
// the transfer screen makes it from the settings) and the baseline's own.
struct AccountingSides {
    // Two attachments to the same accounting database: `desk` serves the program's transfer, `raw`
    // the baseline and both undos.
    data::Database desk;
    data::Database raw;
};

// "F5-Aktar" on the open collections of [from, to]: the summary the screen
// showed is read before (untimed), the transfer timed, and both undone.
Action transferAction(session::Session& session, data::Database& raw, const std::shared_ptr<AccountingSides>& acc,
                      const QString& name, const QDate& from, const QDate& to) {
    // The request is shared, so the summary that `prepare` reads lands in the same request the
    // timed transfer uses.
    auto request = std::make_shared<accounting::TransferRequest>();
    request->selection = between(from, to, to.year());
    // Only collections not yet dispatched are selected, matching the baseline's marking condition.
    request->selection.openOnly = true;
    accounting::TransferChoices& choices = request->choices;
    choices.voucherDate = to.toString("dd.MM.yyyy");
    choices.description = accounting::proposedDescription(request->selection);
    choices.unitCode = QStringLiteral("01");
    choices.currentAccount = 1;
    choices.bankAccount = QStringLiteral("102.01.01");
    choices.cardAccount = QStringLiteral("108.01.01");
    choices.writeNote = true;
    choices.variant = accounting::Variant::Merged;
    request->year = to.year();
    request->userNo = session.run.USRNO;
    request->userName = session.run.user.USRACIK;
    // The outcome is shared so that the desk's undo can delete the IRSNO, KAYNO and TESNO the last
    // transfer returned.
    auto done = std::make_shared<accounting::TransferOutcome>();
    return {name,
            [&session, acc, request, done] {
                *done = accounting::transferCollections(session.IBDATABASE(), acc->desk, *request);
            },
            [&raw, acc, from, to] { rawTransfer(raw, acc->raw, from, to); },
            [&raw, acc] { undoTransfer(raw, acc->raw, "TAHSIL", kRawNumber, kRawNumber, kRawNumber); },
            [&session, request] {
                // The summary screen's figures, read after the desk's last transfer was taken back.
                session.IBTransaction1().commitRetaining();
                // The summary is read between two `commitRetaining` calls on the session's
                // transaction, outside the timed part.
                request->summary = reports::dispatch::readSummary(session.IBTransaction1(), request->selection);
                session.IBTransaction1().commitRetaining();
            },
            1.5,
            [&raw, acc, done] { undoTransfer(raw, acc->raw, "TAHSIL", done->IRSNO, done->KAYNO, done->TESNO); }};
}

// "F5-Aktar" on the open accruals of [from, to], as the accrual summary
// showed them (read before, untimed); the transfer timed, both undone.
Action accrualTransferAction(session::Session& session, data::Database& raw,
                             const std::shared_ptr<AccountingSides>& acc, const QDate& from, const QDate& to) {
    auto request = std::make_shared<accounting::AccrualTransferRequest>();
    request->selection = between(from, to, to.year());
    request->selection.openOnly = true;
    request->choices = {to.toString("dd.MM.yyyy"), accounting::accrualDescription(request->selection),
                        QStringLiteral("01"), 1};
    request->year = to.year();
    request->userNo = session.run.USRNO;
    request->userName = session.run.user.USRACIK;
    auto done = std::make_shared<accounting::AccrualTransferOutcome>();
    return {QStringLiteral("Accrual transfer of the month to accounting"),
            [&session, acc, request, done] {
                *done = accounting::transferAccruals(session.IBDATABASE(), acc->desk, *request);
            },
            [&raw, acc, from, to] { rawAccrualTransfer(raw, acc->raw, from, to); },
            [&raw, acc] { undoTransfer(raw, acc->raw, "TAHAK", kRawNumber, kRawNumber, 0); },
            [&session, request] {
                session.IBTransaction1().commitRetaining();
                request->summary = reports::dispatch::readAccrualSummary(session.IBTransaction1(), request->selection);
                session.IBTransaction1().commitRetaining();
            },
            1.5,
            [&raw, acc, done] { undoTransfer(raw, acc->raw, "TAHAK", done->IRSNO, done->KAYNO, 0); }};
}

}  // namespace

// The order of the pushes is the order of the rows in the published table. The day and month
// figures use the clock's today, while the collection transfers use the last day that has desk
// collections.
std::vector<Action> dispatchActions(session::Session& session, data::Database& raw) {
    const QDate today = programClock().today();
    const QDate monthStart(today.year(), today.month(), 1);
    std::vector<Action> actions;
    actions.push_back(
        {QStringLiteral("Dispatch list and total of the day"),
         [&session, today] {
             // The same day is both bounds, so "of the day" means today.
             const Selection s = between(today, today, today.year());
             (void)reports::dispatch::dispatchRows(session.IBTransaction1(), s, reports::dispatch::ListOrder::Receipt);
             (void)reports::dispatch::dispatchTotal(session.IBTransaction1(), s);
         },
         [&raw, today] {
             data::Transaction tr(raw, {.readOnly = true});
             drain(tr,
                   "SELECT TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.BELGENO,TH.TARIH,S.TUR,"
                   "ADI||' '||SOYADI,KURUM,TH.THSTUR,TH.TUR,SUM(TUTAR),TH.ACIK FROM TAHSIL TH"
                   " JOIN SICIL S ON(TH.TEKSICNO=S.TEKSICNO) WHERE TH.VEZ='E' AND TH.TARIH BETWEEN :A AND :B"
                   " GROUP BY TH.TEKSICNO,TH.MUKNO,TH.THSFISNO,TH.ODTUR,TH.VEZNO,TH.MAKNO,TH.BELGENO,TH.TARIH,"
                   "S.TUR,ADI,SOYADI,KURUM,TH.THSTUR,TH.ACIK,TH.TUR ORDER BY TH.MAKNO,TH.BELGENO",
                   today, today);
             drain(tr,
                   "SELECT SUM(TUTAR) FROM TAHSIL TH JOIN SICIL S ON(S.TEKSICNO=TH.TEKSICNO)"
                   " WHERE TH.VEZ='E' AND TH.THSTUR='N' AND TH.TARIH BETWEEN :A AND :B",
                   today, today);
         },
         {},
         {},
         1.5});
    actions.push_back(summaryAction(session, raw, QStringLiteral("Collection summary of the day"), today, today));
    actions.push_back(
        summaryAction(session, raw, QStringLiteral("Collection summary of the month"), monthStart, today));
    actions.push_back({QStringLiteral("Period summary of every open debt"),
                       [&session] { (void)reports::dispatch::readPeriodSummary(session.IBTransaction1()); },
                       [&raw, today] {
                           data::Transaction tr(raw, {.readOnly = true});
                           // This query has no parameters; the dates passed to `drain` go unused.
                           drain(tr,
                                 "SELECT T.TEKSICNO,ADI,SOYADI,KURUM,S.TUR,T.TUR,YIL,SUM(TUTAR+KDV) FROM THKTHS T"
                                 " LEFT JOIN SICIL S ON(S.TEKSICNO=T.TEKSICNO) WHERE T.THSFISNO=0"
                                 " GROUP BY T.TEKSICNO,ADI,SOYADI,KURUM,S.TUR,T.TUR,YIL",
                                 today, today);
                       },
                       {},
                       {},
                       1.5});
    actions.push_back(accrualAction(session, raw, QStringLiteral("Accrual list and total of the day"), today, today,
                                    false));
    actions.push_back(accrualAction(session, raw, QStringLiteral("Accrual list and total of the month"), monthStart,
                                    today, false));
    actions.push_back(accrualAction(session, raw, QStringLiteral("Accrual summary of the day"), today, today, true));
    actions.push_back(
        accrualAction(session, raw, QStringLiteral("Accrual summary of the month"), monthStart, today, true));
    actions.push_back(taxpayerAction(session, raw, today));
    // The transfer needs the accounting database the settings point at.
    if (accounting::readAccountingLocation(session.store())) {
        // Both sides are attached from the session's settings with its character set, as the
        // transfer screen would attach them.
        auto acc = std::make_shared<AccountingSides>(
            AccountingSides{accounting::attachAccounting(session.store(), session.settings.CHSET),
                            accounting::attachAccounting(session.store(), session.settings.CHSET)});
        // The transfers take the last day with desk collections and its month, so a generated year
        // always has a batch to book.
        const QDate last = lastCollectionDay(raw);
        actions.push_back(transferAction(session, raw, acc, QStringLiteral("Transfer of the busy day to accounting"),
                                         last, last));
        actions.push_back(transferAction(session, raw, acc, QStringLiteral("Transfer of the month to accounting"),
                                         QDate(last.year(), last.month(), 1), last));
        // The accrual transfer uses the clock's current month, unlike the collection transfers.
        actions.push_back(accrualTransferAction(session, raw, acc, monthStart, today));
    }
    return actions;
}

}  // namespace mrx::bench
