/*
 * Fills the work rows of one registry record in three passes over THKTHS: whole vouchers, line
 * vouchers, then instalments. Each pass groups or copies lines into desk::OfferedRow values and
 * writes them through a writer tied to the work number. The rows are later read back from GECTHK
 * by that number for the list, the totals and the zero-debt note. load() must run before rows() or
 * totals(); after a failed load, failed_ makes both return empty. leave() closes the work area and
 * then rolls the transaction back.
 */
#include "reports/debt_statement.h"

#include <QStringList>

#include <string>
#include <tuple>
#include <utility>

#include "data/db_trouble.h"
#include "desk/debts/debt_load.h"
#include "desk/debts/offered_row.h"
#include "session/debt_plans.h"

namespace mrx::reports {

namespace {

// Start of the message load() returns on a database error; the error's own text follows on a new
// line.
constexpr const char* kLoadFailed = "DİKKAT! Bilinmeyen Hata Oluştu";

// A year the box can find: four digits, or nothing for every year.
bool yearFindsAnything(const QString& year) {
    if (year.isEmpty()) return true;
    if (year.size() != 4) return false;
    for (const QChar c : year) {
        // QChar::isDigit also accepts digits of other scripts, whose code points lie above '9'.
        // This test keeps the ASCII digits only, so "2O24" or a four-digit year in another script
        // finds nothing.
        if (!c.isDigit() || c.unicode() > '9') return false;
    }
    return true;
}

// The filters' conditions, in the order their parameters are bound.
std::string conditions(const StatementFilter& f, const char* typeColumn) {
    std::string sql;
    // "0" stands for every revenue type. The type column differs by pass: T.TUR for the voucher
    // passes, TH.TUR for the line pass.
    if (f.TUR != "0") sql += std::string(" AND ") + typeColumn + "=:TR";
    // Accruals adds no state condition, so paid lines are kept.
    if (f.state == ListState::Open) sql += " AND TH.THSFISNO=0";
    if (f.state == ListState::OpenDue) sql += " AND TH.VTAR<=:VT AND TH.THSFISNO=0";
    if (f.MUKNO > 0) sql += " AND TH.MUKNO=:MM";
    if (!f.year.isEmpty()) sql += " AND TH.YIL=:YY";
    return sql;
}

void bindConditions(data::Statement& st, const StatementFilter& f, int teksicno, DateTime now) {
    st.bind("TSN", teksicno);
    // Each bind is guarded by the same test that added its placeholder in conditions(), so every
    // placeholder is bound and no absent name is bound. OpenDue compares the due date with today's
    // date taken from now.
    if (f.TUR != "0") st.bind("TR", f.TUR);
    if (f.state == ListState::OpenDue) st.bind("VT", now.date());
    if (f.MUKNO > 0) st.bind("MM", f.MUKNO);
    if (!f.year.isEmpty()) st.bind("YY", f.year);
}

// The lines of a work row: open ones bear the surcharge they would carry if
// paid today, paid ones the surcharge they were paid with.
class Rows {
public:
    Rows(data::Transaction& tr, int gecno, const StatementContext& c, const StatementFilter& f,
         const SurchargeRules& rules)
        : tr_(tr), c_(c), f_(f), rules_(rules), writer_(tr, gecno) {}

    void wholeVouchers();
    void lineVouchers();
    void instalments();

private:
    [[nodiscard]] data::Statement lines(const std::string& select, const std::string& where, const char* typeColumn,
                                        const std::string& order, bool plan) const;
    [[nodiscard]] Money surcharge(const data::Statement& line, const QString& yhkod, const QDate& tarih) const;
    void write(desk::OfferedRow& row) {
        writer_.write(row);
        // Resetting after each write lets the grouping passes start the next group from zeroed
        // sums, because they add to TUTAR, KDV and GEC with +=.
        row = desk::OfferedRow();
    }

