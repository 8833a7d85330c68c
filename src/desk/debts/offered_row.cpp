/*
 * Writes offered-debt rows into GECTHK through one packed insert and builds the extra text shown
 * beside a row. OfferedRowWriter binds every column of a row to the insert under its work number
 * and counts rows as it goes; flush() sends what has been gathered. withMeterText and
 * withDeclarationText each take a text by value and return it with labelled parts appended,
 * skipping any part whose value is empty.
 */
#include "desk/debts/offered_row.h"

namespace mrx::desk {

namespace {

// The extra text column holds 50 characters.
constexpr int kYedWidth = 50;

// Adds the label only together with a non-empty value, so an unset field leaves no dangling label:
// label " Ada:" with "12" appends " Ada:12", with "" appends nothing.
void appendWhenSet(QString& text, const char* label, const QString& value) {
    if (!value.isEmpty()) text += QString::fromUtf8(label) + value;
}

}  // namespace

OfferedRowWriter::OfferedRowWriter(data::Transaction& tr, int gecno)
    : insert_(tr, "GECTHK",
              {{"USRNO", data::PackedType::Integer}, {"KAYNO", data::PackedType::Integer},
               {"TARIH", data::PackedType::Date}, {"ACIK", data::PackedType::Text, 30},
               {"HARNO", data::PackedType::Integer}, {"THKFISNO", data::PackedType::Integer},
               {"THSDUR", data::PackedType::Text, 1}, {"VTAR", data::PackedType::Date},
               {"YIL", data::PackedType::Text, 4}, {"DONEM", data::PackedType::Integer},
               {"YHKOD", data::PackedType::Text, 2}, {"TUTAR", data::PackedType::Amount},
               {"KDV", data::PackedType::Amount}, {"GEC", data::PackedType::Amount},
               {"MUKNO", data::PackedType::Integer}, {"TUR", data::PackedType::Text, 1},
               {"TAKNO", data::PackedType::Integer}, {"YED", data::PackedType::Text, kYedWidth},
               {"YFISNO", data::PackedType::Integer}, {"TAKFISNO", data::PackedType::Integer},
               {"TUT3", data::PackedType::Integer}, {"TUT2", data::PackedType::Amount}}),
      gecno_(gecno) {}

void OfferedRowWriter::write(const OfferedRow& r) {
    // KAYNO is the counter plus one, so rows are numbered 1, 2, 3 and on; the counter advances
    // only after execute() returns, so a throwing execute leaves the next row with the same
    // number.
    insert_.bind("USRNO", gecno_).bind("KAYNO", kayno_ + 1).bind("TARIH", r.TARIH).bind("ACIK", r.ACIK);
    insert_.bind("HARNO", r.HARNO).bind("THKFISNO", r.THKFISNO).bind("THSDUR", r.THSDUR).bind("VTAR", r.VTAR);
    insert_.bind("YIL", r.YIL).bind("DONEM", r.DONEM).bind("YHKOD", r.YHKOD);
    insert_.bind("TUTAR", r.TUTAR).bind("KDV", r.KDV).bind("GEC", r.GEC).bind("MUKNO", r.MUKNO).bind("TUR", r.TUR);
    // YED is cut here to the column width, so an extra text longer than 50 characters keeps only
    // its first 50.
    insert_.bind("TAKNO", r.TAKNO).bind("YED", r.YED.left(kYedWidth)).bind("YFISNO", r.YFISNO);
    insert_.bind("TAKFISNO", r.TAKFISNO).bind("TUT3", r.TUT3).bind("TUT2", r.TUT2);
    insert_.execute();
    ++kayno_;
}

void OfferedRowWriter::flush() { (void)insert_.flush(); }

// A space separates earlier text from the meter part. With variant false and a subscriber type,
// the fixed word "MESKEN" is written, not TURADI itself: empty yed, TURADI set, SAYDRM "3", ISLKOD
// "1", SARF "12" give "MESKEN Syc:3 (Okundu) Sarf:12".
QString withMeterText(QString yed, const MeterReading& reading, bool variant) {
    if (!yed.isEmpty()) yed += ' ';
    if (!variant && !reading.TURADI.isEmpty()) yed += QStringLiteral("MESKEN");
    appendWhenSet(yed, variant ? " Say:" : " Syc:", reading.SAYDRM);
    // Only ISLKOD codes "1" and "4" add a note; any other code adds nothing.
    if (reading.ISLKOD == "1") yed += QStringLiteral(" (Okundu)");
    if (reading.ISLKOD == "4") yed += QStringLiteral(" (Ortalama)");
    appendWhenSet(yed, " Sarf:", reading.SARF);
    return yed;
}

// Unlike withMeterText, no space is put after a non-empty yed before "No:", and the number is
// written only when positive.
QString withDeclarationText(QString yed, const Declaration& d) {
    if (d.EMSIRNO > 0) yed += QStringLiteral("No:") + QString::number(d.EMSIRNO);
    // The use note appears only when EMTUR is "1": KULSEK "22" gives " (Mes)", any other value "
    // (İşy)".
    if (d.EMTUR == "1") yed += d.KULSEK == "22" ? QStringLiteral(" (Mes)") : QStringLiteral(" (İşy)");
    appendWhenSet(yed, " Ada:", d.ADA);
    appendWhenSet(yed, " Par:", d.PARSEL);
    appendWhenSet(yed, " C:", d.CILT);
    appendWhenSet(yed, " S:", d.SAYFA);
    return yed;
}

}  // namespace mrx::desk
