// `karstgraph render` in the user's locale: the dollar total, text cells and the date range follow
// it; value labels keep their period. Two locales of other separators end to end; the regional
// table's rows own the rest.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/SvgTexts.h"

namespace {

struct LocaleCase {
    const char* locale;
    const char* cell;  // 1234.5 as the user's host shows it
    const char* total;
    const char* dateRange;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

struct Locale : ::testing::TestWithParam<LocaleCase> {
    QTemporaryDir dir;

    // The chart's texts as the SVG has them, or the tool's standard error when it failed.
    QString render(const char* request, const QStringList& options)
    {
        const QString out = dir.filePath("chart.svg");
        QFile::remove(out);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("LC_ALL", GetParam().locale);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KG_BUILD_DIR) + "/bin/karstgraph",
                QStringList{"render", dir.filePath("form.json"), request, "--settings", dir.filePath("s.ini"), "-o", out} +
                    options);
        p.waitForFinished(60000);
        QFile svg(out);
        if (p.exitCode() != 0 || !svg.open(QIODevice::ReadOnly)) return "failed: " + p.readAllStandardError();
        if (const QString error = kg::test::readSvg(out).error; !error.isEmpty()) return "not XML: " + error;
        return QString::fromUtf8(svg.readAll());
    }
};

TEST_P(Locale, FollowsItInTotalsCellsAndDatesOnly)
{
    const LocaleCase& c = GetParam();
    QFile form(dir.filePath("form.json"));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write(QString(R"({"grid2": {"cells": [["Agent", "Jan", "Feb", "Total"], ["A", "%1", 2, 0]]},
        "gridsettings1": {"cells": [["Quote type", "Quotes", "Value"], ["Standard", 4, 1250.5]]},
        "dtpFromDate": "2013-07-01", "dtpToDate": "2014-06-30"})")
                   .arg(c.cell)
                   .toUtf8());
    form.close();
    QFile settings(dir.filePath("s.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Tavix]\n2dCharts\\LabelsOnDefault=1\n");
    settings.close();

    const QString hourly = render("GenerateChart_HourlyGraph2", {"--series", "1", "--total", "1234.5"});
    EXPECT_TRUE(hourly.contains(QString("Value of Bookings: Total = ") + c.total)) << hourly.toStdString();
    EXPECT_TRUE(hourly.contains("> 1234.5<")) << "the cell's value label";

    const QString bookings = render("GenerateChart_BookingsReport", {"--choice", "1"});
    EXPECT_TRUE(bookings.contains(c.dateRange)) << bookings.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, Locale,
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", "1.234,5", "$1234,50", "01.07.2013 - 30.06.2014"},
                                           LocaleCase{"nl_NL.UTF-8", "1234,5", "$1234,50", "01-07-2013 - 30-06-2014"}),
                         [](const auto& info) { return std::string(info.param.locale).substr(0, 5); });

}  // namespace
