#pragma once
// The offered list of the collection screen (THKAC) and its totals
// (THKTOPLAM): the loaded rows of one work number not picked yet, narrowed by
// the screen's filters and ordered by its "Sıralama" choice.

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "data/database.h"
#include "desk/debts/debt_pick.h"

namespace mrx::desk {

// "Sıralama": "Vade T.", "Yıl/Dönem", "P.Türü", "Hesap".
enum class OfferedOrder { VadeT, YilDonem, PTuru, Hesap };

struct OfferedFilter {
    QString EDACK{};            // "Ara": a declaration number, block, parcel, volume, page or any text
    QString YHKOD{};            // "Gelir Türü": an account code; empty for all
    int TUR = 0;                // "Program": revenue type 1..7; 0 for all
    std::optional<int> MUKNO{};  // "Mük.No"
    QString YIL{};              // "Yıl"
    int DONEM = 0;              // "Dönem" 1..12; 0 for all
};

struct OfferedListRow {
    int KAYNO = 0;
    QString THSDUR, TUR, YIL, YHKOD, ACIK, YED;
    int MUKNO = 0, DONEM = 0, TAKNO = 0, THKFISNO = 0;
    QDate TARIH;  // the accrual's date
    QDate VTAR;
    Money TUTAR, KDV, TOPLAM, GEC;
    QString DUR;  // "Vadesi Geçmiş" for an overdue line row
};

// The six patterns of a search text: after "No:", "Ada:", "Par:", "C:",
// "S:" or anywhere, with the text's own wildcards escaped by "\".
[[nodiscard]] std::array<QString, 6> searchPatterns(const QString& text);

[[nodiscard]] std::vector<OfferedListRow> THKAC(data::Transaction& tr, int gecno, const OfferedFilter& filter,
                                                OfferedOrder order, DateTime now);
// STTHK is TOPLAM(), STGECTOP the surcharge, STANA the rest.
[[nodiscard]] Totals THKTOPLAM(data::Transaction& tr, int gecno, const OfferedFilter& filter);

// "Tahakkuk Detayı": the lines of a whole voucher (QRTHKDET) that its
// offered row stands for: open and not handed to enforcement, so that they
// add up to the row's amount. A line paid in part shows what is still open.
struct VoucherLine {
    QString YDON;  // year "/" period
    int HARNO = 0;
    QString YHKOD, YHADI;
    QDate VTAR;
    Money TUTAR, KDV;
};
[[nodiscard]] std::vector<VoucherLine> voucherLines(data::Transaction& tr, int thkfisno, const QString& tur,
                                                     int teksicno);

// Items of the "Mük.No" and "Gelir Türü" boxes after a load: "TÜMÜ" first,
// then the subscribers and the "code:description" of the loaded rows.
struct FilterChoices {
    QStringList MUKNO;
    QStringList YHKOD;
};
[[nodiscard]] FilterChoices filterChoices(data::Transaction& tr, int gecno);

}  // namespace mrx::desk

// The offered rows travel to the printout of the older collection screen.
Q_DECLARE_METATYPE(std::vector<mrx::desk::OfferedListRow>)
