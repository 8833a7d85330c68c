#pragma once
// One opening of the instalment screen, as its logic sees it: the work
// number, the record's header, the open instalments of its plans (TAKSIT)
// offered in GECTHK with their surcharges, the instalments picked into
// GECTHS, and the voucher fields a new collection starts with or a recorded
// one is changed from. The work rows are those of the collection screen and
// go when the object goes.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "desk/debts/collection_header.h"
#include "desk/debts/debt_pick.h"
#include "desk/debts/work_area.h"
#include "session/session.h"

namespace mrx::desk {

// What the calling screen hands over.
struct InstalmentHandOver {
    int TEKSICNO = 0;
    int MUKNO = 0;
    int THSFISNO = 0;  // the voucher of a change
};

// "Ödeme Türü" of the instalment screen, in its own order: "Nakit",
// "Banka", "Mahsup", "Kredi Kartı", "Tahsildar", "Posta Çeki", "Diğer". The
// letter stored is the first character; the box is mapped by letter.
[[nodiscard]] QStringList instalmentPaymentTypes();
// The letter of an item; empty outside the box.
[[nodiscard]] QString instalmentPaymentLetter(int index);
// The item of a letter; -1 when the box has none.
[[nodiscard]] int instalmentPaymentIndex(const QString& letter);
// "Nakit" and "Kredi Kartı" take a receipt number; the others a document number.
[[nodiscard]] bool takesReceiptNumber(const QString& letter);

// The voucher panel.
struct InstalmentVoucher {
    int EFISNO = 0;
    QDate ETAR;
    QString ODTUR = QStringLiteral("N");
    QString ENUMBER;  // " Makbuz No" or " Belge No" as typed; empty: drawn
    QString EDUZ, EACIK, ESERI;
    int EVNO = 0;
};

// An offered instalment (GECTHK) or a picked one (GECTHS).
struct InstalmentRow {
    int KAYNO = 0;
    QString TUR;
    int MUKNO = 0;
    int TAKFISNO = 0;  // the plan
    int TAKNO = 0;     // the instalment
    QDate VTAR;
    Money TUTAR, GEC;
    [[nodiscard]] Money TOPLAM() const { return TUTAR + GEC; }
};

// THKDOLDUR: the record's open instalments into GECTHK under `gecno`, each
// overdue one with the surcharge of account "01" due at VTAR (TARIH when
// empty) and computed at `now`. Returns the error text of a load that
// stopped ("DİKKAT! Bilinmeyen Hata Oluştu"), empty when it ran through.
[[nodiscard]] QString loadInstalments(data::Transaction& tr, int gecno, int teksicno, const SurchargeRules& rules,
                                      DateTime now);

// THSDOLDUR: the instalments a voucher paid, as picked rows under `gecno`.
void reloadVoucherInstalments(data::Transaction& tr, int gecno, int teksicno, int thsfisno);

class InstalmentWork {
public:
    // Draws the work number and loads the record's open instalments in the
    // session's main transaction; tag 1 also reads voucher h.THSFISNO and
    // picks its instalments. A failed read leaves `error()` set.
    InstalmentWork(session::Session& session, const InstalmentHandOver& h, int tag, DateTime now);

    static const QString kLoadFailed;
    static const QString kVoucherNotFound;
    static const QString kChangeOnly;

    [[nodiscard]] int GECNO() const { return work_.GECNO(); }
    [[nodiscard]] bool changing() const { return tag_ == 1; }
    // The message of an opening that went wrong; a voucher not found closes the screen.
    [[nodiscard]] const QString& error() const { return error_; }
    [[nodiscard]] bool voucherMissing() const { return voucherMissing_; }
    [[nodiscard]] const CollectionHeader& header() const { return header_; }
    // The voucher fields as opened, and a changed voucher's receipt number.
    [[nodiscard]] const InstalmentVoucher& voucher() const { return voucher_; }
    [[nodiscard]] int openedMAKNO() const { return openedMakno_; }
    [[nodiscard]] const SurchargeRules& rules() const { return rules_; }

    // THKAC: the offered instalments not picked, of one revenue type or
    // (empty) all, by type and date. THKTOPLAM: their amount with
    // surcharges, and their surcharges.
    [[nodiscard]] std::vector<InstalmentRow> offered(const QString& tur = {});
    [[nodiscard]] Money offeredTotal();
    [[nodiscard]] Money offeredSurcharge();
    // The picked instalments and THSTOPLAM.
    [[nodiscard]] std::vector<InstalmentRow> picked();
    [[nodiscard]] Totals pickedTotals();
    [[nodiscard]] Money discountTotal() const { return discount_; }

    // Double-click on an offered instalment with a total above 0.
    Verdict pick(int kayno);
    // "Kayıt Sil".
    Verdict unpick(int kayno);
    // "Gec.Bed.Hesapla": every picked instalment's surcharge for a payment on `payDate`.
    Verdict computeSurcharges(const QDate& payDate);
    // "Gecikme Bedeli": the surcharge confirmed in the dialog.
    Verdict setSurcharge(int kayno, Money gec);

    [[nodiscard]] WorkArea& work() { return work_; }

private:
    void readVoucher(const InstalmentHandOver& h);
    [[nodiscard]] std::optional<InstalmentRow> offeredRow(int kayno);

    session::Session& session_;
    int tag_;
    DateTime now_;
    WorkArea work_;
    SurchargeRules rules_;
    CollectionHeader header_;
    InstalmentVoucher voucher_;
    int openedMakno_ = 0;
    Money discount_;
    QString error_;
    bool voucherMissing_ = false;
};

}  // namespace mrx::desk
