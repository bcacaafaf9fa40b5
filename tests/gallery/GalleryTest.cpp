// The headless main job: `karstgraph gallery` writes every chart of the sample data as PNG, SVG and
// PDF with an index that shows them all. Run as a user would, as a separate process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/SvgTexts.h"

namespace {

QString tool() { return QStringLiteral(KG_BUILD_DIR) + "/bin/karstgraph"; }

struct Gallery : ::testing::Test {
    static inline QTemporaryDir* dir = nullptr;
    static inline QString output;
    static inline int exitCode = -1;

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir->filePath("config"));  // the user's files stay untouched
        p.setProcessEnvironment(env);
        p.start(tool(), {"gallery", dir->filePath("gallery")});
        p.waitForFinished(120000);
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        output = QString::fromUtf8(p.readAllStandardOutput());
    }
    static void TearDownTestSuite() { delete dir; }
    static QString file(const QString& name) { return dir->filePath("gallery/" + name); }
};

// Each chart as PNG of the gallery's size, SVG and PDF; the export tests own what is inside them.
TEST_F(Gallery, WritesEveryChartAndSaysWhere)
{
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("chart 1 of 39")) << output.toStdString();
    EXPECT_TRUE(output.contains("chart 39 of 39"));
    EXPECT_TRUE(output.contains(file("index.html")));
    QFile index(file("index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_EQ(html.count("<img "), 39);
    for (const char* request : {"GenerateChart_HourlyGraph1", "GenerateChart_ServCatSumm, choice 6",
                                "GenerateChart_JobStatusReport", "Pie 3-D"})
        EXPECT_TRUE(html.contains(request)) << request;
    for (int i = 1; i <= 39; ++i) {
        const QString base = QString("chart-%1").arg(i, 2, 10, QChar('0'));
        EXPECT_EQ(QImage(file(base + ".png")).size(), QSize(800, 600)) << base.toStdString();
        for (const char* type : {".svg", ".pdf", ".xlsx"}) EXPECT_GT(QFileInfo(file(base + type)).size(), 0) << base.toStdString();
        EXPECT_EQ(kg::test::readSvg(file(base + ".svg")).error.toStdString(), "") << base.toStdString();
    }
}

// `render` on the gallery's sample form with the user's settings file, as a separate process.
void renderSample(const QString& request, const QString& out, const QString& settings, const QStringList& more)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", Gallery::dir->filePath("config"));
    p.setProcessEnvironment(env);
    p.start(tool(), QStringList{"render", Gallery::file("sample/form.json"), request, "-o", out, "--settings", settings} +
                        more);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// `render --patterns` draws the chart with textures, whatever the settings file says, and stores
// nothing: the user's stored style stays as it was.
TEST_F(Gallery, RenderWithPatternsDrawsThemAndStoresNothing)
{
    ASSERT_EQ(exitCode, 0);
    const QString settings = dir->filePath("patterns.ini");
    auto renderTo = [&](const QString& out, const QStringList& more) {
        renderSample("GenerateChart_HourlyGraph1", out, settings, QStringList{"--size", "450x249"} + more);
        return QImage(out);
    };
    const QImage plain = renderTo(dir->filePath("plain.png"), {});
    const QImage patterned = renderTo(dir->filePath("patterned.png"), {"--patterns"});
    ASSERT_EQ(plain.size(), patterned.size());
    // The textures change a good part of the bars' pixels; the frame, titles and legend texts stay.
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) changed += plain.pixel(x, y) != patterned.pixel(x, y);
    EXPECT_GT(changed, plain.width() * plain.height() / 50);
    QFile stored(settings);
    const QString text = stored.open(QIODevice::ReadOnly) ? QString::fromUtf8(stored.readAll()) : QString();
    EXPECT_FALSE(text.contains("Patterns")) << text.toStdString();
}

