// The transfer's work lines: what the summary collected, per revenue code,
// split into earlier-years and working-year principal, VAT and surcharge,
// each on its accounting code; and the instalment collections per revenue
// type.

#include <utility>

#include "accounting/transfer/collection_transfer.h"
#include "desk/debts/work_area.h"

namespace mrx::accounting {

namespace {

using reports::dispatch::CollectionSummary;
using reports::dispatch::SummaryRow;

// One HESKOD row: the revenue's own accounts.
struct RevenueAccounts {
    QString YHADI;
    QString HKOD;
    QString KDVHES;
    QString GECHES;
};

// (TUR, YHKOD) → accounts, ordered so that a type's lowest code comes first.
using AccountTable = std::map<std::pair<QString, QString>, RevenueAccounts>;

AccountTable readAccounts(data::Transaction& main) {
    AccountTable table;
    data::Statement st(main, "SELECT TUR,YHKOD,YHADI,HKOD,KDVHES,GECHES FROM HESKOD");
    while (st.next()) {
        table[{st.text("TUR").trimmed(), st.text("YHKOD").trimmed()}] = {
            st.text("YHADI").trimmed(), st.text("HKOD").trimmed(), st.text("KDVHES").trimmed(),
            st.text("GECHES").trimmed()};
    }
    return table;
}

const RevenueAccounts& accountsOf(const AccountTable& table, const QString& tur, const QString& yhkod) {
    const auto found = table.find({tur, yhkod});
    if (found == table.end()) {
        throw data::DbError("aktarma satırları yazılamadı",
                            ("gelir kodu tanımsız: " + tur + "/" + yhkod).toStdString());
    }
    return found->second;
}

// Code "00" of a type is the account of restructured debts' instalments:
// no plan's own revenue.
constexpr const char* kRestructuringCode = "00";

// The account of an instalment collection whose plans have no lines: the
// type's lowest revenue code, past the restructuring account.
std::pair<QString, const RevenueAccounts*> planlessCodeOf(const AccountTable& table, const QString& tur) {
    const RevenueAccounts* restructuring = nullptr;
    for (auto found = table.lower_bound({tur, QString()}); found != table.end() && found->first.first == tur; ++found) {
        if (found->first.second != QLatin1String(kRestructuringCode)) return {found->first.second, &found->second};
        restructuring = &found->second;
    }
    if (restructuring == nullptr) {
        throw data::DbError("aktarma satırları yazılamadı", ("gelir türünün hesap kodu yok: " + tur).toStdString());
    }
    return {QString::fromLatin1(kRestructuringCode), restructuring};
}

QString orDefault(const QString& code, const QString& fallback) { return code.isEmpty() ? fallback : code; }

class LineWriter {
public:
    void revenue(const QString& tur, const QString& yhkod, const RevenueAccounts& a, int donem, Money amount,
                 Money kdv, Money gec, const QString& account) {
        add({tur, 0, donem, yhkod, amount, kdv, gec, kRevenue, account, a.HKOD, a.YHADI});
    }
    void vat(const SummaryRow& row, const RevenueAccounts& a) {
        add({row.TUR, 0, 1, row.YHKOD, row.KDV, {}, {}, kVat, orDefault(a.KDVHES, QString::fromLatin1(kDefaultVatAccount)), a.HKOD,
             QStringLiteral("Hesaplanan Kdv Tutarı")});
    }
    void surcharge(const SummaryRow& row, const RevenueAccounts& a) {
        add({row.TUR, 0, 1, row.YHKOD, row.GEC, {}, {}, kSurcharge, orDefault(a.GECHES, QString::fromLatin1(kDefaultSurchargeAccount)),
             a.HKOD, QStringLiteral("Gecikme Zammı")});
    }
    [[nodiscard]] std::vector<WorkLine> done() { return std::move(lines_); }

private:
    void add(WorkLine line) {
        line.HARNO = static_cast<int>(lines_.size()) + 1;
        lines_.push_back(std::move(line));
    }
    std::vector<WorkLine> lines_;
};

// Every part that is not zero is written: a negative one (a credit line set
// off in a voucher) becomes a debit on its account, so that the voucher's
// revenue is what was collected.
void writeRow(LineWriter& out, const SummaryRow& row, const RevenueAccounts& a) {
    const Money zero;
    const bool earlier = !row.GECTHS.isZero();
    if (earlier) {
        out.revenue(row.TUR, row.YHKOD, a, 0, row.GECTHS, row.KDV, row.GEC, earlierYearsAccount(a.HKOD));
    }
    // VAT and surcharge ride on the earlier-years line when there is one.
    if (!row.YILTHS().isZero()) {
        out.revenue(row.TUR, row.YHKOD, a, 1, row.YILTHS(), earlier ? zero : row.KDV, earlier ? zero : row.GEC,
                    a.HKOD);
    }
    if (!row.KDV.isZero()) out.vat(row, a);
    if (!row.GEC.isZero()) out.surcharge(row, a);
}

}  // namespace

QString accountTail(const QString& code) { return code.mid(4, 15); }

QString earlierYearsAccount(const QString& hkod) {
    if (hkod.startsWith(QLatin1String("12")) || hkod.startsWith(QLatin1String("60"))) {
        return QStringLiteral("121.") + accountTail(hkod);
    }
    return hkod;
}

std::vector<WorkLine> workLinesOf(data::Transaction& main, const CollectionSummary& summary) {
    const AccountTable accounts = readAccounts(main);
    LineWriter out;
    for (const SummaryRow& row : summary.rows) writeRow(out, row, accountsOf(accounts, row.TUR, row.YHKOD));
    // Instalments on the accounts of their plans' own lines.
    for (const auto& [code, amount] : summary.instalmentShares) {
        if (amount.isZero()) continue;
        const auto [yhkod, a] = code.second.isEmpty() ? planlessCodeOf(accounts, code.first)
                                                      : std::pair{code.second, &accountsOf(accounts, code.first, code.second)};
        out.revenue(code.first, yhkod, *a, 1, amount, {}, {}, earlierYearsAccount(a->HKOD));
    }
    return out.done();
}

namespace {

void insertLines(data::Transaction& main, int gecno, int kayno, const std::vector<WorkLine>& lines) {
    data::Statement st(main,
                       "INSERT INTO GECTHS(TUR,USRNO,KAYNO,HARNO,DONEM,YHKOD,TUTAR,KDV,GEC,YIL,GECSTR)"
                       " VALUES (:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9,:X10)");
    st.bind("X1", gecno).bind("X2", kayno);
    for (const WorkLine& l : lines) {
        st.bind("X0", l.TUR).bind("X3", l.HARNO).bind("X4", l.DONEM).bind("X5", l.YHKOD);
        st.bind("X6", l.TUTAR).bind("X7", l.KDV).bind("X8", l.GEC).bind("X9", l.kind).bind("X10", l.GECSTR);
        st.execute();
    }
}

}  // namespace

WorkLines WorkLines::write(data::Database& main, const CollectionSummary& summary) {
    return write(main, [&summary](data::Transaction& tr) { return workLinesOf(tr, summary); }, 1);
}

WorkLines WorkLines::write(data::Database& main, const Maker& make, int kayno) {
    try {
        data::Transaction tr(main);
        WorkLines work;
        work.number_ = desk::drawWorkNumber(tr);
        work.lines_ = make(tr);
        insertLines(tr, work.number_, kayno, work.lines_);
        tr.commit();
        return work;
    } catch (const data::DbError&) {
        throw TransferRefused(kWorkLinesFailed);
    }
}

void WorkLines::remove(data::Database& main) {
    if (number_ == 0) return;
    data::Transaction tr(main);
    data::Statement(tr, "DELETE FROM GECTHS WHERE USRNO=:USR").bind("USR", number_).execute();
    desk::releaseWorkNumber(tr, number_);
    tr.commit();
    number_ = 0;
    lines_.clear();
}

}  // namespace mrx::accounting
