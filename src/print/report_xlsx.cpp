#include "print/report_xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace mrx::print {

namespace {

struct Formats {
    lxw_format* bold;
    lxw_format* number;
    lxw_format* money;
    lxw_format* date;
    lxw_format* boldNumber;
    lxw_format* boldMoney;
};

lxw_format* newFormat(lxw_workbook* book, const char* numberFormat, bool bold) {
    lxw_format* f = workbook_add_format(book);
    if (numberFormat) format_set_num_format(f, numberFormat);
    if (bold) format_set_bold(f);
    return f;
}

class Sheet {
public:
    Sheet(lxw_workbook* book, lxw_worksheet* sheet)
        : sheet_(sheet),
          formats_{newFormat(book, nullptr, true),   newFormat(book, "0", false),
                   newFormat(book, "#,##0.00", false), newFormat(book, "dd.mm.yyyy", false),
                   newFormat(book, "0", true),        newFormat(book, "#,##0.00", true)} {}

    [[nodiscard]] lxw_row_t row() const { return row_; }
    void next(lxw_row_t rows = 1) { row_ += rows; }

    void text(lxw_col_t col, const QString& text, bool bold = false) {
        if (text.isEmpty()) return;
        check(worksheet_write_string(sheet_, row_, col, text.toUtf8().constData(), bold ? formats_.bold : nullptr));
    }
    void value(lxw_col_t col, const ReportValue& value, bool bold) {
        if (const QString* s = std::get_if<QString>(&value)) {
            text(col, *s, bold);
        } else if (const std::int64_t* n = std::get_if<std::int64_t>(&value)) {
            check(worksheet_write_number(sheet_, row_, col, static_cast<double>(*n),
                                         bold ? formats_.boldNumber : formats_.number));
        } else if (const Money* m = std::get_if<Money>(&value)) {
            check(worksheet_write_number(sheet_, row_, col, m->toDouble(), bold ? formats_.boldMoney : formats_.money));
        } else if (const QDate* d = std::get_if<QDate>(&value); d && d->isValid()) {
            lxw_datetime when{d->year(), d->month(), d->day(), 0, 0, 0.0};
            check(worksheet_write_datetime(sheet_, row_, col, &when, formats_.date));
        }
    }
    // A line of values with a caption in the first column when that column
    // holds no value of its own.
    void line(const std::vector<ReportValue>& values, const QString& caption, bool bold) {
        if (!caption.isEmpty() && (values.empty() || std::holds_alternative<std::monostate>(values[0])))
            text(0, caption, true);
        for (std::size_t c = 0; c < values.size(); ++c) value(static_cast<lxw_col_t>(c), values[c], bold);
        next();
    }
    [[nodiscard]] lxw_worksheet* worksheet() const { return sheet_; }
    [[nodiscard]] lxw_error error() const { return error_; }

private:
    void check(lxw_error e) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    lxw_worksheet* sheet_;
    Formats formats_;
    lxw_row_t row_ = 0;
    lxw_error error_ = LXW_NO_ERROR;
};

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
    worksheet_freeze_panes(sheet.worksheet(), sheet.row() + 1, 0);
    sheet.next();
}

void writeRows(Sheet& sheet, const Report& report) {
    std::size_t groupStart = 0;
    const std::size_t count = report.rows.size();
    for (std::size_t r = 0; r < count; ++r) {
        const ReportRow& row = report.rows[r];
        if (report.grouped && (r == 0 || row.group != report.rows[r - 1].group)) {
            groupStart = r;
            sheet.text(0, row.group, true);
            sheet.next();
        }
        for (std::size_t c = 0; c < report.columns.size(); ++c)
            sheet.value(static_cast<lxw_col_t>(c), valueAt(row, c), false);
        sheet.next();
        if (report.grouped && (r + 1 == count || report.rows[r + 1].group != row.group))
            sheet.line(columnSums(report.columns, report.rows, groupStart, r + 1), report.subtotalCaption, true);
    }
}

void writeSummary(Sheet& sheet, const Report& report) {
    sheet.line(columnSums(report.columns, report.rows, 0, report.rows.size()), report.totalCaption, true);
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
    sheet.text(0, "User: " + report.user);
    sheet.text(1, report.printed.toString("dd.MM.yyyy hh:mm"));
}

}  // namespace

bool writeReportXlsx(const Report& report, const QString& path, QString* error) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    const auto fail = [error](lxw_error e) {
        if (error) *error = QString::fromUtf8(lxw_strerror(e));
        return false;
    };
    if (!book) return fail(LXW_ERROR_CREATING_XLSX_FILE);
    // Sheet names are at most 31 characters and take no []:*?/\ .
    QString name = report.title.left(31);
    for (const QChar bad : QStringLiteral("[]:*?/\\")) name.replace(bad, ' ');
    const QByteArray sheetName = name.trimmed().toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!worksheet) worksheet = workbook_add_worksheet(book, nullptr);
    Sheet sheet(book, worksheet);
    setWidths(worksheet, report);
    writeHeader(sheet, report);
    writeRows(sheet, report);
    writeSummary(sheet, report);
    const lxw_error written = sheet.error();
    const lxw_error closed = workbook_close(book);
    if (written != LXW_NO_ERROR) return fail(written);
    if (closed != LXW_NO_ERROR) return fail(closed);
    return true;
}

}  // namespace mrx::print