// `render --labels` puts value labels on the chart it writes, whatever the stored style, and
// leaves the settings file as it was; without it the stored style holds.
TEST_F(Gallery, RenderLabelsLabelsOneChartAndStoresNothing)
{
    ASSERT_EQ(exitCode, 0);
    const QString settings = dir->filePath("labels.ini");
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Tavix]\n2dCharts\\LabelsOnDefault=0\n");
    ini.close();
    for (const bool labels : {true, false}) {
        const QString out = dir->filePath(labels ? "labelled.svg" : "plain.svg");
        renderSample("GenerateChart_JobStatusReport", out, settings, labels ? QStringList{"--labels"} : QStringList{});
        QFile svg(out);
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        // A value label is a number text with its blank before it: "> 328</text>".
        const QString text = QString::fromUtf8(svg.readAll());
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("> [0-9]+</text>"))), labels) << labels;
    }
    QFile after(settings);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll().contains("LabelsOnDefault=0"));
}

// `karstgraph render` on the gallery's sample form, with host failures planned by --fail: the
// request fails with the injected description, nothing is written, and the same request without
// the plan charts.
struct RenderCase {
    const char* name;
    QStringList options;
    int exitCode;
    const char* says;  // on standard error when it fails
    bool chartEvenSo = false;  // written though the run failed
    QSize size{800, 600};      // of the picture written
};

class Render : public Gallery, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(Render, FailsAsPlannedOrCharts)
{
    ASSERT_EQ(exitCode, 0);
    const RenderCase& c = GetParam();
    const QString out = dir->filePath(QString("render-%1.png").arg(c.name));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir->filePath("config"));
    p.setProcessEnvironment(env);
    p.start(tool(), QStringList{"render", file("sample/form.json"), "GenerateChart_HourlyGraph1", "-o", out,
                                "--settings", dir->filePath("render.ini")} + c.options);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), c.exitCode) << err.toStdString();
    // A chart written says nothing of a failure; a failure names itself.
    if (c.exitCode == 0)
        EXPECT_FALSE(err.contains("fail", Qt::CaseInsensitive)) << err.toStdString();
    else
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    EXPECT_EQ(QFile::exists(out), c.exitCode == 0 || c.chartEvenSo);
    if (c.exitCode == 0) EXPECT_EQ(QImage(out).size(), c.size);
    EXPECT_FALSE(err.contains("This plugin does not support")) << err.toStdString();  // offscreen chatter
}

INSTANTIATE_TEST_SUITE_P(
    Plans, Render,
    ::testing::Values(
        RenderCase{"noPlan", {}, 0, nullptr},
        RenderCase{"gridCell", {"--fail", "Grid.textmatrix:3"}, 1, "Injected failure of Grid.textmatrix (call 3)"},
        RenderCase{"callZero", {"--fail", "Grid.textmatrix:0"}, 2, "--fail takes OPERATION:N"},
        RenderCase{"noKind", {"--fail", "textmatrix:3"}, 2, "--fail takes OPERATION:N"},
        // (Caught mutations: a choice past the table's last row, a scale of 0 taken.)
        RenderCase{"choiceSeven", {"--choice", "7"}, 2, "--choice takes 0 to 6, or -99"},
        RenderCase{"scaleZero", {"--scale", "0"}, 2, "--scale takes a whole number from 1"},
        RenderCase{"noSuchOperation", {"--fail", "Grid.textmatrx:1"}, 2, "the operations are"},
        // The chart window's placement is saved as it closes, after the chart is written.
        RenderCase{"placementNotSaved", {"--fail", "AppServices.SaveFormState:1"}, 1,
                   "Injected failure of AppServices.SaveFormState (call 1)", true},
        // Twice the pixels of the size asked for, with the same layout.
        RenderCase{"scaleTwo", {"--size", "450x249", "--scale", "2"}, 0, nullptr, false, {900, 498}},
        // Bad usage, found before the request runs.
        RenderCase{"scaledPastTheLargestSide", {"--size", "9000x100", "--scale", "2"}, 2, "at --scale 2 makes a PNG larger"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
