// Charts of the sample data, of every type, exported as SVG at the window's first size and at a
// large one: no text box meets another and none is cut (outside the picture or elided). One
// request of each builder kind: the layout tests own the rules, this the whole road.
#include "control/render/ChartExport.h"
#include "core/ValueConversion.h"
#include "support/RequestFixture.h"
#include "support/SvgTexts.h"
#include "teststand/SampleData.h"

namespace kg {
namespace {

struct TextFitTest : test::RequestFixture {
    void storeStyle(const char* type, bool view3D, bool labels)
    {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"View3D", view3D ? "1" : "0"},
                                         {"Rotation", "20"}, {"Elevation", "15"}, {"Depth", "10"},
                                         {"Style", type}, {"LabelsOnDefault", labels ? "1" : "0"}})
            writeSetting(key, value);
    }
};

TEST_F(TextFitTest, NoTextMeetsAnotherOrIsCut)
{
    const Variant form = useSampleForm();
    // A grid series chart, the choices 3 to 6 of a measure, and thirteen long categories.
    for (const char* name : {"GenerateChart_HourlyGraph1", "GenerateChart_SalesDeclaration",
                                "GenerateChart_JobStatusReport"}) {
        const Operation& op = operationNamed(name);
        int kind = 0;
        for (const char* type : {"Plot", "Bar", "Area", "Pie"}) {
            ++kind;
            storeStyle(type, kind % 2 == 0, kind != 2);
            Args args;
            if (op.arguments == ArgumentShape::SeriesAndTotal) {
                const Variant grid = call(form, op.series.grid);
                args = {Variant(int32_t(toLong(call(grid, "Rows")) - toLong(call(grid, "FixedRows")))), Variant(1234.0)};
            }
            if (choosesMeasure(op)) prompts.choices.push_back(int16_t(kind + 2));
            ASSERT_EQ(request(op.id, args), 0) << type << ": " << lastError;
            for (const QSize size : {QSize(450, 249), QSize(1600, 1000)}) {
                const QString path = dir.filePath("chart.svg");
                control::exportChart(chart1(), path.toStdString(), size);
                const test::SvgTexts svg = test::readSvg(path);
                ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
                ASSERT_GE(svg.texts.size(), 4) << "the reader missed the chart's texts";
                const std::string where = std::string(name) + ", " + type + " at " + std::to_string(size.width());
                const QRectF picture(QPointF(0, 0), QSizeF(size));
                for (qsizetype i = 0; i < svg.texts.size(); ++i) {
                    const std::string text = svg.texts[i].toStdString();
                    const QPolygonF& box = svg.boxes[size_t(i)];
                    EXPECT_TRUE(picture.contains(box.boundingRect())) << where << ": outside: " << text;
                    EXPECT_FALSE(svg.texts[i].contains(QChar(0x2026))) << where << ": cut: " << text;
                    for (qsizetype j = 0; j < i; ++j)
                        EXPECT_FALSE(box.intersects(svg.boxes[size_t(j)]))
                            << where << ": \"" << text << "\" meets \"" << svg.texts[j].toStdString() << "\"";
                }
            }
        }
    }
}

}  // namespace
}  // namespace kg
