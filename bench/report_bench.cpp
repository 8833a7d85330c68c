// mrx-report-bench: the report layer on a long list, timed beside the same
// rows written straight with the same library.
//
//   mrx-report-bench [--rows 100000] [--runs 3] [--json FILE]
//
// A report of `rows` detail lines (ten columns: texts, whole numbers,
// amounts, dates; a group with its subtotals every 50 rows) is written four
// ways, each run in a child process of its own so that the peak memory read
// at its end (VmHWM) is that work's alone:
//   layer-pdf      pages laid out and painted by the report painter into QPdfWriter
//   straight-pdf   the same rows drawn cell by cell with QPainter into QPdfWriter
//   layer-xlsx     the layer's spreadsheet writer
//   straight-xlsx  the same rows written cell by cell with libxlsxwriter, constant memory
// The report itself is built before the clock starts, in every child alike.
// Prints the figures as JSON (and writes them into FILE when given).

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "print/page_printer.h"
#include "print/report.h"
#include "print/report_pages.h"
#include "print/report_painter.h"
#include "print/report_xlsx.h"

namespace {

using namespace mrx;
using namespace mrx::print;

// Rows per group; the group name changes every 50 rows, so 100000 rows give 2000 groups, each with
// its own subtotal line.
constexpr int kGroupRows = 50;

// Every value is derived from the row index alone, so every child process builds the very same
// report.
Report longReport(int rows) {
    Report r;
    r.title = QStringLiteral("Tahsilat Listesi (ölçüm)");
    r.institution = QStringLiteral("Örnek Belediyesi");
    r.header = {{QStringLiteral("Tarih Aralığı:"), QStringLiteral("01.01.2026 - 31.12.2026")}};
    r.columns = {column("Fiş No", 6, ColumnKind::Number),        column("Tarih", 8, ColumnKind::Date),
                 column("Sicil", 6, ColumnKind::Number),         column("Adı Soyadı", 14, ColumnKind::Text),
                 column("Açıklama", 14, ColumnKind::Text),       column("Yıl/Dön", 7, ColumnKind::Text),
                 column("Vade", 8, ColumnKind::Date),            column("Tutar", 9, ColumnKind::Money, true),
                 column("KDV", 8, ColumnKind::Money, true),      column("Toplam", 10, ColumnKind::Money, true)};
    r.grouped = true;
    r.user = QStringLiteral("Ölçüm Kullanıcısı");
    // A fixed print time keeps the output independent of the clock.
    r.printed = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    const QStringList names{"Ayşe Çelik", "Mehmet Öztürk", "İsmail Güneş", "Şükrü Ağaoğlu", "Gülşen Işık"};
    const QStringList texts{"Çevre Temizlik Vergisi", "Emlak Vergisi", "Su Bedeli", "İlan Reklam Vergisi"};
    r.rows.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // Amounts and VAT cycle through modular steps: for i = 1 the amount is 1000 + 7919 = 8919
        // kuruş, VAT is 613, and the total is 9532.
        const Money amount = Money::fromKurus(1000 + (i * 7919) % 250000);
        const Money vat = Money::fromKurus((i * 613) % 4500);
        // Days repeat over 365 days from the first of January 2026, and the due date is always 30
        // days later.
        const QDate day = QDate(2026, 1, 1).addDays(i % 365);
        // Ten values in column order, then the group key i / 50 + 1 padded to four digits: rows 0
        // to 49 give "Mahalle 0001" and row 50 gives "Mahalle 0002".
        r.rows.push_back({{std::int64_t{100000 + i}, day, std::int64_t{150000 + i % 3000}, names[i % names.size()],
                           texts[i % texts.size()], QStringLiteral("2026/%1").arg(1 + i % 12), day.addDays(30),
                           amount, vat, amount + vat},
                          QStringLiteral("Mahalle %1").arg(i / kGroupRows + 1, 4, 10, QChar('0'))});
    }
    return r;
}

// ---- the same rows written straight with QPainter into QPdfWriter --------

