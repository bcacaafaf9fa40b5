// Files: the format follows the extension, and a failed export leaves nothing behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "control/render/ChartExport.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

void sampleChart(ChartControl& c)
{
    samples::styleLikeTheChartObject(c, "Export");
    samples::fillTable(c, 3, 5, kBar);
    samples::addSeriesLabels(c, 3);
    samples::addPointLabels(c, 5);
}

TEST(ExportFileTest, WritesTheFormatTheExtensionNames)
{
    struct {
        const char* file;
        const char* signature;  // how the file starts
    } const cases[] = {
        {"chart.PNG", "\x89PNG"}, {"chart.svg", "<?xml"}, {"chart.csv", "Series,P1,P2,P3,P4,P5\r\nSeries 1,30,"},
        {"chart.xlsx", "PK\x03\x04"}};
    ChartControl chart;
    sampleChart(chart);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        QTemporaryDir dir = samples::scratchDir();
        const QString path = dir.filePath(QString::fromUtf8(row.file));
        EXPECT_TRUE(isExportFormat(path.toStdString()));  // what the window and the tool ask before exporting
        exportChart(chart, path.toStdString(), QSize(640, 480));
        const QByteArray bytes = samples::readAll(path);
        EXPECT_TRUE(bytes.startsWith(row.signature)) << bytes.left(64).toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary file left over
    }
}

// The file holds the in-memory picture (whose content the render tests check) at its size and at
// 96 dpi, whether it was compressed in one piece or, when large, in two halves joined.
TEST(ExportFileTest, PngIsTheRenderedPicture)
{
    ChartControl chart;
    sampleChart(chart);
    QTemporaryDir dir = samples::scratchDir();
    for (const QSize size : {QSize(160, 90), QSize(800, 601)}) {
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        exportChart(chart, path.toStdString(), size);
        const QImage image(path);
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.dotsPerMeterX(), 3780);
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), renderImage(chart, size)) << size.height();
    }
}

TEST(ExportFileTest, OtherExtensionsAreNoExportFormat)
{
    for (const char* file : {"chart.bmp", "chart", "chart.png.txt", "/tmp/png/chart"})
        EXPECT_FALSE(isExportFormat(file)) << file;
}

TEST(ExportFileTest, FailsWithoutLeavingAFile)
{
    struct {
        const char* file;  // inside the scratch folder
        QSize size;
        int32_t number;
        const char* named;  // part of the description
    } const cases[] = {
        {"chart.bmp", {800, 600}, errc::InvalidProcedureCall, "\".bmp\""},
        {"no/such/folder/chart.png", {800, 600}, errc::PathFileAccess, "no/such/folder/chart.png"},
        {"taken.png", {800, 600}, errc::PathFileAccess, "taken.png"},  // a folder is in the way
        {"keep.png", {0, 600}, errc::InvalidProcedureCall, "size"},    // a bad size keeps the old file
    };
    ChartControl chart;
    sampleChart(chart);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        QTemporaryDir dir = samples::scratchDir();
        QDir(dir.path()).mkdir(QStringLiteral("taken.png"));
        QFile keep(dir.filePath(QStringLiteral("keep.png")));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("old");
        keep.close();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const std::string path = dir.filePath(QString::fromUtf8(row.file)).toStdString();
        samples::expectError([&] { exportChart(chart, path, row.size); }, row.number, row.named);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(samples::readAll(dir.filePath(QStringLiteral("keep.png"))), QByteArray("old"));
    }
}

}  // namespace
}  // namespace kg::control
