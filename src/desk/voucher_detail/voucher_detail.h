#pragma once
// "TAHSİLAT FİŞ DETAYI": one collection voucher as the desk shows it after
// the fact, read-only: the record's header, the voucher's fields and the
// lines it paid with their totals; and its receipt printed again as
// "TAHSİLAT MAKBUZU".

#include <QDate>
#include <QString>

#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "print/report.h"

namespace mrx::desk {

struct DetailHeader {
    int TEKSICNO = 0;
    QString ADSOY;  // the name of a person ("G"), else the institution
    QString BABA;
    QString TCKNO;
    QString ADRES;
};

struct DetailVoucher {
    int THSFISNO = 0;
    QDate TARIH;
    QString ACIK, ODTUR, DUZ;
    int MAKNO = 0, BELGENO = 0, VEZNO = 0;
};

struct DetailLine {
    int MUKNO = 0;
    QString TUR;
    QString DONAD;  // year/period
    int TAKNO = 0, THKFISNO = 0, HARNO = 0;
    QString ACK;  // the account name, with parcel and block of a property line
    Money TUTAR, KDV, GEC;
    [[nodiscard]] Money TOPLAM() const { return TUTAR + KDV + GEC; }
};

struct DetailTotals {
    Money TUTAR, KDV, GEC, TOPLAM;
};

struct VoucherDetail {
    DetailHeader header;
    bool found = false;  // the voucher has a row under the record
    DetailVoucher voucher;
    std::vector<DetailLine> lines;
    [[nodiscard]] DetailTotals totals() const;
};

// Voucher `thsfisno` of record `teksicno`: the header, the first of its
// rows by date, and its lines by year and period, each read in one query
// (the declaration of a property line joined to its line).
[[nodiscard]] VoucherDetail readVoucherDetail(data::Transaction& tr, int teksicno, int thsfisno);

// The texts the screen shows for a payment type ("K" "Kart") and a
// revenue type ("2" "Eml"); a code without a text shows as it is.
[[nodiscard]] QString detailPaymentName(const QString& odtur);
[[nodiscard]] QString detailRevenueName(const QString& tur);

// TQRMAKBUZ, "TAHSİLAT MAKBUZU": the voucher's receipt at its places on
// the sheet, a line per paid line, the four totals in the footer.
[[nodiscard]] print::Report TQRMAKBUZ(const VoucherDetail& detail, const print::ReportFrame& frame);

}  // namespace mrx::desk
