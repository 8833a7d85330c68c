/*
 * Paints laid-out report pages on any paged device and writes them to PDF files. `writeReportPdf`
 * lays the report out unless it is given pages, opens a save file and sets an A4 PDF writer on it.
 * It then calls `paintReport`, which starts each sheet and hands it to `paintReportPage`. That
 * function converts tenths of a millimetre to device pixels and paints the bands in order. One
 * `FontState` is shared across all bands of a page, so a font is set only when it changes. The
 * file keeps its name only when painting returns `Written`.
 */
#include "print/report_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <optional>

#include "print/page_printer.h"

namespace mrx::print {

namespace {

// Texts are always centred vertically in their box; the final return covers a value outside the
// three listed.
int flags(Align align) {
    switch (align) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Tenths of a millimetre to device pixels.
class Scale {
public:
    // One inch is 254 tenths of a millimetre, so at 1200 dpi the 100-tenth margin becomes 1200 /
    // 254 * 100 ≈ 472.4 pixels.
    explicit Scale(const QPaintDevice& device)
        : x_(device.logicalDpiX() / 254.0), y_(device.logicalDpiY() / 254.0) {}
    [[nodiscard]] QRectF rect(const QRect& box, int top) const {
        return {box.left() * x_, (box.top() + top) * y_, box.width() * x_, box.height() * y_};
    }
    [[nodiscard]] double x(int v) const { return v * x_; }
    [[nodiscard]] double y(int v) const { return v * y_; }

private:
    double x_;
    double y_;
};

// The painter's font, set only when a text needs another one: every change
// of font, and every clip, is written into the PDF's page stream.
class FontState {
public:
    // The metrics are rebuilt with the painter's device, so `fits` measures in device pixels;
    // `use` must run before the first `fits`, which reads `metrics_` unchecked.
    void use(const PageFont& font, QPainter& painter) {
        if (font_ && *font_ == font) return;
        painter.setFont(pageFont(font));
        metrics_.emplace(painter.font(), painter.device());
        font_ = font;
    }
    // Whether the text's glyphs in the current font fit in that width: the
    // sum of their advances (a fixed-pitch face has no kerning).
    [[nodiscard]] bool fits(const QString& text, double width) const {
        double advance = 0;
        for (const QChar c : text) advance += metrics_->horizontalAdvance(c);
        return advance <= width;
    }

private:
    std::optional<PageFont> font_;
    std::optional<QFontMetricsF> metrics_;
};

void paintBand(const Band& band, int pageWidth, const QImage& logo, const Scale& scale, FontState& fonts,
               QPainter& painter) {
    // Each rule spans the page between the left and right margins, at its offset below the band's
    // top.
    for (int rule : band.rules)
        painter.drawLine(QPointF(scale.x(PageMetrics::kMargin), scale.y(band.top + rule)),
                         QPointF(scale.x(pageWidth - PageMetrics::kMargin), scale.y(band.top + rule)));
    if (!band.logo.isEmpty() && !logo.isNull()) {
        const QRectF room = scale.rect(band.logo, band.top);
        // The logo keeps its aspect ratio and sits at the top-left of its box, not centred in it.
        const QSizeF size = QSizeF(logo.size()).scaled(room.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(room.topLeft(), size), logo);
    }
    for (const BandText& t : band.texts) {
        const QRectF box = scale.rect(t.box, band.top);
        const QRectF inner = box.adjusted(scale.x(PageMetrics::kPadding), 0, -scale.x(PageMetrics::kPadding), 0);
        fonts.use({t.pointSize, t.bold, t.italic}, painter);
        // The text is cut to its box already; a clip keeps a wider glyph
        // than the layout reckoned with off the next column as well.
        if (fonts.fits(t.text, inner.width())) {
            painter.drawText(inner, flags(t.align), t.text);
            continue;
        }
        painter.save();
        // The clip is the whole box, padding included, while the text is laid out in the narrower
        // inner rectangle.
        painter.setClipRect(box);
        painter.drawText(inner, flags(t.align), t.text);
        painter.restore();
    }
}

}  // namespace

void paintReportPage(const ReportPages& pages, int page, const QByteArray& logo, QPainter& painter) {
    const Scale scale(*painter.device());
    // Empty or undecodable logo data gives a null image, and `paintBand` then draws no logo.
    const QImage picture = logo.isEmpty() ? QImage() : QImage::fromData(logo);
    FontState fonts;
    for (const Band& band : pages.page(page).bands) paintBand(band, pages.pageWidth(), picture, scale, fonts, painter);
}

// `Cancelled` and `Failed` both give false; only `Written` gives true.
bool paintReport(const ReportPages& pages, const QByteArray& logo, QPagedPaintDevice& device) {
    return paintReport(pages, logo, device, Progress()) == Outcome::Written;
}

Outcome paintReport(const ReportPages& pages, const QByteArray& logo, QPagedPaintDevice& device,
                    const Progress& progress, Copies copies) {
    QPainter painter;
    if (!painter.begin(&device)) return Outcome::Failed;
    // A copy count of zero or less still paints one copy.
    const int count = std::max(copies.count, 1);
    const int sheets = pages.pageCount() * count;
    ProgressSteps steps(progress, sheets, 1);
    for (int s = 0; s < sheets; ++s) {
        if (!steps.at(s)) break;
        // The device starts on a page, so a new page is needed only before the second and later
        // sheets.
        if (s > 0 && !device.newPage()) return Outcome::Failed;
        // With 3 pages and 2 copies, collated order is 0,1,2,0,1,2 and uncollated order (s /
        // count) is 0,0,1,1,2,2. With no pages, `sheets` is 0 and this line never runs.
        paintReportPage(pages, copies.collated ? s % pages.pageCount() : s / count, logo, painter);
    }
    // A stop at the final step aborts a printer's job, then ends the painter and reports
    // `Cancelled`.
    if (!steps.at(sheets)) {
        if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
        painter.end();
        return Outcome::Cancelled;
    }
    return painter.end() ? Outcome::Written : Outcome::Failed;
}

bool writeReportPdf(const Report& report, const QString& path) {
    return writeReportPdf(report, path, Progress()) == Outcome::Written;
}

Outcome writeReportPdf(const Report& report, const QString& path, const Progress& progress) {
    const ReportPages pages(report, progress);
    // A stop during layout returns before any file is opened.
    if (pages.cancelled()) return Outcome::Cancelled;
    return writeReportPdf(report, pages, path, progress);
}

Outcome writeReportPdf(const Report& report, const ReportPages& pages, const QString& path,
                       const Progress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Outcome::Failed;
    Outcome painted = Outcome::Failed;
    {
        // The writer lives in its own block, so it is gone before the file is committed or
        // dropped.
        QPdfWriter writer(&file);
        writer.setTitle(report.title);
        // Zero margins, because band positions are measured from the sheet's top-left corner.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         report.orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                                                     : QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        painted = paintReport(pages, report.logo, writer, progress);
    }
    if (painted != Outcome::Written) {
        // Drops the temporary file, so a stop or failure leaves nothing at `path`.
        file.cancelWriting();
        return painted;
    }
    return file.commit() ? Outcome::Written : Outcome::Failed;
}

}  // namespace mrx::print
