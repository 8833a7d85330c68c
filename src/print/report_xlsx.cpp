/*
 * Turns a Report into an .xlsx workbook through libxlsxwriter in constant-memory mode, so cells
 * are written strictly top to bottom and each row is finished before the cursor leaves it. Sheet
 * holds the worksheet, a row cursor, the six cell formats and the first write error. The writer
 * functions move that cursor down as they place the header, detail, group, subtotal and summary
 * rows, or the placed items of a form-like report. ProgressSteps is asked at each detail row, and
 * a false answer abandons the workbook. The public entry writes under a reserved hidden name
 * beside the target and renames the file into place only after a clean close.
 */
#include "print/report_xlsx.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace mrx::print {

namespace {

// With ProgressSteps, a list of 1200 rows reports at 0, 500, 1000 and at the end, 1200.
constexpr qint64 kRowsPerStep = 500;

// One set is made per Sheet; value() and text() pick from it by value type and boldness.
struct Formats {
    lxw_format* bold;
    lxw_format* number;
    lxw_format* money;
    lxw_format* date;
    lxw_format* boldNumber;
    lxw_format* boldMoney;
};

// A null numberFormat keeps the general number format; the format belongs to the workbook and is
// freed with it.
lxw_format* newFormat(lxw_workbook* book, const char* numberFormat, bool bold) {
    lxw_format* f = workbook_add_format(book);
    if (numberFormat) format_set_num_format(f, numberFormat);
    if (bold) format_set_bold(f);
    return f;
}

class Sheet {
public:
    // The braced list fills Formats in field order: bold, number, money, date, bold number, bold
    // money.
    Sheet(lxw_workbook* book, lxw_worksheet* sheet)
        : sheet_(sheet),
          formats_{newFormat(book, nullptr, true),   newFormat(book, "0", false),
                   newFormat(book, "#,##0.00", false), newFormat(book, "dd.mm.yyyy", false),
                   newFormat(book, "0", true),        newFormat(book, "#,##0.00", true)} {}

    [[nodiscard]] lxw_row_t row() const { return row_; }
    // Moving the cursor writes nothing, so a row passed without a cell stays blank, as with the
    // gap before the column titles.
    void next(lxw_row_t rows = 1) { row_ += rows; }

    void text(lxw_col_t col, const QString& text, bool bold = false) {
        // An empty string writes no cell at all, leaving the cell blank rather than holding an
        // empty string.
        if (text.isEmpty()) return;
        check(worksheet_write_string(sheet_, row_, col, text.toUtf8().constData(), bold ? formats_.bold : nullptr));
    }
    // A monostate or an invalid date writes nothing. Whole numbers use "0" and Money "#,##0.00",
    // bold when asked. Dates never take the bold format.
    void value(lxw_col_t col, const ReportValue& value, bool bold) {
        if (const QString* s = std::get_if<QString>(&value)) {
            text(col, *s, bold);
        } else if (const std::int64_t* n = std::get_if<std::int64_t>(&value)) {
            check(worksheet_write_number(sheet_, row_, col, static_cast<double>(*n),
                                         bold ? formats_.boldNumber : formats_.number));
        } else if (const Money* m = std::get_if<Money>(&value)) {
            check(worksheet_write_number(sheet_, row_, col, m->toDouble(), bold ? formats_.boldMoney : formats_.money));
        } else if (const QDate* d = std::get_if<QDate>(&value); d && d->isValid()) {
            // The date is written with a zero time of day in the day-month-year format.
            lxw_datetime when{d->year(), d->month(), d->day(), 0, 0, 0.0};
            check(worksheet_write_datetime(sheet_, row_, col, &when, formats_.date));
        }
    }
    // A line of values with a caption in the first column when that column
    // holds no value of its own.
    void line(const std::vector<ReportValue>& values, const QString& caption, bool bold) {
        // The caption goes bold into column 0 only when that column holds nothing of its own; a
        // value there wins and the caption is dropped.
        if (!caption.isEmpty() && (values.empty() || std::holds_alternative<std::monostate>(values[0])))
            text(0, caption, true);
        for (std::size_t c = 0; c < values.size(); ++c) value(static_cast<lxw_col_t>(c), values[c], bold);
        next();
    }
    [[nodiscard]] lxw_worksheet* worksheet() const { return sheet_; }
    [[nodiscard]] lxw_error error() const { return error_; }

private:
    // Only the first failing call is kept. Later cells are still attempted, and writeWorkbook
    // reports that first error after closing.
    void check(lxw_error e) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    lxw_worksheet* sheet_;
    Formats formats_;
    lxw_row_t row_ = 0;
    lxw_error error_ = LXW_NO_ERROR;
};

// Each column gets a share of 110 characters (portrait) or 160 (landscape) in proportion to its
// width, with a width under 1 counted as 1 and no share under 8. Portrait widths 1 and 19 give a
// total of 20 and shares of 5.5, raised to 8, and 104.5.
void setWidths(lxw_worksheet* sheet, const Report& report) {
    int total = 0;
    for (const ReportColumn& c : report.columns) total += std::max(c.width, 1);
    const double characters = report.orientation == Orientation::Portrait ? 110 : 160;
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        const double share = characters * std::max(report.columns[c].width, 1) / std::max(total, 1);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), std::max(share, 8.0),
                             nullptr);
    }
}

