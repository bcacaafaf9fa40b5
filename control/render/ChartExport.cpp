/*
 * Turns a chart into the bytes of an export file and writes them. exportChart checks the
 * extension, the picture size and the target folder, then builds the bytes: PNG pixels through
 * renderImage, SVG or PDF by painting onto a Qt generator in memory, CSV from the charted table,
 * or a workbook. It hands them to writeWholeFile. renderImage checks its scale and the scaled
 * size, draws into a buffer that uses large pages for pictures of a mebibyte or more, and paints
 * in logical pixels. The optional phaseDone callback hears "paint", "encode" and "write" in that
 * order, so a caller can time each step.
 */
#include "control/render/ChartExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <filesystem>

#include "control/render/ChartDataTable.h"
#include "control/render/ChartPainter.h"
#include "control/render/Colors.h"
#include "control/render/LargePages.h"
#include "control/render/ChartText.h"
#include "control/render/ChartWords.h"
#include "control/render/PngWriter.h"
#include "control/render/SvgValues.h"
#include "control/render/XmlChars.h"
#include "control/render/WorkbookExport.h"
#include "core/Error.h"
#include "files/WholeFile.h"

namespace kg::control {

namespace {
// 72 points per inch over 96 pixels per inch: an 800-pixel side becomes a 600-point page side.
constexpr double kPointsPerPixel = 72.0 / 96.0;

// Rejects a side under 1 or over kMostExportSide before any buffer is made; renderImage passes the
// scaled size, so 5000 pixels at scale 4 (20000) fails although 5000 alone passes.
void checkSize(QSize size)
{
    if (size.width() < 1 || size.height() < 1 || size.width() > kMostExportSide || size.height() > kMostExportSide) {
        throw Error::invalidCall("chart picture size " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height()) + " (each side from 1 to " +
                                 std::to_string(kMostExportSide) + " pixels)");
    }
}

// An empty header text gives the fallback title, so the SVG and PDF metadata always carry one.
QString documentTitle(const ChartControl& chart)
{
    return chart.header().text.empty() ? QStringLiteral("Chart") : QString::fromStdString(chart.header().text);
}

// The PDF's metadata: its title and, as its subject, the chart described in words.
QByteArray xmpOf(const QString& title, const QString& subject)
{
    // Both texts are HTML-escaped before they enter the XML, and the finished packet bytes then go
    // through withXmlChars.
    return withXmlChars(QStringLiteral(
               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
               "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
               "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>"
               "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
               "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:description>"
               "<xmp:CreatorTool>KarstGraph</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>"
               "<?xpacket end='w'?>")
        .arg(title.toHtmlEscaped(), subject.toHtmlEscaped())
        .toUtf8());
}

QByteArray svgBytes(const ChartControl& chart, QSize size)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // View box and size match, so one SVG unit is one pixel of the layout.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    const ChartFonts fonts(chart);
    // One layout serves the description, the painting and the value titles, so all three agree on
    // where each value stands.
    const ChartLayout layout = computeLayout(chart, QRectF(QPointF(0, 0), size), fonts);
    // The generator writes title and description without escaping them.
    svg.setTitle(documentTitle(chart).toHtmlEscaped());
    svg.setDescription(chartDescription(chart, layout).toHtmlEscaped());
    QPainter painter(&svg);
    paintChart(chart, painter, layout, fonts);
    painter.end();
    // The values named for a reader, over the picture.
    QByteArray bytes = buffer.data();
    // The value titles go just before the closing tag, so they come after the painted shapes;
    // without that tag the bytes stay as painted.
    const qsizetype end = bytes.lastIndexOf("</svg>");
    if (end >= 0) bytes.insert(end, svgValueTitles(chart, layout).toUtf8());
    return withXmlChars(bytes);
}

