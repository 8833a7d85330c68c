// The writes of a new collection: the TAHSIL rows, the paid accrual lines
// stamped, instalments stamped line by line, free lines born paid, and the
// partial payment's walk over the picked rows.
//
// A line is stamped only while it is still open and still holds the amount
// the cashier picked: every stamp carries "THSFISNO=0" and the picked amount
// with VAT, and must change exactly one row, so that a line another desk paid,
// split or changed meanwhile stops the recording instead of being paid twice
// or at an amount nobody saw. The amount with VAT is compared, not its two
// parts: "Kdv Hesapla" may divide a picked row's amount anew on the screen.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/accounts.h"
#include "data/packed_rows.h"
#include "desk/debts/debt_load.h"
#include "desk/recording/recording_steps.h"
#include "desk/debts/voucher_change.h"

namespace mrx::desk::recording {

namespace {

// A row of GECTHS.
struct PickedRow {
    int KAYNO = 0, HARNO = 0, THKFISNO = 0, MUKNO = 0, TAKNO = 0, YFISNO = 0, TAKFISNO = 0;
    QString TUR, YHKOD, YIL;
    std::optional<int> DONEM;
    QDate VTAR;
    Money TUTAR, KDV, GEC;

    [[nodiscard]] Money TOPLAM() const { return TUTAR + KDV + GEC; }
    [[nodiscard]] bool isFree() const { return THKFISNO == 0; }
    [[nodiscard]] bool isInstalment() const { return THKFISNO > 0 && HARNO == 0; }
    [[nodiscard]] bool isLine() const { return THKFISNO > 0 && HARNO > 0; }
};

std::vector<PickedRow> pickedRows(Voucher& v, const char* order) {
    data::Statement st(v.tr, std::string("SELECT KAYNO,HARNO,THKFISNO,MUKNO,TAKNO,YFISNO,TAKFISNO,TUR,YHKOD,YIL,"
                                         "DONEM,VTAR,TUTAR,KDV,GEC FROM GECTHS WHERE USRNO=:USR ORDER BY ") +
                                 order);
    st.bind("USR", v.in.GECNO);
    std::vector<PickedRow> rows;
    while (st.next()) {
        rows.push_back({st.integer("KAYNO"), st.integer("HARNO"), st.integer("THKFISNO"), st.integer("MUKNO"),
                        st.integer("TAKNO"), st.integer("YFISNO"), st.integer("TAKFISNO"), st.text("TUR"),
                        st.text("YHKOD"), st.text("YIL"),
                        st.isNull("DONEM") ? std::nullopt : std::optional<int>(st.integer("DONEM")),
                        st.date("VTAR"), st.money("TUTAR"), st.money("KDV"), st.money("GEC")});
    }
    return rows;
}

}  // namespace

void writeVoucherRows(Voucher& v, const std::vector<PickedGroup>& groups, const QString& THSTUR) {
    v.step = QStringLiteral("1");
    data::PackedRows insert(
        v.tr,
        "INSERT INTO TAHSIL(TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,THSTUR,"
        "BELGENO,VEZ) VALUES (:TUR,:TSN,:TFN,:TAR,:MN,:OT,:DZ,:ACK,:VEZ,:SER,:USR,:TUT,:MKN,:THT,:BLG,'E')",
        {{"TUR", data::PackedType::Text, 1}, {"MN", data::PackedType::Integer}, {"TUT", data::PackedType::Amount}},
        data::PackedRows::typedAs("TAHSIL", {{"TSN", "TEKSICNO"}, {"TFN", "THSFISNO"}, {"TAR", "TARIH"},
                                             {"OT", "ODTUR"}, {"DZ", "DUZ"}, {"ACK", "ACIK"}, {"VEZ", "VEZNO"},
                                             {"SER", "SERI"}, {"USR", "USRNO"}, {"MKN", "MAKNO"}, {"BLG", "BELGENO"},
                                             {"THT", "THSTUR"}}));
    insert.bind("TSN", v.TEKSICNO()).bind("TFN", v.stamp.THSFISNO).bind("TAR", v.in.ETAR).bind("OT", v.ODTUR);
    insert.bind("DZ", v.in.EDUZ).bind("ACK", v.ACIK).bind("VEZ", v.in.EVNO).bind("SER", v.in.ESERI);
    insert.bind("USR", v.USRNO).bind("MKN", v.stamp.MAKNO).bind("BLG", v.stamp.BELGENO).bind("THT", THSTUR);
    for (const PickedGroup& g : groups) insert.bind("TUR", g.TUR).bind("MN", g.MUKNO).bind("TUT", g.TOPLAM).execute();
    (void)insert.flush();
}

namespace {

// A share of `total` for every weight, in proportion, to the
// ten-thousandth; the last share takes the remainder, so that the shares add
// up to the total exactly. Without weights the last share takes it all.
std::vector<Money> shareOut(Money total, const std::vector<Money>& weights) {
    Money sum;
    for (Money w : weights) sum += w;
    std::vector<Money> shares(weights.size());
    Money given;
    for (std::size_t i = 0; i + 1 < weights.size() && !sum.isZero(); ++i) {
        shares[i] = total.multipliedBy(static_cast<long double>(weights[i].units()) /
                                       static_cast<long double>(sum.units()));
        given += shares[i];
    }
    if (!shares.empty()) shares.back() = total - given;
    return shares;
}

// The line still open and still holding :PG, the amount with VAT picked.
// Amounts are stored as floating values, perhaps with more decimals by other
// modules: each is taken to the ten-thousandth, as the program read it.
constexpr const char* kAsPicked = " AND THSFISNO=0 AND ABS(ROUND(TUTAR,4)+ROUND(KDV,4)-:PG)<0.00005";

// Why a picked line could not be stamped: another desk paid one of them (a
// line picked, or a line of an instalment picked), or changed (split,
// raised, lowered) one that is still open.
Refusal missedStamp(Voucher& v) {
    data::Statement paid(
        v.tr,
        "SELECT COUNT(*) FROM GECTHS G JOIN THKTHS TH ON (TH.TEKSICNO=:TSN AND ((G.HARNO>0 AND TH.HARNO=G.HARNO)"
        " OR (G.HARNO=0 AND TH.THKFISNO=G.THKFISNO AND TH.TUR=G.TUR AND TH.MUKNO=G.MUKNO"
        " AND TH.TAKNO=COALESCE(G.TAKNO,0) AND TH.VTAR IS NOT DISTINCT FROM G.VTAR"
        " AND COALESCE(TH.YFISNO,0)=COALESCE(G.YFISNO,0) AND COALESCE(TH.TAKFISNO,0)=COALESCE(G.TAKFISNO,0))))"
        " WHERE G.USRNO=:USR AND G.THKFISNO>0 AND TH.THSFISNO<>0 AND TH.THSFISNO<>:OWN");
    paid.bind("TSN", v.TEKSICNO()).bind("USR", v.in.GECNO).bind("OWN", v.stamp.THSFISNO).one();
    return {paid.integer(0) > 0 ? CollectionRecording::kPaidElsewhere : CollectionRecording::kChangedElsewhere,
            RecordingFocus::PickedRows};
}

class Stamper {
public:
    Stamper(Voucher& v, const SurchargeSettings& surcharges) : v_(v), surcharges_(surcharges) {}

