// What exports say in words stays readable whatever a host's texts hold: characters XML forbids
// never reach an SVG (it parses, the rest of the text stays), and a caption that could turn the
// text after it around stands in an isolate in the tips, the SVG's value titles and a CSV's labels.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <functional>

#include "control/render/ChartDataTable.h"
#include "control/render/ChartExport.h"
#include "control/render/ChartWords.h"
#include "control/render/XmlChars.h"
#include "render/RenderSamples.h"
#include "support/SvgTexts.h"

namespace kg::control {
namespace {

// The titles of an SVG file (the document's, then the series' and values'), or the reader's error.
QStringList svgTitles(const QString& path, QString& error)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    QStringList titles;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
            titles << xml.readElementText();
    error = xml.hasError() ? xml.errorString() : QString();
    return titles;
}

TEST(XmlCharsTest, ReplacesWhatXmlForbidsAndKeepsTheRest)
{
    struct {
        const char* name;
        QByteArray in, out;
    } const cases[] = {
        {"plainAndWhitespaceKept", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"controlCharacters", QByteArray("N\x01" "e\x1B" "t\x7F", 6) + QByteArray(1, '\0'),
         "N\xEF\xBF\xBD" "e\xEF\xBF\xBD" "t\x7F\xEF\xBF\xBD"},
        {"nonCharactersFFFEandFFFF", "x\xEF\xBF\xBEy\xEF\xBF\xBF", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
        {"otherNonCharactersAreXml", "\xEF\xB7\x90\xF0\x9F\xBF\xBE", "\xEF\xB7\x90\xF0\x9F\xBF\xBE"},
        {"loneSurrogateEncoded", "a\xED\xA0\x80z", "a\xEF\xBF\xBDz"},
        {"notUtf8", "\xC0\xAF\xFF\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyondPlanes", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"emojiAndBidiKept", "\xF0\x9F\x93\x88\xE2\x80\xAE", "\xF0\x9F\x93\x88\xE2\x80\xAE"},
    };
    for (const auto& row : cases) EXPECT_EQ(withXmlChars(row.in).toHex(' '), row.out.toHex(' ')) << row.name;
}

// A host's text in every place an SVG takes one, holding what XML forbids: the file parses, and
// the text around the forbidden characters is still there.
TEST(SvgXmlTest, ForbiddenCharactersNeverReachTheFile)
{
    const std::string hostile = "Net\xEF\xBF\xBE\xEF\xBF\xBF" "A\x01" "B\xED\xA0\x80" "C";
    struct {
        const char* name;
        std::function<void(ChartControl&)> place;
    } const cases[] = {
        {"header", [&](ChartControl& c) { samples::styleLikeTheChartObject(c, "Total = " + hostile); }},
        {"footer", [&](ChartControl& c) { c.setFooter({hostile, c.footer().font}); }},
        {"seriesName", [&](ChartControl& c) { c.setSeriesLabels({hostile}); }},
        {"pointLabel", [&](ChartControl& c) { c.setPointLabels({hostile}); }},
        {"valueLabel", [&](ChartControl& c) { samples::addValueLabel(c, 1, 2, hostile); }},
        {"pieSlice", [&](ChartControl& c) {
             samples::fillPie(c, {5, 3});
             c.setSeriesLabels({hostile, "Other"});
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl chart;
        samples::styleLikeTheChartObject(chart, "Header");
        samples::fillTable(chart, 2, 3, kBar);
        row.place(chart);
        QTemporaryDir dir = samples::scratchDir();
        const QString path = dir.filePath(QStringLiteral("chart.svg"));
        exportChart(chart, path.toStdString(), {800, 600});
        const test::SvgTexts read = test::readSvg(path);
        ASSERT_TRUE(read.error.isEmpty()) << "the SVG is not XML: " << read.error.toStdString();
        QString error;
        const QString said = svgTitles(path, error).join(' ') + ' ' + read.texts.join(' ');
        EXPECT_TRUE(said.contains(QLatin1String("Net")) && said.contains(QLatin1Char('C'))) << said.toStdString();
    }
}

// Captions as tips, SVG titles and CSV labels give them: one that could turn the value after it
// around (a direction control left open, a right-to-left script) in a first-strong isolate, its
// stray isolate ends dropped and open ones closed; a left-to-right caption as it stands.
TEST(BidiCaptionTest, ACaptionCannotTurnItsValueAround)
{
    struct {
        const char* name;
        const char* series;  // the series label
        const char* tip;     // the first value's tip (series, point "Jan", 12)
        const char* csv;     // the CSV's line of that series
    } const cases[] = {
        {"openOverride", "Net\u202E", "\u2068Net\u202E\u2069, Jan: 12", "\u2068Net\u202E\u2069,12,7\r\n"},
        {"strayIsolateEnd", "a\u2069\u202E", "\u2068" "a\u202E\u2069, Jan: 12", "\u2068" "a\u202E\u2069,12,7\r\n"},
        {"openIsolate", "x\u2067y", "\u2068x\u2067y\u2069\u2069, Jan: 12", "\u2068x\u2067y\u2069\u2069,12,7\r\n"},
        {"rightToLeftScript", "\u0635\u0627\u0641\u064A", "\u2068\u0635\u0627\u0641\u064A\u2069, Jan: 12",
         "\u2068\u0635\u0627\u0641\u064A\u2069,12,7\r\n"},
        {"leftToRightAsItStands", "Net", "Net, Jan: 12", "Net,12,7\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl chart;
        samples::styleLikeTheChartObject(chart, "Header");
        samples::fillTable(chart, 1, 2, kBar);
        chart.data().setY(1, 1, 12);
        chart.data().setY(1, 2, 7);
        chart.setSeriesLabels({row.series});
        chart.setPointLabels({"Jan", "Feb"});
        EXPECT_EQ(hitText(chart, ChartHit{1, 1, 12}).toStdString(), row.tip);

        QTemporaryDir dir = samples::scratchDir();
        const QString path = dir.filePath(QStringLiteral("chart.svg"));
        exportChart(chart, path.toStdString(), {800, 600});
        QString error;
        const QStringList titles = svgTitles(path, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(titles.contains(QString::fromUtf8(row.tip).simplified())) << titles.join(" | ").toStdString();

        const QByteArray csv = delimitedUtf8(chart, ValueStyle::ForFiles, QLatin1Char(','));
        EXPECT_TRUE(csv.endsWith(row.csv)) << csv.toStdString();
    }
}

}  // namespace
}  // namespace kg::control