class StraightPdf {
public:
    // scale_ turns tenths of a millimetre into device units: one inch is 254 tenths, so at 1200
    // dpi the scale is about 4.72.
    StraightPdf(const Report& report, QPdfWriter& writer)
        : report_(report), scale_(writer.logicalDpiY() / 254.0), body_(pageFont({PageMetrics::kBodyPoints})),
          bold_(pageFont({PageMetrics::kBodyPoints, true})) {
        int total = 0;
        for (const ReportColumn& c : report.columns) total += c.width;
        // 2100 is the A4 width in tenths of a millimetre; the inner width is what lies between the
        // two margins.
        const int inner = 2100 - 2 * PageMetrics::kMargin;
        int before = 0;
        for (const ReportColumn& c : report.columns) {
            // Each left edge comes from the running width sum, and each width is the next edge
            // minus this one, so rounding leaves no gaps. The widths sum to 90, so with an inner
            // width of 1800 the first box is 6 * 1800 / 90 = 120 wide.
            const int left = PageMetrics::kMargin + before * inner / total;
            before += c.width;
            boxes_.emplace_back(left, PageMetrics::kMargin + before * inner / total - left);
        }
    }

    // Lays out the first page, then prints group headers, rows and subtotals, starting a page
    // whenever the next line would pass kBottom. The grand total comes last.
    void write(QPdfWriter& writer) {
        painter_.begin(&writer);
        std::vector<Money> group(boxes_.size()), total(boxes_.size());
        newPage(writer, false);
        for (std::size_t r = 0; r < report_.rows.size(); ++r) {
            const ReportRow& row = report_.rows[r];
            // A group header needs room for itself and one row (2 * kLine), so a header is never
            // left alone at the foot of a page.
            if (r == 0 || row.group != report_.rows[r - 1].group) {
                if (y_ + 2 * kLine > kBottom) newPage(writer, true);
                use(bold_);
                cell(PageMetrics::kMargin, 2100 - 2 * PageMetrics::kMargin, row.group, Qt::AlignLeft);
                y_ += kLine;
                std::fill(group.begin(), group.end(), Money());
            }
            if (y_ + kLine > kBottom) newPage(writer, true);
            use(body_);
            for (std::size_t c = 0; c < boxes_.size(); ++c) {
                const ReportValue& v = valueAt(row, c);
                cell(boxes_[c].first, boxes_[c].second, formatValue(v), alignOf(c));
                // Only Money values are added to the group and grand sums; the other columns keep
                // zeros that are never printed.
                if (const Money* m = std::get_if<Money>(&v)) {
                    group[c] += *m;
                    total[c] += *m;
                }
            }
            y_ += kLine;
            // The subtotal follows the last row of a group: either the last row of the report or a
            // row whose successor has another group.
            if (r + 1 == report_.rows.size() || report_.rows[r + 1].group != row.group)
                sums(writer, group, "Ara Toplam");
        }
        sums(writer, total, "Genel Toplam");
        painter_.end();
    }

private:
    static constexpr int kLine = 40;
    // 2970 is the A4 height in tenths of a millimetre; no line may start below this bound.
    static constexpr int kBottom = 2970 - 2 * PageMetrics::kMargin;

    [[nodiscard]] Qt::Alignment alignOf(std::size_t c) const {
        switch (report_.columns[c].align) {
        case Align::Left: return Qt::AlignLeft;
        case Align::Center: return Qt::AlignHCenter;
        case Align::Right: return Qt::AlignRight;
        }
        // Reached only if align holds none of the three enumerators.
        return Qt::AlignLeft;
    }
    // The font set only when it changes, as a writer by hand would.
    void use(const QFont& font) {
        if (font_ == &font) return;
        painter_.setFont(font);
        font_ = &font;
    }
    void cell(int left, int width, const QString& text, Qt::Alignment align) {
        // Coordinates are kept in tenths of a millimetre and scaled only here; the text is always
        // centred vertically in its line.
        painter_.drawText(QRectF(left * scale_, y_ * scale_, width * scale_, kLine * scale_),
                          static_cast<int>(align | Qt::AlignVCenter), text);
    }
    void sums(QPdfWriter& writer, const std::vector<Money>& values, const char* caption) {
        if (y_ + kLine > kBottom) newPage(writer, true);
        use(bold_);
        // The caption box is three times the first column's width, so the caption can run over the
        // next columns.
        cell(PageMetrics::kMargin, boxes_[0].second * 3, QString::fromUtf8(caption), Qt::AlignLeft);
        for (std::size_t c = 0; c < boxes_.size(); ++c)
            if (report_.columns[c].summed) cell(boxes_[c].first, boxes_[c].second, formatValue(values[c]), alignOf(c));
        y_ += kLine;
    }
    // On every page after the first, the finished page gets its number at the current height
    // before the writer moves on. page_ starts at 0, so the first page is numbered 1.
    void newPage(QPdfWriter& writer, bool another) {
        if (another) {
            use(body_);
            cell(PageMetrics::kMargin, 2100 - 2 * PageMetrics::kMargin, QStringLiteral("Sayfa No: %1").arg(page_),
                 Qt::AlignRight);
            writer.newPage();
        }
        ++page_;
        y_ = PageMetrics::kMargin;
        use(bold_);
        cell(PageMetrics::kMargin, 2100 - 2 * PageMetrics::kMargin, report_.title, Qt::AlignHCenter);
        // The title takes two lines, then one line of column captions follows.
        y_ += 2 * kLine;
        for (std::size_t c = 0; c < boxes_.size(); ++c)
            cell(boxes_[c].first, boxes_[c].second, report_.columns[c].caption, alignOf(c));
        y_ += kLine;
    }