    // An accrual line of the voucher with the surcharge charged. The lines
    // are gathered and stamped together by finish().
    void line(const QString& tur, int thkfisno, int harno, Money gec, Money gross) {
        if (!stamp_) {
            stamp_.emplace(v_.tr,
                           std::string("UPDATE THKTHS SET THSFISNO=:TFN,MAKNO=:MKN,GEC=:GC,BELGENO=:BEL"
                                       " WHERE TUR=:TR AND TEKSICNO=:TSCN AND THKFISNO=:TKF AND HARNO=:HN") +
                               kAsPicked,
                           std::vector<data::PackedColumn>{{"GC", data::PackedType::Amount},
                                                           {"TR", data::PackedType::Text, 1},
                                                           {"TKF", data::PackedType::Integer},
                                                           {"HN", data::PackedType::Integer},
                                                           {"PG", data::PackedType::Amount}},
                           data::PackedRows::typedAs("THKTHS", {{"TFN", "THSFISNO"},
                                                                {"MKN", "MAKNO"},
                                                                {"BEL", "BELGENO"},
                                                                {"TSCN", "TEKSICNO"}}));
            stamp_->bind("TFN", v_.stamp.THSFISNO).bind("MKN", v_.stamp.MAKNO).bind("BEL", v_.stamp.BELGENO);
            stamp_->bind("TSCN", v_.TEKSICNO());
        }
        stamp_->bind("GC", gec).bind("TR", tur).bind("TKF", thkfisno).bind("HN", harno).bind("PG", gross);
        ++stamped_;
        (void)guarded([this] {
            stamp_->execute();
            return std::int64_t{0};
        });
    }

