// Every chart of the sample data, of every type, exported as SVG at the window's first size and
// at a large one: no text box meets another and none is cut (outside the picture or elided).
#include <QFontMetricsF>
#include <QPolygonF>
#include <QTransform>
#include <QXmlStreamReader>

#include "chart/ChartStyle.h"
#include "chart/control/render/ChartExport.h"
#include "core/Convert.h"
#include "support/RequestFixture.h"
#include "teststand/SampleData.h"

namespace kg {
namespace {

struct SvgText {
    QString text;
    QPolygonF box;
};

QTransform matrixOf(const QStringView attr)
{
    const QString s = attr.toString();
    if (!s.startsWith(QLatin1String("matrix("))) return {};
    const QStringList v = s.mid(7, s.size() - 8).split(QLatin1Char(','));
    if (v.size() != 6) return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                      v[5].toDouble());
}

// The texts of an SVG file with their boxes (advance by ascent and descent) in picture coordinates.
std::vector<SvgText> svgTexts(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<QTransform> groups{QTransform()};
    std::vector<SvgText> out;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g")) groups.pop_back();
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) groups.push_back(matrixOf(a.value("transform")) * groups.back());
        if (xml.name() != QLatin1String("text")) continue;
        QFont font(a.value("font-family").toString());
        font.setPixelSize(qRound(a.value("font-size").toDouble()));
        font.setWeight(QFont::Weight(a.value("font-weight").toInt()));
        const QFontMetricsF m(font);
        const double x = a.value("x").toDouble(), y = a.value("y").toDouble();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        // Half a pixel less on each side: lines set one under the other only touch.
        const QRectF r(QPointF(x + 0.5, y - m.ascent() + 0.5), QPointF(x + m.horizontalAdvance(text) - 0.5, y + m.descent() - 0.5));
        out.push_back({text, groups.back().map(QPolygonF(r))});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

struct FitCase {
    const char* request;
    int16_t choice = -1;  // the data choice of a measure request
};

struct TextFitTest : test::RequestFixture, ::testing::WithParamInterface<FitCase> {
    static inline teststand::SampleData sample;
    static inline QTemporaryDir sampleDir;
    static void SetUpTestSuite() { sample = teststand::writeSampleData(sampleDir.filePath("sample").toStdString()); }

    void storeStyle(const char* type, bool view3D, bool labels)
    {
        const Variant settings(services->hostObjects->create(host::HostClass::Settings));
        const Variant owner(teststand::Config().settingsOwner);
        using chartstyle::Key;
        chartstyle::writeAs(settings, owner, Key::View3D, view3D ? "1" : "0");
        chartstyle::writeAs(settings, owner, Key::Rotation, "20");
        chartstyle::writeAs(settings, owner, Key::Elevation, "15");
        chartstyle::writeAs(settings, owner, Key::Depth, "10");
        chartstyle::writeAs(settings, owner, Key::Style, type);
        chartstyle::writeAs(settings, owner, Key::LabelsOnDefault, labels ? "1" : "0");
    }
};

TEST_P(TextFitTest, NoTextMeetsAnotherOrIsCut)
{
    standConfig.jobsDatabase = sample.database;
    standChanged();
    const Variant form(teststand::loadFormFile(sample.form));
    Args put{form};
    graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, put);
    const Operation& op = operationNamed(GetParam().request);
    int kind = 0;
    for (const char* type : {"Plot", "Bar", "Area", "Pie"}) {
        ++kind;
        storeStyle(type, kind % 2 == 0, kind != 2);
        Args args;
        if (op.arguments == ArgumentShape::SeriesAndTotal) {
            const Variant grid = call(form, op.series.grid);
            args = {Variant(int32_t(toLong(call(grid, "Rows")) - toLong(call(grid, "FixedRows")))), Variant(1234.0)};
        }
        if (choosesMeasure(op)) prompts.choices.push_back(int16_t((GetParam().choice + kind) % 7));
        ASSERT_EQ(request(op.id, args), 0) << type << ": " << lastError;
        for (const QSize size : {QSize(450, 249), QSize(1600, 1000)}) {
            const QString path = dir.filePath("chart.svg");
            control::exportChart(chart1(), path.toStdString(), size);
            const std::vector<SvgText> texts = svgTexts(path);
            const std::string where = std::string(type) + " at " + std::to_string(size.width()) + ": ";
            const QRectF picture(QPointF(0, 0), QSizeF(size));
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(picture.contains(texts[i].box.boundingRect())) << where << "outside: " << texts[i].text.toStdString();
                EXPECT_FALSE(texts[i].text.contains(QChar(0x2026))) << where << "cut: " << texts[i].text.toStdString();
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(texts[i].box.intersects(texts[j].box))
                        << where << "\"" << texts[i].text.toStdString() << "\" meets \"" << texts[j].text.toStdString() << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleRequests, TextFitTest,
    ::testing::Values(FitCase{"GenerateChart_HourlyGraph1"}, FitCase{"GenerateChart_HourlyGraph2"},
                      FitCase{"GenerateChart_HourlyGraph3"}, FitCase{"GenerateChart_PropGraph1"},
                      FitCase{"GenerateChart_PropGraph2"}, FitCase{"GenerateChart_PropGraph3"},
                      FitCase{"GenerateChart_YearlyRpt1"}, FitCase{"GenerateChart_YearlyRpt2"},
                      FitCase{"GenerateChart_YearlyRpt3"}, FitCase{"GenerateChart_BookingsReport", 0},
                      FitCase{"GenerateChart_SalesDeclaration", 2}, FitCase{"GenerateChart_ServCatSumm", 4},
                      FitCase{"GenerateChart_JobStatusReport"}),
    [](const auto& info) { return std::string(info.param.request).substr(14); });

}  // namespace
}  // namespace kg
