// A total passed as text is read as the user's desktop reads a number, under its locale.
#include <QLocale>

#include "support/RequestFixture.h"

namespace kg {
namespace {

using TextTotals = test::RequestFixture;

TEST_F(TextTotals, FollowTheUsersNumberFormat)
{
    const struct {
        const char *name, *locale, *request, *total, *written;  // request: after GenerateChart_; written: after "Total = "
    } cases[] = {{"germanDollars", "de_DE", "HourlyGraph2", "1234,5", "$1234,50"},
                 {"germanGrouped", "de_DE", "YearlyRpt3", "1.234,5", "$1234,50"},
                 {"germanPlain", "de_DE", "HourlyGraph1", "1234,5", " 1234.5"},
                 {"germanWhole", "de_DE", "PropGraph2", "1234,5", "1235"},
                 {"frenchGrouped", "fr_FR", "HourlyGraph3", "1 234,5", "$1234,50"},
                 {"frenchNoNumber", "fr_FR", "HourlyGraph2", "n/a", "n/a"},
                 {"cDollars", "C", "HourlyGraph2", "1,234.5", "$1234.50"}};
    const std::string g = test::gridJson(1, 2, 16);
    setForm("{\"grid1\": " + g + ", \"grid2\": " + g + ", \"grid3\": " + g + "}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QLocale locale(QString::fromLatin1(c.locale));
        setRegionalFormat({locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(), "/"});
        ASSERT_EQ(request(findOperation(std::string("GenerateChart_") + c.request)->id, {Variant(2), Variant(c.total)}), 0)
            << lastError;
        const std::string header = chart1().header().text;
        EXPECT_EQ(header.substr(header.find("Total = ") + 8), c.written);
    }
}

}  // namespace
}  // namespace kg