QByteArray pdfBytes(const ChartControl& chart, QSize size)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // At 96 dots per inch the painter's units equal the layout's pixels, while the page itself is
    // sized in points.
    pdf.setResolution(96);
    // ExactMatch keeps the page at the computed size instead of snapping to a standard paper size.
    pdf.setPageSize(QPageSize(QSizeF(size) * kPointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
    // With no margins the drawing starts at the page corner and fills the page.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(documentTitle(chart));
    pdf.setCreator(QStringLiteral("KarstGraph"));
    // A layout of the same rectangle is made here only for the description; paintChart below is
    // handed just the rectangle.
    pdf.setDocumentXmpMetadata(xmpOf(documentTitle(chart), chartDescription(chart, computeLayout(chart, QRectF(QPointF(0, 0), size)))));
    QPainter painter(&pdf);
    paintChart(chart, painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return buffer.data();
}

}  // namespace

namespace {
// The picture's pixels in large pages (see LargePages.h) once it is large enough to fill one.
QImage pictureBuffer(QSize size)
{
    // Four bytes per pixel with no padding: 800x600 gives 3200 bytes a line and 1,920,000 bytes in
    // all, above the 1 MiB threshold, so large pages are tried.
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    if (bytes >= (size_t(1) << 20)) {
        // When mapping fails, the ordinary QImage allocation below is used instead.
        if (std::unique_ptr<LargePages> pages = LargePages::map(bytes)) {
            uchar* pixels = pages->data();
            // The image does not own the pixels: release() hands the LargePages from the
            // unique_ptr to the cleanup function, which deletes it when the last copy of the image
            // goes.
            return QImage(pixels, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                          [](void* owner) { delete static_cast<LargePages*>(owner); }, pages.release());
        }
    }
    return QImage(size, QImage::Format_RGB32);
}
}  // namespace

QImage renderImage(const ChartControl& chart, QSize size, int scale)
{
    // The scale is checked first, so the scaled size below is only computed from a scale in range.
    if (scale < 1 || scale > kMostExportScale)
        throw Error::invalidCall("chart picture scale " + std::to_string(scale) + " (from 1 to " +
                                 std::to_string(kMostExportScale) + ")");
    checkSize(size * scale);
    QImage image = pictureBuffer(size * scale);
    // A null image means the allocation failed; it is reported as out of memory rather than
    // painting onto nothing.
    if (image.isNull())
        throw Error::outOfMemory("chart picture of " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height()));
    // The same layout in more device pixels: the painter works in the picture's own pixels.
    image.setDevicePixelRatio(scale);
    // Filled first because a new RGB32 image has undefined pixels and the chart paints over this
    // background.
    image.fill(toQColor(chart.backgroundColor()));
    QPainter painter(&image);
    // Painted at the unscaled size: the device pixel ratio makes the painter's coordinates logical
    // pixels.
    paintChart(chart, painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

namespace {
// Lower-cased so "PNG" and "png" are one format; the suffix is the text after the last dot.
QString suffixOf(const QString& file) { return QFileInfo(file).suffix().toLower(); }
}  // namespace

bool isExportFormat(const std::string& path)
{
    const QString suffix = suffixOf(QString::fromStdString(path));
    return suffix == QLatin1String("png") || suffix == QLatin1String("svg") || suffix == QLatin1String("pdf") ||
           suffix == QLatin1String("csv") || suffix == QLatin1String("xlsx");
}

void exportChart(const ChartControl& chart, const std::string& path, QSize size, int scale,
                 void (*phaseDone)(const char*), ChartOrigin (*origin)())
{
    const QString file = QString::fromStdString(path);
    const QString suffix = suffixOf(file);
    // Checked before anything is drawn or the folder looked at; an empty suffix shows as "" in the
    // message.
    if (!isExportFormat(path)) {
        throw Error::invalidCall("chart file type \"" +
                                 (suffix.isEmpty() ? std::string() : "." + suffix.toStdString()) + "\" of " + path +
                                 " (use .png, .svg, .pdf, .csv or .xlsx)");
    }
    checkSize(size);
    // The folder is tried before the painting, so that a wrong path fails at once. The path goes
    // to the file system as the bytes given.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // An empty parent means the current folder and is not tested; passing ec keeps is_directory
    // from throwing, so a folder that cannot be read counts as no folder.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        throw Error(errc::PathFileAccess, "Path/File access error: cannot write " + path + ": no such folder");
    // Turns a null phaseDone into nothing, so each branch below can report its phases
    // unconditionally.
    auto done = [&](const char* phase) {
        if (phaseDone) phaseDone(phase);
    };
    QByteArray bytes;
    if (suffix == QLatin1String("png")) {
        const QImage image = renderImage(chart, size, scale);
        done("paint");
        // For PNG, "paint" ends once the pixels exist and encoding is a step of its own; the other
        // formats report "encode" right after "paint".
        bytes = encodePng(image);
    } else if (suffix == QLatin1String("xlsx")) {
        // origin is called only for a workbook, and a null one gives a default ChartOrigin; the
        // current time also goes into the workbook.
        bytes = workbookBytes(chart, origin ? origin() : ChartOrigin{}, QDateTime::currentDateTime());
        done("paint");
    } else {
        // The vector formats and the table paint or write in one pass.
        bytes = suffix == QLatin1String("svg")   ? svgBytes(chart, size)
                : suffix == QLatin1String("csv") ? delimitedUtf8(chart, ValueStyle::ForFiles, QLatin1Char(','))
                                                 : pdfBytes(chart, size);
        done("paint");
    }
    done("encode");
    // Unsynced: see files/WholeFile.h for the time an fsync costs here.
    if (const auto failed = files::writeWholeFile(path, bytes, files::Sync::None))
        throw Error(errc::PathFileAccess,
                    "Path/File access error: cannot write " + path + ": " + failed->reason.toStdString());
    // "write" is reported only after the file was written without failure.
    done("write");
}

}  // namespace kg::control
