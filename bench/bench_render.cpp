// Rendering speed of the chart control's painter, for the three reference charts: the monthly
// report (10 series x 12 points, bars with value labels, 800x600), the status pie (13 slices,
// 800x600) and the large hourly plot (200 series x 1000 points, 1600x1000). Each is measured
// in memory and as a PNG file; the PNG encoders are also measured alone, with the bytes they
// produce as a counter.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <string>

#include "BenchCharts.h"
#include "control/model/ChartControl.h"
#include "control/render/ChartExport.h"
#include "control/render/PngWriter.h"

using namespace kg::control;

namespace {

// Built on the first call and kept for the whole process; the empty-series check fills it only
// once, so every benchmark that uses it shares the same filled control.
ChartControl& monthlyReport()
{
    static ChartControl c;
    if (c.data().seriesCount() == 0) {
        bench::fillMonthlyReport(c);
    }
    return c;
}

ChartControl& statusPie()
{
    static ChartControl c;
    if (c.data().seriesCount() == 0) {
        bench::styleLikeTheChartObject(c);
        c.setHeader({"Jobs by status", c.header().font});
        // One value per slice: series s (counted from 1) has a single point at X 1 whose Y is
        // values[s - 1], and one point label is added per slice.
        const double values[] = {12, 30, 5, 8, 22, 17, 3, 9, 14, 26, 7, 11, 4};
        c.setChartType(kPie);
        c.data().setSeriesCount(13);
        for (int s = 1; s <= 13; ++s) {
            c.data().setPointCount(s, 1);
            c.data().setX(s, 1, 1);
            c.data().setY(s, 1, values[s - 1]);
            c.addPointLabel("Status " + std::to_string(s));
        }
    }
    return c;
}

ChartControl& hourlyPlot()
{
    static ChartControl c;
    if (c.data().seriesCount() == 0) {
        bench::styleLikeTheChartObject(c);
        Axis x = c.chartArea().x;
        x.annotationMethod = 0;  // point numbers
        c.setXAxis(x);
        bench::fill(c, 200, 1000, kPlot);
    }
    return c;
}

// 800x600 is used for the report and pie charts, 1600x1000 for the large hourly plot.
const QSize kReportSize(800, 600);
const QSize kLargeSize(1600, 1000);

void renderToImage(benchmark::State& state, ChartControl& chart, QSize size)
{
    // DoNotOptimize keeps the returned image alive, so the compiler cannot drop the render as
    // unused work.
    for (auto _ : state) benchmark::DoNotOptimize(renderImage(chart, size));
}

void renderToPng(benchmark::State& state, ChartControl& chart, QSize size)
{
    // The temporary folder and the PNG in it are deleted when this function returns, after the
    // size counter has been read.
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("chart.png")).toStdString();
    // Each iteration overwrites the same file, so the counter reports the size of the last export,
    // which is the same for a fixed chart.
    for (auto _ : state) exportChart(chart, path, size);
    state.counters["png_bytes"] = double(QFileInfo(QString::fromStdString(path)).size());
}

void BM_ReportBars_Image(benchmark::State& s) { renderToImage(s, monthlyReport(), kReportSize); }
void BM_ReportBars_Png(benchmark::State& s) { renderToPng(s, monthlyReport(), kReportSize); }
void BM_ReportBarsFlat_Png(benchmark::State& s)
{
    ChartControl& c = monthlyReport();
    // The control is shared with the 3D benchmarks, so its 3D view is saved, replaced by a
    // default-constructed view for this run, and then restored.
    const View3D keep = c.chartArea().view3D;
    c.setView3D({});
    renderToPng(s, c, kReportSize);
    c.setView3D(keep);
}
void BM_StatusPie_Image(benchmark::State& s) { renderToImage(s, statusPie(), kReportSize); }
void BM_StatusPie_Png(benchmark::State& s) { renderToPng(s, statusPie(), kReportSize); }
void BM_HourlyPlot_Image(benchmark::State& s) { renderToImage(s, hourlyPlot(), kLargeSize); }
void BM_HourlyPlot_Png(benchmark::State& s) { renderToPng(s, hourlyPlot(), kLargeSize); }
void BM_HourlyPlotFlat_Image(benchmark::State& s)
{
    ChartControl& c = hourlyPlot();
    const View3D keep = c.chartArea().view3D;
    c.setView3D({});
    renderToImage(s, c, kLargeSize);
    c.setView3D(keep);
}

// The PNG path chosen (RGB, zlib level 1, no filter, two halves at once) against Qt's default encoder.
void BM_EncodePng_TwoHalves(benchmark::State& state)
{
    // The image is rendered once, outside the timed loop, so only the encoding is measured.
    const QImage image = renderImage(monthlyReport(), kReportSize);
    qsizetype bytes = 0;
    for (auto _ : state) bytes = encodePng(image).size();
    state.counters["png_bytes"] = double(bytes);
}

void BM_EncodePng_QtDefault(benchmark::State& state)
{
    const QImage image = renderImage(monthlyReport(), kReportSize);
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A fresh buffer on each pass means buffer.size() counts one encoded image, not every
        // image written so far.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.write(image);
        bytes = buffer.size();
    }
    state.counters["png_bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_ReportBars_Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportBars_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportBarsFlat_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusPie_Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusPie_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourlyPlot_Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourlyPlot_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourlyPlotFlat_Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_TwoHalves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_QtDefault)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The offscreen platform lets the benchmark run without a display, unless the caller has
    // already chosen a platform. It must be set before QGuiApplication is constructed, because
    // that is when the platform is read.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any argument that the benchmark library does not recognise stops the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
