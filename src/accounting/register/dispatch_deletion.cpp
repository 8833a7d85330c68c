// "İrsaliye Sil": the dispatch is held first (a second desk deleting it
// waits, then finds it gone), accounting is asked inside the same two-phase
// transaction, and only then are the marks released and the row deleted.

#include <optional>
#include <string>

#include "accounting/register/dispatch_register.h"
#include "accounting/transfer/collection_transfer.h"
#include "accounting/transfer/transfer_steps.h"
#include "data/conflicts.h"
#include "data/distributed.h"
#include "session/rights_rules.h"

namespace mrx::accounting {

namespace {

// The dispatch row, locked for the rest of the transaction; refused when it
// is not there (any more).
void holdDispatch(data::Transaction& main, const DispatchDeletion& d, DeletionOutcome& out) {
    data::afterOtherDesks([&] {
        data::Statement st(main,
                           "SELECT COALESCE(YEVKAYNO,0) YEVKAYNO,COALESCE(HYEVKAYNO,0) HYEVKAYNO,TUTAR FROM IRSALIYE"
                           " WHERE YIL=:YL AND IRSNO=:IRS AND IRTUR=:ITR WITH LOCK");
        st.bind("YL", QString::number(d.year)).bind("IRS", d.IRSNO).bind("ITR", d.irtur);
        if (!st.atMostOne()) throw DeletionRefused(kDispatchGone);
        out.YEVKAYNO = st.integer("YEVKAYNO");
        out.HYEVKAYNO = st.integer("HYEVKAYNO");
        out.TUTAR = st.money("TUTAR");
    });
}

// The voucher's lines and header; false when the header is not there.
bool deleteVoucher(data::Transaction& acc, const char* header, const char* lines, int kayno) {
    return data::afterOtherDesks([&] {
        data::Statement(acc, std::string("DELETE FROM ") + lines + " WHERE KAYNO=:KN").bind("KN", kayno).execute();
        data::Statement head(acc, std::string("DELETE FROM ") + header + " WHERE KAYNO=:KN");
        return head.bind("KN", kayno).execute() > 0;
    });
}

// A final voucher read again inside the transaction: a journal number
// refuses; one without goes with the dispatch, as does one accounting
// removed already.
void deleteFinalVoucher(data::Transaction& acc, int kayno) {
    const int yevno = data::afterOtherDesks([&] {
        data::Statement st(acc, "SELECT YEVNO FROM YEVMIYE WHERE KAYNO=:KN WITH LOCK");
        st.bind("KN", kayno);
        return st.atMostOne() ? st.integer("YEVNO") : 0;
    });
    if (yevno >= 1) throw DeletionRefused(kJournalledDispatch);
    (void)deleteVoucher(acc, "YEVMIYE", "MUHHAR", kayno);
}

// The preparatory voucher goes with its lines; one that is gone was posted
// to the journal meanwhile, and the dispatch stays.
void deletePreparatoryVoucher(data::Transaction& acc, int kayno) {
    if (!deleteVoucher(acc, "HYEVMIYE", "HMUHHAR", kayno)) throw DeletionRefused(kJournalledDispatch);
}

int execute(data::Transaction& tr, const std::string& sql, int irsno) {
    return static_cast<int>(data::afterOtherDesks([&] {
        data::Statement st(tr, sql);
        st.bind("IRS", irsno);
        return st.execute();
    }));
}

}  // namespace

session::AuditEntry DeletionOutcome::audit() const {
    session::AuditEntry e;
    e.IZLBOLUM = QStringLiteral("İRSALİYE");
    e.IZLTUR = QStringLiteral("S");
    e.IZLKAYNO1 = IRSNO;
    e.IZLKAYNO2 = YEVKAYNO;
    e.IZLACIK = (QStringLiteral("İrs No:") + QString::number(IRSNO) + " Yevkayno:" + QString::number(YEVKAYNO) +
                 " Hazırlık:" + QString::number(HYEVKAYNO) + " Tutar:" + formatMoney(TUTAR))
                    .left(150);
    return e;
}

DeletionOutcome deleteDispatch(data::Database& main, data::Database* accounting, const DispatchDeletion& d) {
    if (!d.mayDelete) throw DeletionRefused(session::kNoPermissionMessage);
    if (accounting == nullptr) throw DeletionRefused(kNoAccountingForDeletion);
    std::optional<data::DistributedTransaction> tr;
    try {
        tr.emplace(*accounting, main);
    } catch (const data::DbError&) {
        throw DeletionRefused(kNoAccountingForDeletion);
    }
    data::Transaction& acc = tr->side(0);
    data::Transaction& mn = tr->side(1);
    DeletionOutcome out;
    out.IRSNO = d.IRSNO;
    holdDispatch(mn, d, out);
    if (out.YEVKAYNO > 0) {
        deleteFinalVoucher(acc, out.YEVKAYNO);
    } else if (out.HYEVKAYNO > 0) {
        deletePreparatoryVoucher(acc, out.HYEVKAYNO);
    } else if (!d.voucherMayStay) {
        out.result = DeletionResult::AskVoucherStays;
        tr->rollback();
        return out;
    }
    const std::string table = d.irtur == QLatin1String(kAccrualDispatch) ? "TAHAK" : "TAHSIL";
    out.released = execute(mn, "UPDATE " + table + " SET IRSNO=0 WHERE IRSNO=:IRS", d.IRSNO);
    out.refundsReleased = execute(mn, "DELETE FROM IADEIRS WHERE IRSNO=:IRS", d.IRSNO);
    data::Statement row(mn, "DELETE FROM IRSALIYE WHERE YIL=:YL AND IRSNO=:IRS");
    if (row.bind("YL", QString::number(d.year)).bind("IRS", d.IRSNO).execute() == 0) {
        throw DeletionRefused(kDispatchGone);
    }
    steps::commitBoth(*tr);
    return out;
}

}  // namespace mrx::accounting
