// The writes of a new collection: the TAHSIL rows, the paid accrual lines
// stamped, instalments stamped line by line, free lines born paid, and the
// partial payment's walk over the picked rows.
//
// A line is stamped only while it is still open: every stamp carries
// "THSFISNO=0" and must change exactly one row, so that a line another desk
// paid meanwhile stops the recording instead of being paid twice.

#include <optional>
#include <string>
#include <vector>

#include "app/accounts.h"
#include "data/block_writes.h"
#include "data/generators.h"
#include "desk/debt_load.h"
#include "desk/recording_steps.h"
#include "desk/voucher_change.h"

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

// One TAHSIL row per (TUR, MUKNO) group read by `groups`, with its TOPLAM.
void writeVoucherRows(Voucher& v, data::Statement& groups) {
    v.step = QStringLiteral("1");
    data::Statement insert(v.tr,
                           "INSERT INTO TAHSIL(TUR,TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,"
                           "TUTAR,MAKNO,THSTUR,BELGENO,VEZ) VALUES (:TUR,:TSN,:TFN,:TAR,:MN,:OT,:DZ,:ACK,:VEZ,:SER,"
                           ":USR,:TUT,:MKN,'N',:BLG,'E')");
    insert.bind("TSN", v.TEKSICNO()).bind("TFN", v.stamp.THSFISNO).bind("TAR", v.in.ETAR).bind("OT", v.ODTUR);
    insert.bind("DZ", v.in.EDUZ).bind("ACK", v.ACIK).bind("VEZ", v.in.EVNO).bind("SER", v.in.ESERI);
    insert.bind("USR", v.USRNO).bind("MKN", v.stamp.MAKNO).bind("BLG", v.stamp.BELGENO);
    while (groups.next()) {
        insert.bind("TUR", groups.text("TUR")).bind("MN", groups.integer("MUKNO"));
        insert.bind("TUT", groups.money("TOPLAM")).execute();
    }
}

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

class Stamper {
public:
    Stamper(Voucher& v, const SurchargeSettings& surcharges) : v_(v), surcharges_(surcharges) {}

    // An accrual line of the voucher with the surcharge charged. Lines go
    // to the database in blocks of 100; finish() sends the last block.
    void line(const QString& tur, int thkfisno, int harno, Money gec) {
        if (!stamp_) {
            stamp_.emplace(v_.tr,
                           "UPDATE THKTHS SET THSFISNO=:TFN,MAKNO=:MKN,GEC=:GC,BELGENO=:BEL"
                           " WHERE TUR=:TR AND TEKSICNO=:TSCN AND THKFISNO=:TKF AND HARNO=:HN AND THSFISNO=0",
                           data::StatementBlock::Declarations{{"GC", "TYPE OF COLUMN THKTHS.GEC"},
                                                              {"TR", "TYPE OF COLUMN THKTHS.TUR"},
                                                              {"TKF", "TYPE OF COLUMN THKTHS.THKFISNO"},
                                                              {"HN", "TYPE OF COLUMN THKTHS.HARNO"}},
                           data::StatementBlock::Declarations{{"TFN", "TYPE OF COLUMN THKTHS.THSFISNO"},
                                                              {"MKN", "TYPE OF COLUMN THKTHS.MAKNO"},
                                                              {"BEL", "TYPE OF COLUMN THKTHS.BELGENO"},
                                                              {"TSCN", "TYPE OF COLUMN THKTHS.TEKSICNO"}});
            stamp_->bind("TFN", v_.stamp.THSFISNO).bind("MKN", v_.stamp.MAKNO).bind("BEL", v_.stamp.BELGENO);
            stamp_->bind("TSCN", v_.TEKSICNO());
        }
        stamp_->bind("GC", gec).bind("TR", tur).bind("TKF", thkfisno).bind("HN", harno);
        ++stamped_;
        changed_ += guarded([this] { return stamp_->execute(); });
    }

    // Sends the lines not sent yet; every line stamped must have been open.
    void finish() {
        if (stamp_) changed_ += guarded([this] { return stamp_->flush(); });
        if (changed_ != stamped_) throw Refusal{CollectionRecording::kPaidElsewhere, RecordingFocus::PickedRows};
    }

