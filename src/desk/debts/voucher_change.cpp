/*
 * Rebuilds picked rows (GECTHS) of a work number from the paid lines (THKTHS) of a recorded
 * collection voucher, and reads the voucher's own fields from TAHSIL. THSDOLDUR makes one
 * PickedWriter, whose row numbers continue after the highest KAYNO already under the work number,
 * and runs two passes through it: plainLines copies each line without an instalment voucher, and
 * restructuringGroups sums the lines of each instalment into one row. Each pass has its own try
 * block, so a database error in one becomes a message and the other still runs.
 */
#include "desk/debts/voucher_change.h"

#include <string>

#include "data/packed_rows.h"
#include "data/db_trouble.h"
#include "desk/debts/debt_load.h"
#include "desk/debts/work_area.h"

namespace mrx::desk {

namespace {

// A code's position in this string is the box index COTUR returns; a code not found gives -1.
const QString kPaymentTypes = QStringLiteral("NKBMTPDW");

// The picked rows of a recorded voucher, gathered and sent together.
class PickedWriter {
public:
    // kayno_ starts at lastKayno, so with rows up to KAYNO 7 already under the work number the
    // first write gets 8.
    PickedWriter(data::Transaction& tr, int gecno)
        : insert_(tr, "GECTHS",
                  {{"USRNO", data::PackedType::Integer}, {"KAYNO", data::PackedType::Integer},
                   {"HARNO", data::PackedType::Integer}, {"THKFISNO", data::PackedType::Integer},
                   {"VTAR", data::PackedType::Date}, {"YIL", data::PackedType::Text, 4},
                   {"DONEM", data::PackedType::Integer}, {"YHKOD", data::PackedType::Text, 2},
                   {"TUTAR", data::PackedType::Amount}, {"KDV", data::PackedType::Amount},
                   {"GEC", data::PackedType::Amount}, {"TUR", data::PackedType::Text, 1},
                   {"MUKNO", data::PackedType::Integer}, {"TAKNO", data::PackedType::Integer},
                   {"YFISNO", data::PackedType::Integer}, {"TAKFISNO", data::PackedType::Integer}}),
          gecno_(gecno),
          kayno_(lastKayno(tr, gecno)) {}
    // Binds the columns of a THKTHS row read by `st` (amounts excepted).
    void bindLine(const data::Statement& st) {
        // Values bound here stay in the insert until rebound, and write() sends them with its own
        // columns; restructuringGroups relies on this by binding a group's first line and writing
        // the group later.
        insert_.bind("THKFISNO", st.integer("THKFISNO")).bind("VTAR", st.date("VTAR")).bind("YIL", st.text("YIL"));
        insert_.bind("DONEM", st.integer("DONEM")).bind("TUR", st.text("TUR")).bind("MUKNO", st.integer("MUKNO"));
        insert_.bind("YFISNO", st.integer("YFISNO"));
    }
    void write(int harno, const QString& yhkod, int takno, int takfisno, Money tutar, Money kdv, Money gec) {
        // KAYNO is pre-incremented, so each write takes the next number; rows_ counts writes of
        // this writer only.
        insert_.bind("USRNO", gecno_).bind("KAYNO", ++kayno_).bind("HARNO", harno).bind("YHKOD", yhkod);
        insert_.bind("TAKNO", takno).bind("TAKFISNO", takfisno).bind("TUTAR", tutar).bind("KDV", kdv);
        insert_.bind("GEC", gec).execute();
        ++rows_;
    }
    // Sends the rows written since the last flush.
    void flush() { (void)insert_.flush(); }
    [[nodiscard]] int rows() const { return rows_; }

private:
    data::PackedInsert insert_;
    int gecno_;
    int kayno_;
    int rows_ = 0;
};

void plainLines(data::Transaction& tr, PickedWriter& out, int teksicno, int thsfisno) {
    // Only lines with no instalment voucher (YFISNO 0 or NULL) are read here, in line order; lines
    // with one go to restructuringGroups.
    data::Statement st(tr,
                       "SELECT TUR,HARNO,THKFISNO,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,TAKNO,YFISNO,YTAKNO,"
                       "TAKFISNO FROM THKTHS WHERE TEKSICNO=:TSN AND THSFISNO=:TFN0 AND (YFISNO=0 OR YFISNO IS NULL)"
                       " ORDER BY HARNO");
    st.bind("TSN", teksicno).bind("TFN0", thsfisno);
    while (st.next()) {
        out.bindLine(st);
        const int takno = st.integer("YFISNO") > 0 ? st.integer("YTAKNO") : st.integer("TAKNO");
        out.write(st.integer("HARNO"), st.text("YHKOD"), takno, st.integer("TAKFISNO"), st.money("TUTAR"),
                  st.money("KDV"), st.money("GEC"));
    }
}

// One row per instalment of a restructured debt, its lines added up.
void restructuringGroups(data::Transaction& tr, PickedWriter& out, int teksicno, int thsfisno) {
    data::Statement st(tr,
                       "SELECT THKFISNO,MUKNO,TUR,DONEM,YIL,VTAR,TAKNO,YFISNO,TUTAR,KDV,GEC FROM THKTHS"
                       " WHERE TEKSICNO=:TSN AND THSFISNO=:TFN0 AND YFISNO>0"
                       " ORDER BY THKFISNO,MUKNO,TUR,DONEM,YIL,VTAR,TAKNO,YFISNO");
    st.bind("TSN", teksicno).bind("TFN0", thsfisno);
    // key holds the current line's grouping columns joined with '/'; groupKey holds the group
    // being summed and is empty before the first line, which makes the flush lambda write nothing
    // when no line was read.
    std::string key, groupKey;
    int takno = 0;
    Money tutar, kdv, gec;
    auto flush = [&] {
        // A group is written with line number 0, the instalment account, TAKFISNO 0 and the TAKNO
        // of its first line.
        if (!groupKey.empty()) out.write(0, kInstalmentAccount, takno, 0, tutar, kdv, gec);
    };
    while (st.next()) {
        key = std::to_string(st.integer("THKFISNO")) + '/' + std::to_string(st.integer("MUKNO")) + '/' +
              st.text("TUR").toStdString() + '/' + std::to_string(st.integer("DONEM")) + '/' +
              st.text("YIL").toStdString() + '/' + st.date("VTAR").toString(Qt::ISODate).toStdString() + '/' +
              std::to_string(st.integer("TAKNO")) + '/' + std::to_string(st.integer("YFISNO"));
        // Lines arrive ordered by the same columns the key is built from, so equal keys are
        // adjacent and a change of key closes the previous group; two lines of one instalment with
        // TUTAR 40 and 60 become one row with TUTAR 100.
        if (key != groupKey) {
            flush();
            groupKey = key;
            takno = st.integer("TAKNO");
            tutar = kdv = gec = Money();
            out.bindLine(st);
        }
        tutar += st.money("TUTAR");
        kdv += st.money("KDV");
        gec += st.money("GEC");
    }
    // Writes the last group, which no change of key closes.
    flush();
}

// part tells which pass failed (2 for plain lines, 3 for instalments) in the fallback text handed
// to troubleText.
QString failure(int part, const data::DbError& e) {
    return data::troubleText(e, QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu (%1)").arg(part));
}

}  // namespace

int VoucherFields::COTUR() const { return static_cast<int>(kPaymentTypes.indexOf(ODTUR.trimmed())); }

VoucherRead readVoucherForChange(data::Transaction& tr, int thsfisno, int teksicno) {
    data::Statement st(tr,
                       "SELECT TEKSICNO,THSFISNO,TARIH,MUKNO,ODTUR,DUZ,ACIK,VEZNO,SERI,USRNO,TUTAR,MAKNO,BELGENO,"
                       "IRSNO FROM TAHSIL WHERE THSFISNO=:TFN AND TEKSICNO=:TSN");
    st.bind("TFN", thsfisno).bind("TSN", teksicno);
    // A missing voucher, or one whose THSFISNO is not positive, is refused with a general message.
    if (!st.next() || st.integer("THSFISNO") <= 0) return {std::nullopt, QStringLiteral("Dikkat bir hata oluştu...")};
    if (st.integer("IRSNO") > 0)
        return {std::nullopt, QStringLiteral("DİKKAT! Muhasebe kaydı yapılmış Tahsilat Fişi Değiştirilemez.")};
    VoucherFields v;
    v.THSFISNO = st.integer("THSFISNO");
    v.TARIH = st.date("TARIH");
    v.MUKNO = st.integer("MUKNO");
    v.ODTUR = st.text("ODTUR");
    v.DUZ = st.text("DUZ");
    v.ACIK = st.text("ACIK");
    v.SERI = st.text("SERI");
    v.VEZNO = st.integer("VEZNO");
    v.USRNO = st.integer("USRNO");
    v.MAKNO = st.integer("MAKNO");
    v.BELGENO = st.integer("BELGENO");
    v.TUTAR = st.money("TUTAR");
    st.close();
    return {v, {}};
}

ChangeLoad THSDOLDUR(data::Transaction& tr, int gecno, int teksicno, int thsfisno) {
    PickedWriter out(tr, gecno);
    ChangeLoad result;
    // Each pass flushes inside its own try block, so the rows it gathered are sent before the next
    // pass starts.
    try {
        plainLines(tr, out, teksicno, thsfisno);
        out.flush();
    } catch (const data::DbError& e) {
        result.errors << failure(2, e);
    }
    try {
        restructuringGroups(tr, out, teksicno, thsfisno);
        out.flush();
    } catch (const data::DbError& e) {
        result.errors << failure(3, e);
    }
    // rows counts every write, including writes made before an error stopped a pass.
    result.rows = out.rows();
    return result;
}

}  // namespace mrx::desk
