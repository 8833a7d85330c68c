#pragma once
// One row of the offered debts (GECTHK) as the load writes it, and the
// texts shown beside it.

#include <QDate>
#include <QString>

#include <optional>

#include "common/money.h"
#include "data/packed_rows.h"
#include "data/database.h"

namespace mrx::desk {

struct OfferedRow {
    QDate TARIH;
    QString ACIK;
    int HARNO = 0;
    int THKFISNO = 0;
    QString THSDUR;
    QDate VTAR;
    QString YIL;
    std::optional<int> DONEM;
    std::optional<QString> YHKOD;
    Money TUTAR, KDV, GEC;
    int MUKNO = 0;
    QString TUR;
    std::optional<int> TAKNO;
    QString YED;
    int YFISNO = 0;
    std::optional<int> TAKFISNO;
    std::optional<int> TUT3;   // the registry number the row was loaded for
    std::optional<Money> TUT2;  // deduction of whole-voucher rows
};

// The insert of offered rows under one work number; the row counter KAYNO
// runs from 1. Rows are gathered and sent together by flush(): one
// statement however many rows.
class OfferedRowWriter {
public:
    OfferedRowWriter(data::Transaction& tr, int gecno);
    void write(const OfferedRow& row);
    // Sends the rows written since the last flush.
    void flush();
    [[nodiscard]] int written() const { return kayno_; }

private:
    data::PackedInsert insert_;
    int gecno_;
    int kayno_ = 0;
};

// The extra text of a water voucher with a meter reading: subscriber type,
// meter state, how the reading was taken and the consumption. The older
// collection screen writes the meter state as " Say:" and no subscriber type.
struct MeterReading {
    QString TURADI, SAYDRM, ISLKOD, SARF;
};
[[nodiscard]] QString withMeterText(QString yed, const MeterReading& reading, bool variant);

// The extra text of a property-tax line: the declaration's number, the use
// of a building and its land-register references.
struct Declaration {
    int EMSIRNO = 0;
    QString EMTUR, KULSEK, ADA, PARSEL, CILT, SAYFA;
};
[[nodiscard]] QString withDeclarationText(QString yed, const Declaration& d);

}  // namespace mrx::desk