    // Every open line of an instalment, each with its part of the row's
    // surcharge, so that the lines add up to the picked row.
    void instalment(const PickedRow& row);

    // A free line, born paid.
    void freeLine(const PickedRow& row, std::optional<int> donem);

    // The row where the money runs out, paid with L; the rest stays open.
    void split(const PickedRow& row, Money L) {
        data::Statement hold(v_.tr,
                             "UPDATE THKTHS SET THSFISNO=THSFISNO"
                             " WHERE TUR=:TR AND TEKSICNO=:TSCN AND THKFISNO=:TKF AND HARNO=:HN AND THSFISNO=0");
        hold.bind("TR", row.TUR).bind("TSCN", v_.TEKSICNO()).bind("TKF", row.THKFISNO).bind("HN", row.HARNO);
        expectOneOpenLine(hold);
        const SplitRow picked{v_.in.GECNO, row.THKFISNO, row.HARNO, row.MUKNO, row.TUR, row.TUTAR, row.KDV, row.GEC};
        (void)TAHAKKUKBOL(v_.tr, v_.TEKSICNO(), picked, v_.stamp, L);
    }

private:
    static void expectOneOpenLine(data::Statement& st) {
        if (guarded([&st] { return st.execute(); }) != 1) {
            throw Refusal{CollectionRecording::kPaidElsewhere, RecordingFocus::PickedRows};
        }
    }

    // Rows changed by `write`; a line another desk holds changes none.
    template <typename Write>
    static std::int64_t guarded(const Write& write) {
        try {
            return write();
        } catch (const data::DbError& e) {
            if (!isUpdateConflict(e)) throw;
        }
        return 0;
    }

    const SurchargeRules& rules() {
        if (!rules_) rules_.emplace(app::loadSurchargeRules(v_.tr, surcharges_));
        return *rules_;
    }

    Voucher& v_;
    SurchargeSettings surcharges_;
    std::optional<SurchargeRules> rules_;
    std::optional<data::StatementBlock> stamp_;
    std::int64_t stamped_ = 0, changed_ = 0;
    std::optional<data::Statement> instalmentLines_, insertFree_;
};

void Stamper::instalment(const PickedRow& row) {
    if (!instalmentLines_) {
        // Exactly the lines the offered instalment row was made of.
        instalmentLines_.emplace(
            v_.tr,
            "SELECT TH.HARNO,TH.TUTAR,TH.KDV,TH.VTAR,T.TARIH FROM THKTHS TH"
            " LEFT JOIN TAHAK T ON (TH.THKFISNO=T.THKFISNO AND TH.TEKSICNO=T.TEKSICNO)"
            " WHERE T.THSDUR='A' AND TH.TEKSICNO=:TSN AND TH.THKFISNO=:TKF AND TH.TUR=:TR"
            " AND TH.MUKNO=:MN AND TH.TAKNO=:TK AND TH.VTAR IS NOT DISTINCT FROM :VT"
            " AND COALESCE(TH.YFISNO,0)=:YFN AND COALESCE(TH.TAKFISNO,0)=:TAKF AND TH.THSFISNO=0 ORDER BY TH.HARNO");
        instalmentLines_->bind("TSN", v_.TEKSICNO());
    }
    data::Statement& st = *instalmentLines_;
    st.bind("TKF", row.THKFISNO).bind("TR", row.TUR).bind("MN", row.MUKNO).bind("TK", row.TAKNO);
    st.bind("VT", row.VTAR).bind("YFN", row.YFISNO).bind("TAKF", row.TAKFISNO);
    std::vector<int> harnos;
    std::vector<Money> own, amounts;
    Money open;
    while (st.next()) {
        const Money amount = st.money("TUTAR") + st.money("KDV");
        harnos.push_back(st.integer("HARNO"));
        amounts.push_back(amount);
        open += amount;
        own.push_back(row.GEC > Money() ? lineSurcharge(rules(), row.TUR, kInstalmentAccount, amount,
                                                        st.date("VTAR"), st.date("TARIH"), v_.in.ETAR, v_.in.now)
                                              .fee
                                        : Money());
    }
    // A line of the instalment paid meanwhile leaves less open than was picked.
    if (harnos.empty() || open != row.TUTAR + row.KDV) {
        throw Refusal{CollectionRecording::kPaidElsewhere, RecordingFocus::PickedRows};
    }
    Money ownSum;
    for (Money s : own) ownSum += s;
    const std::vector<Money> gec = shareOut(row.GEC, ownSum.isZero() ? amounts : own);
    for (std::size_t i = 0; i < harnos.size(); ++i) line(row.TUR, row.THKFISNO, harnos[i], gec[i]);
}