    // Stamps the lines gathered; every one of them must have been open.
    void finish() {
        writeFreeLines();
        const std::int64_t changed = stamp_ ? guarded([this] { return stamp_->flush(); }) : 0;
        if (changed != stamped_) throw missedStamp(v_);
    }

    // Every open line of an instalment, each with its part of the row's
    // surcharge, so that the lines add up to the picked row.
    void instalment(const PickedRow& row);

    // A free line, born paid; written by finish() or before a split, so
    // that line numbers are drawn in the order of the walk.
    void freeLine(const PickedRow& row, std::optional<int> donem);
    void writeFreeLines();

    // The row where the money runs out, paid with L; the rest stays open.
    void split(const PickedRow& row, Money L) {
        writeFreeLines();
        data::Statement hold(v_.tr, std::string("UPDATE THKTHS SET THSFISNO=THSFISNO"
                                                " WHERE TUR=:TR AND TEKSICNO=:TSCN AND THKFISNO=:TKF AND HARNO=:HN") +
                                        kAsPicked);
        hold.bind("TR", row.TUR).bind("TSCN", v_.TEKSICNO()).bind("TKF", row.THKFISNO).bind("HN", row.HARNO);
        hold.bind("PG", row.TUTAR + row.KDV);
        expectOneOpenLine(hold);
        const SplitRow picked{v_.in.GECNO, row.THKFISNO, row.HARNO, row.MUKNO, row.TUR, row.TUTAR, row.KDV, row.GEC};
        (void)TAHAKKUKBOL(v_.tr, v_.TEKSICNO(), picked, v_.stamp, L);
    }

private:
    void expectOneOpenLine(data::Statement& st) {
        if (guarded([&st] { return st.execute(); }) != 1) throw missedStamp(v_);
    }

    // Rows changed by `write`; a line another desk holds changes none.
    template <typename Write>
    static std::int64_t guarded(const Write& write) {
        try {
            return write();
        } catch (const data::DbError& e) {
            if (!e.isUpdateConflict()) throw;
        }
        return 0;
    }

    const SurchargeRules& rules() {
        if (!rules_) rules_.emplace(session::loadSurchargeRules(v_.tr, surcharges_));
        return *rules_;
    }