    const Report& report_;
    double scale_;
    QFont body_, bold_;
    std::vector<std::pair<int, int>> boxes_;  // left and width, tenths of a millimetre
    QPainter painter_;
    // Starts as null so the first call to use always sets a font.
    const QFont* font_ = nullptr;
    int y_ = 0;
    int page_ = 0;
};

bool straightPdf(const Report& report, const QString& path) {
    QPdfWriter writer(path);
    // Zero page margins put the origin at the paper edge; the margins come only from
    // PageMetrics::kMargin in the coordinates.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    StraightPdf(report, writer).write(writer);
    // Success means only that a non-empty file exists at path.
    return QFile(path).size() > 0;
}

// ---- the same rows written straight with libxlsxwriter --------------------

bool straightXlsx(const Report& report, const QString& path) {
    lxw_workbook_options options{};
    // In constant memory mode libxlsxwriter writes each row out as it goes, so rows must be
    // written in rising order, which the single pass over the rows keeps.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* number = workbook_add_format(book);
    format_set_num_format(number, "0");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_row_t at = 0;
    worksheet_write_string(sheet, at++, 0, report.title.toUtf8().constData(), bold);
    for (std::size_t c = 0; c < report.columns.size(); ++c)
        worksheet_write_string(sheet, at, static_cast<lxw_col_t>(c), report.columns[c].caption.toUtf8().constData(),
                               bold);
    // The title is row 0 and the captions row 1. at is advanced first, so the frozen panes stop
    // below the captions.
    worksheet_freeze_panes(sheet, ++at, 0);
    std::vector<double> group(report.columns.size()), total(report.columns.size());
    // Writes a caption and the sums of the summed columns on the current row, then moves to the
    // next row.
    const auto sums = [&](const std::vector<double>& values, const char* caption) {
        worksheet_write_string(sheet, at, 0, caption, bold);
        for (std::size_t c = 0; c < values.size(); ++c)
            if (report.columns[c].summed)
                worksheet_write_number(sheet, at, static_cast<lxw_col_t>(c), values[c], money);
        ++at;
    };
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        const ReportRow& row = report.rows[r];
        if (r == 0 || row.group != report.rows[r - 1].group) {
            worksheet_write_string(sheet, at++, 0, row.group.toUtf8().constData(), bold);
            std::fill(group.begin(), group.end(), 0.0);
        }
        for (std::size_t c = 0; c < report.columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const ReportValue& v = valueAt(row, c);
            if (const QString* s = std::get_if<QString>(&v)) {
                worksheet_write_string(sheet, at, col, s->toUtf8().constData(), nullptr);
            } else if (const std::int64_t* n = std::get_if<std::int64_t>(&v)) {
                worksheet_write_number(sheet, at, col, static_cast<double>(*n), number);
            } else if (const Money* m = std::get_if<Money>(&v)) {
                worksheet_write_number(sheet, at, col, m->toDouble(), money);
                group[c] += m->toDouble();
                total[c] += m->toDouble();
            } else if (const QDate* d = std::get_if<QDate>(&v)) {
                // A date-only cell with zero time, shown with the date format.
                lxw_datetime when{d->year(), d->month(), d->day(), 0, 0, 0.0};
                worksheet_write_datetime(sheet, at, col, &when, date);
            }
        }
        ++at;
        if (r + 1 == report.rows.size() || report.rows[r + 1].group != row.group) sums(group, "Ara Toplam");
    }
    sums(total, "Genel Toplam");
    // The file is written on close, so the close result decides success.
    return workbook_close(book) == LXW_NO_ERROR;
}