void Stamper::freeLine(const PickedRow& row, std::optional<int> donem) {
    if (!insertFree_) {
        insertFree_.emplace(v_.tr,
                            "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,KDV,TUTAR,"
                            "GEC,ILGNO,THSFISNO,MAKNO,TAKFISNO,BELGENO) VALUES (:TUR,0,:TSN,:HN,:MN,NULL,:YIL,:DON,"
                            ":YH,:KDV,:TUT,:GEC,0,:TFN,:MKN,0,:BEL)");
        insertFree_->bind("TSN", v_.TEKSICNO()).bind("TFN", v_.stamp.THSFISNO).bind("MKN", v_.stamp.MAKNO);
        insertFree_->bind("BEL", v_.stamp.BELGENO);
    }
    data::Statement& st = *insertFree_;
    st.bind("TUR", row.TUR).bind("MN", row.MUKNO).bind("YIL", row.YIL).bind("DON", donem).bind("YH", row.YHKOD);
    st.bind("KDV", row.KDV).bind("TUT", row.TUTAR).bind("GEC", row.GEC);
    st.bind("HN", static_cast<int>(data::nextId(v_.tr, data::Generator::HARNO)));
    st.execute();
}

// The paid total of the voucher's lines.
Money stampedTotal(Voucher& v) {
    data::Statement st(v.tr,
                       "SELECT SUM(TUTAR)+SUM(KDV)+SUM(GEC) TOPLAM FROM THKTHS WHERE THSFISNO=:THS AND TEKSICNO=:TEK");
    st.bind("THS", v.stamp.THSFISNO).bind("TEK", v.TEKSICNO()).one();
    return st.money("TOPLAM");
}

// The picked rows become what was recorded, so that the receipt prints it.
void reloadPicked(Voucher& v) {
    data::Statement empty(v.tr, "DELETE FROM GECTHS WHERE USRNO=:USR");
    empty.bind("USR", v.in.GECNO).execute();
    const ChangeLoad load = THSDOLDUR(v.tr, v.in.GECNO, v.TEKSICNO(), v.stamp.THSFISNO);
    if (!load.errors.isEmpty()) throw std::runtime_error(load.errors.join('\n').toStdString());
}

}  // namespace

data::Statement pickedGroups(Voucher& v) {
    data::Statement groups(v.tr,
                           "SELECT TUR,MUKNO,SUM(TUTAR)+SUM(KDV)+SUM(GEC) TOPLAM FROM GECTHS WHERE USRNO=:USR"
                           " GROUP BY TUR,MUKNO ORDER BY TUR,MUKNO");
    groups.bind("USR", v.in.GECNO);
    return groups;
}

void payInFull(Voucher& v, const SurchargeSettings& surcharges) {
    data::Statement groups = pickedGroups(v);
    writeVoucherRows(v, groups);
    Stamper stamper(v, surcharges);
    for (const PickedRow& row : pickedRows(v, "KAYNO,HARNO")) {
        if (row.isLine()) {
            v.step = QStringLiteral("2");
            stamper.line(row.TUR, row.THKFISNO, row.HARNO, row.GEC);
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
    for (const PickedRow& row : pickedRows(v, "THKFISNO,KAYNO,HARNO")) {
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
            stamper.line(row.TUR, row.THKFISNO, row.HARNO, row.GEC);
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
    data::Statement groups(v.tr,
                           "SELECT TUR,MUKNO,SUM(TUTAR)+SUM(KDV)+SUM(GEC) TOPLAM FROM THKTHS"
                           " WHERE THSFISNO=:THS AND TEKSICNO=:TEK GROUP BY TUR,MUKNO ORDER BY TUR,MUKNO");
    groups.bind("THS", v.stamp.THSFISNO).bind("TEK", v.TEKSICNO());
    writeVoucherRows(v, groups);
    reloadPicked(v);
}

}  // namespace mrx::desk::recording