    Voucher& v_;
    SurchargeSettings surcharges_;
    std::optional<SurchargeRules> rules_;
    std::optional<data::PackedRows> stamp_;
    std::int64_t stamped_ = 0;
    struct InstalmentLine {
        int HARNO = 0;
        Money amount;
        QDate VTAR, TARIH;
    };
    std::map<int, std::vector<InstalmentLine>> instalmentLines();
    std::optional<std::map<int, std::vector<InstalmentLine>>> instalmentLines_;
    std::optional<data::PackedRows> insertFree_;
};

// The open lines of every picked instalment, read at once: exactly the
// lines each offered instalment row was made of.
std::map<int, std::vector<Stamper::InstalmentLine>> Stamper::instalmentLines() {
    data::Statement st(
        v_.tr,
        "SELECT G.KAYNO,TH.HARNO,TH.TUTAR,TH.KDV,TH.VTAR,T.TARIH FROM GECTHS G"
        " JOIN THKTHS TH ON (TH.TEKSICNO=:TSN AND TH.THKFISNO=G.THKFISNO AND TH.TUR=G.TUR AND TH.MUKNO=G.MUKNO"
        " AND TH.TAKNO=COALESCE(G.TAKNO,0) AND TH.VTAR IS NOT DISTINCT FROM G.VTAR"
        " AND COALESCE(TH.YFISNO,0)=COALESCE(G.YFISNO,0) AND COALESCE(TH.TAKFISNO,0)=COALESCE(G.TAKFISNO,0)"
        " AND TH.THSFISNO=0)"
        " LEFT JOIN TAHAK T ON (TH.THKFISNO=T.THKFISNO AND TH.TEKSICNO=T.TEKSICNO AND TH.TUR=T.TUR)"
        " WHERE G.USRNO=:USR AND G.HARNO=0 AND G.THKFISNO>0 AND T.THSDUR='A' ORDER BY G.KAYNO,TH.HARNO");
    st.bind("TSN", v_.TEKSICNO()).bind("USR", v_.in.GECNO);
    std::map<int, std::vector<InstalmentLine>> lines;
    while (st.next()) {
        lines[st.integer("KAYNO")].push_back(
            {st.integer("HARNO"), st.money("TUTAR") + st.money("KDV"), st.date("VTAR"), st.date("TARIH")});
    }
    return lines;
}

void Stamper::instalment(const PickedRow& row) {
    if (!instalmentLines_) instalmentLines_ = instalmentLines();
    std::vector<int> harnos;
    std::vector<Money> own, amounts;
    Money open;
    for (const InstalmentLine& l : (*instalmentLines_)[row.KAYNO]) {
        harnos.push_back(l.HARNO);
        amounts.push_back(l.amount);
        open += l.amount;
        own.push_back(row.GEC > Money() ? lineSurcharge(rules(), row.TUR, kInstalmentAccount, l.amount, l.VTAR,
                                                        l.TARIH, v_.in.ETAR, v_.in.now)
                                              .fee
                                        : Money());
    }
    // A line of the instalment paid meanwhile leaves less open than was picked.
    if (harnos.empty() || open != row.TUTAR + row.KDV) throw missedStamp(v_);
    Money ownSum;
    for (Money s : own) ownSum += s;
    const std::vector<Money> gec = shareOut(row.GEC, ownSum.isZero() ? amounts : own);
    for (std::size_t i = 0; i < harnos.size(); ++i) line(row.TUR, row.THKFISNO, harnos[i], gec[i], amounts[i]);
}

// Free lines draw their line numbers as they are written, gathered like
// the stamps.
void Stamper::freeLine(const PickedRow& row, std::optional<int> donem) {
    if (!insertFree_) {
        insertFree_.emplace(v_.tr,
                            "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,KDV,TUTAR,"
                            "GEC,ILGNO,THSFISNO,MAKNO,TAKFISNO,BELGENO) VALUES (:TUR,0,:TSN,GEN_ID(GEN_HARNO,1),:MN,"
                            "NULL,:YIL,:DON,:YH,:KDV,:TUT,:GEC,0,:TFN,:MKN,0,:BEL)",
                            std::vector<data::PackedColumn>{{"TUR", data::PackedType::Text, 1},
                                                            {"MN", data::PackedType::Integer},
                                                            {"YIL", data::PackedType::Text, 4},
                                                            {"DON", data::PackedType::Integer},
                                                            {"YH", data::PackedType::Text, 2},
                                                            {"KDV", data::PackedType::Amount},
                                                            {"TUT", data::PackedType::Amount},
                                                            {"GEC", data::PackedType::Amount}},
                            data::PackedRows::typedAs("THKTHS", {{"TSN", "TEKSICNO"},
                                                                 {"TFN", "THSFISNO"},
                                                                 {"MKN", "MAKNO"},
                                                                 {"BEL", "BELGENO"}}));
        insertFree_->bind("TSN", v_.TEKSICNO()).bind("TFN", v_.stamp.THSFISNO).bind("MKN", v_.stamp.MAKNO);
        insertFree_->bind("BEL", v_.stamp.BELGENO);
    }
    data::PackedRows& st = *insertFree_;
    st.bind("TUR", row.TUR).bind("MN", row.MUKNO).bind("YIL", row.YIL).bind("DON", donem).bind("YH", row.YHKOD);
    st.bind("KDV", row.KDV).bind("TUT", row.TUTAR).bind("GEC", row.GEC).execute();
}

void Stamper::writeFreeLines() {
    if (insertFree_) (void)insertFree_->flush();
}

// The paid total of the voucher's lines.
Money stampedTotal(Voucher& v) {
    data::Statement st(v.tr,
                       "SELECT SUM(TUTAR)+SUM(KDV)+SUM(GEC) TOPLAM FROM THKTHS WHERE THSFISNO=:THS AND TEKSICNO=:TEK");
    st.bind("THS", v.stamp.THSFISNO).bind("TEK", v.TEKSICNO()).one();
    return st.money("TOPLAM");
}


}  // namespace

void reloadPicked(Voucher& v) {
    data::Statement empty(v.tr, "DELETE FROM GECTHS WHERE USRNO=:USR");
    empty.bind("USR", v.in.GECNO).execute();
    const ChangeLoad load = THSDOLDUR(v.tr, v.in.GECNO, v.TEKSICNO(), v.stamp.THSFISNO);
    if (!load.errors.isEmpty()) throw std::runtime_error(load.errors.join('\n').toStdString());
}

std::vector<PickedGroup> stampedGroups(Voucher& v, Stamped what) {
    const std::string sum = what == Stamped::Lines ? "SUM(TUTAR)+SUM(KDV)+SUM(GEC) TOPLAM FROM THKTHS"
                                                   : "SUM(TUTAR)+SUM(COALESCE(GEC,0)) TOPLAM FROM TAKSIT";
    data::Statement lines(v.tr, "SELECT TUR,MUKNO," + sum +
                                    " WHERE THSFISNO=:THS AND TEKSICNO=:TEK GROUP BY TUR,MUKNO ORDER BY TUR,MUKNO");
    lines.bind("THS", v.stamp.THSFISNO).bind("TEK", v.TEKSICNO());
    std::vector<PickedGroup> groups;
    while (lines.next()) groups.push_back({lines.text("TUR"), lines.integer("MUKNO"), lines.money("TOPLAM")});
    return groups;
}

PickedSummary readPicked(data::Transaction& tr, int gecno) {
    data::Statement st(tr, "SELECT TUR,MUKNO,TUTAR,KDV,GEC FROM GECTHS WHERE USRNO=:USR ORDER BY TUR,MUKNO");
    st.bind("USR", gecno);
    PickedSummary picked;
    while (st.next()) {
        const Money tutar = st.money("TUTAR"), kdv = st.money("KDV"), gec = st.money("GEC");
        picked.totals.TUTAR += tutar;
        picked.totals.KDV += kdv;
        picked.totals.GEC += gec;
        const QString tur = st.text("TUR");
        const int mukno = st.integer("MUKNO");
        if (picked.groups.empty() || picked.groups.back().TUR != tur || picked.groups.back().MUKNO != mukno) {
            picked.groups.push_back({tur, mukno, Money()});
        }
        picked.groups.back().TOPLAM += tutar + kdv + gec;
    }
    return picked;
}

void payInFull(Voucher& v, const SurchargeSettings& surcharges) {
    writeVoucherRows(v, v.picked.groups);
    Stamper stamper(v, surcharges);
    for (const PickedRow& row : pickedRows(v, "KAYNO,HARNO")) {
        if (row.isLine()) {
            v.step = QStringLiteral("2");
            stamper.line(row.TUR, row.THKFISNO, row.HARNO, row.GEC, row.TUTAR + row.KDV);
        } else if (row.isInstalment()) {
            v.step = QStringLiteral("3");
            stamper.instalment(row);
        } else if (row.isFree() && row.TUTAR > Money()) {
            v.step = QStringLiteral("4");
            stamper.freeLine(row, 0);
        }
    }
    stamper.finish();
}

void payInPart(Voucher& v, const SurchargeSettings& surcharges) {
    Stamper stamper(v, surcharges);
    Money L = v.in.THSTUTAR;
    // A voucher's credit lines come first, so that they are paid with it
    // and never left open beside a voucher that has nothing else to pay.
    for (const PickedRow& row : pickedRows(v, "THKFISNO,TUR,CASE WHEN TUTAR+KDV+GEC<0 THEN 0 ELSE 1 END,KAYNO,HARNO")) {
        const Money R = row.TOPLAM();
        if (row.isInstalment()) {
            // Instalments are paid whole or not at all.
            if (L.isZero()) break;
            if (R > L) throw Refusal{CollectionRecording::kEndsInsideInstalment, RecordingFocus::PickedRows};
            v.step = QStringLiteral("3");
            stamper.instalment(row);
        } else if (!row.isFree() && R >= L) {
            v.step = QStringLiteral("2");
            stamper.split(row, L);
            L = Money();
            break;
        } else if (R > L) {
            continue;  // a free line larger than what is left stays out
        } else if (row.isLine()) {
            v.step = QStringLiteral("2");
            stamper.line(row.TUR, row.THKFISNO, row.HARNO, row.GEC, row.TUTAR + row.KDV);
        } else if (row.TUTAR > Money()) {
            v.step = QStringLiteral("3");
            stamper.freeLine(row, row.DONEM);
        }
        L -= R;
    }
    stamper.finish();
    // Money that found no debt is never recorded as collected.
    if (!L.isZero() || stampedTotal(v) != v.in.THSTUTAR) {
        throw Refusal{CollectionRecording::kAmountLeftOver, RecordingFocus::PickedRows};
    }
    writeVoucherRows(v, stampedGroups(v));
    reloadPicked(v);
}

}  // namespace mrx::desk::recording
