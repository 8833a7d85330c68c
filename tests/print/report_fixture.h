#pragma once
// A small report of debts for the report layer's tests: a text, a date, a
// whole number and an amount per line, grouped by revenue when asked.

#include <utility>
#include <vector>

#include "print/report.h"
#include "print/report_progress.h"

namespace mrx::print::testing {

inline Report debtReport(int rows, bool grouped = false, Orientation orientation = Orientation::Portrait) {
    Report r;
    r.title = "GENEL BORÇ LİSTESİ";
    r.institution = "ÇAĞLAYAN BELEDİYESİ";
    r.header = {{"Sicil No:", "1 / 0"}, {"Adı ve Soyadı:", "Şükrü Öztürk"}, {"Adresi:", "Gül Sk. İnönü Mh."}};
    r.columns = {column("Açıklama", 4, ColumnKind::Text), column("Vade", 2, ColumnKind::Date, false, "Tarihi"),
                 column("Adet", 1, ColumnKind::Number, true),
                 column("Tahakkuk", 2, ColumnKind::Money, true, "Tutarı")};
    r.grouped = grouped;
    for (int i = 0; i < rows; ++i) {
        ReportRow row;
        row.values = {QString("Su tüketimi %1").arg(i + 1), QDate(2024, 1, 1).addDays(i), std::int64_t{i + 1},
                      Money::fromKurus(123456 + i)};
        row.group = grouped ? QString("Grup %1").arg(i / 3 + 1) : QString();
        r.rows.push_back(row);
    }
    r.note = "Borcu bulunmamaktadır.";
    r.user = "Işıl Çelik";
    r.printed = QDateTime(QDate(2024, 3, 15), QTime(14, 5));
    r.orientation = orientation;
    return r;
}

// A receipt-like form: a logo, a centred title, caption/value pairs on two
// lines, lines of a number column and an amount column at millimetres, and
// a footer with the sum of the amounts.
inline Report formReport(int rows) {
    Report r;
    r.title = "TAHSİLAT MAKBUZU";
    r.logo = QByteArray("picture");
    r.columns = {column("Mük.No", 1, ColumnKind::Number), column("Tahakkuk", 2, ColumnKind::Money, true, "Tutarı")};
    PlacedLayout form;
    form.headerHeight = 30;
    form.header = {placedLogo(0.8, 0.4, 18.0, 12.0),
                   placed(44.0, 7.3, 102.0, QString("TAHSİLAT MAKBUZU"), Align::Center, true),
                   placed(0.8, 15.7, 39.7, QString("Ortak Sicil No:")),
                   placed(41.8, 15.7, 56.6, std::int64_t{9001}, Align::Left, false, true),
                   placed(138.9, 15.7, 21.7, QString("Tarihi:")),
                   placed(161.2, 15.7, 25.6, QDate(2026, 3, 15)),
                   placed(0.8, 20.5, 39.7, QString("Adı ve Soyadı:")),
                   placed(41.8, 20.5, 20.0, QString("Şükrü Öztürk Çağlayangil"))};
    form.columns = {{5.8, 11.9}, {117.4, 17.4}};
    form.headingTop = 22.0;
    form.footer = true;
    form.footerHeight = 5;
    form.footerItems = {placed(89.1, 0, 25, QString("Genel Toplam"), Align::Left, true)};
    r.placed = form;
    for (int i = 0; i < rows; ++i) r.rows.push_back({{std::int64_t{i + 1}, Money::fromKurus(1000 + i)}, {}});
    return r;
}

// A Progress that keeps what it was told and stops the work at its
// `stopAt`-th call (never when 0), as "İptal" pressed at that step would.
struct RecordedProgress {
    int stopAt = 0;
    std::vector<std::pair<qint64, qint64>> calls;  // done, total

    [[nodiscard]] Progress progress() {
        return [this](qint64 done, qint64 total) {
            calls.emplace_back(done, total);
            return stopAt == 0 || static_cast<int>(calls.size()) < stopAt;
        };
    }
};

}  // namespace mrx::print::testing
