#pragma once
// The older restructurings: instalment lines of year "2014" whose THKTHS.TAK
// ends in "Tk" ("BORÇ  YAPILANDIRMA LİSTESİ"). The list shows one row per
// registry record and accrual date with its debt, what is paid of it, what
// is left and its number of instalments, all from one grouped query; the
// detail shows a record's lines with their state; the cancellation takes
// the marker off the record's unpaid lines (TAK moves to ETAK).

#include <QDate>
#include <QString>

#include <string>
#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::restructuring {

// The year the marked lines belong to.
inline constexpr const char* kMarkedYear = "2014";

inline constexpr const char* kMarkedNotFound = "Bu Sicil için Yapılandırma Bulunmamaktadır.";
inline constexpr const char* kMarkedCancelQuestion =
    "DİKKAT!  Yapılandırma işlemleri İptal Edilecektir. Onaylıyormusunuz";
inline constexpr const char* kMarkedCancelled = "İptal işlemi Tamamlandı.";
inline constexpr const char* kMarkedNothingUnpaid = "Bu sicil için Ödenmemiş Yapılandırma bilgisi bulunmamaktadır.";

struct MarkedRow {
    int TEKSICNO = 0;
    QDate TARIH;     // the accrual's date
    Money TUTAR;     // Σ(TUTAR+KDV) of the lines
    Money ODENEN;    // of which paid
    int TSAY = 0;    // highest DONEM
    QString BILGI;   // the record's name
    [[nodiscard]] Money KALAN() const { return TUTAR - ODENEN; }
};

struct MarkedList {
    std::vector<MarkedRow> rows;  // by registry number
    Money debt, paid;             // over every marked line
    [[nodiscard]] Money remaining() const { return debt - paid; }
};

[[nodiscard]] MarkedList readMarkedList(data::Transaction& tr);
// The SQL readMarkedList runs (the benchmark measures it raw).
[[nodiscard]] std::string markedListSql();

// "F3-Ara": the row of registry number `TEKSICNO`, or -1.
[[nodiscard]] int rowOfRecord(const std::vector<MarkedRow>& rows, int TEKSICNO);

// "Yapılandırma İptali" after the Yes: the marker of the record's unpaid
// marked lines moves to ETAK and TAK is emptied, committed (retaining) in
// `tr`. The message shown: kMarkedCancelled, or kMarkedNothingUnpaid when
// the write found no unpaid marked line (nothing changed).
[[nodiscard]] QString cancelMarked(data::Transaction& tr, int TEKSICNO);

// A line of the detail ("YAPILANDIRMA DETAYI").
struct MarkedLine {
    int THKFISNO = 0;
    QDate VTAR;
    int DONEM = 0;
    QString YHKOD;
    int THSFISNO = 0;
    QString YHADI;
    Money TUTAR;     // TUTAR + KDV
    QString status;  // "Ödendi", "V.Geçmiş" or empty
};

// The registry panel of the detail.
struct MarkedPanel {
    int TEKSICNO = 0;
    QString BILGI, BABA, TCKNO;
};

struct MarkedDetail {
    MarkedPanel panel;
    std::vector<MarkedLine> lines;  // by instalment and account
    Money total;
};

// The status column: "Ödendi" for a paid line, "V.Geçmiş" for an unpaid one
// due before `today`, empty otherwise.
[[nodiscard]] QString lineStatus(int THSFISNO, const QDate& VTAR, const QDate& today);

[[nodiscard]] MarkedDetail readMarkedDetail(data::Transaction& tr, int TEKSICNO, const QDate& today);

}  // namespace mrx::restructuring
