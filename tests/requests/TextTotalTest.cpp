// A total passed as text is read as the user's desktop reads a number, under its locale.
#include <QLocale>

#include "support/RequestFixture.h"

namespace kg {
namespace {

struct TextTotalCase {
    const char *name, *locale, *request, *total, *written;  // request: after GenerateChart_; written: after "Total = "
};

class TextTotals : public test::RequestFixture, public ::testing::WithParamInterface<TextTotalCase> {};

TEST_P(TextTotals, FollowTheUsersNumberFormat)
{
    const TextTotalCase& c = GetParam();
    const QLocale locale(QString::fromLatin1(c.locale));
    setRegionalFormat({locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(), "/"});
    const std::string g = test::gridJson(1, 2, 16);
    setForm("{\"grid1\": " + g + ", \"grid2\": " + g + ", \"grid3\": " + g + "}");
    ASSERT_EQ(request(findOperation(std::string("GenerateChart_") + c.request)->id, {Variant(2), Variant(c.total)}), 0)
        << lastError;
    const std::string header = chart1().header().text;
    EXPECT_EQ(header.substr(header.find("Total = ") + 8), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextTotals,
    ::testing::Values(TextTotalCase{"germanDollars", "de_DE", "HourlyGraph2", "1234,5", "$1234,50"},
                      TextTotalCase{"germanGrouped", "de_DE", "YearlyRpt3", "1.234,5", "$1234,50"},
                      TextTotalCase{"germanPlain", "de_DE", "HourlyGraph1", "1234,5", " 1234.5"},
                      TextTotalCase{"germanWhole", "de_DE", "PropGraph2", "1234,5", "1235"},
                      TextTotalCase{"frenchGrouped", "fr_FR", "HourlyGraph3", "1 234,5", "$1234,50"},
                      TextTotalCase{"frenchNoNumber", "fr_FR", "HourlyGraph2", "n/a", "n/a"},
                      TextTotalCase{"cDollars", "C", "HourlyGraph2", "1,234.5", "$1234.50"},
                      TextTotalCase{"cPlain", "C", "PropGraph1", "1234.5", " 1234.5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kg