// Title and institution take a row each even when empty. Then come one row per header field
// (label, value), a blank row and the titles joined from both caption lines.
void writeHeader(Sheet& sheet, const Report& report) {
    sheet.text(0, report.title, true);
    sheet.next();
    sheet.text(0, report.institution);
    sheet.next();
    for (const ReportField& f : report.header) {
        sheet.text(0, f.label);
        sheet.text(1, f.value);
        sheet.next();
    }
    sheet.next();
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        const ReportColumn& col = report.columns[c];
        sheet.text(static_cast<lxw_col_t>(c), (col.caption + ' ' + col.caption2).trimmed(), true);
    }
    // Freezing at the row below the titles keeps the titles and everything above them in view
    // while scrolling.
    worksheet_freeze_panes(sheet.worksheet(), sheet.row() + 1, 0);
    sheet.next();
}

// False when `steps` stopped the work.
bool writeRows(Sheet& sheet, const Report& report, ProgressSteps& steps) {
    std::size_t groupStart = 0;
    const std::size_t count = report.rows.size();
    for (std::size_t r = 0; r < count; ++r) {
        // ProgressSteps calls the callback only at steps of kRowsPerStep and at the end, so asking
        // on every row is cheap. A stop returns at once and leaves the workbook to be freed.
        if (!steps.at(static_cast<qint64>(r))) return false;
        const ReportRow& row = report.rows[r];
        // A group caption is written whenever the group differs from the previous row's, so a
        // group whose rows are not adjacent gets a caption and a subtotal for each run.
        if (report.grouped && (r == 0 || row.group != report.rows[r - 1].group)) {
            groupStart = r;
            sheet.text(0, row.group, true);
            sheet.next();
        }
        for (std::size_t c = 0; c < report.columns.size(); ++c)
            sheet.value(static_cast<lxw_col_t>(c), valueAt(row, c), false);
        sheet.next();
        // The subtotal follows the last row of a run, summing from groupStart. With rows A, A, B
        // it comes after the second row summing [0, 2), and after the third summing [2, 3).
        if (report.grouped && (r + 1 == count || report.rows[r + 1].group != row.group))
            sheet.line(columnSums(report.columns, report.rows, groupStart, r + 1), report.subtotalCaption, true);
    }
    // With done equal to the total, this call always reaches a non-empty callback, even when count
    // is not a multiple of the step; a stop here still cancels.
    return steps.at(static_cast<qint64>(count));
}

