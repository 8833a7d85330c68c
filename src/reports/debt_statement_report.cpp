/*
 * Builds the landscape "GENEL BORÇ LİSTESİ" report from debt statement rows. The panel fills a
 * three-line header, ten fixed columns follow, and each input row becomes one report row in the
 * order given. TQRBORCDOK1 copies the older screen's rows field by field into StatementRow values.
 * It then hands them to TQRBORCDOK with an empty note, so both printouts share one layout.
 */
#include "reports/debt_statement_report.h"

namespace mrx::reports {

print::Report TQRBORCDOK(const std::vector<StatementRow>& rows, const RecordPanel& panel, const QString& note,
                         const ReportFrame& frame) {
    using print::ColumnKind;
    print::Report report = print::framedReport(QStringLiteral("GENEL BORÇ LİSTESİ"), frame);
    report.note = note;
    report.orientation = print::Orientation::Landscape;
    // The first header line joins STSIC and STABN with " / " between them.
    report.header = {{QStringLiteral("Sicil No.......................:"), panel.STSIC + " / " + panel.STABN},
                     {QStringLiteral("Adı ve Soyadı.............:"), panel.STBILGI},
                     {QStringLiteral("Adresi..........................:"), panel.STADR}};
    report.columns = {
        print::column(QStringLiteral("Tahakkuk Tarihi"), 12, ColumnKind::Date),
        print::column(QStringLiteral("Prg Türü"), 6, ColumnKind::Text),
        print::column(QStringLiteral("Açıklama"), 24, ColumnKind::Text),
        print::column(QStringLiteral("Thk. Dön."), 8, ColumnKind::Text),
        print::column(QStringLiteral("Mükellef No"), 9, ColumnKind::Number),
        print::column(QStringLiteral("Vade Tarihi"), 10, ColumnKind::Date),
        print::column(QStringLiteral("Tahakkuk"), 11, ColumnKind::Money, true, QStringLiteral("Tutarı")),
        print::column(QStringLiteral("K.D.V"), 10, ColumnKind::Money, true, QStringLiteral("Tutarı")),
        print::column(QStringLiteral("Gecikme"), 10, ColumnKind::Money, true, QStringLiteral("Bedeli")),
        print::column(QStringLiteral("Toplam"), 11, ColumnKind::Money, true, QStringLiteral("Borç")),
    };
    report.rows.reserve(rows.size());
    for (const StatementRow& r : rows) {
        // The ten cells line up one for one with the ten columns above. The type code is shown
        // through statementTypeName, and the period text and row total come from StatementRow's
        // own DONYIL() and GENTOP(). The trailing {} leaves the row's second member at its
        // default.
        report.rows.push_back({{r.TARIH, statementTypeName(r.TUR), r.ACIK, r.DONYIL(), std::int64_t{r.MUKNO}, r.VTAR,
                                r.TUTAR, r.KDV, r.GEC, r.GENTOP()},
                               {}});
    }
    return report;
}

print::Report TQRBORCDOK1(const std::vector<desk::OfferedListRow>& rows, const RecordPanel& panel,
                          const ReportFrame& frame) {
    std::vector<StatementRow> listed;
    listed.reserve(rows.size());
    for (const desk::OfferedListRow& o : rows) {
        // Only the fields listed below are copied; every other StatementRow member keeps its
        // default. The printed period and total are left to StatementRow's accessors over these
        // copied fields.
        StatementRow r;
        r.TARIH = o.TARIH;
        r.TUR = o.TUR;
        r.ACIK = o.ACIK;
        r.YIL = o.YIL;
        r.DONEM = o.DONEM;
        r.MUKNO = o.MUKNO;
        r.VTAR = o.VTAR;
        r.TUTAR = o.TUTAR;
        r.KDV = o.KDV;
        r.GEC = o.GEC;
        listed.push_back(r);
    }
    // The empty note is passed on as the report's note, so this printout shows no note text.
    return TQRBORCDOK(listed, panel, QString(), frame);
}

}  // namespace mrx::reports
