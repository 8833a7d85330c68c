#pragma once
// Recording a credit sale (KAYITISLEMI): the accrual, its lines, the
// collection with its receipt or document number when paid now, and the
// sale's credit movement, in one transaction of its own: all or nothing. The
// load's "Tahsilatsız Kredi" row becomes the sale's "Kredi Yükleme"
// movement by an update that finds it still uncollected, so a second
// recording of the same load records nothing.

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "session/audit_log.h"
#include "water/make.h"
#include "water/tariff/tariff.h"

namespace mrx::water::credit {

inline const QString kNoAmount = QStringLiteral("DİKKAT! Kredi Miktarı Belirtilmemiş.");
inline const QString kRecordingFailed =
    QStringLiteral("Bilinmeyen Hata Oluştuğundan. Kayıt İşlemi Yapılamadı.");
inline const QString kReceiptNumberUsed =
    QStringLiteral("DİKKAT! Bu Makbuz Numarası Kullanılmıştır..\rKontrol Ediniz..");

// "Ödeme Türü", in the list's order; ODTUR is the first letter.
[[nodiscard]] const std::vector<QString>& paymentTypes();

// The screen's values at "Kayıt" or "Yazdır".
struct CreditSaleInput {
    Make make = Make::Manas;
    int ABONENO = 0;
    int TEKSICNO = 0;
    QString SAYACNO;          // the card's meter number
    QString KARTNO;           // the card's number
    QDate TARIH;              // "İşlem Tarihi"
    bool PESIN = true;        // "Peşin Ödeme"
    QDate VTAR;               // "Vade Tarihi"
    QString ODEME = QStringLiteral("Nakit");  // "Ödeme Türü" as listed
    Money A;                  // money collected
    Money T;                  // total of the lines
    double V = 0;             // volume (m³)
    std::int64_t LITRE = 0;   // litres loaded
    std::vector<ChargeLine> lines;  // the grid's lines
    int DON = 0;              // period of the lines
    int uncollectedKAYNO = 0; // the load's "Tahsilatsız Kredi" row
    // The card took the load but its row reached neither the database nor
    // the pending file: the sale writes its movement under uncollectedKAYNO.
    bool uncollectedLost = false;
};

// The definitions, desk and user the recording follows.
struct CreditSaleRules {
    QString MAKNODUR = QStringLiteral("V");
    QString MAKDUR = QStringLiteral("H");
    QString THS;              // issuer (DUZ)
    QString YIL;              // work year of the lines
    int VEZNO = 0;
    QString SERI;
    int USRNO = 0;
};

struct CreditSaleResult {
    bool recorded = false;
    // The failure shown: kNoAmount, the date message (kBadDateText), or kRecordingFailed + stage digit
    // ("1" accrual, "2" lines, "3" collection, "4" credit movement) + "\r" + the error.
    QString message;
    int THKFISNO = 0, THSFISNO = 0, MAKNO = 0, BELGENO = 0;
    int KAYNO = 0;            // the sale's credit movement
    // kReceiptNumberUsed when MAKDUR "E" found the number used; shown after the commit.
    QString warning;
};

// Records and commits the sale; on any failure nothing is kept. A date
// that cannot be read (the operation date, or the due date of a sale left
// unpaid) records nothing.
[[nodiscard]] CreditSaleResult KAYITISLEMI(data::Database& db, const CreditSaleInput& in,
                                           const CreditSaleRules& rules);

// The audit entry "KREDİ YÜKL" of a recorded sale.
[[nodiscard]] session::AuditEntry creditAuditEntry(const CreditSaleInput& in, const CreditSaleResult& result);

}  // namespace mrx::water::credit
