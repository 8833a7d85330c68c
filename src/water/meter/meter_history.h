#pragma once
// Lists around a meter: the free meters of the stock, the index readings of
// an ordinary meter and the credit history of a card meter with its
// printout. Reads only; the credit history is kept in memory.

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "print/report.h"

namespace mrx::water::meter {

// A free stock meter: its number appears in no allocation record (numbers
// compared as text, so an allocated number with letters does no harm).
struct StockRow {
    QString CIHAZNO;
    QString SERINO;
    QString MODEL;
};
[[nodiscard]] std::vector<StockRow> freeStock(data::Transaction& tr);
// The first row whose SERINO begins with `typed`; -1 when none.
[[nodiscard]] int firstStockRow(const std::vector<StockRow>& rows, const QString& typed);

// The subscriber panel of both histories.
struct MeterPanel {
    int ABONENO = 0;
    int TEKSICNO = 0;
    QString ADSOY;   // KURUM for legal persons
    QString BABA;
    QString SIRNO;
    QString MAHALLE;
    QString TURADI;
    QString SAYACNO;
    QString SAYDRM;
    QString SAYHAR;  // "Düz", "Ters" or empty
};
[[nodiscard]] std::optional<MeterPanel> meterPanel(data::Transaction& tr, int ABONENO);

// "SAYAÇ ENDEKS HAREKETLERİ": one row per reading, by year and period.
struct IndexRow {
    QString TUR;       // the reading's kind as named
    int THKFISNO = 0;
    QDate ENDTAR;
    QString SAYDRM;
    QString DON;       // YIL/DONEM
    QString ACIK;
    int SARF = 0;
    int SONEND = 0;
};
[[nodiscard]] QString readingKindName(const QString& TUR);
[[nodiscard]] std::vector<IndexRow> indexHistory(data::Transaction& tr, int ABONENO, int TEKSICNO);

// "SAYAÇ KREDİ HAREKETLERİ": the allocations, then the credit movements.
struct CreditLine {
    int EMHARNO = 0;       // from 1
    bool allocation = false;  // "Tahsis"; else "Kredi"
    QDate TARIH;
    QString ACIK;          // first 15 characters
    QString SAYACNO;       // 15
    QString KARTNO;        // 15
    Money TUTAR;
    std::int64_t LITRE = 0;  // credit movements only
    [[nodiscard]] QString kindName() const;
};
struct CreditLines {
    std::vector<CreditLine> lines;
    Money TUTAR;
    std::int64_t LITRE = 0;
};
[[nodiscard]] CreditLines creditLines(data::Transaction& tr, int ABONENO);

// "Kredi (M3)": litres as m³ with three decimals ("1.234,567").
[[nodiscard]] QString cubicMetres(std::int64_t litres);

// "SU SAYAÇ KREDİ HAREKET LİSTESİ" of `panel` over `lines`.
[[nodiscard]] print::Report creditReport(const MeterPanel& panel, const CreditLines& lines,
                                         const print::ReportFrame& frame);

}  // namespace mrx::water::meter
