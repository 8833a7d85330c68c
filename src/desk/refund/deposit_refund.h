#pragma once
// "İADE İŞLEMLERİ": a water subscriber's meter deposit paid back at the
// desk. The opening reads the subscriber and finds the paid deposit line
// no refund names yet; the cashier may change date, text, issuer, amount,
// account and kind ("Nakit"/"Mahsup"); the save writes one ODEME row under
// a number of GEN_ODENO. "VEZNE İADE FİŞİ" is the refund's printed voucher.

#include <QDate>
#include <QString>

#include <optional>

#include "common/money.h"
#include "data/database.h"
#include "print/report.h"
#include "session/audit_log.h"

namespace mrx::desk {

// What the entry screen hands over and what the session adds.
struct RefundInputs {
    QString DHKOD;  // the deposit account code of the definitions
    int TEKSICNO = 0;
    int MUKNO = 0;  // the water subscriber
    int VEZNO = 0;
    int USRNO = 0;
    QString THK;    // the accrual officer: the refund's issuer
    QDate today;
};

struct RefundHeader {
    int ABONENO = 0;
    int TEKSICNO = 0;
    QString ADSOY;  // the name of a person ("G"), else the institution
    QString BABA, MAHALLE, TURADI, SAYACNO;
};

// The ODEME row being written.
struct RefundRow {
    int TEKSICNO = 0, MUKNO = 0;
    int ODENO = 0;     // drawn at the save
    int THSFISNO = 0;  // the voucher that took the deposit; 0 when none was found
    QString ODETUR = QStringLiteral("N");
    int VEZNO = 0, USRNO = 0;
    QDate TARIH;
    QString YHKOD;
    Money TUTAR;
    QString ACIK = QStringLiteral("Depozito İadesi");
    QString DUZ;
};

struct RefundAccount {
    QString YHKOD, YHADI;
};

class DepositRefundForm {
public:
    static const QString kNoDepositLine;
    static const QString kNoAmount;
    static const QString kAboveDeposit;
    static const QString kRefundedElsewhere;

    // Reads the subscriber, the deposit account and the deposit line.
    DepositRefundForm(data::Transaction& tr, const RefundInputs& in);

    [[nodiscard]] const RefundHeader& header() const { return header_; }
    [[nodiscard]] const std::optional<RefundAccount>& account() const { return account_; }
    // The deposit line's amount when one was found.
    [[nodiscard]] const std::optional<Money>& deposit() const { return deposit_; }
    // "DİKKAT İade edilcek Tahsilat Fişi Bulunamadı" when none was found:
    // the screen stays usable, but nothing can be saved.
    [[nodiscard]] QString openingMessage() const { return deposit_ ? QString() : kNoDepositLine; }

    RefundRow row;

    // Why the row cannot be saved as it stands (no deposit line to refund,
    // no amount, more than the deposit, no date); empty when it can.
    [[nodiscard]] QString check() const;
    // The check, then in `tr`: the deposit line locked and tested again
    // against refunds that named its voucher meanwhile, the number drawn
    // and the row written, texts cut to their columns. A refusal writes
    // nothing and says why; `tr` is not committed.
    [[nodiscard]] QString save(data::Transaction& tr);

    // The audit row of a saved refund.
    [[nodiscard]] session::AuditEntry audit() const;

private:
    RefundHeader header_;
    std::optional<RefundAccount> account_;
    std::optional<Money> deposit_;
    int depositThkfisno_ = 0, depositHarno_ = 0;
};

// TQRIADYAZ, "VEZNE İADE FİŞİ": the saved refund on one band at its places.
[[nodiscard]] print::Report TQRIADYAZ(const DepositRefundForm& refund, const print::ReportFrame& frame);

}  // namespace mrx::desk
