#pragma once
// The list of restructurings under law 6552 ("6552 BORÇ  YAPILANDIRMA
// LİSTESİ"): every restructuring accrual (TAHAK.YFISNO > 0) dated after
// 1 January 2014, with its number of instalments (the highest YTAKNO of its
// lines) and the taxpayer's name, narrowed by program type and number of
// instalments, in restructuring or taxpayer order. One query reads the whole
// list, names included.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "common/money.h"
#include "data/database.h"

namespace mrx::restructuring {

// "Prgram Bölümü" (ComboBox2): item i stands for program type i, "0" all.
[[nodiscard]] const QStringList& programTypeItems();
// The program type as the list's grid shows it ("Su Hizmetleri Geliri", ...);
// others as stored.
[[nodiscard]] QString programTypeText(const QString& TUR);

// "Taksit Sayısı" (ComboBox1): the items and the highest instalment number
// each stands for (0 for "Tümü", no filter; 1 for "Peşin").
struct InstalmentItem {
    const char* text;
    int TSAY;
};
[[nodiscard]] const std::vector<InstalmentItem>& instalmentItems();

// "Sıralama".
enum class ListOrder { YFISNO = 0, MUKNO = 1 };

struct ListFilter {
    QString TUR = QStringLiteral("0");  // "0" all program types
    int TSAY = 0;                       // 0 every number of instalments
    ListOrder order = ListOrder::YFISNO;
};

struct ListRow {
    QString TUR;
    int TEKSICNO = 0;
    int YFISNO = 0;
    QDate TARIH;
    int MUKNO = 0;
    Money TUTAR;
    int TSAY = 0;   // highest instalment number
    QString BILGI;  // the taxpayer's name
};

struct RestructuringList {
    std::vector<ListRow> rows;
    int LSAY = 0;      // the rows counted
    Money STTOPLAM;    // Σ TUTAR
};

// SORGULA: the list as the filter asks.
[[nodiscard]] RestructuringList SORGULA(data::Transaction& tr, const ListFilter& filter);

// The SQL SORGULA runs for `filter` (the benchmark measures it raw).
[[nodiscard]] std::string listSql(const ListFilter& filter);

// The row of restructuring `YFISNO`, or -1.
[[nodiscard]] int rowOfRestructuring(const std::vector<ListRow>& rows, int YFISNO);
// "F3-Ara": the row of the number a search chose, taken as a taxpayer
// number (the short search) or as a registry number; -1 when the list does
// not hold it.
[[nodiscard]] int rowOfSearch(const std::vector<ListRow>& rows, int number, bool byMUKNO);

inline constexpr const char* kNotInFilter = "Bu Abone Seçmiş olduğunuz filtreye uygun değil.";

// "F7-Fiş Yazdır": the printout's title for the chosen program type.
[[nodiscard]] QString listTitle(const QString& TUR);

}  // namespace mrx::restructuring
