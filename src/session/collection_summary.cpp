#include "session/collection_summary.h"

#include "common/code_names.h"

namespace mrx::session {

QString revenueName(const QString& tur) {
    const QString name = revenueFullName(tur);
    return name.isEmpty() ? tur : name;
}

CollectionSummary ICMALSORGU(data::Transaction& tr, int month, int year, const QDate& today) {
    CollectionSummary out;
    // One query for the grid: the month by revenue type with the day's part
    // beside it, over the month's date range (the index on TARIH serves).
    const QDate first(year, month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    data::Statement grid(tr,
                         "SELECT TUR,SUM(TUTAR) AYLIK,SUM(CASE WHEN TARIH=:GN THEN TUTAR ELSE 0 END) GUNLUK "
                         "FROM TAHSIL WHERE TARIH BETWEEN :ILK AND :SON GROUP BY TUR ORDER BY TUR");
    grid.bind("GN", today).bind("ILK", first).bind("SON", last);
    while (grid.next()) {
        SummaryRow row{grid.text("TUR"), revenueName(grid.text("TUR")), grid.money("AYLIK"), grid.money("GUNLUK")};
        out.STAY += row.monthly;
        out.rows.push_back(std::move(row));
    }
    // The day's total is the sum of its parts when the day is in the month.
    if (today >= first && today <= last) {
        for (const SummaryRow& row : out.rows) out.STGUN += row.daily;
        return out;
    }
    data::Statement day(tr, "SELECT SUM(TUTAR) TUTAR FROM TAHSIL WHERE TARIH=:GN");
    day.bind("GN", today);
    day.one();
    out.STGUN = day.money("TUTAR");
    return out;
}

}  // namespace mrx::session