// ---- one work in this process ----------------------------------------------

// The peak resident memory of this process so far, in kilobytes.
long peakKilobytes() {
    // VmHWM is read from Linux's /proc; -1 stands for an unreadable figure.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Writes `rows` rows one way into `file`; prints "milliseconds peak-kilobytes".
int runWork(const QString& work, int rows, const QString& file) {
    // Building the report happens before the timer starts, so only the writing is measured.
    const Report report = longReport(rows);
    QElapsedTimer t;
    t.start();
    bool written = false;
    // An unknown work name leaves written false and ends in the error exit.
    if (work == "layer-pdf") written = writeReportPdf(report, file);
    else if (work == "straight-pdf") written = straightPdf(report, file);
    else if (work == "layer-xlsx") written = writeReportXlsx(report, file);
    else if (work == "straight-xlsx") written = straightXlsx(report, file);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (!written) {
        std::fprintf(stderr, "mrx-report-bench: %s was not written\n", qPrintable(work));
        return 1;
    }
    // Two figures separated by a space, as measure parses them.
    std::printf("%.1f %ld\n", ms, peakKilobytes());
    return 0;
}

struct Measured {
    double ms = 0;  // median over the runs
    double peakMb = 0;  // highest over the runs
};

// Starts this same program once per run with --work, so each run's peak memory belongs to its own
// process. Every run of a work writes the same file path again.
Measured measure(const QString& work, int rows, int runs, const QString& dir) {
    std::vector<double> times;
    double peak = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--work", work, "--rows", QString::number(rows), "--file",
                     QDir(dir).filePath(work + (work.endsWith("pdf") ? ".pdf" : ".xlsx"))});
        // Waits with no time limit; a crash or nonzero exit throws with the child's error output.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            throw std::runtime_error(work.toStdString() + ": " + child.readAllStandardError().toStdString());
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2) throw std::runtime_error(work.toStdString() + ": no figures");
        times.push_back(figures[0].toDouble());
        // The peak is converted from kilobytes to megabytes and kept at its highest over the runs.
        peak = std::max(peak, figures[1].toDouble() / 1024.0);
    }
    std::sort(times.begin(), times.end());
    // times[size / 2] is the middle of three runs (index 1); for an even count it is the upper of
    // the two middle ones, e.g. index 2 of 4.
    return {times[times.size() / 2], peak};
}

}  // namespace

int main(int argc, char* argv[]) {
    // A QGuiApplication is created because painting text with QPainter into QPdfWriter needs one.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"rows", "Detail lines of the report (100000).", "n"},
                       {"runs", "Runs of each work, each a child process (3).", "n"},
                       {"json", "Where the figures go besides the standard output.", "file"},
                       {"work", "Run one work in this process (what the children do).", "work"},
                       {"file", "The file the one work writes.", "file"}});
    parser.process(app);
    // A missing value means 100000. A non-numeric or negative value turns into 0 or less and is
    // raised to 1.
    const int rows = std::max(1, parser.value("rows").isEmpty() ? 100000 : parser.value("rows").toInt());
    // Child mode: one work is run and its exit code returned before runs is even read.
    if (parser.isSet("work")) return runWork(parser.value("work"), rows, parser.value("file"));
    const int runs = std::max(1, parser.value("runs").isEmpty() ? 3 : parser.value("runs").toInt());
    try {
        // The temporary directory and the files written in it are removed when dir goes out of
        // scope.
        QTemporaryDir dir;
        QJsonArray out;
        for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("xlsx")}) {
            std::fprintf(stderr, "mrx-report-bench: %s of %d rows\n", qPrintable(format), rows);
            const Measured layer = measure("layer-" + format, rows, runs, dir.path());
            const Measured straight = measure("straight-" + format, rows, runs, dir.path());
            out.append(QJsonObject{{"format", format}, {"rows", rows}, {"runs", runs}, {"layerMs", layer.ms},
                                   {"straightMs", straight.ms}, {"layerPeakMb", layer.peakMb},
                                   {"straightPeakMb", straight.peakMb}});
        }
        const QByteArray json = QJsonDocument(out).toJson();
        std::printf("%s", json.constData());
        if (parser.isSet("json")) {
            QFile file(parser.value("json"));
            // A short write counts as a failure just like a failed open.
            if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
                throw std::runtime_error("the figures could not be written");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mrx-report-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