// Runs only after every detail row is written. The totals line carries totalCaption only when
// column 0 has no total.
void writeSummary(Sheet& sheet, const Report& report) {
    sheet.line(reportTotals(report), report.totalCaption, true);
    for (const ReportField& f : report.summary) {
        sheet.text(0, f.label);
        sheet.text(1, f.value);
        sheet.next();
    }
    if (!report.note.isEmpty()) {
        sheet.text(0, report.note);
        sheet.next();
    }
    sheet.next();
    // The user and print time share a row after a blank one; the cursor stays on it since nothing
    // follows.
    sheet.text(0, "User: " + report.user);
    sheet.text(1, report.printed.toString("dd.MM.yyyy hh:mm"));
}

// The items of a form-like report's band as rows: the items of one line
// (their tops within a millimetre) left to right, captions and values in
// cells of their own, values typed.
void writePlacedItems(Sheet& sheet, const std::vector<PlacedItem>& items) {
    // Logos and items with no value are dropped. The pointers stay valid only while `items` lives.
    std::vector<const PlacedItem*> shown;
    for (const PlacedItem& item : items)
        if (!item.logo && !std::holds_alternative<std::monostate>(item.value)) shown.push_back(&item);
    // Items sort by top rounded to a whole number, then by left, and the stable sort keeps input
    // order for ties. Tops 12.4 and 11.6 both round to 12 and share a row; 12.4 and 12.6 round to
    // 12 and 13 and do not.
    std::stable_sort(shown.begin(), shown.end(), [](const PlacedItem* a, const PlacedItem* b) {
        const long lineA = std::lround(a->top);
        const long lineB = std::lround(b->top);
        return lineA != lineB ? lineA < lineB : a->left < b->left;
    });
    // Each run of equal rounded tops becomes one row, with its values in columns 0, 1, 2… in left
    // order, whatever their left positions. The index advances only in the inner loop.
    for (std::size_t i = 0; i < shown.size();) {
        const long line = std::lround(shown[i]->top);
        lxw_col_t col = 0;
        for (; i < shown.size() && std::lround(shown[i]->top) == line; ++i)
            sheet.value(col++, shown[i]->value, shown[i]->bold);
        sheet.next();
    }
}

// A form-like report: its header items, the column titles and lines, and
// the footer items beside the sums.
bool writePlaced(Sheet& sheet, const Report& report, ProgressSteps& steps) {
    // Dereferenced without a check; writeWorkbook calls this only when report.placed is set.
    const PlacedLayout& form = *report.placed;
    writePlacedItems(sheet, form.header);
    // Only columns that both the layout and the report define are written.
    const std::size_t columnCount = std::min(form.columns.size(), report.columns.size());
    // With no columns, only the header items are written, and progress is asked once at 0 so a
    // stop can still cancel.
    if (columnCount == 0) return steps.at(0);
    sheet.next();
    for (std::size_t c = 0; c < columnCount; ++c) {
        const ReportColumn& col = report.columns[c];
        sheet.text(static_cast<lxw_col_t>(c), (col.caption + ' ' + col.caption2).trimmed(), true);
    }
    sheet.next();
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        if (!steps.at(static_cast<qint64>(r))) return false;
        for (std::size_t c = 0; c < columnCount; ++c)
            sheet.value(static_cast<lxw_col_t>(c), valueAt(report.rows[r], c), false);
        sheet.next();
    }
    // A stop at this end call cancels even though every row was already written.
    if (!steps.at(static_cast<qint64>(report.rows.size()))) return false;
    if (form.footer) {
        QStringList captions;
        // The footer items' formatted values are joined into one caption; items "Sum" and "EUR"
        // give "Sum EUR".
        for (const PlacedItem& item : form.footerItems) captions << formatValue(item.value);
        std::vector<ReportValue> sums = reportTotals(report);
        // Totals are cut, or padded with empty values, to the written columns. The caption shows
        // only when column 0 holds no total.
        sums.resize(columnCount);
        sheet.line(sums, captions.join(' ').trimmed(), true);
    }
    return true;
}