    data::Transaction& tr_;
    const StatementContext& c_;
    const StatementFilter& f_;
    const SurchargeRules& rules_;
    desk::OfferedRowWriter writer_;

public:
    // Sends the rows of the pass.
    void flush() { writer_.flush(); }
};

constexpr const char* kLinesOfVouchers =
    " FROM THKTHS TH JOIN TAHAK T ON (TH.THKFISNO=T.THKFISNO AND TH.TEKSICNO=T.TEKSICNO AND TH.TUR=T.TUR)";
constexpr const char* kOutsidePlans =
    " AND (TH.TAKFISNO=0 OR TH.TAKFISNO IS NULL) AND (TH.YFISNO=0 OR TH.YFISNO IS NULL)";

data::Statement Rows::lines(const std::string& select, const std::string& where, const char* typeColumn,
                            const std::string& order, bool plan) const {
    // The query is assembled as the pass's select, the record number, the pass's own conditions,
    // the filter's conditions, and optionally session::joinPlan's text for the two key index
    // names. The line pass asks for no plan.
    data::Statement st(tr_, select + " WHERE TH.TEKSICNO=:TSN" + where + conditions(f_, typeColumn) +
                                (plan ? session::joinPlan(c_.THKTHSPK, c_.TAHAKPK, false) : std::string()) +
                                " ORDER BY " + order);
    bindConditions(st, f_, c_.TEKSICNO, c_.now);
    return st;
}

Money Rows::surcharge(const data::Statement& line, const QString& yhkod, const QDate& tarih) const {
    // A paid line keeps the surcharge it was paid with. An open line gets desk::lineSurcharge's
    // fee, computed from its amount plus VAT, its due date, the voucher date, today and now.
    if (line.integer("THSFISNO") != 0) return line.money("GEC");
    const QDate today = c_.now.date();
    return desk::lineSurcharge(rules_, line.text("TUR"), yhkod, line.money("TUTAR") + line.money("KDV"),
                               line.date("VTAR"), tarih, today, c_.now)
        .fee;
}

// One row per voucher and (year, period, due date) of its lines, carrying
// the surcharge of that group's lines only.
void Rows::wholeVouchers() {
    // Only vouchers that are not line vouchers (THSDUR<>'A') and lines outside any plan are read.
    // The ORDER BY lists the same columns as the grouping key, so a group's lines arrive
    // consecutively.
    data::Statement st = lines(
        std::string("SELECT T.THKFISNO,T.TUR,T.MUKNO,T.TARIH,T.ACIK,TH.YIL,TH.DONEM,TH.VTAR,TH.YHKOD,TH.TUTAR,"
                    "TH.KDV,TH.GEC,TH.THSFISNO") + kLinesOfVouchers,
        std::string(" AND T.THSDUR<>'A'") + kOutsidePlans, "T.TUR",
        "T.TARIH,T.THKFISNO,T.TUR,T.MUKNO,TH.YIL,TH.DONEM,TH.VTAR", true);
    desk::OfferedRow row;
    bool any = false;
    while (st.next()) {
        const auto key = std::make_tuple(st.integer("THKFISNO"), st.text("TUR"), st.integer("MUKNO"),
                                         st.date("TARIH"), st.text("YIL"), st.integer("DONEM"), st.date("VTAR"));
        // A change in any key member closes the group. For example, voucher 15 with two lines of
        // period 1 and one of period 2 yields two rows, the first summing two lines. *row.DONEM is
        // read only once any is true, that is, after the tie below has set it.
        if (!any || key != std::make_tuple(row.THKFISNO, row.TUR, row.MUKNO, row.TARIH, row.YIL, *row.DONEM,
                                           row.VTAR)) {
            if (any) write(row);
            std::tie(row.THKFISNO, row.TUR, row.MUKNO, row.TARIH, row.YIL, row.DONEM, row.VTAR) = key;
            row.ACIK = st.text("ACIK");
            // "T" marks a group row; StatementRow::isLine() treats only "A" as a line.
            row.THSDUR = "T";
            any = true;
        }
        row.TUTAR += st.money("TUTAR");
        row.KDV += st.money("KDV");
        // Each line's surcharge uses the group's voucher date, and the surcharges are summed into
        // the row.
        row.GEC += surcharge(st, st.text("YHKOD"), row.TARIH);
    }
    if (any) write(row);
}

// One row per line of a line voucher, named by its account.
void Rows::lineVouchers() {
    // Line vouchers only, with no plan hint. The LEFT JOIN keeps a line whose account code has no
    // HESKOD row, and its ACIK is then empty.
    data::Statement st = lines(
        std::string("SELECT TH.TUR,TH.THKFISNO,TH.MUKNO,TH.HARNO,T.TARIH,TH.DONEM,TH.YIL,TH.VTAR,TH.YHKOD,"
                    "H.YHADI,TH.TUTAR,TH.KDV,TH.GEC,TH.THSFISNO,TH.TAKNO") + kLinesOfVouchers +
            " LEFT JOIN HESKOD H ON (H.YHKOD=TH.YHKOD AND H.TUR=TH.TUR)",
        std::string(" AND T.THSDUR='A'") + kOutsidePlans, "TH.TUR", "T.TARIH,TH.HARNO", false);
    desk::OfferedRow row;
    while (st.next()) {
        row.TARIH = st.date("TARIH");
        row.ACIK = st.text("YHADI");
        row.HARNO = st.integer("HARNO");
        row.THKFISNO = st.integer("THKFISNO");
        row.THSDUR = "A";
        row.VTAR = st.date("VTAR");
        row.YIL = st.text("YIL");
        row.DONEM = st.integer("DONEM");
        row.YHKOD = st.text("YHKOD");
        row.TUTAR = st.money("TUTAR");
        row.KDV = st.money("KDV");
        // Every field is set anew for each line, and each line is written as its own row without
        // accumulating.
        row.GEC = surcharge(st, *row.YHKOD, row.TARIH);
        row.TUR = st.text("TUR");
        row.MUKNO = st.integer("MUKNO");
        row.TAKNO = st.integer("TAKNO");
        write(row);
    }
}

// One row per instalment of a restructured debt or an instalment plan: its
// amount with VAT as TUTAR, "0/0" as its year and period, the surcharge of
// its lines, each on its own account.
void Rows::instalments() {
    // Only lines that belong to a plan are read. COALESCE turns NULL plan numbers into 0 so that
    // keys compare. The 6 and 7 in ORDER BY are the select list's positions of YFISNO and
    // TAKFISNO.
    data::Statement st = lines(
        std::string("SELECT T.THKFISNO,T.TUR,T.MUKNO,T.TARIH,T.ACIK,COALESCE(TH.YFISNO,0) YFISNO,"
                    "COALESCE(TH.TAKFISNO,0) TAKFISNO,TH.TAKNO,TH.VTAR,TH.YHKOD,TH.TUTAR,TH.KDV,TH.GEC,"
                    "TH.THSFISNO") + kLinesOfVouchers,
        " AND (TH.TAKFISNO>0 OR TH.YFISNO>0)", "T.TUR",
        "T.TARIH,T.THKFISNO,T.TUR,T.MUKNO,6,7,TH.TAKNO,TH.VTAR", true);
    desk::OfferedRow row;
    bool any = false;
    while (st.next()) {
        const auto key = std::make_tuple(st.integer("THKFISNO"), st.text("TUR"), st.integer("MUKNO"),
                                         st.date("TARIH"), st.integer("YFISNO"), st.integer("TAKFISNO"),
                                         st.integer("TAKNO"), st.date("VTAR"));
        // One row per voucher, plan number, instalment number and due date. A change in any of
        // them writes the finished instalment.
        if (!any || key != std::make_tuple(row.THKFISNO, row.TUR, row.MUKNO, row.TARIH, row.YFISNO,
                                           *row.TAKFISNO, *row.TAKNO, row.VTAR)) {
            if (any) write(row);
            std::tie(row.THKFISNO, row.TUR, row.MUKNO, row.TARIH, row.YFISNO, row.TAKFISNO, row.TAKNO, row.VTAR) =
                key;
            row.ACIK = st.text("ACIK");
            row.THSDUR = "T";
            row.YIL = "0";
            row.DONEM = 0;
            any = true;
        }
        // VAT is folded into TUTAR, so KDV keeps its reset value. The sum is the instalment's
        // amount with VAT.
        row.TUTAR += st.money("TUTAR") + st.money("KDV");
        row.GEC += surcharge(st, st.text("YHKOD"), row.TARIH);
    }
    if (any) write(row);
}

}  // namespace

QString StatementRow::DUR(DateTime now) const {
    // Only a line row with a valid due date earlier than now is marked; group and instalment rows
    // always get an empty string.
    return isLine() && VTAR.isValid() && DateTime::of(VTAR) < now ? QStringLiteral("V.G.") : QString();
}

QString statementTypeName(const QString& tur) {
    static const QStringList names = {"Su", "Emlak", "Kira", "Rek", "Çtv", "Gtt", "S.S"};
    // Same code mapping as accountTypeName, in short form; for example, "4" gives "Rek".
    const int code = tur.size() == 1 ? tur.at(0).digitValue() : -1;
    return code >= 1 && code <= names.size() ? names.at(code - 1) : QString();
}

DebtStatement::DebtStatement(data::Transaction& tr, StatementContext context, const SurchargeRules& rules)
    : tr_(tr), context_(std::move(context)), rules_(rules), work_(tr) {}

void DebtStatement::loadPasses() {
    // An unusable year, such as "23", writes no rows and leaves load() to return success with an
    // empty list.
    if (!yearFindsAnything(filter_.year)) return;
    Rows rows(tr_, work_.GECNO(), context_, filter_, rules_);
    rows.wholeVouchers();
    rows.lineVouchers();
    // Instalments are skipped when withoutPlans is set; flush() sends everything written by the
    // passes.
    if (!filter_.withoutPlans) rows.instalments();
    rows.flush();
}

QString DebtStatement::load(const StatementFilter& filter) {
    // The filter is stored before the try, so filter() reflects the last request even when the
    // load fails.
    filter_ = filter;
    failed_ = false;
    try {
        // Removing the previous rows first makes a reload replace the list instead of adding to
        // it.
        work_.THKBOSALT();
        loadPasses();
        return {};
    } catch (const data::DbError& e) {
        failed_ = true;
        try {
            work_.THKBOSALT();
        } catch (const data::DbError&) {
            // A broken connection takes its uncommitted rows with it.
        }
        return QString::fromUtf8(kLoadFailed) + "\n" + data::ownText(e);
    }
}

std::vector<StatementRow> DebtStatement::rows(SortOrder order) const {
    std::vector<StatementRow> list;
    if (failed_) return list;
    // Indexed by the SortOrder value; for example, DueDate gives "ORDER BY VTAR,KAYNO". KAYNO
    // breaks ties, so equal keys keep a stable order.
    static constexpr const char* kOrders[] = {"TARIH", "VTAR", "YIL,DONEM"};
    // Rows of this work number whose KAYNO also appears in GECTHS for the same number are left
    // out.
    data::Statement st(tr_, std::string("SELECT KAYNO,TARIH,ACIK,HARNO,THKFISNO,THSDUR,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,"
                                        "GEC,TUR,MUKNO,TAKNO,TAKFISNO,YFISNO FROM GECTHK"
                                        " WHERE USRNO=:USR AND KAYNO NOT IN (SELECT KAYNO FROM GECTHS WHERE USRNO=:USR)"
                                        " ORDER BY ") +
                                kOrders[static_cast<int>(order)] + ",KAYNO");
    st.bind("USR", work_.GECNO());
    while (st.next()) {
        list.push_back({st.integer("KAYNO"), st.date("TARIH"), st.text("ACIK"), st.integer("HARNO"),
                        st.integer("THKFISNO"), st.text("THSDUR"), st.date("VTAR"), st.text("YIL"),
                        st.integer("DONEM"), st.text("YHKOD"), st.money("TUTAR"), st.money("KDV"), st.money("GEC"),
                        st.text("TUR"), st.integer("MUKNO"), st.integer("TAKNO"), st.integer("TAKFISNO"),
                        st.integer("YFISNO")});
    }
    return list;
}

StatementTotals DebtStatement::totals() const {
    if (failed_) return {};
    // COALESCE gives zeros when there are no rows. The sums cover every GECTHK row of the work
    // number.
    data::Statement st(tr_, "SELECT COALESCE(SUM(TUTAR),0) TUTAR,COALESCE(SUM(KDV),0) KDV,COALESCE(SUM(GEC),0) GEC"
                            " FROM GECTHK WHERE USRNO=:USR");
    st.bind("USR", work_.GECNO()).one();
    return {st.money("TUTAR"), st.money("KDV"), st.money("GEC")};
}

std::vector<VoucherLine> DebtStatement::voucherLines(const StatementRow& row) const {
    std::vector<VoucherLine> lines;
    // A line row is already a single line, so it has no voucher lines to show.
    if (row.isLine()) return lines;
    data::Statement st(tr_, std::string("SELECT T.YIL,T.DONEM,T.HARNO,T.YHKOD,T.VTAR,H.YHADI,T.TUTAR,T.KDV FROM THKTHS T"
                                        " LEFT JOIN HESKOD H ON (H.YHKOD=T.YHKOD AND H.TUR=T.TUR)"
                                        " WHERE T.THKFISNO=:TFN AND T.TEKSICNO=:TSN AND T.TUR=:TUR") +
                                (row.isInstalment() ? " AND T.TAKNO=:TT" : "") + " ORDER BY T.HARNO");
    st.bind("TFN", row.THKFISNO).bind("TSN", context_.TEKSICNO).bind("TUR", row.TUR);
    // For an instalment row, only the lines of its instalment number are listed.
    if (row.isInstalment()) st.bind("TT", row.TAKNO);
    while (st.next()) {
        lines.push_back({st.text("YIL") + "/" + st.text("DONEM"), st.integer("HARNO"), st.text("YHKOD"),
                         st.date("VTAR"), st.text("YHADI"), st.money("TUTAR"), st.money("KDV")});
    }
    return lines;
}

QString DebtStatement::zeroDebtNote(const QDate& today) const {
    // Only with the water type chosen, a successful load and a grand total of zero. totals() runs
    // its query again here.
    if (filter_.TUR != "1" || failed_ || totals().STGTOP() != Money()) return {};
    data::Statement st(tr_, "SELECT ILKEND,SONEND FROM ENDEKS"
                            " WHERE ABONENO=:ABN AND (TUR='0' OR TUR='1' OR TUR='2' OR TUR='3')"
                            " ORDER BY ENDTAR DESC,EKAYNO DESC ROWS 1");
    st.bind("ABN", context_.MUKNO);
    // With no reading, the note stays empty.
    if (!st.atMostOne()) return {};
    return formatDate(today) + " TARİHİ ve " + st.text("SONEND") +
           " (m3) SAYAÇ ENDEKSİ İTİBARİYLE BORCU BULUNMAMAKTADIR.";
}

void DebtStatement::leave() {
    // The work area is closed before the rollback.
    work_.close();
    tr_.rollbackRetaining();
}

}  // namespace mrx::reports