// Writes the workbook into `file`, a path libxlsxwriter opens itself.
Outcome writeWorkbook(const Report& report, const QByteArray& file, const Progress& progress, QString* error) {
    // Constant-memory mode flushes each row as the cursor leaves it, which is why every writer
    // above works strictly downward.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    // Puts the library's text for the error into `error` when one is given, and yields Failed.
    const auto fail = [error](lxw_error e) {
        if (error) *error = QString::fromUtf8(lxw_strerror(e));
        return Outcome::Failed;
    };
    if (!book) return fail(LXW_ERROR_CREATING_XLSX_FILE);
    // Sheet names are at most 31 characters and take no []:*?/\ .
    QString name = report.title.left(31);
    // A title "Q1/Q2: sales" becomes "Q1 Q2  sales".
    for (const QChar bad : QStringLiteral("[]:*?/\\")) name.replace(bad, ' ');
    const QByteArray sheetName = name.trimmed().toUtf8();
    // An empty name passes null, so the library picks its default sheet name.
    lxw_worksheet* worksheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    // A name the library still rejects falls back to the default name rather than failing.
    if (!worksheet) worksheet = workbook_add_worksheet(book, nullptr);
    Sheet sheet(book, worksheet);
    setWidths(worksheet, report);
    // Progress counts detail rows, for plain and form-like reports alike.
    ProgressSteps steps(progress, static_cast<qint64>(report.rows.size()), kRowsPerStep);
    bool complete = false;
    if (report.placed) {
        complete = writePlaced(sheet, report, steps);
    } else {
        writeHeader(sheet, report);
        complete = writeRows(sheet, report, steps);
        if (complete) writeSummary(sheet, report);
    }
    // Only a stop leaves complete false; write errors are collected in the Sheet and checked after
    // closing.
    if (!complete) {
        lxw_workbook_free(book);  // drops the rows streamed so far; writes no file
        return Outcome::Cancelled;
    }
    // The sheet's error is read before the close, because workbook_close frees the workbook. Close
    // still runs after a write error, and the write error is reported before any close error.
    const lxw_error written = sheet.error();
    const lxw_error closed = workbook_close(book);
    if (written != LXW_NO_ERROR) return fail(written);
    if (closed != LXW_NO_ERROR) return fail(closed);
    return Outcome::Written;
}

}  // namespace

// With an empty Progress nothing can stop the work, so the result is true only for Written.
bool writeReportXlsx(const Report& report, const QString& path, QString* error) {
    return writeReportXlsx(report, path, Progress(), error) == Outcome::Written;
}

Outcome writeReportXlsx(const Report& report, const QString& path, const Progress& progress, QString* error) {
    // A free name beside the file: the finished workbook is renamed into
    // place, a stopped or failed one removed. The name is only reserved
    // here; the workbook creates the file anew, with the usual permissions.
    const QFileInfo target(path);
    // The reserved name is the target's name behind a dot with six random characters after it, for
    // example ".report.xlsx.a1B2c3" beside "report.xlsx".
    QTemporaryFile reserved(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!reserved.open()) {
        if (error) *error = reserved.errorString();
        return Outcome::Failed;
    }
    const QString part = reserved.fileName();
    reserved.close();
    // The reserved file is removed so that libxlsxwriter creates it anew; its name stays in
    // `part`.
    QFile::remove(part);
    const Outcome outcome = writeWorkbook(report, QFile::encodeName(part), progress, error);
    std::error_code renamed;
    // The rename stays within the target's folder; any rename error lands in `renamed` instead of
    // throwing.
    if (outcome == Outcome::Written)
        std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(path).toStdString(),
                                renamed);
    if (outcome == Outcome::Written && !renamed) {
        reserved.setAutoRemove(false);  // it is the file now
        return Outcome::Written;
    }
    // Reached on a stop, a failed write or a failed rename; whatever was left at the reserved name
    // is removed.
    QFile::remove(part);
    if (renamed && error) *error = QString::fromStdString(renamed.message());
    // A rename error turns Written into Failed with that error's message. Otherwise Cancelled or
    // Failed is passed on, with any error writeWorkbook set.
    return renamed ? Outcome::Failed : outcome;
}

}  // namespace mrx::print
